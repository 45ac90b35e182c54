#pragma once
// A real FTP server (pyftpdlib, tests/fixtures/ftp_server.py) on a free loopback port with a
// temporary root, for tests and benchmarks that need the whole protocol. Names are stored as
// the bytes the client sends, so a GBK client leaves GBK names on disk like the company's
// servers. Active mode to loopback works.
//
//     RealFtpServer server;                                   // one account, home = root
//     ASSERT_TRUE(server.Started()) << server.Error();
//     nsFTP::CFTPClient client(nsSocket::CreateBlockingSocket(), 5);
//     client.LogOn(server.Logon());
//
//     RealFtpServer stations({{"laser", "pw1", "station"}, {"docs", "pw2", "docs"}});
//     stations.HomeOf("docs")   // the folder on disk where "docs" lands after logon
//
// The server is stopped, and its root removed, by the destructor. It also ends by itself when
// the test process dies.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ftp/LogonSettings.h"
#include "support/TempDir.h"

namespace fendrel::test {

/// How the server behaves beyond the protocol's defaults.
struct RealFtpServerOptions {
    /// Answers EPSV with 500, like an older server: a passive client must fall back to PASV.
    bool refuseEpsv = false;
    /// Bytes per second each data connection moves at most (0: as fast as it can), so a test
    /// can act while a transfer is still under way.
    std::size_t bytesPerSecond = 0;
};

class RealFtpServer {
public:
    struct Account {
        std::string user;
        std::string password;
        std::string home;  ///< relative to the root, created when missing; empty = the root
    };

    static Account DefaultAccount() { return {"fendrel", "secret", ""}; }

    /// Starts the server and waits until it listens (at most `startSeconds`).
    explicit RealFtpServer(std::vector<Account> accounts = {DefaultAccount()}, double startSeconds = 15,
                           RealFtpServerOptions options = {});
    ~RealFtpServer();
    RealFtpServer(const RealFtpServer&) = delete;
    RealFtpServer& operator=(const RealFtpServer&) = delete;

    bool Started() const { return port_ != 0; }
    /// Why the server did not start.
    const std::string& Error() const { return error_; }
    std::uint16_t Port() const { return port_; }
    /// The server's process, for benchmarks that read its processor time.
    pid_t Pid() const { return pid_; }
    /// Whether this system lets a test crash or freeze the server's process: a Windows test under
    /// Wine starts a Linux process it cannot signal.
    static bool CanSignal();
    /// Ends the server at once, as a crash would.
    void Kill() const;
    /// Stops the server's process (it keeps its connections and answers nothing) and resumes it.
    void Freeze() const;
    void Thaw() const;
    /// After Kill: starts the server again on the same port and root, with other accounts when
    /// given (a server that now refuses the logon). False, with Error() telling why, when it
    /// did not come back; always false where the test cannot signal the server.
    bool Restart(std::vector<Account> accounts = {});
    /// Starts a successor on the same port and root (with other accounts when given) that
    /// takes the port over the moment this server is killed, so a test that kills the server
    /// in the middle of a transfer knows it is back within milliseconds, however long a busy
    /// machine takes to start a process. False when it did not get ready.
    bool StandBy(std::vector<Account> accounts = {});
    /// After StandBy and Kill: waits until the successor listens and makes it this server.
    bool TakeOver();
    /// The server's root folder on disk.
    const std::string& Root() const { return root_; }
    /// The home folder of `user` on disk.
    std::string HomeOf(const std::string& user) const;
    /// Logon settings for `user` (the first account when empty): 127.0.0.1, this port, GBK.
    nsFTP::LogonSettings Logon(const std::string& user = {}) const;
    /// A name (or a relative path) on the server's disk as this test's file calls take it, in
    /// the tests' UTF-8 path text (see U8Path): the GBK bytes the server wrote on Linux; on
    /// Windows, where Wine shows the GBK names of its Linux disk as the Chinese they are, the
    /// name itself. Empty when the name has no GBK form.
    static std::string DiskName(std::string_view utf8);
    /// The name of an entry on the server's disk as UTF-8; nullopt when it is not GBK.
    static std::optional<std::string> NameOnDisk(const std::filesystem::path& entryName);

private:
    const Account* Find(const std::string& user) const;
    /// Starts the fixture on `port` (0: a free one) and waits for it to listen.
    void Start(std::uint16_t port, double startSeconds);
    /// Starts the fixture; the process id, or -1 with error_ set.
    pid_t Spawn(std::uint16_t port, bool takeOver);
    /// Waits for the port file; the port, or 0 with error_ set.
    std::uint16_t WaitForPort(pid_t pid, double seconds);
    pid_t successor_ = -1;

    TempDir dir_;
    std::string root_;
    std::vector<Account> accounts_;
    RealFtpServerOptions options_;
    pid_t pid_ = -1;
    std::uint16_t port_ = 0;
    std::string error_;
};

}  // namespace fendrel::test
