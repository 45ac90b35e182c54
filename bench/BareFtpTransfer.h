#pragma once
// The least work an FTP transfer can take: log on, PASV, STOR or RETR, then plain read/send or
// recv/write in 64 KiB blocks, with none of a client's checks, resume, observers or time-outs.
// Against a server that is itself the bottleneck, its rate is the ceiling any client can reach.
#include <string>

#include "ftp/LogonSettings.h"

namespace fendrel::bench {

/// Uploads `local` to `remote` (true) or downloads `remote` to `local` (false); false when the
/// server refused a step or the connection failed.
bool BareFtpTransfer(const nsFTP::LogonSettings& logon, const std::string& remote, const std::string& local,
                     bool upload);

}  // namespace fendrel::bench
