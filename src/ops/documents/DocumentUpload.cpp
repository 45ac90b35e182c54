/*
 * Opens and closes an upload run's session on the document server: ConnectForUpload logs on and
 * then changes to the kind's directory, and FinishUpload, called after the files are sent, logs
 * off and writes the summary.
 */
#include "ops/documents/DocumentUpload.h"

#include <string>

#include <fmt/printf.h>

namespace fendrel::ops::documents {

bool ConnectForUpload(RunFtpClient& client, const OperationInputs& inputs, std::string_view directory,
                      RunContext& run) {
    run.AppendLog("  @开始连接...");
    if (!client.LogOn(inputs.documentServer)) {
        LogFailureLine(run, "  @★★★连接失败");
        return false;
    }
    run.AppendLog("  @登录FTP成功");
    if (client->ChangeDirectory(std::string(directory)) != 0) {
        LogFailure(run, "  @★★★切换目录失败-" + std::string(directory));
        // A stopped run has already closed the connection, so no logoff is sent.
        if (!run.StopRequested()) client->LogOff();
        return false;
    }
    run.AppendLog("  @切换目录成功-" + std::string(directory));
    return true;
}

void FinishUpload(RunFtpClient& client, std::size_t planSize, const UploadTally& tally, RunContext& run) {
    if (!run.StopRequested()) client->LogOff();
    run.AppendLog(fmt::sprintf("  @共计【%d】个文件，成功【%d】个文件", static_cast<int>(planSize), tally.succeeded));
}

}  // namespace fendrel::ops::documents
