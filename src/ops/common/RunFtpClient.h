#pragma once
// The FTP client of one run: built with the library's default block size and the run's
// time-out, logged on with a server profile of the site data, and aborted when the run is asked
// to stop, so closing the window never waits for a whole transfer.
#include <memory>
#include <optional>
#include <stop_token>

#include "app/SiteData.h"
#include "ftp/FTPClient.h"
#include "ops/common/OperationContext.h"
#include "ops/common/ProgressObserver.h"
#include "ops/common/RunContext.h"

namespace fendrel::ops {

/// The logon record of a server profile: a direct logon, names in GBK.
nsFTP::LogonSettings LogonSettingsOf(const app::ServerProfile& profile);

class RunFtpClient {
public:
    RunFtpClient(const FtpOptions& options, RunContext& run);
    ~RunFtpClient();
    RunFtpClient(const RunFtpClient&) = delete;
    RunFtpClient& operator=(const RunFtpClient&) = delete;

    /// False when the connection or the logon failed (the client told its observers why).
    bool LogOn(const app::ServerProfile& profile);

    nsFTP::CFTPClient& operator*() { return *client_; }
    nsFTP::CFTPClient* operator->() { return client_.get(); }

    /// The run is about to move `count` files, and calls NextFile as it turns to each of them;
    /// its progress then says which one of them runs ("k/n").
    void PlanFiles(std::size_t count) { progress_.SetFileCount(static_cast<int>(count)); }
    void NextFile() { progress_.NextFile(); }

private:
    // Before the client, so it outlives every notification the client sends.
    ProgressObserver progress_;
    std::unique_ptr<nsFTP::CFTPClient> client_;
    std::optional<std::stop_callback<std::function<void()>>> abortOnStop_;
};

}  // namespace fendrel::ops
