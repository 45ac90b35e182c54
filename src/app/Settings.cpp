#include "app/Settings.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <vector>

// CSimpleIniA finds sections and keys without regard to case, as private-profile files do.
// Bytes in, bytes out: the GBK conversion is ours, so the library must not convert.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION  // Debian splits the template bodies out behind this switch
#include <SimpleIni.h>
#include <fmt/printf.h>

#include "platform/File.h"
#include "platform/FileSystem.h"
#include "text/Gbk.h"
#include "text/Numbers.h"

namespace fendrel::app {
namespace {

// One lock for every settings write of the process: a write is read-modify-write of the whole
// file, so two writers must not overlap even on different keys.
std::mutex& WriteLock() {
    static std::mutex m;
    return m;
}

// The file's bytes; the empty text when it does not exist. nullopt when it exists but cannot be
// read: a write must then leave it alone rather than replace it with only the new keys.
std::optional<std::string> ReadSettingsBytes(const std::string& path) {
    std::string data;
    if (std::error_code error = platform::ReadWholeFile(path, data))
        return error == std::errc::no_such_file_or_directory ? std::optional<std::string>(std::string()) : std::nullopt;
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
    auto data = ReadSettingsBytes(path);
    if (!data) return false;
    return ini.LoadData(data->data(), data->size()) >= 0;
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
    return static_cast<int>(std::min<std::uint32_t>(text::ReadLeadingDigits(*value), 0x7FFFFFFF));
}

bool Settings::WriteSetting(std::string_view section, std::string_view key, std::string_view value) const {
    return WriteIniValue(section, key, value, mainPath_);
}

bool Settings::WriteSettingInt(std::string_view section, std::string_view key, int value) const {
    return WriteSetting(section, key, fmt::sprintf("%d", value));
}

bool Settings::WriteSettings(std::string_view section,
                             std::span<const std::pair<std::string, std::string>> values) const {
    return WriteIniValues(section, values, mainPath_);
}

std::string ReadIniValue(std::string_view section, std::string_view key, std::string_view path) {
    return RawValue(section, key, path).value_or(std::string());
}

bool HasIniValue(std::string_view section, std::string_view key, std::string_view path) {
    return RawValue(section, key, path).has_value();
}

bool WriteIniValue(std::string_view section, std::string_view key, std::string_view value, std::string_view path) {
    const std::pair<std::string, std::string> one{std::string(key), std::string(value)};
    return WriteIniValues(section, {&one, 1}, path);
}

bool WriteIniValues(std::string_view section, std::span<const std::pair<std::string, std::string>> values,
                    std::string_view path) {
    auto gbkSection = text::Utf8ToGbk(section);
    if (!gbkSection || gbkSection->empty()) return false;
    std::vector<std::pair<std::string, std::string>> gbkValues;
    for (const auto& [key, value] : values) {
        auto gbkKey = text::Utf8ToGbk(key);
        auto gbkValue = text::Utf8ToGbk(value);
        if (!gbkKey || !gbkValue || gbkKey->empty()) return false;
        // A line break inside a key or value would start a new key when the file is read again,
        // and the file's text ends at a NUL: the value would be stored cut short.
        constexpr std::string_view kBreaks("\r\n\0", 3);
        if (gbkKey->find_first_of(kBreaks) != std::string::npos || gbkValue->find_first_of(kBreaks) != std::string::npos)
            return false;
        gbkValues.emplace_back(std::move(*gbkKey), std::move(*gbkValue));
    }

    std::lock_guard<std::mutex> lock(WriteLock());
    // Another instance of the program (a second one started by a link) writes the same files,
    // so the read-modify-write is also locked against other processes. The lock is taken on the
    // folder that holds the file: a lock file of our own would appear beside manifests in the
    // user's folders, which other operations scan and upload. The lock is a courtesy between
    // instances: where the folder cannot be locked (a folder the user may write but not list, a
    // file system without locks) the write goes ahead under the process lock alone.
    platform::FolderLock folderLock(platform::ParentFolder(path));
    CSimpleIniA ini;
    if (!LoadIni(ini, std::string(path))) return false;
    for (const auto& [key, value] : gbkValues)
        if (ini.SetValue(gbkSection->c_str(), key.c_str(), value.c_str()) < 0) return false;
    std::string data;
    if (ini.Save(data) < 0) return false;
    return !platform::ReplaceFileAtomically(path, data);
}

}  // namespace fendrel::app
