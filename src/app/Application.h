#pragma once
// The application object: program directory, settings paths, who started the program and the
// command line it was started with.
#include <memory>
#include <string>
#include <vector>

#include "app/Settings.h"
#include "app/SiteData.h"
#include "identity/Roster.h"
#include "platform/Clock.h"
#include "platform/Workstation.h"

namespace fendrel::app {

/// Program version as the window title and the version check show it.
inline constexpr const char* kBuildNumber = "321";
inline constexpr const char* kBuildDate = "20250217";

/// The "Date" value: "%04d-%02d-%02d %02d:%02d:%02d.%03d".
std::string FormatStartTime(const platform::LocalTime& t);

/// What start-up needs from outside: the process's arguments and the services to ask.
struct StartupInputs {
    std::string programDirectory;          ///< empty: the directory of the running program
    std::string fullCommandLine;           ///< the process's whole command line
    std::string commandLineArguments;      ///< the argument text (the link), no program name
    const platform::IWorkstation* workstation = nullptr;
};

class CFendrelApp {
public:
    /// Steps 3 to 8 of start-up: paths, names, the "Info" record in the main settings file, the
    /// command-line texts. The window is the host's business.
    explicit CFendrelApp(const StartupInputs& inputs);

    const std::string programDirectory;
    const std::string versionCheckFileName = "FendrelFtp.ini";
    const std::string mainSettingsPath;
    const std::string versionCheckPath;
    const std::string newProgramPath;
    const std::string updaterPath;
    std::string computerName;  ///< trimmed and upper-cased by the window after the roster lookup
    const std::string userName;
    const std::string commandLineArguments;
    const std::string fullCommandLine;

    const Settings& settings() const { return settings_; }

private:
    Settings settings_;
};

/// Options every host understands; what is left goes to the host.
struct CommandLine {
    std::string programDirectory;   ///< --program-dir DIR or FENDREL_PROGRAM_DIR
    std::string siteFile;           ///< --site FILE or FENDREL_SITE
    std::string workstation;        ///< --workstation "CPU|DISKS|NAME" or FENDREL_WORKSTATION
    bool headless = false;          ///< --headless
    bool printId = false;           ///< --print-id
    bool help = false;              ///< --help
    std::vector<std::string> hostOptions;  ///< other "--name value" options, in order
    std::string link;               ///< the first argument that is not an option
    std::string fullCommandLine;
    std::string error;              ///< set when the command line cannot be used
};

/// Reads the process's arguments; `environment` looks up the environment (getenv in the
/// program, a table in tests). Host options named in `hostOptionsWithValue` take one value.
CommandLine ParseCommandLine(const std::vector<std::string>& argv,
                             const std::vector<std::string>& hostOptionsWithValue,
                             const char* (*environment)(const char*));

/// The site data in force: the site file when one is given and the build allows it, otherwise
/// the built-in data. Throws SiteDataError.
SiteData ResolveSiteData(const CommandLine& commandLine);

/// The workstation to fingerprint: the system's, or the one --workstation describes ("CPU ID|disk
/// serials|computer name", for the demo and the tests; not in sealed builds). Empty `error` on
/// success.
std::unique_ptr<platform::IWorkstation> ResolveWorkstation(const CommandLine& commandLine, std::string& error);

}  // namespace fendrel::app
