#pragma once
// The desktop services of the window model, done with the Win32 API: timers, the shell, the
// clipboard, the folder dialogs and the way onto the UI thread. Timers and posted calls go to a
// message-only window of the host's own, so they keep arriving while a folder dialog runs its
// modal loop and after the main window has closed (while the runs are asked to stop).
#include <windows.h>

#include <set>

#include "ui/HostServices.h"
#include "ui/UiCallQueue.h"

namespace fendrel::ui {
class CFendrelDlg;
}

namespace fendrel::ui::win32 {

class Win32Host : public IHostServices {
public:
    /// On the UI thread: the thread whose messages carry the posted calls.
    Win32Host();
    ~Win32Host() override;
    Win32Host(const Win32Host&) = delete;
    Win32Host& operator=(const Win32Host&) = delete;

    /// The model whose timers tick and the dialog that owns the folder dialogs and the
    /// clipboard; set once both exist. `dialog` may be null again once it has been destroyed.
    void Attach(CFendrelDlg* model, HWND dialog);

    void ShellOpen(const std::string& target) override;
    bool SetClipboardText(const std::string& text) override;
    std::optional<std::string> BrowseForFolder(const std::string& title, const std::string& startFolder) override;
    std::optional<std::string> PickFolder(const std::string& title, const std::string& startFolder) override;
    void StartTimer(int timerId, int periodMs) override;
    void StopTimer(int timerId) override;
    void PostToUiThread(std::function<void()> call) override;
    void CloseWindow(CloseKind kind) override;

    /// How the window was closed; nullopt while it is open or when it went another way
    /// (the title bar's close box).
    std::optional<CloseKind> ClosedAs() const { return closedAs_; }

private:
    static LRESULT CALLBACK MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND messages_ = nullptr;
    std::set<int> timers_;
    CFendrelDlg* model_ = nullptr;
    HWND dialog_ = nullptr;
    UiCallQueue calls_;
    std::optional<CloseKind> closedAs_;
};

}  // namespace fendrel::ui::win32
