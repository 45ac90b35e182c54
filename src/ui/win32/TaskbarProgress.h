#pragma once
// The progress of the running transfer on the window's taskbar button, so a user who switched
// to another program still sees how far it has come.
#include <windows.h>

struct ITaskbarList3;

namespace fendrel::ui::win32 {

class TaskbarProgress {
public:
    TaskbarProgress() = default;
    ~TaskbarProgress();
    TaskbarProgress(const TaskbarProgress&) = delete;
    TaskbarProgress& operator=(const TaskbarProgress&) = delete;

    /// `percent` 0 to 100, or -1 for a transfer of unknown size (the button then shows that
    /// something runs). A system without the taskbar interface shows nothing, and that is all.
    void Show(HWND window, int percent);
    /// Takes the progress off the button.
    void Clear(HWND window);

private:
    bool Ready();

    ITaskbarList3* taskbar_ = nullptr;
    bool tried_ = false;
};

}  // namespace fendrel::ui::win32
