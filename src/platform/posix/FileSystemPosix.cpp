#include "platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <string>

#include "platform/FolderSort.h"
#include "platform/StorableName.h"

namespace fendrel::platform {
namespace {

std::string ToString(std::string_view s) { return std::string(s); }

std::error_code LastError() { return {errno, std::system_category()}; }

}  // namespace

FolderListing ListFolder(std::string_view folder, std::string_view pattern, EntryDetails details, FolderOrder order) {
    FolderListing listing;
    std::vector<FolderEntry> entries;
    std::string dirPath = folder.empty() ? std::string(".") : ToString(folder);
    DIR* dir = opendir(dirPath.c_str());
    if (!dir) {
        listing.error = LastError();
        return listing;
    }
    while (true) {
        // readdir() answers null both at the end and on a failure; only errno tells them apart.
        errno = 0;
        dirent* e = readdir(dir);
        if (!e) {
            if (errno != 0) listing.error = LastError();
            break;
        }
        std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        if (!WildcardMatch(pattern, name)) continue;
        FolderEntry entry;
        entry.name = std::string(name);
        // The directory entry's own type is exact for plain files and folders; links and file
        // systems that leave it unknown still need the status call.
        if (details == EntryDetails::KindOnly && (e->d_type == DT_REG || e->d_type == DT_DIR)) {
            entry.isDirectory = e->d_type == DT_DIR;
            entries.push_back(std::move(entry));
            continue;
        }
        struct stat st {};
        if (fstatat(dirfd(dir), e->d_name, &st, 0) == 0) {
            entry.isDirectory = S_ISDIR(st.st_mode);
            entry.size = S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
        } else if (e->d_type == DT_DIR) {
            entry.isDirectory = true;
        }
        entries.push_back(std::move(entry));
    }
    closedir(dir);
    // Half a folder would pass for the whole of it; a folder that failed part way gives nothing.
    if (listing.error) return listing;
    if (order == FolderOrder::AsStored) {
        listing.entries = std::move(entries);
        return listing;
    }
    SortInFolderOrder(entries);
    listing.entries = std::move(entries);
    return listing;
}

std::vector<FolderEntry> EnumerateFolder(std::string_view folder, std::string_view pattern, EntryDetails details) {
    return ListFolder(folder, pattern, details).entries;
}

bool PathExists(std::string_view path) {
    struct stat st {};
    return stat(ToString(path).c_str(), &st) == 0;
}

bool IsDirectory(std::string_view path) {
    struct stat st {};
    return stat(ToString(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(std::string_view path) {
    struct stat st {};
    return stat(ToString(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

namespace {

/// Copies `size` bytes from the start of `in` into `out`. The kernel copies between the two
/// files itself where it can; file systems that refuse get a plain read/write loop for the rest.
/// The known size saves the call that would only find the end.
std::error_code CopyContent(int in, int out, std::uint64_t size) {
    std::uint64_t done = 0;
    while (done < size) {
        ssize_t n = copy_file_range(in, nullptr, out, nullptr, static_cast<std::size_t>(size - done), 0);
        if (n > 0) {
            done += static_cast<std::uint64_t>(n);
            continue;
        }
        if (n == 0) return {};  // the file got shorter meanwhile; what is there is copied
        if (errno == EINTR) continue;
        if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) break;
        return LastError();
    }
    if (done >= size) return {};
    char buffer[1 << 16];
    while (true) {
        ssize_t n = read(in, buffer, sizeof buffer);
        if (n == 0) return {};
        if (n < 0) {
            if (errno == EINTR) continue;
            return LastError();
        }
        for (ssize_t written = 0; written < n;) {
            ssize_t w = write(out, buffer + written, static_cast<std::size_t>(n - written));
            if (w < 0) {
                if (errno == EINTR) continue;
                return LastError();
            }
            written += w;
        }
    }
}

/// The content and the source's modification time, as copying on the users' workstations
/// keeps it: the copied drawings are sorted and checked by date.
std::error_code FillCopy(int in, int out, const struct stat& source) {
    if (std::error_code error = CopyContent(in, out, static_cast<std::uint64_t>(source.st_size))) return error;
    const timespec times[2] = {{0, UTIME_OMIT}, source.st_mtim};
    if (futimens(out, times) != 0) return LastError();
    return {};
}

/// The copy as a file without a name, which gets its name only when complete: nothing partial
/// is ever visible, and there is no temporary name to remove. nullopt when the file system
/// cannot make unnamed files, so the caller takes the named way.
std::optional<std::error_code> CopyThroughUnnamedFile(int in, const std::string& dst, const struct stat& source) {
    int out = open(ParentFolder(dst).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, source.st_mode & 0777);
    if (out < 0) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return std::nullopt;
        return LastError();
    }
    std::error_code error = FillCopy(in, out, source);
    // linkat() refuses an existing target, so a file that appeared meanwhile is never replaced.
    // The file is named through its descriptor where the system allows it (Linux 6.10 on, or
    // with the right capability), otherwise through its /proc entry, a path lookup more.
    if (!error && linkat(out, "", AT_FDCWD, dst.c_str(), AT_EMPTY_PATH) != 0) {
        const std::string self = "/proc/self/fd/" + std::to_string(out);
        if (errno != ENOENT && errno != EPERM) error = LastError();
        else if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, dst.c_str(), AT_SYMLINK_FOLLOW) != 0) error = LastError();
    }
    if (close(out) != 0 && !error) error = LastError();
    return error;
}

std::error_code CopyThroughTemporaryName(int in, const std::string& dst, const struct stat& source) {
    static std::atomic<unsigned> counter{0};
    const std::string tmp = dst + ".part-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    int out = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, source.st_mode & 0777);
    if (out < 0) return LastError();
    std::error_code error = FillCopy(in, out, source);
    if (close(out) != 0 && !error) error = LastError();
    // link() refuses an existing target, so a file that appeared meanwhile is never replaced.
    if (!error && link(tmp.c_str(), dst.c_str()) != 0) error = LastError();
    unlink(tmp.c_str());
    return error;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

std::error_code CopyFileIfAbsent(std::string_view from, std::string_view to) {
    const std::string src = ToString(from), dst = ToString(to);
    if (NameFault fault = CheckStorablePath(dst); fault != NameFault::None) return MakeErrorCode(fault);
    // A taken name is known before any byte is copied; the final link checks it again.
    struct stat existing {};
    if (lstat(dst.c_str(), &existing) == 0) return std::make_error_code(std::errc::file_exists);
    Descriptor in(open(src.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) return LastError();
    struct stat source {};
    if (fstat(in.get(), &source) != 0) return LastError();
    if (S_ISDIR(source.st_mode)) return std::make_error_code(std::errc::is_a_directory);
    if (!S_ISREG(source.st_mode)) return std::make_error_code(std::errc::invalid_argument);
    if (auto copied = CopyThroughUnnamedFile(in.get(), dst, source)) return *copied;
    return CopyThroughTemporaryName(in.get(), dst, source);
}

bool HaveSameContent(std::string_view a, std::string_view b) {
    Descriptor first(open(ToString(a).c_str(), O_RDONLY | O_CLOEXEC));
    Descriptor second(open(ToString(b).c_str(), O_RDONLY | O_CLOEXEC));
    struct stat sa {}, sb {};
    if (first.get() < 0 || second.get() < 0 || fstat(first.get(), &sa) != 0 || fstat(second.get(), &sb) != 0) return false;
    if (!S_ISREG(sa.st_mode) || !S_ISREG(sb.st_mode) || sa.st_size != sb.st_size) return false;
    if (sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino) return true;
    static constexpr std::size_t kChunk = 1 << 16;
    std::string bufferA(kChunk, '\0'), bufferB(kChunk, '\0');
    while (true) {
        ssize_t na = read(first.get(), bufferA.data(), kChunk);
        if (na < 0 && errno == EINTR) continue;
        if (na < 0) return false;
        if (na == 0) return true;
        // Read exactly as many bytes of the second file; a short read there is read on.
        for (ssize_t nb = 0; nb < na;) {
            ssize_t n = read(second.get(), bufferB.data() + nb, static_cast<std::size_t>(na - nb));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            nb += n;
        }
        if (std::memcmp(bufferA.data(), bufferB.data(), static_cast<std::size_t>(na)) != 0) return false;
    }
}

std::error_code CreateOneFolder(std::string_view path) {
    std::string p = ToString(path);
    while (p.size() > 1 && p.back() == kPathSeparator) p.pop_back();
    // Only a new folder's name must be one that NTFS reads the same; "." or the root exist.
    if (IsDirectory(p)) return {};
    if (NameFault fault = CheckStorablePath(p); fault != NameFault::None) return MakeErrorCode(fault);
    if (mkdir(p.c_str(), 0777) == 0) return {};
    std::error_code error = LastError();
    if (errno == EEXIST && IsDirectory(p)) return {};
    return error;
}

std::error_code DeleteOneFile(std::string_view path) {
    return unlink(ToString(path).c_str()) == 0 ? std::error_code{} : LastError();
}

std::error_code RemoveEmptyFolder(std::string_view path) {
    return rmdir(ToString(path).c_str()) == 0 ? std::error_code{} : LastError();
}

std::error_code RenamePath(std::string_view from, std::string_view to) {
    if (NameFault fault = CheckStorablePath(to); fault != NameFault::None) return MakeErrorCode(fault);
    return rename(ToString(from).c_str(), ToString(to).c_str()) == 0 ? std::error_code{} : LastError();
}

std::int64_t FileSize(std::string_view path) {
    struct stat st {};
    if (stat(ToString(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return st.st_size;
}

std::string ProgramDirectory() {
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return ".";
    std::string path(buffer, static_cast<std::size_t>(n));
    auto slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace fendrel::platform
