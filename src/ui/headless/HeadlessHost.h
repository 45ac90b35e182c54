#pragma once
// The headless host: runs the window model without a display. Start-up, the initialisation, the
// link evaluation at once, the field values given as options, the operation, and the wait for
// its worker; every activity-log line goes to standard output as it is appended, every
// error-list line too, marked "ERROR ".
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/SiteData.h"
#include "platform/Workstation.h"
#include "ops/Catalogue.h"

namespace fendrel::ui::headless {

/// Field values set after the link's selection update and before its Execute.
struct HeadlessOptions {
    std::optional<std::string> inputFolder;     ///< --input-folder DIR
    std::optional<std::string> outputFolder;    ///< --output-folder DIR
    std::optional<std::string> code;            ///< --code TEXT
    std::optional<std::string> numberListFile;  ///< --number-list FILE (one number per line)
    std::optional<std::string> count;           ///< --count N
    std::optional<int> fileType;                ///< --file-type 0|1|2 (PDF, DXF, ZIP)
    std::optional<int> mode;                    ///< --mode 0|1 (full, incremental)
    std::optional<int> typeIndex;               ///< --type-index N
    bool logFile = false;                       ///< --log-file: the day files, whatever the settings say
};

/// The option names that take a value, for app::ParseCommandLine.
std::vector<std::string> HeadlessOptionNames();

/// Reads the host options ParseCommandLine left over. False with `error` set on an unknown
/// option or a bad value.
bool ParseHeadlessOptions(const std::vector<std::string>& hostOptions, HeadlessOptions& options, std::string& error);

/// The lines --help prints about the headless host.
const char* HeadlessUsage();

/// Exit status of a headless run: one rule for every operation.
namespace exit_status {
inline constexpr int kSuccess = 0;    ///< the operation ran without reporting a failure (or no link was given)
inline constexpr int kFailure = 1;    ///< the operation ran and reported a failure, or was stopped
inline constexpr int kUsage = 2;      ///< the command line, its number list file or the site data cannot be used
inline constexpr int kRanNothing = 3; ///< no operation named, not permitted, parameters refused, or not in this build
}  // namespace exit_status

struct HeadlessRun {
    app::CFendrelApp& app;
    const app::SiteData& site;
    const platform::IWorkstation& workstation;
    HeadlessOptions options;
    std::vector<ops::OperationRow> catalogue = ops::BuiltInCatalogue();
    std::FILE* out = stdout;
    std::FILE* err = stderr;
};

/// Runs the model once and returns the exit status.
int RunHeadless(HeadlessRun run);

}  // namespace fendrel::ui::headless
