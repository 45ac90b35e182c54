/*
 * Helpers for reporting failures to a log sink and naming the selected file type.
 */
#include "ops/common/OperationContext.h"

namespace fendrel::ops {

void LogFailure(ILogSink& log, std::string_view line) {
    log.AppendLog(line);
    log.AppendErrorLog(line);
    log.MarkFailed();
}

void LogFailureLine(ILogSink& log, std::string_view line) {
    log.AppendLog(line);
    log.MarkFailed();
}

std::string SelectedFileType(int fileTypeIndex) {
    if (fileTypeIndex == 1) return "DXF";
    if (fileTypeIndex == 2) return "ZIP";
    // Indexes other than 1 and 2 fall back to PDF.
    return "PDF";
}

}  // namespace fendrel::ops
