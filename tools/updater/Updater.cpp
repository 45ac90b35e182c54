#include "Updater.h"

#include <fmt/format.h>

#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#include "ops/update/UpdateFiles.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"

namespace fendrel::updater {
namespace {

namespace fs = std::filesystem;
using namespace ops::update;

constexpr auto kPollStep = std::chrono::milliseconds(50);

struct Paths {
    std::string program;
    std::string newProgram;
    std::string backup;
};

std::string Describe(const std::error_code& error) { return fmt::format("{} ({})", error.message(), error.value()); }

bool WaitForExit(const std::vector<platform::ProcessId>& processes, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        bool running = false;
        for (platform::ProcessId p : processes) running = running || platform::IsProcessRunning(p);
        if (!running) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPollStep);
    }
}

void StartProgram(const std::string& directory, UpdaterLog& log, const char* which) {
    platform::StartedProgram started = platform::StartProgram(directory, kInstalledProgramName);
    if (started.error) log.Line(fmt::format("could not start the {} program: {}", which, Describe(started.error)));
    else log.Line(fmt::format("started the {} program (process {})", which, started.process));
}

// An updater that was ended between its two renames left the program under the backup name.
void RecoverInterruptedUpdate(const Paths& paths, UpdaterLog& log) {
    if (platform::PathExists(paths.program) || !platform::IsRegularFile(paths.backup)) return;
    std::error_code error;
    fs::rename(paths.backup, paths.program, error);
    if (error) log.Line(fmt::format("could not restore {} from {}: {}", paths.program, paths.backup, Describe(error)));
    else log.Line(fmt::format("restored {} left by an interrupted update", paths.program));
}

bool EndRunningProgram(const UpdateSettings& settings, UpdaterLog& log) {
    std::vector<platform::ProcessId> running =
        platform::FindProcessesByName(kInstalledProgramName, settings.programDirectory);
    if (running.empty()) return true;
    log.Line(fmt::format("waiting for {} running program(s) to exit", running.size()));
    if (WaitForExit(running, settings.exitWait)) return true;
    log.Line("asking the running program to close");
    if (platform::CloseProgramByName(kInstalledProgramName, settings.programDirectory, settings.closeGrace)) return true;
    log.Line("the running program could not be ended; nothing was replaced");
    return false;
}

// Puts the backup back under the program's name (replacing whatever is there) and starts it.
UpdateResult RestoreOld(const Paths& paths, const UpdateSettings& settings, UpdaterLog& log) {
    std::error_code error;
    fs::rename(paths.backup, paths.program, error);
    if (error) {
        log.Line(fmt::format("could not restore the old program from {}: {}", paths.backup, Describe(error)));
        return UpdateResult::KeptOld;
    }
    log.Line("the old program is back in place");
    StartProgram(settings.programDirectory, log, "old");
    return UpdateResult::KeptOld;
}

}  // namespace

UpdateResult RunUpdate(const UpdateSettings& settings, UpdaterLog& log) {
    const std::string& directory = settings.programDirectory;
    Paths paths{platform::JoinPath(directory, kInstalledProgramName), platform::JoinPath(directory, kNewProgramName),
                platform::JoinPath(directory, kBackupProgramName)};
    log.Line(fmt::format("update in {}", directory));
    RecoverInterruptedUpdate(paths, log);

    if (!platform::IsRegularFile(paths.newProgram) || platform::FileSize(paths.newProgram) <= 0) {
        log.Line(fmt::format("no new program to install: {} is missing, empty or not a file", paths.newProgram));
        return UpdateResult::NothingToInstall;
    }
    if (!EndRunningProgram(settings, log)) return UpdateResult::KeptOld;

    if (std::error_code error = platform::MarkExecutable(paths.newProgram)) {
        log.Line(fmt::format("could not make {} executable: {}; the old program stays", paths.newProgram, Describe(error)));
        StartProgram(directory, log, "old");
        return UpdateResult::KeptOld;
    }

    const bool hadProgram = platform::PathExists(paths.program);
    std::error_code error;
    if (hadProgram) {
        fs::remove(paths.backup, error);
        fs::rename(paths.program, paths.backup, error);
        if (error) {
            log.Line(fmt::format("could not move the old program aside to {}: {}; the old program stays", paths.backup,
                                 Describe(error)));
            StartProgram(directory, log, "old");
            return UpdateResult::KeptOld;
        }
    }
    fs::rename(paths.newProgram, paths.program, error);
    if (error) {
        log.Line(fmt::format("could not move {} to {}: {}", paths.newProgram, paths.program, Describe(error)));
        if (!hadProgram) return UpdateResult::KeptOld;
        return RestoreOld(paths, settings, log);
    }
    log.Line(fmt::format("replaced {} with {}", paths.program, kNewProgramName));

    platform::StartedProgram started = platform::StartProgram(directory, kInstalledProgramName);
    if (started.error) {
        log.Line(fmt::format("the new program did not start: {}", Describe(started.error)));
        if (!hadProgram) return UpdateResult::KeptOld;
        return RestoreOld(paths, settings, log);
    }
    if (WaitForExit({started.process}, settings.startSettle)) {
        log.Line(fmt::format("the new program (process {}) ended right after its start", started.process));
        if (!hadProgram) return UpdateResult::KeptOld;
        return RestoreOld(paths, settings, log);
    }
    log.Line(fmt::format("started the new program (process {})", started.process));
    if (hadProgram) {
        fs::remove(paths.backup, error);
        if (error) log.Line(fmt::format("could not remove the old program {}: {}", paths.backup, Describe(error)));
    }
    log.Line("update done");
    return UpdateResult::Updated;
}

}  // namespace fendrel::updater
