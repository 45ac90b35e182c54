#pragma once
// The updater's one job: put "FendrelNew.exe" in place of the program in the program directory
// and start it, without ever leaving the directory without a program that runs.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "UpdaterLog.h"

namespace fendrel::updater {

struct UpdateSettings {
    std::string programDirectory;
    /// The publisher's public key (DER) the program handed over; when there is one, the new
    /// program is installed only with its valid signature beside it ("FendrelNew.exe.sig").
    std::string publisherKey;
    /// How long the running program may take to exit by itself before it is asked to close.
    std::chrono::milliseconds exitWait = std::chrono::seconds(3);
    /// How long it may take to close when asked before it is ended.
    std::chrono::milliseconds closeGrace = std::chrono::seconds(5);
    /// A new program that ends within this time after its start counts as not started (a
    /// missing library ends it at once); the old one is then put back.
    std::chrono::milliseconds startSettle = std::chrono::seconds(1);
};

/// Exit status of the updater.
enum class UpdateResult {
    Updated = 0,        ///< the new program is in place and runs
    NothingToInstall = 1,  ///< no usable new program; nothing was touched
    KeptOld = 2,        ///< a step failed; the old program is in place (and started)
    Refused = 3,        ///< the new program is not the publisher's, or the command line is unusable;
                        ///< the old program is in place and the new one removed
};

/// The settings the command line gives ("--key BASE64", or nothing); nullopt, with a log line
/// saying why, for anything else.
std::optional<UpdateSettings> ReadCommandLine(const std::vector<std::string>& arguments, UpdaterLog& log);

UpdateResult RunUpdate(const UpdateSettings& settings, UpdaterLog& log);

}  // namespace fendrel::updater
