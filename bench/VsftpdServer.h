#pragma once
// Debian's vsftpd on a free loopback port, for benchmarks that need a server written in C: one
// that keeps up with a fast client, where the Python test server is itself the bottleneck.
// Anonymous logon; uploads go to the folder "in", which is UploadFolder() on disk.
//
// It needs the vsftpd package (its "ftp" user included) and root, because vsftpd shuts each
// session into the served folder. Started() is false otherwise, and Error() says why.
#include <sys/types.h>

#include <cstdint>
#include <string>

#include "ftp/LogonSettings.h"
#include "support/TempDir.h"

namespace fendrel::bench {

class VsftpdServer {
public:
    VsftpdServer();
    ~VsftpdServer();
    VsftpdServer(const VsftpdServer&) = delete;
    VsftpdServer& operator=(const VsftpdServer&) = delete;

    bool Started() const { return port_ != 0; }
    const std::string& Error() const { return error_; }
    pid_t Pid() const { return pid_; }
    /// The folder on disk behind the remote folder "in".
    std::string UploadFolder() const { return dir_ / "root/in"; }
    nsFTP::LogonSettings Logon() const;

private:
    fendrel::test::TempDir dir_;
    pid_t pid_ = -1;
    std::uint16_t port_ = 0;
    std::string error_;
};

}  // namespace fendrel::bench
