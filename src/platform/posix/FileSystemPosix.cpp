#include "platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <string>

#include "text/StringHelpers.h"

namespace fendrel::platform {
namespace {

std::string ToString(std::string_view s) { return std::string(s); }

bool MatchFrom(std::string_view p, std::string_view n) {
    // Iterative glob with single-star backtracking; '?' matches exactly one byte of a name,
    // which keeps ASCII names exact and is what the callers' patterns use.
    std::size_t pi = 0, ni = 0, star = std::string_view::npos, mark = 0;
    // A '*' in the pattern is always the wildcard, even where the name holds a '*' itself.
    while (ni < n.size()) {
        if (pi < p.size() && p[pi] == '*') {
            star = pi++;
            mark = ni;
        } else if (pi < p.size() && (p[pi] == '?' || text::EqualsNoCase(p.substr(pi, 1), n.substr(ni, 1)))) {
            ++pi, ++ni;
        } else if (star != std::string_view::npos) {
            pi = star + 1;
            ni = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    return pi == p.size();
}

}  // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*" || pattern == "*") return true;
    if (MatchFrom(pattern, name)) return true;
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*")
        return MatchFrom(pattern.substr(0, pattern.size() - 2), name);
    return false;
}

bool FolderOrderLess(std::string_view a, std::string_view b) {
    return text::AsciiUpper(a) < text::AsciiUpper(b);
}

std::vector<FolderEntry> EnumerateFolder(std::string_view folder, std::string_view pattern, EntryDetails details) {
    std::vector<FolderEntry> entries;
    std::string dirPath = folder.empty() ? std::string(".") : ToString(folder);
    DIR* dir = opendir(dirPath.c_str());
    if (!dir) return entries;
    while (dirent* e = readdir(dir)) {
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
    // Sort on precomputed keys: upper-casing inside the comparator would cost a copy per compare.
    std::vector<std::pair<std::string, std::size_t>> keys;
    keys.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) keys.emplace_back(text::AsciiUpper(entries[i].name), i);
    std::sort(keys.begin(), keys.end());
    std::vector<FolderEntry> sorted;
    sorted.reserve(entries.size());
    for (auto& k : keys) sorted.push_back(std::move(entries[k.second]));
    return sorted;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string out(folder);
    if (!out.empty() && out.back() != kPathSeparator) out.push_back(kPathSeparator);
    out.append(name);
    return out;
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

/// Copies the rest of `in` into `out`. The kernel copies between the two files itself where it
/// can; file systems that refuse get a plain read/write loop.
bool CopyContent(int in, int out) {
    while (true) {
        ssize_t n = copy_file_range(in, nullptr, out, nullptr, std::size_t{1} << 30, 0);
        if (n == 0) return true;
        if (n > 0) continue;
        if (errno == EINTR) continue;
        if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) break;
        return false;
    }
    char buffer[1 << 16];
    while (true) {
        ssize_t n = read(in, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        for (ssize_t done = 0; done < n;) {
            ssize_t w = write(out, buffer + done, static_cast<std::size_t>(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            done += w;
        }
    }
}

std::string ParentFolder(const std::string& path) {
    auto slash = path.rfind(kPathSeparator);
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string(1, kPathSeparator) : path.substr(0, slash);
}

/// The copy as a file without a name, which gets its name only when complete: nothing partial
/// is ever visible, and there is no temporary name to remove. -1 when the file system cannot
/// make unnamed files, so the caller takes the named way.
int CopyThroughUnnamedFile(int in, const std::string& dst, mode_t mode) {
    int out = open(ParentFolder(dst).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (out < 0) return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? -1 : 0;
    bool ok = CopyContent(in, out);
    // linkat() refuses an existing target, so a file that appeared meanwhile is never replaced.
    std::string self = "/proc/self/fd/" + std::to_string(out);
    if (ok) ok = linkat(AT_FDCWD, self.c_str(), AT_FDCWD, dst.c_str(), AT_SYMLINK_FOLLOW) == 0;
    if (close(out) != 0) ok = false;
    return ok ? 1 : 0;
}

bool CopyThroughTemporaryName(int in, const std::string& dst, mode_t mode) {
    static std::atomic<unsigned> counter{0};
    std::string tmp = dst + ".part-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    int out = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (out < 0) return false;
    bool ok = CopyContent(in, out);
    if (close(out) != 0) ok = false;
    // link() refuses an existing target, so a file that appeared meanwhile is never replaced.
    if (ok && link(tmp.c_str(), dst.c_str()) != 0) ok = false;
    unlink(tmp.c_str());
    return ok;
}

}  // namespace

bool CopyFileIfAbsent(std::string_view from, std::string_view to) {
    std::string src = ToString(from), dst = ToString(to);
    if (PathExists(dst)) return false;
    int in = open(src.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat st {};
    if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(in);
        return false;
    }
    const mode_t mode = st.st_mode & 0777;
    int unnamed = CopyThroughUnnamedFile(in, dst, mode);
    bool ok = unnamed == 1;
    if (unnamed < 0) ok = CopyThroughTemporaryName(in, dst, mode);
    close(in);
    return ok;
}

bool CreateOneFolder(std::string_view path) {
    std::string p = ToString(path);
    while (p.size() > 1 && p.back() == kPathSeparator) p.pop_back();
    if (mkdir(p.c_str(), 0777) == 0) return true;
    return errno == EEXIST && IsDirectory(p);
}

bool DeleteOneFile(std::string_view path) { return unlink(ToString(path).c_str()) == 0; }
bool RemoveEmptyFolder(std::string_view path) { return rmdir(ToString(path).c_str()) == 0; }
bool RenamePath(std::string_view from, std::string_view to) {
    return rename(ToString(from).c_str(), ToString(to).c_str()) == 0;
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
