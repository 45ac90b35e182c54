/*
 * Runs vsftpd as a child process on a free loopback port, with anonymous logon and a temporary
 * folder tree. The constructor checks for the program, the "ftp" user and root, then creates the
 * folders and writes the config. It forks and execs the server, then polls until the port accepts
 * a connection. Started() depends on port_ being set, so each failure only records error_. The
 * destructor terminates and reaps the child whenever pid_ still names one.
 */
#include "VsftpdServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fendrel::bench {
namespace {

constexpr const char* kProgram = "/usr/sbin/vsftpd";

// The loopback address with the given port in network byte order; port 0 lets bind choose one.
sockaddr_in Loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A port nobody listens on now. vsftpd takes a fixed port only, so there is a moment in which
// another program could take it; the start then fails and says so.
std::uint16_t FreePort() {
    // Binding to port 0 makes the kernel pick a free port, which getsockname reads back. The
    // result is 0 when any step fails.
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    std::uint16_t port = 0;
    if (probe >= 0 && ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (probe >= 0) ::close(probe);
    return port;
}

// True once a TCP connect succeeds; the probe is closed at once.
bool Answers(std::uint16_t port) {
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = Loopback(port);
    const bool connected = probe >= 0 && ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (probe >= 0) ::close(probe);
    return connected;
}

}  // namespace

VsftpdServer::VsftpdServer() {
    const passwd* ftpUser = ::getpwnam("ftp");
    if (::access(kProgram, X_OK) != 0 || ftpUser == nullptr) {
        error_ = "vsftpd is not installed (apt-get install vsftpd)";
        return;
    }
    if (::geteuid() != 0) {
        error_ = "vsftpd needs root to shut its sessions into the served folder";
        return;
    }
    // The served folder belongs to root and cannot be written, as vsftpd demands of a folder it
    // shuts anonymous sessions into; only "in" takes uploads.
    const std::string root = dir_ / "root";
    const std::string empty = dir_ / "empty";
    // Creating "root/in" also creates "root", which the chmod below then leaves with read and
    // search rights only.
    std::filesystem::create_directories(UploadFolder());
    std::filesystem::create_directories(empty);
    ::chmod(root.c_str(), 0555);
    ::chmod(empty.c_str(), 0555);
    // "in" is handed to the ftp user so that anonymous sessions can write into it.
    if (::chown(UploadFolder().c_str(), ftpUser->pw_uid, ftpUser->pw_gid) != 0) {
        error_ = "cannot hand the upload folder to the ftp user";
        return;
    }
    const std::uint16_t port = FreePort();
    const std::string config = dir_ / "vsftpd.conf";
    // background=NO keeps vsftpd in the foreground, so pid_ is the server itself and waitpid can
    // see it exit.
    std::ofstream(config) << "listen=YES\nlisten_address=127.0.0.1\nlisten_port=" << port
                          << "\nbackground=NO\n"
                             "anonymous_enable=YES\nno_anon_password=YES\nlocal_enable=NO\n"
                             "write_enable=YES\nanon_upload_enable=YES\nanon_other_write_enable=YES\n"
                             "anon_world_readable_only=NO\nanon_root="
                          << root << "\nsecure_chroot_dir=" << empty
                          << "\n"
                             // Sandboxes and namespaces need rights a container may not grant.
                             "seccomp_sandbox=NO\nisolate=NO\nisolate_network=NO\n"
                             "connect_from_port_20=NO\nxferlog_enable=NO\n";

    // The child execs vsftpd with the config path; if exec fails, _exit(127) ends it without
    // running exit handlers.
    pid_ = ::fork();
    if (pid_ == 0) {
        // The server ends with the benchmark, also when the benchmark dies.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        ::execl(kProgram, kProgram, config.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (pid_ < 0) {
        error_ = "cannot start vsftpd";
        return;
    }
    // Checks every 20 ms for up to 5 s, about 250 tries. An exit seen through WNOHANG resets pid_,
    // so the destructor does not signal a reaped process.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        if (Answers(port)) {
            port_ = port;
            return;
        }
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            error_ = "vsftpd exited at start";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // pid_ stays set here, so the destructor still stops a server that never listened.
    error_ = "vsftpd did not listen in time";
}

VsftpdServer::~VsftpdServer() {
    // -1 means never forked or already reaped. Otherwise SIGTERM is sent and the blocking waitpid
    // reaps the child.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
}

// port_ is 0 when the server did not start. no_anon_password in the config means the password is
// never asked for.
nsFTP::LogonSettings VsftpdServer::Logon() const {
    nsFTP::LogonSettings logon;
    logon.host = "127.0.0.1";
    logon.port = port_;
    logon.user = "anonymous";
    logon.password = "bench";
    return logon;
}

}  // namespace fendrel::bench
