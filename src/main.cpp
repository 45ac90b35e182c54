// Process entry: reads the command line and hands over to a host of the program.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Application.h"
#include "identity/Fingerprint.h"
#include "ops/update/UpdateFiles.h"
#include "platform/Process.h"
#include "platform/ProcessEntry.h"
#include "ui/headless/HeadlessHost.h"
#if FENDREL_WITH_WIN32
#include "ui/win32/Win32WindowHost.h"
#elif FENDREL_WITH_QT
#include "ui/qt/QtWindowHost.h"
#endif

namespace {

void PrintUsage() {
    std::puts(
        "Usage: fendrel [options] [fendrel://LINK]\n"
        "       fendrel --headless [options] [field options] [fendrel://LINK]\n"
        "  --program-dir DIR   folder of Fendrel.ini and the update files (FENDREL_PROGRAM_DIR)\n"
        "  --site FILE         site data file replacing the built-in one (FENDREL_SITE)\n"
        "  --workstation \"CPU|DISKS|NAME\"  act as that workstation (FENDREL_WORKSTATION)\n"
        "  --print-id          print the workstation ID text used to apply for rights\n"
        "  --headless          run without a window (below)\n"
        "  --help              this text\n");
    std::puts(fendrel::ui::headless::HeadlessUsage());
}

}  // namespace

int main(int argc, char** argv) {
    using namespace fendrel;
    // This comes before any output, as the usage text, the errors and the ID text below all write
    // to the standard streams.
    platform::PrepareStandardStreams();
    app::CommandLine cl = app::ParseCommandLine(platform::ProgramArguments(argc, argv),
                                                 ui::headless::HeadlessOptionNames(), platform::EnvironmentValue);
    // --help is checked before the parse error, so it prints the usage and exits with 0 even when
    // other arguments were wrong.
    if (cl.help) {
        PrintUsage();
        return 0;
    }
    if (!cl.error.empty()) {
        std::fprintf(stderr, "fendrel: %s\n", cl.error.c_str());
        return ui::headless::exit_status::kUsage;
    }
    std::string error;
    ui::headless::HeadlessOptions headlessOptions;
    // Host options only apply to the headless host; a window run that gets one stops with the
    // usage status rather than ignoring it.
    if (!cl.hostOptions.empty() && !cl.headless) {
        std::fprintf(stderr, "fendrel: %s needs --headless\n", cl.hostOptions.front().c_str());
        return ui::headless::exit_status::kUsage;
    }
    // This also runs for window runs, where the check above leaves the list empty.
    if (!ui::headless::ParseHeadlessOptions(cl.hostOptions, headlessOptions, error)) {
        std::fprintf(stderr, "fendrel: %s\n", error.c_str());
        return ui::headless::exit_status::kUsage;
    }
    app::SiteData site;
    try {
        site = app::ResolveSiteData(cl);
    } catch (const app::SiteDataError& e) {
        std::fprintf(stderr, "fendrel: %s\n", e.what());
        return ui::headless::exit_status::kUsage;
    }
    // The workstation is resolved before --print-id, so the printed text belongs to the
    // workstation actually in use, such as one given by --workstation.
    auto workstation = app::ResolveWorkstation(cl, error);
    if (!workstation) {
        std::fprintf(stderr, "fendrel: %s\n", error.c_str());
        return ui::headless::exit_status::kUsage;
    }
    if (cl.printId) {
        // The fingerprint goes in as read; MakeIdText trims and upper-cases it, giving the same
        // text the window shows.
        std::puts(identity::MakeIdText(identity::ReadFingerprint(*workstation, workstation->ComputerName())).c_str());
        return 0;
    }

#if FENDREL_WITH_QT && !FENDREL_WITH_WIN32
    // A Qt-only build checks for a display before any application state is built, so a missing
    // display ends with a message and the usage status.
    if (!cl.headless) {
        if (std::string why = ui::qt::WhyNoDisplay(); !why.empty()) {
            std::fprintf(stderr, "fendrel: %s\n", why.c_str());
            return ui::headless::exit_status::kUsage;
        }
    }
#endif

    // The application gets a raw pointer; the workstation stays owned by `workstation` for the
    // rest of main.
    app::CFendrelApp application({cl.programDirectory, cl.fullCommandLine, cl.link, workstation.get()});
    // An updater left running would take this program for the one it waits to replace and end
    // it; it has had its time.
    platform::CloseProgramByName(ops::update::kUpdaterName, application.programDirectory, std::chrono::seconds(3));
    // --headless takes precedence over any window host the build has.
    if (cl.headless)
        return ui::headless::RunHeadless({application, site, *workstation, headlessOptions});

#if FENDREL_WITH_WIN32
    return ui::win32::RunWin32Window({application, site, *workstation});
#elif FENDREL_WITH_QT
    return ui::qt::RunQtWindow({application, site, *workstation, argc, argv});
#else
    // A build with neither window host can only run headless; a window request ends here with the
    // usage status.
    std::fprintf(stderr, "fendrel: this build has no window; use --headless\n");
    return ui::headless::exit_status::kUsage;
#endif
}
