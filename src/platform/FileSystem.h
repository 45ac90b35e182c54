#pragma once
// File-system services at the level the operations need them. Paths are UTF-8.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fendrel::platform {

/// The platform's path separator, used wherever the system joins a folder and a name.
inline constexpr char kPathSeparator = '/';

struct FolderEntry {
    std::string name;          ///< the name inside the folder, no path
    bool isDirectory = false;
    std::uint64_t size = 0;
};

/// What an enumeration reports beside the names. A size costs a status call per entry, which a
/// folder of tens of thousands of drawings feels; callers that only tell files from folders
/// skip it (their entries carry size 0).
enum class EntryDetails { KindAndSize, KindOnly };

/// Entries of one folder (no recursion) whose names match a Windows-style wildcard ('*', '?')
/// without regard to case; "." and ".." are never returned. The order is the one an NTFS folder
/// gives: ordinal order of the upper-cased names. An unreadable folder gives no entries.
std::vector<FolderEntry> EnumerateFolder(std::string_view folder, std::string_view pattern = "*",
                                         EntryDetails details = EntryDetails::KindAndSize);

/// Windows-style wildcard match without regard to case ("*.*" matches every name; a pattern
/// ending in ".*" also matches the name without an extension).
bool WildcardMatch(std::string_view pattern, std::string_view name);

/// The NTFS directory order: ordinal comparison of the upper-cased names.
bool FolderOrderLess(std::string_view a, std::string_view b);

/// Joins folder and name with one separator.
std::string JoinPath(std::string_view folder, std::string_view name);

bool PathExists(std::string_view path);
bool IsDirectory(std::string_view path);
bool IsRegularFile(std::string_view path);

/// Copies a file; fails when the target exists. The copy is written under a temporary name in
/// the target folder and renamed into place, so no partial file ever carries the final name.
bool CopyFileIfAbsent(std::string_view from, std::string_view to);

/// Creates one folder level; true when it exists afterwards.
bool CreateOneFolder(std::string_view path);

bool DeleteOneFile(std::string_view path);
bool RemoveEmptyFolder(std::string_view path);
bool RenamePath(std::string_view from, std::string_view to);

/// Size of a regular file, or -1.
std::int64_t FileSize(std::string_view path);

/// Directory of the running program, without a trailing separator.
std::string ProgramDirectory();

}  // namespace fendrel::platform
