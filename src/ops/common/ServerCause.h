#pragma once
// The words a failure line quotes when the server refused or the connection went away.
#include <string>

#include "ftp/FTPClient.h"

namespace fendrel::ops {

/// The cause of the client's last failure for a failure line: the server's reply in brackets,
/// or that the connection is gone.
std::string ServerCause(const nsFTP::CFTPClient& client);

}  // namespace fendrel::ops
