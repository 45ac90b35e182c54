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

/// The file name carried in one station listing entry ("/P12345/-rw-r--r-- 1 ftp ftp 40960
/// Mar 05 14:07 NAME"): the text after the first ":" less the minute digits and the blank.
/// Empty when the entry has no time, or when the name could leave its folder (it is ".", ".."
/// or holds a path separator), since callers use it as a local or remote file name.
std::string FileNameFromListingLine(std::string_view entry);

}  // namespace fendrel::ops
