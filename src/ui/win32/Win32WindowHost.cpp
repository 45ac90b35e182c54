#include "ui/win32/Win32WindowHost.h"

#include <windows.h>
#include <objbase.h>

#include <algorithm>
#include <cstdio>

#include "ui/FendrelDlg.h"
#include "ui/win32/MainWindow.h"
#include "ui/win32/Win32Host.h"

namespace fendrel::ui::win32 {
namespace {

using Clock = std::chrono::steady_clock;

enum class Quit { No, Yes };

// Waits up to `slice` for a message, then handles what has come; the window, while open, sees
// every message first. Quit::Yes when the thread was told to quit (the session ends).
Quit HandleMessagesFor(MainWindow* window, DWORD sliceMs) {
    MsgWaitForMultipleObjectsEx(0, nullptr, sliceMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) return Quit::Yes;
        if (window && window->PreTranslate(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return Quit::No;
}

}  // namespace

bool RunMessageLoop(MainWindow& window, const std::function<bool()>& until, std::chrono::milliseconds timeout) {
    const Clock::time_point end = Clock::now() + timeout;
    for (;;) {
        if (!window.IsOpen() || (until && until())) return true;
        const Clock::time_point now = Clock::now();
        if (now >= end) return false;
        // Without a condition to watch, the loop sleeps until a message comes or the time is up.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
        const DWORD slice = until ? 20 : static_cast<DWORD>(std::min<long long>(left, 60 * 60 * 1000));
        if (HandleMessagesFor(&window, slice) == Quit::Yes) {
            DestroyWindow(window.Handle());
            return true;
        }
    }
}

int RunWin32Window(WindowRun run) {
    // The folder dialogs are COM objects of the UI thread's apartment.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    int status = 0;
    {
        Win32Host host;
        CFendrelDlg model({run.app, run.site, run.workstation, host});
        MainWindow window(model);
        if (!window.IsOpen()) {
            std::fprintf(stderr, "fendrel: the window could not be created (error %lu)\n", GetLastError());
            status = 1;
        } else {
            host.Attach(&model, window.Handle());
            model.OnInitDialog();
            window.Show();
            // The dialog is modal to the program: its end is the program's end.
            while (window.IsOpen()) RunMessageLoop(window, {}, std::chrono::hours(24));
            host.Attach(&model, nullptr);
            WaitForRunsToStop(model);
        }
    }
    if (SUCCEEDED(com)) CoUninitialize();
    return status;
}

void WaitForRunsToStop(CFendrelDlg& model) {
    // A run asked to stop cancels its transfer and ends at its next check; its last lines still
    // reach the model, so the messages flow until it has ended or the client's time-out has
    // passed. A run still busy after that is left behind: the program ends anyway.
    model.StopRuns();
    const Clock::time_point end = Clock::now() + std::chrono::seconds(model.StopWaitSeconds());
    while (model.AnyRunUnderWay() && Clock::now() < end)
        if (HandleMessagesFor(nullptr, 20) == Quit::Yes) return;
}

}  // namespace fendrel::ui::win32
