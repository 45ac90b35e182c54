/*
 * Builds the logon commands for a proxy kind from a table. The table holds nine sequences, one per
 * numeric ProxyKind value. Each row names an action and the 1-based step to go to after a 2xx or a
 * 3xx reply, or OK or X. MakeStep turns each row into a command, taking its argument from the
 * settings and the host string.
 */
#include "ftp/LogonSequence.h"

#include <array>

namespace nsFTP {

namespace {

// Several actions send the same command with different arguments. For example, User, ProxyUser and
// UserAtHost all send USER.
enum class Action { User, Pass, Acct, ProxyUser, ProxyPass, SiteHost, UserAtHost, OpenHost, ProxyUserAtHost,
                    UserAtHostProxyUser, UserAtProxyUserAtHost, PassAtProxyPass };

struct StepRow {
    Action action;
    // Steps count from 1 within the sequence. In {A::User, OK, 2}, a 2xx reply completes the logon
    // and a 3xx reply goes to step 2, PASS.
    int nextOn2xx;
    int nextOn3xx;
};

constexpr int OK = LogonStep::kLoggedOn;
constexpr int X = LogonStep::kFailed;

using Sequence = std::vector<StepRow>;

const std::array<Sequence, 9>& Sequences() {
    using A = Action;
    // Sequence 1 traced: ProxyUser on 2xx goes to step 3 (SITE host) and on 3xx to step 2
    // (ProxyPass). SITE's 2xx fails and its 3xx goes to step 4, USER. In sequence 3, both replies
    // to OPEN lead to step 2. In sequence 7, only a 3xx reply to the combined USER continues.
    static const std::array<Sequence, 9> sequences = {{
        /* 0 */ {{A::User, OK, 2}, {A::Pass, OK, 3}, {A::Acct, OK, X}},
        /* 1 */ {{A::ProxyUser, 3, 2}, {A::ProxyPass, 3, X}, {A::SiteHost, X, 4}, {A::User, OK, 5},
                 {A::Pass, OK, 6}, {A::Acct, OK, X}},
        /* 2 */ {{A::ProxyUser, 3, 2}, {A::ProxyPass, 3, X}, {A::UserAtHost, OK, 4}, {A::Pass, OK, 5},
                 {A::Acct, OK, X}},
        /* 3 */ {{A::OpenHost, 2, 2}, {A::User, OK, 3}, {A::Pass, OK, 4}, {A::Acct, OK, X}},
        /* 4 */ {{A::ProxyUser, 3, 2}, {A::ProxyPass, 3, X}, {A::User, OK, 4}, {A::Pass, OK, 5}, {A::Acct, OK, X}},
        /* 5 */ {{A::UserAtHost, OK, 2}, {A::Pass, OK, 3}, {A::Acct, OK, X}},
        /* 6 */ {{A::ProxyUserAtHost, 3, 2}, {A::ProxyPass, 3, X}, {A::User, OK, 4}, {A::Pass, OK, 5},
                 {A::Acct, OK, X}},
        /* 7 */ {{A::UserAtHostProxyUser, X, 2}, {A::Pass, OK, 3}, {A::Acct, OK, X}},
        /* 8 */ {{A::UserAtProxyUserAtHost, OK, 2}, {A::PassAtProxyPass, OK, 3}, {A::Acct, OK, X}},
    }};
    return sequences;
}

LogonStep MakeStep(const StepRow& row, const LogonSettings& s, const std::string& host) {
    using Id = CCommand::Id;
    auto step = [&](Id command, std::string argument) {
        return LogonStep{command, std::move(argument), row.nextOn2xx, row.nextOn3xx};
    };
    switch (row.action) {
        case Action::User: return step(Id::USER, s.user);
        case Action::Pass: return step(Id::PASS, s.password);
        case Action::Acct: return step(Id::ACCT, s.account);
        case Action::ProxyUser: return step(Id::USER, s.proxyUser);
        case Action::ProxyPass: return step(Id::PASS, s.proxyPassword);
        case Action::SiteHost: return step(Id::SITE, host);
        case Action::UserAtHost: return step(Id::USER, s.user + "@" + host);
        case Action::OpenHost: return step(Id::OPEN, host);
        case Action::ProxyUserAtHost: return step(Id::USER, s.proxyUser + "@" + host);
        case Action::UserAtHostProxyUser: return step(Id::USER, s.user + "@" + host + " " + s.proxyUser);
        case Action::UserAtProxyUserAtHost: return step(Id::USER, s.user + "@" + s.proxyUser + "@" + host);
        case Action::PassAtProxyPass: return step(Id::PASS, s.password + "@" + s.proxyPassword);
    }
    // Reached only for an Action value outside the listed enumerators.
    return step(Id::USER, s.user);
}

}  // namespace

std::vector<LogonStep> LogonSequence(const LogonSettings& settings) {
    // Inside proxy commands the server is named with its port unless that is the default.
    const std::string host =
        settings.port == 21 ? settings.host : settings.host + ":" + std::to_string(settings.port);
    const int kind = static_cast<int>(settings.proxyKind);
    // A kind outside 0 to 8 yields an empty list, with no steps to run.
    if (kind < 0 || kind >= static_cast<int>(Sequences().size())) return {};
    std::vector<LogonStep> steps;
    for (const StepRow& row : Sequences()[static_cast<std::size_t>(kind)]) steps.push_back(MakeStep(row, settings, host));
    return steps;
}

}  // namespace nsFTP
