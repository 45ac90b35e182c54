/*
 * Copies the input folder's files into a fixed sub-folder of the output folder under a new name,
 * for operations 9 and 12. Both build a RenamingRun that names the file type, the target
 * sub-folder, the naming rule and the closing line, and hand it to RunRenaming.
 * BeginCopyIntoSubFolder must succeed before any file is read, since it empties and creates the
 * target. Then each listed file is counted, renamed by the rule and copied without replacing an
 * existing file.
 */
#include "ops/local/HarnessRenaming.h"

#include <vector>

#include <fmt/printf.h>

#include "ops/common/RunContext.h"
#include "ops/local/LocalCopy.h"
#include "text/Gbk.h"
#include "text/StringHelpers.h"

namespace fendrel::ops {
namespace {

// ExaminedOnly ends the run with the file count alone; operation 12 uses it.
enum class Summary { ExaminedAndCopied, ExaminedOnly };

struct RenamingRun {
    std::string fileType;
    const char* targetName;
    // A rule that gives no name makes the run skip the file, so it counts as examined but not as
    // copied.
    std::optional<std::string> (*newName)(std::string_view);
    Summary summary;
};

// Wraps HarnessFileName, which always gives a name, in the optional form that the rule pointer
// needs.
std::optional<std::string> HarnessRule(std::string_view name) { return HarnessFileName(name); }

void RunRenaming(const OperationInputs& inputs, ILogSink& log, const RenamingRun& run) {
    RunBanners banners(log);
    const std::optional<std::string> targetFolder = BeginCopyIntoSubFolder(inputs, log, run.targetName, run.fileType);
    if (!targetFolder) return;

    int filesExamined = 0;
    int filesCopied = 0;
    for (const auto& file : ListFilesOfType(inputs.inputFolder, run.fileType, log)) {
        ++filesExamined;
        std::optional<std::string> name = run.newName(file.name);
        if (!name) continue;
        CopyReportingFailure(platform::JoinPath(inputs.inputFolder, file.name),
                             platform::JoinPath(*targetFolder, *name), log);
        // Counted whatever CopyReportingFailure answers, so copies that failed and were reported
        // are included in the copied total.
        ++filesCopied;
    }
    if (run.summary == Summary::ExaminedAndCopied)
        log.AppendLog(fmt::sprintf("  @共计[%d]个文件，复制文件[%d]个", filesExamined, filesCopied));
    else
        log.AppendLog(fmt::sprintf("  @共计[%d]个文件", filesExamined));
}

}  // namespace

std::string ZeroPadLeft(std::string_view text, std::size_t width) {
    // The length is counted in GBK bytes, so a two-byte character counts as two; "7" at width 3
    // gives "007", and "1234" stays as it is.
    std::size_t length = text::GbkLength(text);
    if (length >= width) return std::string(text);
    return std::string(width - length, '0') + std::string(text);
}

std::string HarnessFileName(std::string_view name) {
    // "abc-model.pdf " becomes "ABC-MODEL.PDF ", then "ABC " once the suffix is removed, "ABC"
    // after trimming, and finally "ABC.PDF".
    return text::Trim(text::ReplaceAll(text::AsciiUpper(name), "-MODEL.PDF", "")) + ".PDF";
}

std::optional<std::string> SerialFileName(std::string_view name) {
    std::vector<std::string> parts;
    // "abc 7.pdf" becomes "ABC 7", which splits into "ABC" and "7"; a name with no blank gives
    // fewer than two parts and is skipped.
    if (text::SplitString(text::ReplaceAll(text::AsciiUpper(name), ".PDF", ""), parts, " ", 1) < 2)
        return std::nullopt;
    return parts[0] + " " + ZeroPadLeft(parts[1], 3) + ".PDF";
}

void RenameHarnessFiles(const OperationInputs& inputs, ILogSink& log) {
    RunRenaming(inputs, log,
                {SelectedFileType(inputs.fileTypeIndex), "线束重命名指定文件", HarnessRule, Summary::ExaminedAndCopied});
}

void NumberSerialFiles(const OperationInputs& inputs, ILogSink& log) {
    // The type is always PDF here, unlike operation 9, which takes the user's chosen type.
    RunRenaming(inputs, log, {"PDF", "批量序号指定文件", SerialFileName, Summary::ExaminedOnly});
}

}  // namespace fendrel::ops
