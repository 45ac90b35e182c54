#pragma once
// Operations 9 and 12 copy the files of the input folder into a fixed sub-folder of the output
// folder under a normalised name; they share one run and differ in their naming rule.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "ops/common/OperationContext.h"

namespace fendrel::ops {

/// The text with "0" put in front until it is `width` GBK bytes long; longer text unchanged.
std::string ZeroPadLeft(std::string_view text, std::size_t width);

/// Rule of operation 9: the upper-cased name without every "-MODEL.PDF", trimmed, + ".PDF".
std::string HarnessFileName(std::string_view name);

/// Rule of operation 12: for "ABC 7.pdf" the name "ABC 007.PDF" (first blank-separated part,
/// the second padded to three digits); none when the name has no second part.
std::optional<std::string> SerialFileName(std::string_view name);

/// Operation 9: copies the files of the chosen type into "线束重命名指定文件" with the suffix
/// "-Model.PDF" of the design tool removed.
void RenameHarnessFiles(const OperationInputs& inputs, ILogSink& log);

/// Operation 12: copies the PDF files into "批量序号指定文件" with their serial numbers padded
/// to three digits.
void NumberSerialFiles(const OperationInputs& inputs, ILogSink& log);

}  // namespace fendrel::ops
