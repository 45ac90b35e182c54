#pragma once
// Runs the window model in the native main window until the user closes it.
#include <chrono>
#include <functional>

#include "app/Application.h"
#include "app/SiteData.h"
#include "platform/Workstation.h"

namespace fendrel::ui {
class CFendrelDlg;
}

namespace fendrel::ui::win32 {

class MainWindow;

struct WindowRun {
    app::CFendrelApp& app;
    const app::SiteData& site;
    const platform::IWorkstation& workstation;
};

/// Opens the main window, runs its initialisation (the link, if any, runs 950 ms later) and
/// returns when the window has closed and its runs have stopped. The process's exit status.
int RunWin32Window(WindowRun run);

/// Handles the thread's messages, through the window's keys and dialog manager, until the
/// window has closed or `until` holds (checked after every message and at least every 20 ms),
/// or `timeout` has passed. True when it ended because of `until` or a closed window.
bool RunMessageLoop(MainWindow& window, const std::function<bool()>& until, std::chrono::milliseconds timeout);

/// After the window has closed: asks the runs to stop and keeps the messages flowing until they
/// have ended, at most the FTP client's time-out.
void WaitForRunsToStop(CFendrelDlg& model);

}  // namespace fendrel::ui::win32
