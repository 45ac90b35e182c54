/*
 * Replaces the installed program in its directory with the downloaded new one and starts it,
 * falling back to the old program when a step fails. RunUpdate runs the steps in order: recover a
 * backup left by an interrupted run, check the new file, end the running program, verify the
 * signature when a key was given, mark the file executable, rename the old program to the backup
 * name and the new one to the program name, then start it and watch it briefly. The backup is
 * deleted only once the new program is still running after the settle time; until then RestoreOld
 * can put it back. ReadCommandLine builds the settings that RunUpdate reads, and every step
 * reports through the shared log.
 */
#include "Updater.h"

#include <fmt/format.h>

#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#include "ops/update/UpdateFiles.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/Signature.h"
#include "text/Base64.h"

namespace fendrel::updater {
namespace {

namespace fs = std::filesystem;
using namespace ops::update;

// Interval between liveness checks; with the default three-second exit wait this gives about sixty
// checks.
constexpr auto kPollStep = std::chrono::milliseconds(50);

// Full paths of the installed program, the downloaded one and the backup, all in the program
// directory and built once by RunUpdate.
struct Paths {
    std::string program;
    std::string newProgram;
    std::string backup;
};

std::string Describe(const std::error_code& error) { return fmt::format("{} ({})", error.message(), error.value()); }

// Returns true as soon as a pass finds none of the processes running, and false once a pass ends
// at or after the deadline; a zero limit still makes one pass.
bool WaitForExit(const std::vector<platform::ProcessId>& processes, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        bool running = false;
        // The || stops querying the remaining processes once one is found running.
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
    // Acts only when the program name is free and a backup file exists, so a directory that still
    // has its program is left alone.
    if (platform::PathExists(paths.program) || !platform::IsRegularFile(paths.backup)) return;
    std::error_code error;
    fs::rename(paths.backup, paths.program, error);
    if (error) log.Line(fmt::format("could not restore {} from {}: {}", paths.program, paths.backup, Describe(error)));
    else log.Line(fmt::format("restored {} left by an interrupted update", paths.program));
}

// Returns true when no copy of the program from this directory is running or all copies have
// ended, first by waiting exitWait for them to exit and then by asking them to close within
// closeGrace.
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

// A signature is a few dozen bytes; a bigger file is no signature and is not read whole.
constexpr std::int64_t kSignatureLimit = 1024;

// The version check verified the signature when it downloaded the program; this is the same
// check at the last moment before the swap, since the file could have changed in between.
bool SignedByPublisher(const Paths& paths, const std::string& key, UpdaterLog& log) {
    const std::string signaturePath = paths.newProgram + kSignatureSuffix;
    std::string signature;
    // A file above the limit is not read, and the verifier then gets an empty signature.
    if (platform::FileSize(signaturePath) <= kSignatureLimit) {
        if (std::error_code error = platform::ReadWholeFile(signaturePath, signature)) {
            log.Line(fmt::format("no signature of the new program at {}: {}", signaturePath, Describe(error)));
            return false;
        }
    }
    // Starts at Invalid so that only a verifier reporting Valid lets the new program through.
    platform::SignatureVerdict verdict = platform::SignatureVerdict::Invalid;
    if (std::error_code error = platform::VerifyFileSignature(paths.newProgram, signature, key, verdict)) {
        log.Line(fmt::format("could not verify the signature of {}: {}", paths.newProgram, Describe(error)));
        return false;
    }
    if (verdict != platform::SignatureVerdict::Valid) {
        log.Line(fmt::format("the signature of {} does not hold: it is not the publisher's program", paths.newProgram));
        return false;
    }
    log.Line(fmt::format("the signature of {} holds", paths.newProgram));
    return true;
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

std::optional<UpdateSettings> ReadCommandLine(const std::vector<std::string>& arguments, UpdaterLog& log) {
    UpdateSettings settings;
    settings.programDirectory = platform::ProgramDirectory();
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // Every argument must be the key option followed by a value, so a lone key option with
        // nothing after it fails at argument 1, as does any other first word; when the option is
        // repeated, the last key wins.
        if (arguments[i] != kUpdaterKeyOption || i + 1 == arguments.size()) {
            log.Line(fmt::format("unusable command line at argument {}; nothing was replaced", i + 1));
            return std::nullopt;
        }
        std::optional<std::string> key = text::DecodeBase64(arguments[++i]);
        // An empty decoded key is refused, because an empty key in the settings means no signature
        // check.
        if (!key || key->empty()) {
            log.Line("the key on the command line is not base64; nothing was replaced");
            return std::nullopt;
        }
        settings.publisherKey = std::move(*key);
    }
    return settings;
}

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

    // Without a key the signature check is skipped.
    if (!settings.publisherKey.empty() && !SignedByPublisher(paths, settings.publisherKey, log)) {
        // Removed, so that no later run of any updater installs it.
        std::error_code ignored;
        // Errors are ignored here because the result is Refused either way.
        fs::remove(paths.newProgram, ignored);
        fs::remove(paths.newProgram + kSignatureSuffix, ignored);
        log.Line(fmt::format("removed {}; the old program stays", paths.newProgram));
        StartProgram(directory, log, "old");
        return UpdateResult::Refused;
    }

    if (std::error_code error = platform::MarkExecutable(paths.newProgram)) {
        log.Line(fmt::format("could not make {} executable: {}; the old program stays", paths.newProgram, Describe(error)));
        StartProgram(directory, log, "old");
        return UpdateResult::KeptOld;
    }

    // Recorded so that later failures know whether there is a backup to restore.
    const bool hadProgram = platform::PathExists(paths.program);
    std::error_code error;
    if (hadProgram) {
        // Clears a leftover backup first; the rename below overwrites error, so only a failed
        // rename stops the update.
        fs::remove(paths.backup, error);
        fs::rename(paths.program, paths.backup, error);
        if (error) {
            log.Line(fmt::format("could not move the old program aside to {}: {}; the old program stays", paths.backup,
                                 Describe(error)));
            StartProgram(directory, log, "old");
            return UpdateResult::KeptOld;
        }
    }
    // From here until the new file takes the program name, the old program exists only under the
    // backup name; RecoverInterruptedUpdate handles a run that ends in this gap.
    fs::rename(paths.newProgram, paths.program, error);
    if (error) {
        log.Line(fmt::format("could not move {} to {}: {}", paths.newProgram, paths.program, Describe(error)));
        // With no old program there is nothing to restore or start.
        if (!hadProgram) return UpdateResult::KeptOld;
        return RestoreOld(paths, settings, log);
    }
    log.Line(fmt::format("replaced {} with {}", paths.program, kNewProgramName));
    platform::DeleteOneFile(paths.newProgram + kSignatureSuffix);

    platform::StartedProgram started = platform::StartProgram(directory, kInstalledProgramName);
    if (started.error) {
        log.Line(fmt::format("the new program did not start: {}", Describe(started.error)));
        if (!hadProgram) return UpdateResult::KeptOld;
        return RestoreOld(paths, settings, log);
    }
    // True here means the new process ended within startSettle (one second by default), which
    // counts as a failed start.
    if (WaitForExit({started.process}, settings.startSettle)) {
        log.Line(fmt::format("the new program (process {}) ended right after its start", started.process));
        if (!hadProgram) return UpdateResult::KeptOld;
        return RestoreOld(paths, settings, log);
    }
    log.Line(fmt::format("started the new program (process {})", started.process));
    // The backup is deleted only now, after the new program has outlived its settle time.
    if (hadProgram) {
        fs::remove(paths.backup, error);
        if (error) log.Line(fmt::format("could not remove the old program {}: {}", paths.backup, Describe(error)));
    }
    log.Line("update done");
    return UpdateResult::Updated;
}

}  // namespace fendrel::updater
