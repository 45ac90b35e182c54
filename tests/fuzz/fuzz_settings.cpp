// The settings files: whatever a file holds, a write of one key changes that key alone and
// leaves nothing but the file behind.
//
// Input: the file's bytes; then, after the first NUL byte, one byte that picks the key the
// program writes and the value (a version from the server, a field, a file name, ...).
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "FuzzCheck.h"
#include "app/Settings.h"
#include "text/Gbk.h"
#include "text/StringHelpers.h"

namespace {

namespace fs = std::filesystem;
using Key = std::pair<std::string, std::string>;  // section, key

// The sections and keys the program writes.
const std::vector<Key> kWritten = {
    {"Info", "Ver"},     {"Info", "VerLocal"}, {"Info", "lastDo"}, {"Info", "CPU"},
    {"Info", "HD"},      {"Info", "PName"},    {"Info", "Date"},   {"file", "cnt"},
    {"file", "file1"},   {"His_11", "Cnt"},    {"His_11", "CsvFile_1"},
    {"His_5", "IDC_TXT_FOLDERSRC"},            {"His_5", "IDC_TXT_PNO"},
};

fs::path Folder() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "fendrel-fuzz-settings-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return fs::path(pattern);
    }();
    return folder;
}

std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The keys a reader could find in the file: the program's own, and every "name=" under every
// "[section]" the bytes hold, as far as they read as text.
std::set<Key> Candidates(std::string_view bytes) {
    std::set<Key> keys(kWritten.begin(), kWritten.end());
    std::string section = "Info";
    for (std::string_view raw : fendrel::fuzz::Split(bytes, '\n')) {
        if (keys.size() > 40) break;
        std::string line = fendrel::text::Trim(raw);
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            auto name = fendrel::text::GbkToUtf8(fendrel::text::Trim(line.substr(1, line.size() - 2)));
            if (name) section = *name;
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        auto key = fendrel::text::GbkToUtf8(fendrel::text::Trim(line.substr(0, eq)));
        if (key && !key->empty()) keys.insert({section, *key});
    }
    return keys;
}

// What a reader gets: present or not, and the value.
std::pair<bool, std::string> Read(const Key& key, const std::string& path) {
    return {fendrel::app::HasIniValue(key.first, key.second, path), fendrel::app::ReadIniValue(key.first, key.second, path)};
}

bool SameKey(const Key& a, const Key& b) {
    return fendrel::text::EqualsNoCase(a.first, b.first) && fendrel::text::EqualsNoCase(a.second, b.second);
}

// A value the file gives back exactly: no blanks at its ends, no quotes around it, not cut.
bool ReadsBackAsWritten(std::string_view value) {
    if (value.empty()) return true;
    auto gbk = fendrel::text::Utf8ToGbk(value);
    if (!gbk || gbk->size() > fendrel::app::kMaxSettingBytes) return false;
    if (fendrel::text::Trim(value) != value) return false;
    return !(value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fendrel::fuzz::AsText(data, size);
    const std::size_t nul = input.find('\0');
    const std::string_view contents = input.substr(0, nul);
    std::string_view tail = nul == std::string_view::npos ? std::string_view("\x01x") : input.substr(nul + 1);
    if (tail.empty()) tail = "\x01";
    const Key written = kWritten[static_cast<unsigned char>(tail[0]) % kWritten.size()];
    const std::string value(tail.substr(1));

    const fs::path file = Folder() / "Fendrel.ini";
    const std::string path = file.string();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    }
    const std::set<Key> keys = Candidates(contents);
    std::vector<std::pair<bool, std::string>> before;
    for (const Key& key : keys) before.push_back(Read(key, path));

    const bool wrote = fendrel::app::WriteIniValue(written.first, written.second, value, path);

    if (!wrote) FUZZ_CHECK(FileBytes(file) == contents, "a refused write leaves the file as it was");
    std::size_t i = 0;
    for (const Key& key : keys) {
        const auto now = Read(key, path);
        if (SameKey(key, written)) {
            if (wrote) FUZZ_CHECK(now.first, "a written key is there");
            if (wrote && ReadsBackAsWritten(value)) FUZZ_CHECK(now.second == value, "a written key reads back its value");
        } else {
            FUZZ_CHECK(now == before[i], "a settings write never changes another key");
        }
        ++i;
    }
    const bool hasBreak = value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos;
    if (hasBreak) FUZZ_CHECK(!wrote, "a value with a line break or a NUL is refused");

    std::size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(Folder())) {
        FUZZ_CHECK(entry.path().filename() == "Fendrel.ini", "a write leaves no other file behind");
        ++entries;
    }
    FUZZ_CHECK(entries == 1, "the settings file stays");
    return 0;
}
