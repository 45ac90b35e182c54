#pragma once
// Running programs by name: find them, end them, ask them to close, and start one from a
// folder. The self-update needs these to hand the program file over to the updater and back.
#include <chrono>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace fendrel::platform {

using ProcessId = int;

/// The running processes whose executable file name equals `name` without regard to case
/// (ASCII letters). When `folder` is not empty, only those whose executable lies directly in
/// that folder: two installations on one machine must not end each other's programs. Processes
/// this user may not inspect, and processes that have already ended, are not listed.
std::vector<ProcessId> FindProcessesByName(std::string_view name, std::string_view folder = {});

/// True while the process exists and has not ended.
bool IsProcessRunning(ProcessId process);

/// Ends the processes that FindProcessesByName lists, at once. Returns how many were ended.
int EndProcessesByName(std::string_view name, std::string_view folder = {});

/// Asks the processes that FindProcessesByName lists to close (SIGTERM on POSIX), waits up to
/// `grace` for them to go and ends the rest. True when none is left running.
bool CloseProgramByName(std::string_view name, std::string_view folder, std::chrono::milliseconds grace);

/// Asks one process to close, waits up to `grace`, then ends it. True when it is gone.
bool CloseProcess(ProcessId process, std::chrono::milliseconds grace);

struct StartedProgram {
    ProcessId process = -1;
    std::error_code error;  ///< why the program did not start; empty when it runs
};

/// Starts folder + separator + name with `arguments` (each reaches the program as one argument,
/// as written), detached from this process: its own session, no terminal, standard streams on
/// the null device, no inherited files, no blocked signals. `error` is set when the program
/// could not be executed (missing, not executable, not a program).
StartedProgram StartProgram(std::string_view folder, std::string_view name,
                            const std::vector<std::string>& arguments = {});

/// From now on this process keeps close requests (SIGTERM, SIGINT, SIGHUP on POSIX) pending
/// instead of ending: for a program that must not be cut off between two steps that belong
/// together. Programs it starts do not inherit this.
void DeferCloseRequests();

/// Gives a downloaded program file its run permission where the platform has one.
std::error_code MarkExecutable(std::string_view path);

}  // namespace fendrel::platform
