#include "ops/documents/Attachments.h"

#include <array>
#include <optional>
#include <string_view>

#include <fmt/printf.h>

#include "app/Settings.h"
#include "ops/documents/DocumentUpload.h"
#include "ops/documents/FolderNames.h"
#include "ops/documents/UploadPlannedFile.h"
#include "platform/FileSystem.h"
#include "text/StringHelpers.h"

namespace fendrel::ops::documents {
namespace {

constexpr AttachmentKind kTask{"task", "task"};
constexpr AttachmentKind kKnowledge{"knowledge", "knowledge"};
constexpr const char* kSection = "file";

constexpr std::array<std::string_view, 10> kAccepted = {"DOCX", "DOC", "PDF",  "ZIP",  "XLS",
                                                        "XLSX", "JPG", "PNG", "JPEG", "MP4"};

/// Writes one key of the manifest; false (after a line naming the file) when it cannot be
/// written, so no run uploads a manifest that says something else than the folder holds.
bool WriteManifestKey(const std::string& manifestPath, const std::string& key, const std::string& value,
                      RunContext& run) {
    if (app::WriteIniValue(kSection, key, value, manifestPath)) return true;
    LogFailure(run, fmt::sprintf("  @★★★ini文件写入失败【%s】", manifestPath));
    return false;
}

/// Plans every accepted file of the folder and records its extension in the manifest. The
/// number of accepted files, or nullopt when the manifest could not be written.
std::optional<int> PlanAttachments(const OperationInputs& inputs, const std::string& manifestPath,
                                   UploadPlan& plan, RunContext& run) {
    int accepted = 0;
    for (const auto& entry : platform::EnumerateFolder(inputs.inputFolder, "*.*", platform::EntryDetails::KindOnly)) {
        if (entry.isDirectory) continue;
        const std::size_t dot = entry.name.rfind('.');
        if (dot == std::string::npos) {
            run.AppendLog("  1文件：【" + entry.name + "】");
            continue;
        }
        const std::string extension = text::AsciiUpper(entry.name.substr(dot + 1));
        if (!IsAttachmentType(extension)) {
            // The run's own manifest is met here as "INI".
            run.AppendLog("  2文件：【" + extension + "】");
            continue;
        }
        const std::string lower = text::AsciiLower(extension);
        const std::string remoteName = fmt::sprintf("file_%d_%s.%s", accepted, inputs.identity.uid, lower);
        if (!WriteManifestKey(manifestPath, fmt::sprintf("file%d", accepted), lower, run)) return std::nullopt;
        plan.Add(platform::JoinPath(inputs.inputFolder, entry.name), remoteName);
        run.AppendLog("  3文件：【" + remoteName + "】");
        ++accepted;
    }
    return accepted;
}

enum class Removal { NotThere, Deleted, Failed };

/// Deletes `name` from the server when it may be there.
Removal RemoveIfThere(nsFTP::CFTPClient& client, const std::string& name, FolderNames& names) {
    if (!names.MayExist(name)) return Removal::NotThere;
    if (client.DeleteRemoteFile(name) != 0) return Removal::Failed;
    names.Removed(name);
    return Removal::Deleted;
}

/// Takes the previous run's manifest (and a ".tmp" of one) off the server when the new one is
/// held back: the platform would otherwise attach by the old list, which names files this run
/// has replaced or that are gone.
void WithdrawOldManifest(nsFTP::CFTPClient& client, const std::string& manifestName, FolderNames& names,
                         RunContext& run) {
    for (const std::string& name : {manifestName, manifestName + ".tmp"}) {
        switch (RemoveIfThere(client, name, names)) {
            case Removal::NotThere:
                if (name == manifestName) run.AppendLog(fmt::sprintf("  @服务器上无旧清单文件【%s】", name));
                break;
            case Removal::Deleted:
                run.AppendLog(fmt::sprintf("  @已删除服务器上的旧清单文件【%s】", name));
                break;
            case Removal::Failed:
                LogFailure(run, fmt::sprintf("  @★★★服务器上的旧清单文件删除失败【%s】%s", name, ServerCause(client)));
                break;
        }
    }
}

/// Uploads the attachments, then the manifest (the last entry of the plan) only when every
/// attachment arrived: a manifest names files, and the platform would attach a missing one.
void UploadAttachments(RunFtpClient& client, const UploadPlan& plan, FolderNames& names, UploadTally& tally,
                       RunContext& run) {
    const std::size_t manifest = plan.Size() - 1;
    client.PlanFiles(plan.Size());
    for (std::size_t i = 0; i < manifest; ++i) {
        if (StoppedHere(run)) return;
        client.NextFile();
        UploadPlannedFile(*client, plan, i, names, tally, run);
    }
    if (StoppedHere(run)) return;
    if (tally.failed > 0) {
        LogFailure(run, fmt::sprintf("  @★★★附件上传失败【%d】个，未上传清单文件【%s】", tally.failed,
                                     plan.RemoteName(manifest)));
        WithdrawOldManifest(*client, plan.RemoteName(manifest), names, run);
        return;
    }
    client.NextFile();
    UploadPlannedFile(*client, plan, manifest, names, tally, run);
}

}  // namespace

const AttachmentKind* AttachmentKindOf(int operation) {
    if (operation == 29) return &kTask;
    if (operation == 30) return &kKnowledge;
    return nullptr;
}

std::string ManifestName(const AttachmentKind& kind, const std::string& uid) {
    return std::string(kind.manifestPrefix) + "_cnt_" + uid + ".ini";
}

bool IsAttachmentType(const std::string& upperExtension) {
    for (std::string_view type : kAccepted)
        if (upperExtension == type) return true;
    return false;
}

Launcher AttachmentUploadLauncher() {
    return [](ILaunchContext& launch) -> OperationWork {
        if (!launch.CheckParameters()) return {};
        const AttachmentKind* kind = AttachmentKindOf(launch.Inputs().operationIndex);
        if (!kind) return {};
        return [kind](const OperationInputs& inputs, RunContext& run) { RunAttachmentUpload(inputs, *kind, run); };
    };
}

void RunAttachmentUpload(const OperationInputs& inputs, const AttachmentKind& kind, RunContext& run) {
    RunBanners banners(run);
    run.AppendLog("  @遍历文件类型：【*】");

    // The manifest stays in the folder between runs; keys of an earlier, longer run stay too,
    // and "cnt" tells the platform how many are valid.
    const std::string manifestName = ManifestName(kind, inputs.identity.uid);
    const std::string manifestPath = platform::JoinPath(inputs.inputFolder, manifestName);
    if (!WriteManifestKey(manifestPath, "cnt", "0", run)) return;
    run.AppendLog("  ini文件：【" + manifestPath + "】");

    UploadPlan plan;
    const std::optional<int> accepted = PlanAttachments(inputs, manifestPath, plan, run);
    if (!accepted) return;
    if (*accepted == 0) {
        LogFailureLine(run, "无任何文件，请确认选择输入的文件夹");
        return;
    }
    if (!WriteManifestKey(manifestPath, "cnt", fmt::sprintf("%d", *accepted), run)) return;
    plan.Add(manifestPath, manifestName);

    RunFtpClient client(inputs.ftp, run);
    if (!ConnectForUpload(client, inputs, kind.directory, run)) {
        run.ReportCounts({.failed = static_cast<int>(plan.Size())});
        return;
    }
    FolderNames names = FolderNames::Read(*client, kind.directory, run);
    run.AppendLog(fmt::sprintf("  @计划上传【%d】个文件", static_cast<int>(plan.Size())));
    UploadTally tally;
    UploadAttachments(client, plan, names, tally, run);
    FinishUpload(client, plan.Size(), tally, run);
    const int heldBack = static_cast<int>(plan.Size()) - tally.succeeded - tally.failed;
    run.ReportCounts({.succeeded = tally.succeeded, .failed = tally.failed, .skipped = heldBack});
}

}  // namespace fendrel::ops::documents
