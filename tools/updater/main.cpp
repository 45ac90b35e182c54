// The updater: started from the program directory by the version check, once "FendrelNew.exe"
// is there, with "--key BASE64" when the site names the publisher's key. Everything it does
// goes to its log beside the program.
#include "Updater.h"
#include "UpdaterLog.h"
#include "ops/update/UpdateFiles.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"

int main(int argc, char** argv) {
    using namespace fendrel;
    // The program started at its own start closes a running updater; that request must wait
    // until the program file is whole again.
    platform::DeferCloseRequests();
    updater::UpdaterLog log(platform::JoinPath(platform::ProgramDirectory(), ops::update::kUpdaterLogName));
    std::optional<updater::UpdateSettings> settings =
        updater::ReadCommandLine(std::vector<std::string>(argv + 1, argv + argc), log);
    if (!settings) return static_cast<int>(updater::UpdateResult::Refused);
    return static_cast<int>(updater::RunUpdate(*settings, log));
}
