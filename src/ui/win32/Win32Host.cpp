/*
 * Provides the model's desktop services on a message-only window that the host owns. A posted call
 * is queued in calls_ and woken by a private message, and timers fire on the same window.
 * MessageProc dispatches both through the host pointer stored in the window's user data, so that
 * pointer is set after creation and cleared before destruction. The model and the dialog arrive
 * later through Attach; until then, timer ticks go nowhere, and the shell and clipboard work
 * without an owner window.
 */
#include "ui/win32/Win32Host.h"

#include <shellapi.h>

#include <cstring>

#include "ui/FendrelDlg.h"
#include "ui/win32/FolderDialogs.h"
#include "ui/win32/WideText.h"

namespace fendrel::ui::win32 {
namespace {

// A message in the application's private range, so it cannot clash with system messages.
constexpr UINT kRunPostedCalls = WM_APP + 1;
constexpr const wchar_t* kMessageClass = L"FendrelHostMessages";

ATOM RegisterMessageClass(WNDPROC proc) {
    // The static initializer registers the class once per process, with the first caller's
    // procedure.
    static ATOM atom = [proc] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = proc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kMessageClass;
        return RegisterClassExW(&windowClass);
    }();
    return atom;
}

}  // namespace

Win32Host::Win32Host() {
    RegisterMessageClass(&Win32Host::MessageProc);
    // HWND_MESSAGE creates a message-only window: it is never shown and receives only the messages
    // sent or posted to it.
    messages_ = CreateWindowExW(0, kMessageClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr),
                                nullptr);
    if (messages_) SetWindowLongPtrW(messages_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32Host::~Win32Host() {
    if (!messages_) return;
    // Messages that arrive during destruction find no host and go to DefWindowProcW.
    SetWindowLongPtrW(messages_, GWLP_USERDATA, 0);
    DestroyWindow(messages_);
}

void Win32Host::Attach(CFendrelDlg* model, HWND dialog) {
    model_ = model;
    dialog_ = dialog;
}

LRESULT CALLBACK Win32Host::MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* host = reinterpret_cast<Win32Host*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!host) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case kRunPostedCalls:
        host->calls_.RunPending();
        return 0;
    case WM_TIMER:
        // For WM_TIMER, wParam is the id given to SetTimer. Ticks that arrive before Attach are
        // dropped.
        if (host->model_) host->model_->OnTimer(static_cast<int>(wParam));
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

void Win32Host::ShellOpen(const std::string& target) {
    if (target.empty()) return;
    // Errors are the desktop's business: the shell reports them itself where it can.
    ShellExecuteW(dialog_, L"open", Widen(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

bool Win32Host::SetClipboardText(const std::string& text) {
    const std::wstring wide = Widen(text);
    if (!OpenClipboard(dialog_ ? dialog_ : messages_)) return false;
    // Emptying the clipboard also makes the opening window its owner.
    EmptyClipboard();
    // The terminator is copied too: "ab" needs 3 wide characters, or 6 bytes.
    const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    bool placed = false;
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (void* target = GlobalLock(memory)) {
            std::memcpy(target, wide.c_str(), bytes);
            GlobalUnlock(memory);
            placed = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        }
        // The clipboard owns the memory once it has taken it.
        if (!placed) GlobalFree(memory);
    }
    CloseClipboard();
    return placed;
}

std::optional<std::string> Win32Host::BrowseForFolder(const std::string& title, const std::string& startFolder) {
    return BrowseForFolderDialog(dialog_, title, startFolder);
}

std::optional<std::string> Win32Host::PickFolder(const std::string& title, const std::string& startFolder) {
    return PickFolderDialog(dialog_, title, startFolder);
}

void Win32Host::StartTimer(int timerId, int periodMs) {
    // Setting a timer id that runs already restarts it, as the model expects.
    if (SetTimer(messages_, static_cast<UINT_PTR>(timerId), static_cast<UINT>(periodMs), nullptr) != 0)
        timers_.insert(timerId);
}

void Win32Host::StopTimer(int timerId) {
    KillTimer(messages_, static_cast<UINT_PTR>(timerId));
    // The id is forgotten even when the timer was already gone.
    timers_.erase(timerId);
}

void Win32Host::PostToUiThread(std::function<void()> call) {
    calls_.Post(std::move(call));
    // One message per call; a message that finds the queue emptied by an earlier one does
    // nothing. Should the message queue be full, the call waits for the next message.
    PostMessageW(messages_, kRunPostedCalls, 0, 0);
}

void Win32Host::CloseWindow(CloseKind kind) {
    // The kind is recorded before the dialog is destroyed, so code that reacts to the destruction
    // can read it.
    closedAs_ = kind;
    // Iterates over a copy, because StopTimer erases from timers_.
    for (int timer : std::set<int>(timers_)) StopTimer(timer);
    // IsWindow covers a dialog that is already destroyed while its handle is still attached.
    if (dialog_ && IsWindow(dialog_)) DestroyWindow(dialog_);
}

}  // namespace fendrel::ui::win32
