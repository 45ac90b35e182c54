#pragma once
// Fetching one prepared document from the document server into the user's output folder. An
// earlier file of the same name goes first, so it cannot pass for the one asked for; the file is
// written under a temporary name beside its final one and renamed only when complete, so an
// interrupted or failed transfer never leaves a partial file under the name the user opens. The
// drawing and acceptance downloads use it too.
#include <optional>
#include <string>
#include <string_view>

#include "ftp/FTPClient.h"
#include "ops/common/RunContext.h"

namespace fendrel::ops::documents {

/// The path of `localName` inside `outputFolder`, or nullopt (with a failure line) when the name
/// would lead out of the folder (empty, ".", "..", a path separator, a drive colon or a control
/// character) or is not one NTFS stores as written (platform::CheckStorableName: < > " | ? *,
/// a trailing dot or space, a device name). Names come from entries and links, so this is
/// checked where the path is made.
std::optional<std::string> LocalPathInFolder(const std::string& outputFolder, std::string_view localName,
                                             RunContext& run);

/// The failure line for a local name that would lead out of the output folder.
void RefuseLocalName(std::string_view localName, RunContext& run);

/// Downloads `remoteName` (relative to the client's current directory) to `localPath` and
/// writes the lines after it: the success line that opens the file when selected and the
/// pointer to it, or the failure line, its cause and the hint that the platform must prepare
/// the file. A failure leaves no file under either name. True when the file was fetched.
bool FetchDocument(nsFTP::CFTPClient& client, const std::string& remoteName, const std::string& localPath,
                   RunContext& run);

}  // namespace fendrel::ops::documents
