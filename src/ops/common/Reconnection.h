#pragma once
// What a run does when its connection drops part-way through a file: it waits a little, logs on
// again and lets the client carry on with that file. A blip of the network then costs a few
// seconds instead of the whole run, and a server that is gone for good still ends the run soon.
#include <chrono>

#include "ftp/FTPClient.h"
#include "ops/common/RunContext.h"

namespace fendrel::ops {

class Reconnection {
public:
    /// Reconnects per run; the waits before them double from kFirstWait.
    static constexpr int kMaxAttempts = 3;
    static constexpr std::chrono::seconds kFirstWait{2};

    Reconnection(nsFTP::CFTPClient& client, RunContext& run) : client_(client), run_(run) {}

    /// The client's reconnect handler: writes "  @连接中断，第%d次重新连接…", waits (2 s, 4 s,
    /// 8 s for the three attempts of a run; a stop request ends the wait at once) and logs on
    /// again, until that works or the attempts are used up. A logon the server refuses is not
    /// tried again. True when the client is logged on again.
    bool operator()();

private:
    /// False when the run was asked to stop during the wait.
    bool Wait(std::chrono::seconds length) const;

    nsFTP::CFTPClient& client_;
    RunContext& run_;
    int attempts_ = 0;
};

}  // namespace fendrel::ops
