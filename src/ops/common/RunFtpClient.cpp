#include "ops/common/RunFtpClient.h"

#include "ftp/socket/BlockingSocket.h"

namespace fendrel::ops {

nsFTP::LogonSettings LogonSettingsOf(const app::ServerProfile& profile) {
    nsFTP::LogonSettings settings;
    settings.host = profile.host;
    settings.port = static_cast<std::uint16_t>(profile.port);
    settings.user = profile.user;
    settings.password = profile.password;
    settings.dataConnectionMode =
        profile.passive ? nsFTP::DataConnectionMode::Passive : nsFTP::DataConnectionMode::Active;
    return settings;
}

RunFtpClient::RunFtpClient(const FtpOptions& options, RunContext& run) : progress_(run), run_(run) {
    std::unique_ptr<nsSocket::IBlockingSocket> control =
        options.makeControlSocket ? options.makeControlSocket() : nsSocket::CreateBlockingSocket();
    client_ = std::make_unique<nsFTP::CFTPClient>(std::move(control), options.timeoutSeconds);
    client_->AttachObserver(&progress_);
    // Cancel is safe from the thread that asks the run to stop: it stops the pump after its
    // current block, and the transfer then fails like any other.
    abortOnStop_.emplace(run.StopToken(), std::function<void()>([client = client_.get()] { client->Cancel(); }));
}

RunFtpClient::~RunFtpClient() {
    // The callback must be gone before the client it points to.
    abortOnStop_.reset();
    // Said once, after the failures it explains, however many transfers it cost.
    if (!passive_ && client_->MissedDataConnections() > 0) {
        run_.AppendLog(kPassiveModeHint);
        run_.AppendErrorLog(kPassiveModeHint);
    }
}

bool RunFtpClient::LogOn(const app::ServerProfile& profile) {
    passive_ = profile.passive;
    client_->SetReconnectHandler({});
    if (profile.reconnect) {
        // One count of attempts per run, however often it logs on.
        if (!reconnection_) reconnection_.emplace(*client_, run_);
        client_->SetReconnectHandler([this] { return (*reconnection_)(); });
    }
    return client_->LogOn(LogonSettingsOf(profile));
}

}  // namespace fendrel::ops
