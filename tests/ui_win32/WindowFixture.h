#pragma once
// One native main window over the real model, as the program builds it, for a persona of the
// demo site. The desktop's "open" is recorded instead of starting a browser or file manager.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/SiteData.h"
#include "platform/Workstation.h"
#include "support/TempDir.h"
#include "ui/FendrelDlg.h"
#include "ui/win32/MainWindow.h"
#include "ui/win32/Win32Host.h"

namespace fendrel::ui::win32::test {

class RecordingHost : public Win32Host {
public:
    void ShellOpen(const std::string& target) override { opened.push_back(target); }
    std::vector<std::string> opened;
};

struct Persona {
    std::string cpuId, disks, computerName;
};
inline const Persona kPcbDesigner{"BFEBFBFF000A0654", "ELEC-DISK-0001.B2", "ELEC-PC"};

class WindowFixture {
public:
    explicit WindowFixture(std::vector<OperationRow> catalogue = ops::BuiltInCatalogue());
    ~WindowFixture();

    HWND Dialog() const { return window->Handle(); }
    HWND Control(int id) const { return window->ControlWindow(id); }
    std::string Text(int id) const;
    int ListCount(int id) const;
    /// The text of the last line of a list, without its time prefix.
    std::string LastLine(int listId) const;

    /// Handles what waits in the thread's queue, as the program's loop does.
    void Settle();
    /// Lets the loop run until `done` holds or five seconds pass.
    bool WaitFor(const std::function<bool()>& done);
    /// A key as the keyboard gives it: posted to the control with the focus, then handled.
    void PressKey(WPARAM virtualKey);
    /// Moves the focus as Tab or a click does: through the dialog manager, so that the default
    /// button follows it (a push button with the focus is the one Enter presses).
    void Focus(int id);
    /// The user picks a row of a list or drop-down, as a click does.
    void Choose(int id, int row);
    void Click(int id);

    fendrel::test::TempDir programDir;
    app::SiteData site = app::BuiltInSiteData();
    platform::FakeWorkstation workstation;
    std::unique_ptr<app::CFendrelApp> application;
    RecordingHost host;
    std::unique_ptr<CFendrelDlg> model;
    std::unique_ptr<MainWindow> window;
};

}  // namespace fendrel::ui::win32::test
