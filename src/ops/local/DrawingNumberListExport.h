#pragma once
#include <string>
#include <string_view>

#include "app/Settings.h"
#include "ops/common/OperationContext.h"

namespace fendrel::ops {

/// Operation index whose settings section ("His_11") remembers the exported files.
inline constexpr int kExportOperationIndex = 11;

/// "导出图号清单-YYYYMMDD-n.csv" for today's local date.
std::string ExportFileName(int runningNumber);

/// Adds 1 to the running number, names the file with it and records it in the settings
/// section of operation 11 ("Cnt" = the number, "CsvFile_<n>" = the name); returns the name.
std::string RememberExportFile(const app::Settings& settings, int& runningNumber, ILogSink& log);

/// The count field as the export reads it: leading blanks, an optional sign, decimal digits.
long ParseExportCount(std::string_view countText);

/// Operation 11: writes the drawing numbers of the PDF files in the input folder into CSV files
/// in the output folder (GBK, LF line ends, header "图号"), at most the typed count per file.
void ExportDrawingNumberList(const OperationInputs& inputs, ILogSink& log);

}  // namespace fendrel::ops
