/*
 * Runs the Python FTP fixture as a child process for POSIX tests, and keeps the child's pid and
 * the port it reports. Spawn builds the argument list and environment and starts the interpreter
 * with posix_spawn. WaitForPort then polls the "port" file in dir_ until the child writes a valid
 * port or exits. Start joins the two steps, and Restart asks a new child for the last port.
 * StandBy and TakeOver let a second child wait on that port and then become pid_. The destructor
 * ends both children.
 */
#include "support/RealFtpServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>


extern char** environ;

namespace fendrel::test {

namespace {

// Polls every 10 ms instead of blocking, so a child that does not end cannot hang the caller. A
// true result means waitpid has reaped pid.
bool WaitForExit(pid_t pid, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

RealFtpServer::RealFtpServer(std::vector<Account> accounts, double startSeconds, RealFtpServerOptions options)
    : root_(dir_ / "root"), accounts_(std::move(accounts)), options_(options) {
    std::filesystem::create_directories(root_);
    Start(0, startSeconds);
}

bool RealFtpServer::Restart(std::vector<Account> accounts) {
    // Restart does not end the old process itself. It only waits up to 3 s to reap it before
    // starting the next one on the same port.
    if (pid_ > 0) WaitForExit(pid_, std::chrono::seconds(3));
    if (!accounts.empty()) accounts_ = std::move(accounts);
    // The port is saved before port_ is reset to 0, so the new child is asked for the port the
    // clients already use.
    const std::uint16_t port = port_;
    pid_ = -1;
    port_ = 0;
    error_.clear();
    Start(port, 15);
    return Started();
}

bool RealFtpServer::StandBy(std::vector<Account> accounts) {
    if (!accounts.empty()) accounts_ = std::move(accounts);
    // Removed first, so a file left by an earlier successor cannot end the wait below at once.
    const std::string waiting = dir_ / "port.waiting";
    std::filesystem::remove(waiting);
    successor_ = Spawn(port_, true);
    if (successor_ <= 0) return false;
    // Ready once it is trying to bind the port: from then on it takes it within milliseconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
        if (std::filesystem::exists(waiting)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    error_ = "the successor did not get ready in time";
    return false;
}

bool RealFtpServer::TakeOver() {
    if (successor_ <= 0) return false;
    if (pid_ > 0) WaitForExit(pid_, std::chrono::seconds(3));
    pid_ = successor_;
    successor_ = -1;
    const std::uint16_t port = WaitForPort(pid_, 15);
    // pid_ becomes -1 so that the destructor sends no signal to a successor that never reported a
    // port.
    if (port == 0) pid_ = -1;
    return port != 0;
}

void RealFtpServer::Start(std::uint16_t fixedPort, double startSeconds) {
    pid_ = Spawn(fixedPort, false);
    if (pid_ > 0) port_ = WaitForPort(pid_, startSeconds);
}

pid_t RealFtpServer::Spawn(std::uint16_t fixedPort, bool takeOver) {
    const std::string portFile = dir_ / "port";
    std::filesystem::remove(portFile);

    // argv[0] is the interpreter path itself, because posix_spawn, unlike posix_spawnp, does not
    // search PATH.
    std::vector<std::string> arguments = {FENDREL_PYTHON, std::string(FENDREL_FIXTURES_DIR) + "/ftp_server.py",
                                          "--root", root_, "--port-file", portFile,
                                          "--parent-pid", std::to_string(::getpid()),
                                          "--port", std::to_string(fixedPort)};
    if (takeOver) arguments.emplace_back("--take-over");
    if (options_.refuseEpsv) arguments.emplace_back("--refuse-epsv");
    if (options_.bytesPerSecond != 0) {
        arguments.emplace_back("--bytes-per-second");
        arguments.push_back(std::to_string(options_.bytesPerSecond));
    }
    for (const Account& account : accounts_) {
        arguments.push_back("--user");
        arguments.push_back(account.user + ":" + account.password + ":" + account.home);
    }
    // These pointers point into the strings held by arguments, so that vector must not change
    // until posix_spawn has run.
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    // Every inherited PYTHONUTF8 entry is dropped and "PYTHONUTF8=1" is put first, so the child
    // sees exactly one. The compared prefix is 11 characters, the length of "PYTHONUTF8=".
    std::vector<std::string> environment = {"PYTHONUTF8=1"};
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (std::string_view(*entry).substr(0, 11) != "PYTHONUTF8=") environment.emplace_back(*entry);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    pid_t pid = -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard output goes to /dev/null. Standard error stays inherited from this process.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        error_ = std::string("cannot start ") + FENDREL_PYTHON;
        return -1;
    }
    return pid;
}

std::uint16_t RealFtpServer::WaitForPort(pid_t pid, double seconds) {
    const std::string portFile = dir_ / "port";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(portFile);
        unsigned port = 0;
        // Only 1 to 65535 is accepted. An empty or half-written file fails the read, and the loop
        // tries again 20 ms later.
        if (in >> port && port > 0 && port < 65536) return static_cast<std::uint16_t>(port);
        int status = 0;
        // This waitpid also reaps a child that died at start.
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            error_ = "ftp_server.py exited at start (is python3-pyftpdlib installed?)";
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    error_ = "ftp_server.py did not report its port in time";
    return 0;
}

bool RealFtpServer::CanSignal() { return true; }
void RealFtpServer::Kill() const { ::kill(pid_, SIGKILL); }
void RealFtpServer::Freeze() const { ::kill(pid_, SIGSTOP); }
void RealFtpServer::Thaw() const { ::kill(pid_, SIGCONT); }

RealFtpServer::~RealFtpServer() {
    // The waiting successor gets SIGKILL at once. pid_ first gets SIGTERM, and SIGKILL only if it
    // is still there after 3 s.
    if (successor_ > 0) {
        ::kill(successor_, SIGKILL);
        WaitForExit(successor_, std::chrono::seconds(3));
    }
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    if (!WaitForExit(pid_, std::chrono::seconds(3))) {
        ::kill(pid_, SIGKILL);
        WaitForExit(pid_, std::chrono::seconds(3));
    }
}

}  // namespace fendrel::test
