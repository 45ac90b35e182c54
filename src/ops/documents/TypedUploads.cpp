/*
 * Runs the typed uploads. RunTypedUpload picks the kind row for the operation index. PlanUploads
 * names each matching file of the input folder with the naming rule. Upload connects to the
 * server, reads the folder's names once and passes every planned entry to UploadPlannedFile with
 * the shared names and tally. The counts reported are the tally's successes and failures, with
 * rejected names as skipped.
 */
#include "ops/documents/TypedUploads.h"

#include <array>

#include <fmt/printf.h>

#include "ops/common/RunFtpClient.h"
#include "ops/documents/DocumentNaming.h"
#include "ops/documents/DocumentUpload.h"
#include "ops/documents/FolderNames.h"
#include "ops/documents/UploadPlannedFile.h"
#include "platform/FileSystem.h"

namespace fendrel::ops::documents {
namespace {

// pattern filters the folder enumeration, extensionShown appears only in the log line, and
// nothingToUpload chooses which empty-plan message is logged.
struct UploadKind {
    int operation;
    const char* directory;
    const char* pattern;
    const char* extensionShown;
    const char* nothingToUpload;
};

constexpr const char* kNoFileFound = "  @★★★文件夹下未遍历到文件-%s";
constexpr const char* kNoValidName = "  @★★★文件名非法未执行上传操作";

// The upper- and lower-case patterns list the same files (matching ignores case); the
// data-sheet upload lists everything and lets the naming rule judge the extension.
constexpr std::array<UploadKind, 7> kKinds = {{
    {13, "pcb", "*.ZIP", "ZIP", kNoFileFound},
    {15, "spec", "*.*", "ZIP", kNoFileFound},
    {17, "soft", "*.zip", "ZIP", kNoFileFound},
    {19, "ui", "*.zip", "ZIP", kNoFileFound},
    {21, "bid", "*.zip", "zip", kNoFileFound},
    {24, "interview", "*.zip", "ZIP", kNoValidName},
    {26, "server", "*.zip", "ZIP", kNoValidName},
}};

// A linear search over the seven rows; an operation with no row gives nullptr, and the run then
// only logs a failure.
const UploadKind* KindOf(int operation) {
    for (const UploadKind& kind : kKinds)
        if (kind.operation == operation) return &kind;
    return nullptr;
}

/// Names every file of the folder (not its sub-folders); the rejected ones have been logged.
/// Returns the number of rejected files.
int PlanUploads(const OperationInputs& inputs, const UploadKind& kind, UploadPlan& plan, ILogSink& log) {
    const NamingInputs naming = NamingInputsOf(inputs);
    int rejected = 0;
    for (const auto& entry : platform::EnumerateFolder(inputs.inputFolder, kind.pattern,
                                                       platform::EntryDetails::KindOnly)) {
        if (entry.isDirectory) continue;
        std::string remoteName = MakeRemoteName(naming, entry.name, log);
        // An empty name means the naming rule refused the file and has logged why; it is counted,
        // not planned.
        if (remoteName.empty()) {
            ++rejected;
            continue;
        }
        plan.Add(platform::JoinPath(inputs.inputFolder, entry.name), std::move(remoteName));
    }
    return rejected;
}

void Upload(const OperationInputs& inputs, const UploadKind& kind, const UploadPlan& plan, RunContext& run,
            UploadTally& tally) {
    RunFtpClient client(inputs.ftp, run);
    if (!ConnectForUpload(client, inputs, kind.directory, run)) return;
    // Read lists whatever directory the client is in after ConnectForUpload; kind.directory only
    // names it in the log.
    FolderNames names = FolderNames::Read(*client, kind.directory, run);
    run.AppendLog(fmt::sprintf("  @计划上传【%d】个文件", static_cast<int>(plan.Size())));
    client.PlanFiles(plan.Size());
    for (std::size_t i = 0; i < plan.Size(); ++i) {
        client.NextFile();
        UploadPlannedFile(*client, plan, i, names, tally, run);
        // The stop check comes after the file, so a started upload always finishes and no new one
        // begins.
        if (StoppedHere(run)) break;
    }
    FinishUpload(client, plan.Size(), tally, run);
}

}  // namespace

void RunTypedUpload(const OperationInputs& inputs, RunContext& run) {
    RunBanners banners(run);
    const UploadKind* kind = KindOf(inputs.operationIndex);
    if (!kind) {
        LogFailureLine(run, fmt::sprintf("  @★★★不是上传操作[%d]", inputs.operationIndex));
        return;
    }
    run.AppendLog(std::string("  @遍历文件类型：【") + kind->extensionShown + "】");

    UploadPlan plan;
    const int rejected = PlanUploads(inputs, *kind, plan, run);
    // A file that was not uploaded because of its name is no success, even when others were.
    if (rejected > 0) run.MarkFailed();
    run.AppendLog(fmt::sprintf("  @有效文件数【%d】", static_cast<int>(plan.Size())));
    if (plan.Size() == 0) {
        // The pointers are compared, which works because every row holds one of these two
        // constants; only the not-found text takes the folder path.
        LogFailureLine(run, kind->nothingToUpload == kNoFileFound ? fmt::sprintf(kNoFileFound, inputs.inputFolder)
                                                                  : std::string(kNoValidName));
        // For example, three files all refused gives 0 succeeded, 0 failed, 3 skipped, and the run
        // is already marked failed.
        run.ReportCounts({.succeeded = 0, .failed = 0, .skipped = rejected});
        return;
    }

    UploadTally tally;
    Upload(inputs, *kind, plan, run, tally);
    run.ReportCounts({.succeeded = tally.succeeded, .failed = tally.failed, .skipped = rejected});
}

}  // namespace fendrel::ops::documents
