#include "platform/Process.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <thread>

namespace fendrel::platform {
namespace {

constexpr auto kPollStep = std::chrono::milliseconds(20);
// After SIGKILL a process is gone as soon as the kernel has torn it down; this only bounds a
// process stuck in uninterruptible sleep.
constexpr auto kKillWait = std::chrono::seconds(2);

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The executable of a process; empty when it has ended or belongs to someone we may not ask.
std::string ExecutableOf(ProcessId process) {
    char buffer[PATH_MAX];
    std::string link = "/proc/" + std::to_string(process) + "/exe";
    ssize_t n = readlink(link.c_str(), buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    std::string path(buffer, static_cast<std::size_t>(n));
    // A program whose file was replaced or removed while it runs still counts by its name.
    constexpr std::string_view kDeleted = " (deleted)";
    if (path.size() > kDeleted.size() && path.ends_with(kDeleted)) path.resize(path.size() - kDeleted.size());
    return path;
}

std::string CanonicalFolder(std::string_view folder) {
    std::string text(folder);
    char resolved[PATH_MAX];
    if (!realpath(text.c_str(), resolved)) return text;
    return resolved;
}

void WaitUntilGone(const std::vector<ProcessId>& processes, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        bool anyRunning = false;
        for (ProcessId p : processes) anyRunning = anyRunning || IsProcessRunning(p);
        if (!anyRunning || std::chrono::steady_clock::now() >= deadline) return;
        std::this_thread::sleep_for(kPollStep);
    }
}

// Between fork and exec only async-signal-safe calls may be made: the parent may have other
// threads holding locks. One record per event travels back through a close-on-exec pipe.
struct StartRecord {
    char kind;  // 'p' the program's process id, 'e' errno of a failed fork or exec
    int value;
};

[[noreturn]] void ReportAndExit(int fd, char kind, int value) {
    StartRecord record{kind, value};
    ssize_t ignored = write(fd, &record, sizeof record);
    (void)ignored;
    _exit(127);
}

void CloseInheritedFiles(int keep) {
    // close_range needs no allocation and no /proc; keep only the report pipe (close-on-exec).
    if (keep > 3) syscall(SYS_close_range, 3u, static_cast<unsigned>(keep - 1), 0u);
    syscall(SYS_close_range, static_cast<unsigned>(keep + 1), ~0u, 0u);
}

[[noreturn]] void ExecDetached(char* const* argv, int reportFd) {
    setsid();
    int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        if (null > 2) close(null);
    }
    CloseInheritedFiles(reportFd);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    signal(SIGHUP, SIG_DFL);
    execv(argv[0], argv);
    ReportAndExit(reportFd, 'e', errno);
}

}  // namespace

std::vector<ProcessId> FindProcessesByName(std::string_view name, std::string_view folder) {
    std::vector<ProcessId> found;
    DIR* proc = opendir("/proc");
    if (!proc) return found;
    const std::string wantedFolder = folder.empty() ? std::string() : CanonicalFolder(folder);
    const ProcessId self = getpid();
    while (dirent* entry = readdir(proc)) {
        char* end = nullptr;
        long id = std::strtol(entry->d_name, &end, 10);
        if (*end != '\0' || id <= 0 || id == self) continue;
        auto process = static_cast<ProcessId>(id);
        std::string executable = ExecutableOf(process);
        auto slash = executable.rfind('/');
        if (slash == std::string::npos) continue;
        if (!SameTextIgnoringCase(std::string_view(executable).substr(slash + 1), name)) continue;
        if (!wantedFolder.empty() && executable.substr(0, slash == 0 ? 1 : slash) != wantedFolder) continue;
        if (IsProcessRunning(process)) found.push_back(process);
    }
    closedir(proc);
    return found;
}

bool IsProcessRunning(ProcessId process) {
    if (process <= 0) return false;
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    // The state follows the command name in parentheses, which may itself hold ")".
    auto close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size()) return false;
    char state = line[close + 2];
    return state != 'Z' && state != 'X' && state != 'x';
}

int EndProcessesByName(std::string_view name, std::string_view folder) {
    std::vector<ProcessId> processes = FindProcessesByName(name, folder);
    int ended = 0;
    for (ProcessId p : processes)
        if (kill(p, SIGKILL) == 0) ++ended;
    WaitUntilGone(processes, kKillWait);
    return ended;
}

bool CloseProgramByName(std::string_view name, std::string_view folder, std::chrono::milliseconds grace) {
    std::vector<ProcessId> processes = FindProcessesByName(name, folder);
    if (processes.empty()) return true;
    for (ProcessId p : processes) kill(p, SIGTERM);
    WaitUntilGone(processes, grace);
    for (ProcessId p : processes)
        if (IsProcessRunning(p)) kill(p, SIGKILL);
    WaitUntilGone(processes, kKillWait);
    for (ProcessId p : processes)
        if (IsProcessRunning(p)) return false;
    return true;
}

bool CloseProcess(ProcessId process, std::chrono::milliseconds grace) {
    if (!IsProcessRunning(process)) return true;
    kill(process, SIGTERM);
    WaitUntilGone({process}, grace);
    if (IsProcessRunning(process)) kill(process, SIGKILL);
    WaitUntilGone({process}, kKillWait);
    return !IsProcessRunning(process);
}

StartedProgram StartProgram(std::string_view folder, std::string_view name, const std::vector<std::string>& arguments) {
    StartedProgram result;
    std::string path(folder);
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
    // Made before the fork: a child of a process with threads must not allocate.
    std::vector<char*> argv{path.data()};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        result.error = std::error_code(errno, std::generic_category());
        return result;
    }
    // Fork twice so that the program is not our child: nobody here will reap it, and it must
    // outlive this process (the updater ends the program that started it).
    pid_t middle = fork();
    if (middle < 0) {
        result.error = std::error_code(errno, std::generic_category());
        close(report[0]);
        close(report[1]);
        return result;
    }
    if (middle == 0) {
        close(report[0]);
        pid_t program = fork();
        if (program < 0) ReportAndExit(report[1], 'e', errno);
        if (program == 0) ExecDetached(argv.data(), report[1]);
        StartRecord record{'p', static_cast<int>(program)};
        ssize_t ignored = write(report[1], &record, sizeof record);
        (void)ignored;
        _exit(0);
    }
    close(report[1]);
    StartRecord record{};
    int execError = 0;
    for (;;) {
        ssize_t n = read(report[0], &record, sizeof record);
        if (n < 0 && errno == EINTR) continue;
        if (n != static_cast<ssize_t>(sizeof record)) break;  // end: both writers are gone
        if (record.kind == 'p') result.process = record.value;
        else execError = record.value;
    }
    close(report[0]);
    while (waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (execError != 0) {
        result.error = std::error_code(execError, std::generic_category());
        result.process = -1;
    } else if (result.process <= 0) {
        result.error = std::make_error_code(std::errc::resource_unavailable_try_again);
    }
    return result;
}

void DeferCloseRequests() {
    sigset_t requests;
    sigemptyset(&requests);
    sigaddset(&requests, SIGTERM);
    sigaddset(&requests, SIGINT);
    sigaddset(&requests, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &requests, nullptr);
}

std::error_code MarkExecutable(std::string_view path) {
    std::string text(path);
    struct stat st {};
    if (stat(text.c_str(), &st) != 0) return {errno, std::generic_category()};
    // Whoever may read the file may run it, as a copied program would be.
    mode_t mode = st.st_mode & 07777;
    mode |= (mode & 0444) >> 2;
    if (chmod(text.c_str(), mode) != 0) return {errno, std::generic_category()};
    return {};
}

}  // namespace fendrel::platform
