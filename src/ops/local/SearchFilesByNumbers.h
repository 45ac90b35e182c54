#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "ops/common/OperationContext.h"

namespace fendrel::ops {

/// Which extension the whole-name rule accepts: ".PDF" for every type but DXF.
enum class NumberTypeFlag { Pdf = 0, Dxf = 1 };

/// True when the file name carries the wanted number: as one of its first four fields (names
/// with at least five fields), as the whole name, or as the whole name less ".PDF" / ".DXF"
/// (by the flag). Compared trimmed and with Latin letters upper-cased; no substring matching.
bool MatchesWantedNumber(std::string_view name, std::string_view wanted, NumberTypeFlag flag);

/// Every number under which MatchesWantedNumber would find this file, in comparison form
/// (trimmed, upper-cased). A lookup of a trimmed, upper-cased number in these keys answers the
/// same as MatchesWantedNumber, which lets a search read its folder once for all numbers.
std::vector<std::string> WantedNumberKeys(std::string_view name, NumberTypeFlag flag);

/// The entries of the number list: one per line, empty lines inside the list included, no
/// entry for a final line break. Lines end in "\r\n" when pasted on the workstation and in
/// "\n" elsewhere; both are accepted. A UTF-8 byte-order mark at the start is dropped.
std::vector<std::string> SplitNumberList(std::string_view numberList);

/// Operation 4: copies, for each number of the list, the first file of the chosen type in the
/// input folder that carries it into "获取指定文件" of the output folder, and reports numbers
/// that no file carries.
void SearchFilesByNumbers(const OperationInputs& inputs, ILogSink& log);

}  // namespace fendrel::ops
