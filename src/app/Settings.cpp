#include "app/Settings.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

// CSimpleIniA finds sections and keys without regard to case, as private-profile files do.
// Bytes in, bytes out: the GBK conversion is ours, so the library must not convert.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION  // Debian splits the template bodies out behind this switch
#include <SimpleIni.h>
#include <fmt/printf.h>

#include "text/Gbk.h"

namespace fendrel::app {
namespace {

// One lock for every settings write of the process: a write is read-modify-write of the whole
// file, so two writers must not overlap even on different keys.
std::mutex& WriteLock() {
    static std::mutex m;
    return m;
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string data = ss.str();
    // A NUL byte would end the parser's text early; junk must still read as missing keys.
    for (char& c : data)
        if (c == '\0') c = '\n';
    return data;
}

bool LoadIni(CSimpleIniA& ini, const std::string& path) {
    ini.SetUnicode(false);
    ini.SetMultiKey(false);
    ini.SetMultiLine(false);
    ini.SetSpaces(false);
    std::string data = ReadWholeFile(path);
    return ini.LoadData(data.data(), data.size()) >= 0;
}

std::string StripQuotes(std::string value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// Cuts a GBK text to at most `limit` bytes without splitting a double-byte character.
std::string CutGbk(std::string_view gbk, std::size_t limit) {
    if (gbk.size() <= limit) return std::string(gbk);
    std::size_t i = 0;
    while (i < limit) {
        std::size_t width = static_cast<unsigned char>(gbk[i]) >= 0x81 ? 2 : 1;
        if (i + width > limit) break;
        i += width;
    }
    return std::string(gbk.substr(0, i));
}

std::optional<std::string> RawValue(std::string_view section, std::string_view key, std::string_view path) {
    auto gbkSection = text::Utf8ToGbk(section);
    auto gbkKey = text::Utf8ToGbk(key);
    if (!gbkSection || !gbkKey) return std::nullopt;
    CSimpleIniA ini;
    if (!LoadIni(ini, std::string(path))) return std::nullopt;
    const char* value = ini.GetValue(gbkSection->c_str(), gbkKey->c_str(), nullptr);
    if (!value) return std::nullopt;
    // A value that is not GBK is as good as missing: it cannot be shown or compared.
    auto utf8 = text::GbkToUtf8(CutGbk(StripQuotes(value), kMaxSettingBytes));
    if (!utf8) return std::nullopt;
    return utf8;
}

bool WriteFileAtomically(const std::string& path, const std::string& data) {
    static std::atomic<unsigned> counter{0};
    std::string tmp = fmt::sprintf("%s.tmp-%d-%u", path, static_cast<int>(getpid()), counter++);
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        out.flush();
        if (!out) {
            out.close();
            std::remove(tmp.c_str());
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace

Settings::Settings(std::string mainPath, std::string versionCheckPath)
    : mainPath_(std::move(mainPath)), versionCheckPath_(std::move(versionCheckPath)) {}

std::string Settings::ReadSetting(std::string_view section, std::string_view key, SettingsFile which) const {
    return ReadIniValue(section, key, which == SettingsFile::Main ? mainPath_ : versionCheckPath_);
}

int Settings::ReadSettingInt(std::string_view section, std::string_view key, int defaultValue) const {
    auto value = RawValue(section, key, mainPath_);
    if (!value) return defaultValue;
    // Private-profile integer rule: the leading decimal digits, 0 when there are none.
    long long n = 0;
    for (char c : *value) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
        if (n > 0x7FFFFFFF) n = 0x7FFFFFFF;
    }
    return static_cast<int>(n);
}

bool Settings::WriteSetting(std::string_view section, std::string_view key, std::string_view value) const {
    return WriteIniValue(section, key, value, mainPath_);
}

bool Settings::WriteSettingInt(std::string_view section, std::string_view key, int value) const {
    return WriteSetting(section, key, fmt::sprintf("%d", value));
}

std::string ReadIniValue(std::string_view section, std::string_view key, std::string_view path) {
    return RawValue(section, key, path).value_or(std::string());
}

bool HasIniValue(std::string_view section, std::string_view key, std::string_view path) {
    return RawValue(section, key, path).has_value();
}

bool WriteIniValue(std::string_view section, std::string_view key, std::string_view value, std::string_view path) {
    auto gbkSection = text::Utf8ToGbk(section);
    auto gbkKey = text::Utf8ToGbk(key);
    auto gbkValue = text::Utf8ToGbk(value);
    if (!gbkSection || !gbkKey || !gbkValue || gbkSection->empty() || gbkKey->empty()) return false;
    // A line break inside a value would start a new key when the file is read again.
    if (gbkValue->find_first_of("\r\n") != std::string::npos) return false;

    std::lock_guard<std::mutex> lock(WriteLock());
    CSimpleIniA ini;
    LoadIni(ini, std::string(path));
    if (ini.SetValue(gbkSection->c_str(), gbkKey->c_str(), gbkValue->c_str()) < 0) return false;
    std::string data;
    if (ini.Save(data) < 0) return false;
    return WriteFileAtomically(std::string(path), data);
}

}  // namespace fendrel::app
