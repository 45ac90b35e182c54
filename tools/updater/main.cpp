// The updater: started without arguments from the program directory by the version check,
// once "FendrelNew.exe" is there. Everything it does goes to its log beside the program.
#include "Updater.h"
#include "UpdaterLog.h"
#include "ops/update/UpdateFiles.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"

int main() {
    using namespace fendrel;
    // The program started at its own start closes a running updater; that request must wait
    // until the program file is whole again.
    platform::DeferCloseRequests();
    updater::UpdateSettings settings;
    settings.programDirectory = platform::ProgramDirectory();
    updater::UpdaterLog log(platform::JoinPath(settings.programDirectory, ops::update::kUpdaterLogName));
    return static_cast<int>(updater::RunUpdate(settings, log));
}
