#pragma once
// Rules that read meaning out of file names. Drawing files are named with fields separated by
// "_" (or "##" when the name uses that), such as P12345_7_ZX-0815_Q235_3.DXF: project number,
// position, drawing number, material, quantity. Several operations, local and on the laser
// station, agree on these rules, so they live here once.
#include <string>
#include <string_view>
#include <vector>

#include "ops/common/OperationContext.h"

namespace fendrel::ops {

/// The fields of a file name: split at "##" when the name holds "##" after its first byte,
/// otherwise at "_". Empty fields between adjacent separators are kept; a trailing empty rest
/// is not.
std::vector<std::string> SplitFileNameFields(std::string_view name);

/// The drawing number a file name carries, or the empty text. A name with too few fields logs
/// "-无效2【name】", one whose fields 1 and 2 are both empty logs "-无效1【name】". Of fields 1 and
/// 2 (trimmed) the rule takes field 2, unless field 2 is exactly 10 GBK bytes long (a material
/// code), in which case field 1 is the drawing number.
std::string DrawingNumberFromFileName(std::string_view name, ILogSink& log);

/// What one station listing entry holds.
enum class ListingEntryKind {
    File,        ///< a file (or a symbolic link, named by its own name)
    NotAFile,    ///< a sub-folder, a device, a "total" line: not a station file, skipped
    Unreadable,  ///< no name could be read, or the name could leave its folder
};

struct ListingEntry {
    ListingEntryKind kind = ListingEntryKind::Unreadable;
    std::string name;  ///< set for File only
};

/// Reads one station listing entry: the listed path ("/P12345/") followed by one raw line of
/// the server's listing. Unix lines ("-rw-r--r-- 1 ftp ftp 40960 Mar 05 14:07 NAME", with a
/// year in place of the time for older files, a Chinese locale's month such as "12月", or a
/// long ISO date "2025-03-05 14:07") and DOS/IIS lines ("03-05-25  02:07PM  40960 NAME") are
/// understood; the name is everything after the one blank that ends the date or the size, so
/// blanks and colons inside it are kept. A file line of any other shape falls back to the
/// station's old rule: the name follows the first ":" and the three bytes behind it. A name
/// that is ".", "..", or holds a path separator is Unreadable, since callers use it as a local
/// or remote file name.
ListingEntry ReadListingEntry(std::string_view entry);

/// The file name of a listing entry that names a file; empty for anything else.
std::string FileNameFromListingLine(std::string_view entry);

}  // namespace fendrel::ops
