#include "app/Settings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <optional>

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

std::string ParentFolder(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Another instance of the program (a second one started by a link) writes the same files, so the
// read-modify-write is also locked against other processes. The lock is taken on the folder that
// holds the file: a lock file of our own would appear beside manifests in the user's folders,
// which other operations scan and upload. The lock is a courtesy between instances: where the
// folder cannot be opened or locked (a folder the user may write but not list, a file system
// without locks) the write goes ahead under the process lock alone.
class FolderLock {
public:
    explicit FolderLock(const std::string& path)
        : fd_(open(ParentFolder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ < 0) return;
        int rc;
        do rc = flock(fd_, LOCK_EX);
        while (rc != 0 && errno == EINTR);
        if (rc != 0) Release();
    }
    ~FolderLock() { Release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    void Release() {
        if (fd_ >= 0) close(fd_);  // closing the descriptor drops the lock
        fd_ = -1;
    }
    int fd_;
};

// The file's bytes; the empty text when it does not exist. nullopt when it exists but cannot be
// read: a write must then leave it alone rather than replace it with only the one new key.
std::optional<std::string> ReadWholeFile(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? std::optional<std::string>(std::string()) : std::nullopt;
    std::string data;
    char buffer[1 << 14];
    while (true) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            return std::nullopt;
        }
        data.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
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
    auto data = ReadWholeFile(path);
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

bool WriteAll(int fd, const std::string& data) {
    for (std::size_t done = 0; done < data.size();) {
        ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& data) {
    static std::atomic<unsigned> counter{0};
    std::string tmp = fmt::sprintf("%s.tmp-%d-%u", path, static_cast<int>(getpid()), counter++);
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    // The bytes must be on the disk before the new name points at them; otherwise a power cut
    // right after the rename can leave an empty settings file.
    bool ok = WriteAll(fd, data) && fsync(fd) == 0;
    if (close(fd) != 0) ok = false;
    if (ok && std::rename(tmp.c_str(), path.c_str()) == 0) return true;
    std::remove(tmp.c_str());
    return false;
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
    FolderLock folderLock{std::string(path)};
    CSimpleIniA ini;
    if (!LoadIni(ini, std::string(path))) return false;
    if (ini.SetValue(gbkSection->c_str(), gbkKey->c_str(), gbkValue->c_str()) < 0) return false;
    std::string data;
    if (ini.Save(data) < 0) return false;
    return WriteFileAtomically(std::string(path), data);
}

}  // namespace fendrel::app
