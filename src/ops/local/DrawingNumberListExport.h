#pragma once
#include <string>

#include "ops/common/OperationContext.h"

namespace fendrel::ops {

/// Operation index whose settings section ("His_11") remembers the exported files.
inline constexpr int kExportOperationIndex = 11;

/// "导出图号清单-YYYYMMDD-n.csv" for today's local date.
std::string ExportFileName(int runningNumber);

/// Operation 11: writes the drawing numbers of the PDF files in the input folder into CSV files
/// in the output folder (GBK, LF line ends, header "图号"), at most the typed count per file.
void ExportDrawingNumberList(const OperationInputs& inputs, ILogSink& log);

}  // namespace fendrel::ops
