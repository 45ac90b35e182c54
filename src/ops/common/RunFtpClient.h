#pragma once
// The FTP client of one run: built with the library's default block size and the run's
// time-out, logged on with a server profile of the site data (its data-connection mode, and
// reconnecting when the connection drops part-way through a file unless the profile switches
// it off), and aborted when the run is asked to stop, so closing the window never waits for a
// whole transfer.
#include <memory>
#include <optional>
#include <stop_token>

#include "app/SiteData.h"
#include "ftp/FTPClient.h"
#include "ops/common/OperationContext.h"
#include "ops/common/ProgressObserver.h"
#include "ops/common/Reconnection.h"
#include "ops/common/RunContext.h"

namespace fendrel::ops {

/// The logon record of a server profile: a direct logon, names in GBK, the profile's mode.
nsFTP::LogonSettings LogonSettingsOf(const app::ServerProfile& profile);

/// The line a run ends with when the server's active-mode data connection never arrived.
inline constexpr const char* kPassiveModeHint =
    "  @★★★服务器的数据连接未能到达本机（主动模式），可能被防火墙或NAT阻止；请在站点数据中为该服务器设置 mode = passive";

class RunFtpClient {
public:
    RunFtpClient(const FtpOptions& options, RunContext& run);
    /// Writes kPassiveModeHint (once per run) when an active-mode data connection never came.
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
    RunContext& run_;
    std::unique_ptr<nsFTP::CFTPClient> client_;
    std::optional<Reconnection> reconnection_;
    bool passive_ = false;
    std::optional<std::stop_callback<std::function<void()>>> abortOnStop_;
};

}  // namespace fendrel::ops
