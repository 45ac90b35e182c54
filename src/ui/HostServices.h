#pragma once
// What the window model needs from the program that shows it: desktop services, timers and a way
// to get a call onto the UI thread. The Qt window implements it with Qt, the headless host with a
// queue of its own, the tests with recording fakes.
#include <functional>
#include <optional>
#include <string>

namespace fendrel::ui {

enum class CloseKind { Accept, Cancel };

class IHostServices {
public:
    virtual ~IHostServices() = default;

    /// Opens a folder, a file or a link with the desktop's default handler ("open" verb).
    /// Errors are the desktop's business; the model never hears of them.
    virtual void ShellOpen(const std::string& target) = 0;

    /// Puts plain text on the clipboard; false when the clipboard cannot be opened.
    virtual bool SetClipboardText(const std::string& text) = 0;

    /// The system folder browser with the given title, opened at `startFolder` (the folder the
    /// field shows; where that is empty or gone, a host picks a sensible place of its own);
    /// nullopt when cancelled. A choice that cannot be resolved to a path gives the empty text.
    virtual std::optional<std::string> BrowseForFolder(const std::string& title, const std::string& startFolder) = 0;

    /// The toolkit's own folder picker, with a title and a start folder as above; nullopt when
    /// cancelled.
    virtual std::optional<std::string> PickFolder(const std::string& title, const std::string& startFolder) = 0;

    /// Starts (or restarts) a repeating timer; each period the host calls
    /// CFendrelDlg::OnTimer(timerId) on the UI thread until StopTimer.
    virtual void StartTimer(int timerId, int periodMs) = 0;
    virtual void StopTimer(int timerId) = 0;

    /// Runs `call` on the UI thread later, in posting order. Called from any thread; must never
    /// run the call inside PostToUiThread itself.
    virtual void PostToUiThread(std::function<void()> call) = 0;

    /// Closes the window (F3, the close button: Accept; Esc: Cancel). The model is left as it is;
    /// the host ends the program when the window is gone.
    virtual void CloseWindow(CloseKind kind) = 0;
};

}  // namespace fendrel::ui
