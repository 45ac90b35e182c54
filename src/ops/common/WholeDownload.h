#pragma once
// A download that replaces a local file whole. The file of that name goes first, so that it
// cannot pass for this run's file when the download fails; the bytes then go to a name beside
// the final one and take the final name only once all have arrived, so a cut transfer never
// leaves a part under the name the user opens. A failure comes with its cause.
#include <string>

#include "ftp/FTPClient.h"

namespace fendrel::ops {

/// What the program writes beside a file while it arrives; never a file of the user's.
inline constexpr const char* kPartialSuffix = ".part";

struct WholeDownload {
    bool done = false;
    /// The server answered that the file does not exist (550), and nothing else went wrong.
    bool missingOnServer = false;
    /// Why it failed, in brackets for the failure line (TransferCause); empty when done.
    std::string cause;
};

/// Downloads `remoteName` (relative to the client's current directory) to `localPath`, in
/// image representation.
WholeDownload DownloadWhole(nsFTP::CFTPClient& client, const std::string& remoteName, const std::string& localPath);

}  // namespace fendrel::ops
