#include "ops/documents/DrawingUpload.h"

#include <fmt/printf.h>

#include "ops/documents/DocumentUpload.h"
#include "ops/documents/FolderNames.h"
#include "ops/documents/UploadPlannedFile.h"
#include "platform/FileSystem.h"

namespace fendrel::ops::documents {
namespace {

namespace dept = identity::departments;

constexpr int kMechanical = 0;
constexpr int kWireHarness = 1;
constexpr int kPdfItem = 0;

/// The harness test with the administrator workstation admitted; its notice goes to the log.
bool HarnessDesigner(const identity::Identity& who, ILogSink& log) {
    std::string notice;
    const bool yes = identity::IsHarnessDesigner(who, identity::Quiet::No, notice);
    if (!notice.empty()) log.AppendLog(notice);
    return yes;
}

struct KindDecision {
    const char* directory = nullptr;  ///< nullptr: the user may not upload this kind
    const char* refusal = "未授权无法使用3";
};

KindDecision DecideKind(const OperationInputs& inputs, ILogSink& log) {
    const identity::Identity& who = inputs.identity;
    switch (inputs.typeIndex) {
    case kMechanical: {
        const bool may = who.department == dept::kMechanical || who.department == dept::kArchiveRoom ||
                         who.administratorWorkstation;
        return {may ? "mechanism" : nullptr, "未授权无法使用1"};
    }
    case kWireHarness:
        return {HarnessDesigner(who, log) ? "wire" : nullptr, "未授权无法使用2"};
    default:
        // UI drawings are not uploaded here, and without a kind there is no directory.
        return {};
    }
}

}  // namespace

Launcher DrawingUploadLauncher() {
    return [](ILaunchContext& launch) -> OperationWork {
        if (!launch.CheckParameters()) return {};
        const KindDecision kind = DecideKind(launch.Inputs(), launch.Log());
        if (!kind.directory) {
            launch.Log().AppendLog(kind.refusal);
            return {};
        }
        return [directory = std::string(kind.directory)](const OperationInputs& inputs, RunContext& run) {
            RunDrawingUpload(inputs, directory, run);
        };
    };
}

void RunDrawingUpload(const OperationInputs& inputs, const std::string& kindDirectory, RunContext& run) {
    // Harness drawings are published as PDF whatever the box shows; the box is put right so
    // the user sees what was sent.
    std::string fileType = SelectedFileType(inputs.fileTypeIndex);
    if (HarnessDesigner(inputs.identity, run)) {
        run.SetFileType(kPdfItem);
        fileType = "PDF";
    }

    RunBanners banners(run);
    run.AppendLog("  @遍历文件类型：【" + fileType + "】");
    UploadPlan plan;
    for (const auto& entry :
         platform::EnumerateFolder(inputs.inputFolder, "*." + fileType, platform::EntryDetails::KindOnly)) {
        if (entry.isDirectory) continue;
        plan.Add(platform::JoinPath(inputs.inputFolder, entry.name), entry.name);
    }

    RunFtpClient client(inputs.ftp, run);
    // The run connects even with nothing to send: the plan line with 0 tells the user so.
    if (!ConnectForUpload(client, inputs, kindDirectory, run)) return;
    // With nothing to send there is nothing to look for either.
    FolderNames names = plan.Size() > 0 ? FolderNames::Read(*client, kindDirectory, run) : FolderNames();
    run.AppendLog(fmt::sprintf("  @计划上传【%d】个文件", static_cast<int>(plan.Size())));
    UploadTally tally;
    client.PlanFiles(plan.Size());
    for (std::size_t i = 0; i < plan.Size(); ++i) {
        if (StoppedHere(run)) break;
        client.NextFile();
        UploadPlannedFile(*client, plan, i, names, tally, run);
    }
    FinishUpload(client, plan.Size(), tally, run);
    run.ReportCounts({.succeeded = tally.succeeded, .failed = tally.failed});
}

}  // namespace fendrel::ops::documents
