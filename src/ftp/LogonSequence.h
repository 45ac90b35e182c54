#pragma once
// The logon sequences, one per proxy kind, as data: each step sends one command and names the
// step that follows a 2xx and a 3xx reply.
#include <string>
#include <vector>

#include "ftp/Command.h"
#include "ftp/LogonSettings.h"

namespace nsFTP {

struct LogonStep {
    static constexpr int kLoggedOn = 0;  ///< the logon is complete
    static constexpr int kFailed = -1;   ///< the sequence ends without success

    CCommand::Id command;
    std::string argument;
    int nextOn2xx;  ///< 1-based step number, kLoggedOn or kFailed
    int nextOn3xx;
};

/// The steps of the settings' proxy kind with their arguments filled in.
std::vector<LogonStep> LogonSequence(const LogonSettings& settings);

}  // namespace nsFTP
