#include "ops/documents/UploadPlannedFile.h"

#include <fmt/printf.h>

#include "ops/common/UploadedSize.h"
#include "platform/FileSystem.h"

namespace fendrel::ops::documents {
namespace {

void Failed(UploadTally& tally, ILogSink& log, const std::string& line) {
    ++tally.failed;
    LogFailure(log, line);
}

/// Turns the client's resume mode off for one upload: the document starts from its first byte,
/// so there is nothing to ask the server about a part that may already be there.
class FreshUpload {
public:
    explicit FreshUpload(nsFTP::CFTPClient& client) : client_(client), resume_(client.Resume()) {
        client_.SetResume(false);
    }
    ~FreshUpload() { client_.SetResume(resume_); }
    FreshUpload(const FreshUpload&) = delete;
    FreshUpload& operator=(const FreshUpload&) = delete;

private:
    nsFTP::CFTPClient& client_;
    bool resume_;
};

/// Deletes `name` when it may be there; what the run then knows of it goes to `names`.
void DeleteIfThere(nsFTP::CFTPClient& client, const std::string& name, FolderNames& names) {
    if (!names.MayExist(name)) return;
    if (client.DeleteRemoteFile(name) == 0) names.Removed(name);
}

}  // namespace

void UploadPlannedFile(nsFTP::CFTPClient& client, const UploadPlan& plan, std::size_t index, FolderNames& names,
                       UploadTally& tally, ILogSink& log) {
    const std::string& localPath = plan.LocalPath(index);
    const std::string& remoteName = plan.RemoteName(index);
    const std::string temporaryName = remoteName + ".tmp";

    // A store without resume replaces what the temporary name holds; the delete is for servers
    // that refuse to overwrite.
    FreshUpload fresh(client);
    DeleteIfThere(client, temporaryName, names);

    const int result = client.UploadFromFile(localPath, temporaryName, nsFTP::TransferRepresentation::Image());
    // Even a failed store may have made the name.
    if (result != -1) names.Made(temporaryName);
    if (result != 0) {
        Failed(tally, log, fmt::sprintf("文件上传@★★★[%d]上传失败-错误代码[%d]%s", tally.failed + 1, result, remoteName));
        // Whatever part arrived is of no use; the old document stays as it was.
        if (client.IsConnected()) DeleteIfThere(client, temporaryName, names);
        return;
    }

    // The local size is taken after the transfer: a file that changed while it was sent has to
    // be sent again.
    const std::int64_t localSize = platform::FileSize(localPath);
    std::int64_t remoteSize = -1;
    switch (CheckUploadedSize(client, temporaryName, localSize, remoteSize)) {
        case SizeCheck::Matches:
        case SizeCheck::Lost:  // the rename below fails on a lost connection and says so
            break;
        case SizeCheck::Unavailable:
            if (!tally.sizeCheckUnavailableSaid) {
                log.AppendLog("  @服务器不支持SIZE命令，上传结果以传输结果为准");
                tally.sizeCheckUnavailableSaid = true;
            }
            break;
        case SizeCheck::Differs:
            Failed(tally, log,
                   fmt::sprintf("文件上传@★★★[%d]上传失败-大小不符[本地%lld字节/服务器%lld字节]%s", tally.failed + 1,
                                static_cast<long long>(localSize), static_cast<long long>(remoteSize), remoteName));
            DeleteIfThere(client, temporaryName, names);
            return;
    }

    // Only now is the old document given up: the new one is on the server in full. The delete
    // is for servers that refuse to rename onto an existing name.
    DeleteIfThere(client, remoteName, names);
    const int renamed = client.RenameRemote(temporaryName, remoteName);
    if (renamed != 0) {
        Failed(tally, log, fmt::sprintf("文件上传@★★★[%d]改名失败-错误代码[%d]%s", tally.failed + 1, renamed, remoteName));
        // A ".tmp" left there would look like a document that is about to arrive.
        if (client.IsConnected()) DeleteIfThere(client, temporaryName, names);
        return;
    }
    names.Removed(temporaryName);
    names.Made(remoteName);
    ++tally.succeeded;
    log.AppendLog(fmt::sprintf("  @[%d]上传成功-%s", tally.succeeded, remoteName));
}

}  // namespace fendrel::ops::documents
