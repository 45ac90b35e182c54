#pragma once
// Why a command or a transfer of the FTP client failed, said on the failure line: the server's
// reply, the end of the connection with the client's own report of it, or the local file's
// error. A dead server, a full disk and a folder that cannot be written then read differently.
#include <string>
#include <system_error>

#include "ftp/ClientObserver.h"
#include "ftp/FTPClient.h"

namespace fendrel::ops {

/// The cause of the client's last failure, in brackets: the server's reply, or that the
/// connection is gone.
std::string ServerCause(const nsFTP::CFTPClient& client);

/// Keeps the first error the client reports while it is attached: the root of a failure, such
/// as the wait that ran out, before the replies that could then no longer be read.
class ClientErrors : public nsFTP::ClientObserver {
public:
    explicit ClientErrors(nsFTP::CFTPClient& client) : client_(client) { client_.AttachObserver(this); }
    ~ClientErrors() override { client_.DetachObserver(this); }
    ClientErrors(const ClientErrors&) = delete;
    ClientErrors& operator=(const ClientErrors&) = delete;

    void OnInternalError(const std::string& message, const std::string&, int) override {
        if (first_.empty()) first_ = message;
    }
    const std::string& First() const { return first_; }

private:
    nsFTP::CFTPClient& client_;
    std::string first_;
};

/// The cause of a failed transfer, in brackets. A local error (`local` set) comes first: the
/// server may well have sent everything. Then a connection that is gone, with the client's
/// report of how it ended; then the server's reply, which says why it refused or broke off.
std::string TransferCause(const nsFTP::CFTPClient& client, const ClientErrors& errors, std::error_code local);

/// "【" + what + "：" + the error's message + "】", for a local step that failed.
std::string LocalCause(const char* what, std::error_code error);

}  // namespace fendrel::ops
