#pragma once
// The two settings files, "Fendrel.ini" and "FendrelFtp.ini": Windows private-profile files in
// GBK. Sections and keys are found without regard to case; a missing key reads as the empty
// text (or the given default). Writes replace the whole file atomically and are serialised
// across threads and processes, so neither a crash nor two writers at once can lose a key; a file
// that exists but cannot be read is never replaced.
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace fendrel::app {

enum class SettingsFile { Main = 0, VersionCheck = 1 };

/// Longest value a read returns, in GBK bytes (the system reads into a 20480-byte buffer).
inline constexpr std::size_t kMaxSettingBytes = 20479;

class Settings {
public:
    Settings(std::string mainPath, std::string versionCheckPath);

    std::string ReadSetting(std::string_view section, std::string_view key,
                            SettingsFile which = SettingsFile::Main) const;
    /// The default when the key is absent from the main file; otherwise its leading decimal
    /// digits (0 when there are none).
    int ReadSettingInt(std::string_view section, std::string_view key, int defaultValue) const;
    bool WriteSetting(std::string_view section, std::string_view key, std::string_view value) const;
    bool WriteSettingInt(std::string_view section, std::string_view key, int value) const;
    /// Several keys of one section in one write of the file: a run that records many keys
    /// rewrites the file once, not once per key.
    bool WriteSettings(std::string_view section, std::span<const std::pair<std::string, std::string>> values) const;

    const std::string& MainPath() const { return mainPath_; }
    const std::string& VersionCheckPath() const { return versionCheckPath_; }

private:
    std::string mainPath_;
    std::string versionCheckPath_;
};

/// Reads one key of any private-profile file; nullopt-like empty text when absent.
std::string ReadIniValue(std::string_view section, std::string_view key, std::string_view path);
/// True when the key is present in the file.
bool HasIniValue(std::string_view section, std::string_view key, std::string_view path);
/// Writes one key into any private-profile file, creating file, section and key as needed.
/// False when the file cannot be written, exists but cannot be read, or a text has no GBK form.
bool WriteIniValue(std::string_view section, std::string_view key, std::string_view value,
                   std::string_view path);
/// Writes several keys of one section in one replacement of the file; nothing is written when
/// any of them cannot be.
bool WriteIniValues(std::string_view section, std::span<const std::pair<std::string, std::string>> values,
                    std::string_view path);

}  // namespace fendrel::app
