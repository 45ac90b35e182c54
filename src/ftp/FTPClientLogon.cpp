// Logging on: connect, greeting, the proxy kind's command sequence, the start directory.
#include "ftp/FTPClient.h"
#include "ftp/LogonSequence.h"

namespace nsFTP {

bool CFTPClient::LogOn(const LogonSettings& settings) {
    return Guarded(__LINE__, false, [&] {
        logonSettings_ = settings;
        // A refusal is read from the replies of this logon only, never from an older one.
        lastReply_ = ServerReply();
        extendedPassiveRefused_ = false;
        const bool viaProxy = settings.proxyKind != ProxyKind::None;
        const std::string& host = viaProxy ? settings.proxyHost : settings.host;
        const std::uint16_t port = viaProxy ? settings.proxyPort : settings.port;

        if (ControlOpen()) LogOff();
        if (!OpenControlConnection(host, port)) return false;
        const bool loggedOn = ReadReply(lastReply_) && lastReply_.CodeBeginsWith('2') && RunLogonSequence() &&
                              ChangeDirectory(startDirectory_) == 0;
        // A half-made logon is closed, so every later operation fails at once without traffic
        // instead of talking to a server that does not know who we are.
        if (!loggedOn && ControlOpen()) CloseControlConnection();
        // Folder changes count from the start directory on.
        directoryTrail_.clear();
        return loggedOn;
    });
}

CFTPClient::ReconnectResult CFTPClient::Reconnect() {
    const LogonSettings settings = logonSettings_;
    const std::vector<std::pair<CCommand::Id, std::string>> trail = directoryTrail_;
    // The old connection is gone or out of step; a QUIT on it could only read a stale reply.
    DropControlConnection();
    // 5xx is a refusal that stays (a wrong password, a folder that is gone); anything else
    // (no connection, no greeting, "421 too many users") may pass.
    const auto failure = [this] {
        if (ControlOpen()) CloseControlConnection();
        return lastReply_.CodeBeginsWith('5') ? ReconnectResult::Refused : ReconnectResult::Unreachable;
    };
    if (!LogOn(settings)) return failure();
    for (const auto& [command, path] : trail) {
        const int value = command == CCommand::Id::CDUP ? ChangeToParent() : ChangeDirectory(path);
        if (value != 0) return failure();
    }
    return ReconnectResult::LoggedOn;
}

bool CFTPClient::RunLogonSequence() {
    const std::vector<LogonStep> steps = LogonSequence(logonSettings_);
    if (steps.empty()) {
        ReportInternalError("Unknown proxy kind", __LINE__);
        return false;
    }
    int current = 1;
    // Every sequence moves forward only, so it ends after at most its number of steps.
    for (std::size_t guard = 0; guard <= steps.size(); ++guard) {
        if (current < 1 || current > static_cast<int>(steps.size())) break;
        const LogonStep& step = steps[static_cast<std::size_t>(current - 1)];
        if (!SendCommandLine(step.command, {step.argument})) return false;
        if (!ReadReply(lastReply_)) return false;
        int next;
        if (lastReply_.CodeBeginsWith('2')) {
            next = step.nextOn2xx;
        } else if (lastReply_.CodeBeginsWith('3')) {
            next = step.nextOn3xx;
        } else {
            return false;
        }
        if (next == LogonStep::kLoggedOn) return true;
        if (next == LogonStep::kFailed) break;
        current = next;
    }
    ReportInternalError("Logon failed.", __LINE__);
    return false;
}

}  // namespace nsFTP
