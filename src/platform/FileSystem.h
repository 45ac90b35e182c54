#pragma once
// File-system services at the level the operations need them. Paths are UTF-8.
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace fendrel::platform {

/// The platform's path separator, used wherever the system joins a folder and a name.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

struct FolderEntry {
    std::string name;          ///< the name inside the folder, no path
    bool isDirectory = false;
    std::uint64_t size = 0;
};

/// What an enumeration reports beside the names. A size costs a status call per entry, which a
/// folder of tens of thousands of drawings feels; callers that only tell files from folders
/// skip it (their entries carry size 0).
enum class EntryDetails { KindAndSize, KindOnly };

/// The order of the entries: the NTFS order the users' workstations show, or the order the file
/// system stores them in, for callers that look at every entry anyway and spare the sort.
enum class FolderOrder { Ntfs, AsStored };

/// One folder's entries, or why they could not be read.
struct FolderListing {
    std::vector<FolderEntry> entries;
    std::error_code error;  ///< set when the folder could not be read; the entries are then empty
};

/// Entries of one folder (no recursion) whose names match a Windows-style wildcard ('*', '?')
/// without regard to case; "." and ".." are never returned. The order is the one an NTFS folder
/// gives, ordinal order of the upper-cased names (FolderOrderLess), unless the caller asks for
/// the stored order. A folder that cannot be read (missing, no permission, a read error part
/// way) gives no entries and the reason.
FolderListing ListFolder(std::string_view folder, std::string_view pattern = "*",
                         EntryDetails details = EntryDetails::KindAndSize, FolderOrder order = FolderOrder::Ntfs);

/// ListFolder's entries alone, for callers to whom an unreadable folder is as good as an empty
/// one (clearing a folder, reading the system's device folders). Operations that report what
/// they did use ListFolder.
std::vector<FolderEntry> EnumerateFolder(std::string_view folder, std::string_view pattern = "*",
                                         EntryDetails details = EntryDetails::KindAndSize);

/// Windows-style wildcard match without regard to case ("*.*" matches every name; a pattern
/// ending in ".*" also matches the name without an extension).
bool WildcardMatch(std::string_view pattern, std::string_view name);

/// The NTFS directory order: ordinal comparison of the upper-cased names.
bool FolderOrderLess(std::string_view a, std::string_view b);

/// Joins folder and name with one separator.
std::string JoinPath(std::string_view folder, std::string_view name);

/// The folder part of a path: "." for a bare name, the root for a name in the root. Where the
/// platform's separator is "\\", "/" separates too, as the system reads it.
std::string ParentFolder(std::string_view path);

bool PathExists(std::string_view path);
bool IsDirectory(std::string_view path);
bool IsRegularFile(std::string_view path);

// The calls below answer with the reason of a failure; an empty error_code is success. Beware
// that an error_code converts to true when it holds a failure.

/// Copies a file with its modification time; file_exists when the target exists, which is never
/// replaced. The copy gets its name only when complete, so no partial file ever carries it.
std::error_code CopyFileIfAbsent(std::string_view from, std::string_view to);

/// True when both are regular files of the same size and bytes; false also when either cannot
/// be read.
bool HaveSameContent(std::string_view a, std::string_view b);

/// Creates one folder level; success when it exists afterwards.
std::error_code CreateOneFolder(std::string_view path);

std::error_code DeleteOneFile(std::string_view path);
std::error_code RemoveEmptyFolder(std::string_view path);
std::error_code RenamePath(std::string_view from, std::string_view to);

/// Size of a regular file, or -1.
std::int64_t FileSize(std::string_view path);

/// Directory of the running program, without a trailing separator.
std::string ProgramDirectory();

}  // namespace fendrel::platform
