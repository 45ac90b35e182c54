#pragma once
// Runs the window model in the Qt main window until the user closes it.
#include <string>

#include "app/Application.h"
#include "app/SiteData.h"
#include "platform/Workstation.h"

namespace fendrel::ui {
class CFendrelDlg;
}

namespace fendrel::ui::qt {

struct WindowRun {
    app::CFendrelApp& app;
    const app::SiteData& site;
    const platform::IWorkstation& workstation;
    int& argc;
    char** argv;
};

/// Empty when a window can be shown here; otherwise why not. Qt aborts the process when it
/// finds no display, so the caller asks first and can say so in one line.
std::string WhyNoDisplay();

/// Opens the main window, runs its initialisation (the link, if any, runs 950 ms later) and
/// returns when the window has closed. The process's exit status.
int RunQtWindow(WindowRun run);

/// After the window has closed: asks the runs to stop and keeps the event loop turning until
/// they have ended, at most the FTP client's time-out.
void WaitForRunsToStop(CFendrelDlg& model);

}  // namespace fendrel::ui::qt
