#pragma once
// One planned upload to the document server: the file goes up under a temporary name and is
// renamed to the name the web platform looks for only once the server holds all of it, so the
// platform never picks up half a document. The drawing and attachment uploads use it too.
#include <cstddef>
#include <string>
#include <vector>

#include "ftp/FTPClient.h"
#include "ops/common/OperationContext.h"
#include "ops/documents/FolderNames.h"

namespace fendrel::ops::documents {

/// The files of one upload run: full local paths and, at the same positions, the remote names.
class UploadPlan {
public:
    void Add(std::string localPath, std::string remoteName) {
        localPaths_.push_back(std::move(localPath));
        remoteNames_.push_back(std::move(remoteName));
    }
    void Clear() {
        localPaths_.clear();
        remoteNames_.clear();
    }
    std::size_t Size() const { return localPaths_.size(); }
    const std::string& LocalPath(std::size_t i) const { return localPaths_.at(i); }
    const std::string& RemoteName(std::size_t i) const { return remoteNames_.at(i); }

private:
    std::vector<std::string> localPaths_;
    std::vector<std::string> remoteNames_;
};

/// The tally of one run's uploads.
struct UploadTally {
    int succeeded = 0;
    int failed = 0;
    /// The server refused SIZE once and the run has said that it trusts the transfers instead.
    bool sizeCheckUnavailableSaid = false;
};

/// Uploads entry `index` of `plan` into the client's current directory: sends the file to the
/// ".tmp" name from its first byte, compares the sizes, and only then deletes the old document
/// of the remote name and renames, so a failed upload leaves the old document where it was.
/// A delete goes out only for a name that `names` says may exist, and `names` learns what the
/// upload changed. Success and failure are counted in `tally` and logged; a failure goes to
/// the error list as well and marks the run failed.
void UploadPlannedFile(nsFTP::CFTPClient& client, const UploadPlan& plan, std::size_t index, FolderNames& names,
                       UploadTally& tally, ILogSink& log);

}  // namespace fendrel::ops::documents
