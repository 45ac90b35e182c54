/*
 * Builds the application object at start-up and turns the process's arguments and environment into
 * the options start-up works from. The constructor derives every file path from one program
 * directory, takes the computer and user names from the workstation when one is given, and records
 * the start in the main settings file. ParseCommandLine fills values from the environment first,
 * so matching command-line options replace them. ResolveSiteData and ResolveWorkstation then
 * choose the built-in data or the replacement the command line names, and refuse a replacement
 * when SiteOverrideAllowed returns false.
 */
#include "app/Application.h"

#include <fmt/printf.h>

#include "platform/FileSystem.h"
#include "platform/ReplacementFiles.h"
#include "text/StringHelpers.h"

namespace fendrel::app {
namespace {

std::string ResolveProgramDirectory(const std::string& given) {
    // Trailing separators are cut, but the size check keeps a directory made of a lone separator.
    // A directory ending in two separators loses both.
    std::string dir = given.empty() ? platform::ProgramDirectory() : given;
    while (dir.size() > 1 && dir.back() == platform::kPathSeparator) dir.pop_back();
    return dir;
}

std::string InDirectory(const std::string& dir, const char* name) { return platform::JoinPath(dir, name); }

std::string QuoteIfNeeded(const std::string& arg) {
    // An argument holding a space or tab is wrapped in double quotes, so the joined command line
    // keeps it as one word: my file becomes "my file". Other arguments pass unchanged.
    return arg.find_first_of(" \t") == std::string::npos ? arg : "\"" + arg + "\"";
}

}  // namespace

std::string FormatStartTime(const platform::LocalTime& t) {
    return fmt::sprintf("%04d-%02d-%02d %02d:%02d:%02d.%03d", t.year, t.month, t.day, t.hour, t.minute, t.second,
                        t.millisecond);
}

// The paths read programDirectory, which is set first because the class declares it first.
// settings_ is declared last, so both of its paths already exist when it is built.
CFendrelApp::CFendrelApp(const StartupInputs& inputs)
    : programDirectory(ResolveProgramDirectory(inputs.programDirectory)),
      mainSettingsPath(InDirectory(programDirectory, "Fendrel.ini")),
      versionCheckPath(InDirectory(programDirectory, "FendrelFtp.ini")),
      newProgramPath(InDirectory(programDirectory, "FendrelNew.exe")),
      updaterPath(InDirectory(programDirectory, "VornUpdate.exe")),
      computerName(inputs.workstation ? inputs.workstation->ComputerName() : std::string()),
      userName(inputs.workstation ? inputs.workstation->UserName() : std::string()),
      commandLineArguments(inputs.commandLineArguments),
      fullCommandLine(inputs.fullCommandLine),
      settings_(mainSettingsPath, versionCheckPath) {
    // A settings write that was killed part way leaves its temporary beside the file; nothing
    // else ever removes it, so each start clears those of processes that have ended.
    platform::RemoveAbandonedReplacements(mainSettingsPath);
    // Who started the program where and when, in this order; a folder that cannot be written
    // is not reported, the reads then give their defaults.
    settings_.WriteSetting("Info", "PName", computerName);
    settings_.WriteSetting("Info", "UName", userName);
    settings_.WriteSetting("Info", "Date", FormatStartTime(platform::NowLocal()));
}

CommandLine ParseCommandLine(const std::vector<std::string>& argv, const std::vector<std::string>& hostOptionsWithValue,
                             const char* (*environment)(const char*)) {
    CommandLine cl;
    // A null environment function and an unset variable both give the empty string, which later
    // code treats as "not given".
    auto env = [&](const char* name) -> std::string {
        const char* v = environment ? environment(name) : nullptr;
        return v ? v : "";
    };
    // The environment is read before the arguments, so --program-dir, --site or --workstation
    // overwrite these values.
    cl.programDirectory = env("FENDREL_PROGRAM_DIR");
    cl.siteFile = env("FENDREL_SITE");
    cl.workstation = env("FENDREL_WORKSTATION");

    // Unlike the option loop, this includes argv[0]: the whole command line joined with single
    // spaces.
    for (std::size_t i = 0; i < argv.size(); ++i) {
        if (!cl.fullCommandLine.empty()) cl.fullCommandLine += ' ';
        cl.fullCommandLine += QuoteIfNeeded(argv[i]);
    }
    // When the option is the last argument, the error is set and i stays put; the loop's error
    // check then ends parsing. Otherwise i moves past the value so it is not read again as an
    // argument. For {"prog", "--site"} the error is "--site needs a value".
    auto takeValue = [&](std::size_t& i, std::string& into) {
        if (i + 1 >= argv.size()) {
            cl.error = fmt::sprintf("%s needs a value", argv[i]);
            return;
        }
        into = argv[++i];
    };
    // Starts at 1 to skip the program name and stops at the first error.
    for (std::size_t i = 1; i < argv.size() && cl.error.empty(); ++i) {
        const std::string& a = argv[i];
        if (a == "--program-dir") takeValue(i, cl.programDirectory);
        else if (a == "--site") takeValue(i, cl.siteFile);
        else if (a == "--workstation") takeValue(i, cl.workstation);
        else if (a == "--headless") cl.headless = true;
        else if (a == "--print-id") cl.printId = true;
        else if (a == "--help" || a == "-h") cl.help = true;
        else if (a.rfind("--", 0) == 0) {
            // Host options match by exact name. Each one is pushed, followed by its value only
            // when it is listed in hostOptionsWithValue. An unlisted "--x" adds just "--x".
            bool withValue = false;
            for (const auto& o : hostOptionsWithValue) withValue = withValue || o == a;
            cl.hostOptions.push_back(a);
            if (withValue) {
                std::string value;
                takeValue(i, value);
                cl.hostOptions.push_back(value);
            }
        } else if (cl.link.empty()) {
            cl.link = a;
        } else {
            cl.error = fmt::sprintf("unexpected argument '%s'", a);
        }
    }
    return cl;
}

SiteData ResolveSiteData(const CommandLine& commandLine) {
    // A site file the build does not allow throws instead of quietly falling back to the built-in
    // data.
    if (!commandLine.siteFile.empty()) {
        if (!SiteOverrideAllowed())
            throw SiteDataError("this build has its site data sealed in; a site file cannot replace it");
        return LoadSiteFile(commandLine.siteFile);
    }
    return BuiltInSiteData();
}

std::unique_ptr<platform::IWorkstation> ResolveWorkstation(const CommandLine& commandLine, std::string& error) {
    // The system workstation is made first even for --workstation, because the fake copies its
    // user name.
    auto system = platform::MakeSystemWorkstation();
    if (commandLine.workstation.empty()) return system;
    if (!SiteOverrideAllowed()) {
        error = "this build has its site data sealed in; --workstation is not available";
        return nullptr;
    }
    std::vector<std::string> parts;
    text::SplitString(commandLine.workstation, parts, "|", 1);
    // Exactly three pieces are needed: CPU ID, disk serials and computer name.
    if (parts.size() != 3) {
        error = "--workstation wants \"CPU ID|disk serials|computer name\"";
        return nullptr;
    }
    auto fake = std::make_unique<platform::FakeWorkstation>();
    std::string cpu = text::Trim(parts[0]);
    // The first eight digits go into the second field and the last eight into the first:
    // "0000000100000002" parses "00000002" into the first and "00000001" into the second. An empty
    // CPU ID is accepted and leaves cpuId as the fake was built.
    if (cpu.size() == 16) {
        fake->cpuId = platform::CpuIdLeaf1{text::ParseUnsigned(cpu.substr(8), 16), text::ParseUnsigned(cpu.substr(0, 8), 16)};
    } else if (!cpu.empty()) {
        error = "--workstation: the CPU ID has 16 hexadecimal digits";
        return nullptr;
    }
    // The disk text is kept as one serial; it is not split.
    fake->diskSerials = std::vector<std::string>{parts[1]};
    fake->computerName = parts[2];
    fake->userName = system->UserName();
    fake->processorId = cpu;
    return fake;
}

}  // namespace fendrel::app
