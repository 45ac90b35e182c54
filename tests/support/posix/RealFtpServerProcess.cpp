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

RealFtpServer::RealFtpServer(std::vector<Account> accounts, double startSeconds)
    : root_(dir_ / "root"), accounts_(std::move(accounts)) {
    std::filesystem::create_directories(root_);
    const std::string portFile = dir_ / "port";

    std::vector<std::string> arguments = {FENDREL_PYTHON, std::string(FENDREL_FIXTURES_DIR) + "/ftp_server.py",
                                          "--root", root_, "--port-file", portFile,
                                          "--parent-pid", std::to_string(::getpid())};
    for (const Account& account : accounts_) {
        arguments.push_back("--user");
        arguments.push_back(account.user + ":" + account.password + ":" + account.home);
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    std::vector<std::string> environment = {"PYTHONUTF8=1"};
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (std::string_view(*entry).substr(0, 11) != "PYTHONUTF8=") environment.emplace_back(*entry);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        pid_ = -1;
        error_ = std::string("cannot start ") + FENDREL_PYTHON;
        return;
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(startSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(portFile);
        unsigned port = 0;
        if (in >> port && port > 0 && port < 65536) {
            port_ = static_cast<std::uint16_t>(port);
            return;
        }
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            error_ = "ftp_server.py exited at start (is python3-pyftpdlib installed?)";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    error_ = "ftp_server.py did not report its port in time";
}

bool RealFtpServer::CanSignal() { return true; }
void RealFtpServer::Kill() const { ::kill(pid_, SIGKILL); }
void RealFtpServer::Freeze() const { ::kill(pid_, SIGSTOP); }
void RealFtpServer::Thaw() const { ::kill(pid_, SIGCONT); }

RealFtpServer::~RealFtpServer() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    if (!WaitForExit(pid_, std::chrono::seconds(3))) {
        ::kill(pid_, SIGKILL);
        WaitForExit(pid_, std::chrono::seconds(3));
    }
}

}  // namespace fendrel::test
