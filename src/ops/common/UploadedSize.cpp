/*
 * Asks the server for an uploaded file's size and sorts the answer into the four SizeCheck
 * outcomes.
 */
#include "ops/common/UploadedSize.h"

namespace fendrel::ops {

SizeCheck CheckUploadedSize(nsFTP::CFTPClient& client, const std::string& remoteName, std::int64_t localSize,
                            std::int64_t& remoteSize) {
    // Set to -1 first, so it stays -1 unless the query writes a size.
    remoteSize = -1;
    const int answer = client.QueryRemoteSize(remoteName, remoteSize);
    // An answer of 1 means Unavailable; any other non-zero answer means Lost.
    if (answer == 1) return SizeCheck::Unavailable;
    if (answer != 0) return SizeCheck::Lost;
    return remoteSize == localSize ? SizeCheck::Matches : SizeCheck::Differs;
}

}  // namespace fendrel::ops
