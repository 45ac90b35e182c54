#pragma once
// The check an upload passes before its temporary name becomes the final one: the server holds
// as many bytes as the local file has.
#include <cstdint>
#include <string>

#include "ftp/FTPClient.h"

namespace fendrel::ops {

enum class SizeCheck {
    Matches,
    Differs,
    Unavailable,  ///< the server refused SIZE: the transfer's own result is the only evidence
    Lost,         ///< no reply: the connection is gone, which the next command reports
};

/// Compares the size of `remoteName` on the server with `localSize`; `remoteSize` is what the
/// server said (-1 when it said nothing).
SizeCheck CheckUploadedSize(nsFTP::CFTPClient& client, const std::string& remoteName, std::int64_t localSize,
                            std::int64_t& remoteSize);

}  // namespace fendrel::ops
