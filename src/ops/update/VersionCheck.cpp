#include "ops/update/VersionCheck.h"

#include <fmt/printf.h>

#include <chrono>
#include <optional>

#include "app/Application.h"
#include "app/Settings.h"
#include "ops/common/RunFtpClient.h"
#include "ops/common/WholeDownload.h"
#include "ops/update/ChecksumLine.h"
#include "ops/update/UpdateFiles.h"
#include "platform/Digest.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/Signature.h"
#include "text/Base64.h"

namespace fendrel::ops::update {
namespace {

constexpr const char* kLogonFailedAdvice[] = {
    "  @版本失败确认以下事宜：",
    "  ①公司内网是否访问正常（OA内网可否正常）",
    "  ②如果是外网访问，VPN是否正常",
    "  ③防火墙是否设置放行，参考下面帮助",
};

// A running updater gets this long to close before it is ended.
constexpr auto kUpdaterCloseGrace = std::chrono::seconds(3);

struct LocalFiles {
    std::string mainSettings;
    std::string versionCheck;
    std::string newProgram;
    std::string updater;
};

LocalFiles FilesOf(const OperationInputs& inputs) {
    return {inputs.mainSettingsPath, inputs.versionCheckPath,
            platform::JoinPath(inputs.programDirectory, kNewProgramName),
            platform::JoinPath(inputs.programDirectory, kUpdaterName)};
}

// The report is a copy of the settings file under the workstation's name. A failure here must
// not keep the workstation from its update, so results are not acted on.
void UploadReport(nsFTP::CFTPClient& client, const OperationInputs& inputs, RunContext& run) {
    if (client.ChangeDirectory(kReportFolder) != 0) return;
    const std::string name = ReportName(inputs.cpuId, inputs.computerName);
    // The name is the server's file name in "upload"; it must not lead anywhere else.
    if (name.find_first_of("/\\") != std::string::npos) {
        run.AppendLog(fmt::sprintf("  @工作站报告未上传，名称含路径分隔符【%s】", name));
        return;
    }
    client.DeleteRemoteFile(name);
    client.UploadFromFile(inputs.mainSettingsPath, name, nsFTP::TransferRepresentation::Image());
}

// The head of a small file; a digest line is short, so nothing longer is read.
std::string ReadHead(const std::string& path, std::size_t limit) {
    platform::File file;
    std::string text(limit, '\0');
    std::size_t got = 0;
    if (file.Open(path, platform::OpenMode::Read) || file.Read(text.data(), limit, got)) return {};
    text.resize(got);
    return text;
}

enum class DigestCheck { Matches, NotPublished, Refused };

// When the store publishes a digest beside the program, the downloaded program must match it.
DigestCheck CheckPublishedDigest(nsFTP::CFTPClient& client, const LocalFiles& files, RunContext& run) {
    const std::string digestFile = files.newProgram + ".sha256";
    const WholeDownload digest = DownloadWhole(client, kPublishedDigestName, digestFile);
    if (!digest.done) {
        // Only a store without the file skips the check; a transfer that broke off does not.
        if (digest.missingOnServer) return DigestCheck::NotPublished;
        LogFailure(run, fmt::sprintf("  @★★★校验文件下载失败【%s】%s，未更新", kPublishedDigestName, digest.cause));
        return DigestCheck::Refused;
    }
    std::optional<std::string> published = DigestFromChecksumText(ReadHead(digestFile, 4096));
    platform::DeleteOneFile(digestFile);
    std::string actual;
    if (std::error_code error = platform::Sha256OfFile(files.newProgram, actual)) {
        // A digest that could not be computed is no mismatch; the line names the cause.
        LogFailure(run, fmt::sprintf("  @★★★无法计算新程序的校验值【%s】%s，拒绝更新", files.newProgram, error.message()));
        return DigestCheck::Refused;
    }
    if (!published || *published != actual) {
        LogFailure(run, fmt::sprintf("  @★★★新程序与校验值不符【%s】，拒绝更新", kPublishedDigestName));
        return DigestCheck::Refused;
    }
    return DigestCheck::Matches;
}

// A signature is a few dozen bytes; a bigger file is no signature and is not read whole.
constexpr std::int64_t kSignatureLimit = 1024;

// A program from the store and what the lines call it.
struct SignedProgram {
    const char* remoteName;
    const std::string& localPath;
    const char* what;  // 新程序 or 更新程序
};

// With the site's key, a downloaded program counts only when the publisher signed it: whoever
// holds the store's account can put a program and a matching digest there, but not sign. The
// signature stays beside the program ("FendrelNew.exe.sig") for the updater's own check.
bool CheckPublishedSignature(nsFTP::CFTPClient& client, const SignedProgram& program, const std::string& key,
                             RunContext& run) {
    const std::string remoteSignature = std::string(program.remoteName) + kSignatureSuffix;
    const std::string localSignature = program.localPath + kSignatureSuffix;
    const WholeDownload download = DownloadWhole(client, remoteSignature, localSignature);
    if (!download.done && !download.missingOnServer) {
        LogFailure(run, fmt::sprintf("  @★★★签名文件下载失败【%s】%s，未更新", remoteSignature, download.cause));
        return false;
    }
    // A store without the signature is refused like a wrong one: that is what a store written
    // by someone else looks like.
    std::string signature;
    if (download.done && platform::FileSize(localSignature) <= kSignatureLimit) {
        if (std::error_code error = platform::ReadWholeFile(localSignature, signature)) {
            LogFailure(run, fmt::sprintf("  @★★★无法验证%s的签名【%s】%s，拒绝更新", program.what, localSignature,
                                         error.message()));
            return false;
        }
    }
    platform::SignatureVerdict verdict = platform::SignatureVerdict::Invalid;
    if (download.done) {
        if (std::error_code error = platform::VerifyFileSignature(program.localPath, signature, key, verdict)) {
            LogFailure(run, fmt::sprintf("  @★★★无法验证%s的签名【%s】%s，拒绝更新", program.what, program.localPath,
                                         error.message()));
            return false;
        }
    }
    if (verdict != platform::SignatureVerdict::Valid) {
        LogFailure(run, fmt::sprintf("  @★★★%s签名无效【%s】，拒绝更新", program.what, program.remoteName));
        return false;
    }
    run.AppendLog(fmt::sprintf("  @%s签名核对通过【%s】", program.what, program.remoteName));
    return true;
}

// Removes a downloaded program and its signature, so that neither the updater nor a later run
// takes them for this run's.
void Discard(const std::string& program) {
    platform::DeleteOneFile(program);
    platform::DeleteOneFile(program + kSignatureSuffix);
}

// Before anything is handed over: both files whole, the program not empty and matching its
// digest, and both signed by the publisher when the site names one. Each failure names the
// file; what was downloaded is removed so the updater never sees it.
bool FetchUpdate(nsFTP::CFTPClient& client, const LocalFiles& files, const std::string& key, RunContext& run) {
    // An earlier run's signature must not stand beside this run's program.
    platform::DeleteOneFile(files.newProgram + kSignatureSuffix);
    if (const WholeDownload program = DownloadWhole(client, kPublishedProgramName, files.newProgram); !program.done) {
        LogFailure(run, fmt::sprintf("  @★★★新程序下载失败【%s】%s，未更新", kPublishedProgramName, program.cause));
        return false;
    }
    if (platform::FileSize(files.newProgram) <= 0) {
        platform::DeleteOneFile(files.newProgram);
        LogFailure(run, fmt::sprintf("  @★★★新程序为空文件【%s】，未更新", kPublishedProgramName));
        return false;
    }
    if (CheckPublishedDigest(client, files, run) == DigestCheck::Refused) {
        platform::DeleteOneFile(files.newProgram);
        return false;
    }
    if (!key.empty() && !CheckPublishedSignature(client, {kPublishedProgramName, files.newProgram, "新程序"}, key, run)) {
        Discard(files.newProgram);
        return false;
    }
    const WholeDownload updater = DownloadWhole(client, kUpdaterName, files.updater);
    if (!updater.done || platform::FileSize(files.updater) <= 0) {
        platform::DeleteOneFile(files.updater);
        Discard(files.newProgram);
        LogFailure(run, fmt::sprintf("  @★★★更新程序下载失败【%s】%s，未更新", kUpdaterName, updater.cause));
        return false;
    }
    // The updater runs too, so a signature of the program alone would leave the door open.
    if (!key.empty()) {
        const bool signedUpdater = CheckPublishedSignature(client, {kUpdaterName, files.updater, "更新程序"}, key, run);
        platform::DeleteOneFile(files.updater + kSignatureSuffix);  // the updater does not check itself
        if (!signedUpdater) {
            platform::DeleteOneFile(files.updater);
            Discard(files.newProgram);
            return false;
        }
    }
    for (const std::string* program : {&files.newProgram, &files.updater}) {
        if (std::error_code error = platform::MarkExecutable(*program)) {
            LogFailure(run, fmt::sprintf("  @★★★无法设置执行权限【%s】%s，未更新", *program, error.message()));
            platform::DeleteOneFile(files.updater);
            Discard(files.newProgram);
            return false;
        }
    }
    return true;
}

// Then record the published version and hand over to the updater.
void StartUpdater(const OperationInputs& inputs, const std::string& published, const std::string& installed,
                  const app::Settings& settings, RunContext& run) {
    if (!settings.WriteSetting("Info", "Ver", published)) {
        // Without the record every later check would install the same version again.
        LogFailure(run, fmt::sprintf("  @★★★无法写入版本号【%s】，未更新", settings.MainPath()));
        return;
    }
    platform::CloseProgramByName(kUpdaterName, inputs.programDirectory, kUpdaterCloseGrace);
    // The updater checks the signature again just before the swap, with the key it is handed
    // here: the program file could change between this check and that moment.
    std::vector<std::string> arguments;
    if (!inputs.updateKey.empty()) arguments = {kUpdaterKeyOption, text::EncodeBase64(inputs.updateKey)};
    platform::StartedProgram updater = platform::StartProgram(inputs.programDirectory, kUpdaterName, arguments);
    if (updater.error) {
        // The program stays as it is, so the installed version does too.
        settings.WriteSetting("Info", "Ver", installed);
        LogFailure(run, fmt::sprintf("  @★★★更新程序启动失败【%s】%s", kUpdaterName, updater.error.message()));
        return;
    }
    run.SetStatus("更新");
}

// The status and the advice when the check could not reach the store.
void GoOffline(RunContext& run) {
    run.SetStatus("离线");
    for (const char* line : kLogonFailedAdvice) run.AppendLog(line);
    run.MarkFailed();
}

enum class StoreReached { Yes, No };

// Steps 4 to 10, between logon and logoff. No when the version file could not be fetched.
StoreReached CheckOnline(nsFTP::CFTPClient& client, const OperationInputs& inputs, RunContext& run) {
    const app::Settings settings(inputs.mainSettingsPath, inputs.versionCheckPath);
    const LocalFiles files = FilesOf(inputs);

    UploadReport(client, inputs, run);
    client.ChangeToParent();
    if (client.ChangeDirectory(kStoreFolder) != 0) return StoreReached::Yes;
    if (StoppedHere(run)) return StoreReached::Yes;

    run.AppendLog("  @下载版本核对文件，请稍后...");
    // A store without the version file reads as an empty published version, as its layout
    // defines. A download that broke off is no such answer: taken the same way, one network
    // blip would make every workstation that saw it install the program again.
    const WholeDownload versionFile = DownloadWhole(client, kVersionFileName, files.versionCheck);
    if (!versionFile.done && !versionFile.missingOnServer) {
        if (StoppedHere(run)) return StoreReached::Yes;
        LogFailure(run, fmt::sprintf("  @★★★版本核对文件下载失败【%s】%s", kVersionFileName, versionFile.cause));
        return StoreReached::No;
    }
    const std::string published = settings.ReadSetting("Info", "Ver", app::SettingsFile::VersionCheck);
    const std::string installed = settings.ReadSetting("Info", "Ver");
    if (published == installed) {
        run.AppendLog("  @已经是最新版本！");
        if (!inputs.automaticCheck) run.WriteEndBanner();
        return StoreReached::Yes;
    }
    if (StoppedHere(run)) return StoreReached::Yes;
    run.AppendLog("  @版本更新中，请稍后...");
    if (FetchUpdate(client, files, inputs.updateKey, run) && !StoppedHere(run))
        StartUpdater(inputs, published, installed, settings, run);
    return StoreReached::Yes;
}

}  // namespace

std::string ReportName(const std::string& processorId, const std::string& computerName) {
    return "0803#" + processorId + "##" + computerName + ".ini";
}

}  // namespace fendrel::ops::update

namespace fendrel::ops::update {

void RunVersionCheck(const OperationInputs& inputs, RunContext& run) {
    const app::Settings settings(inputs.mainSettingsPath, inputs.versionCheckPath);
    settings.WriteSetting("Info", "VerLocal", app::kBuildNumber);
    run.SetStatus("启动");
    run.AppendLog("版本检查中...");
    {
        RunFtpClient client(inputs.ftp, run);
        if (client.LogOn(inputs.documentServer)) {
            run.AppendLog("  @登录成功，版本核对，请稍后...");
            run.SetStatus("在线");
            const StoreReached reached = CheckOnline(*client, inputs, run);
            client->LogOff();
            if (reached == StoreReached::No) GoOffline(run);
        } else {
            GoOffline(run);
        }
    }
    run.WriteSeparator();
}

}  // namespace fendrel::ops::update
