/*
 * Builds the real application and dialog model for the kPcbDesigner persona on a fake workstation,
 * creates the native main window over it, and attaches the recording host to the model and window
 * before the dialog's init runs. The helpers read controls through Win32 messages and imitate the
 * user by sending or posting the messages Windows would send. They then run the message loop
 * through Settle, so the model's handlers have run before a test checks anything. The destructor
 * undoes the construction in reverse: first the window, then the host, and last the model once its
 * runs have stopped.
 */
#include "WindowFixture.h"

#include <stdexcept>

#include "ui/ControlIds.h"
#include "ui/win32/WideText.h"
#include "ui/win32/Win32WindowHost.h"

namespace fendrel::ui::win32::test {

WindowFixture::WindowFixture(std::vector<OperationRow> catalogue) {
    const Persona& persona = kPcbDesigner;
    workstation.computerName = persona.computerName;
    workstation.userName = "tester";
    // The persona's CPU id is split into its two 8-digit hex halves. The last half becomes the
    // first field and the first half the second.
    workstation.cpuId = platform::CpuIdLeaf1{static_cast<std::uint32_t>(std::stoul(persona.cpuId.substr(8), nullptr, 16)),
                                             static_cast<std::uint32_t>(std::stoul(persona.cpuId.substr(0, 8), nullptr, 16))};
    workstation.diskSerials = std::vector<std::string>{persona.disks};
    workstation.processorId = persona.cpuId;
    application = std::make_unique<app::CFendrelApp>(app::StartupInputs{programDir.path(), "fendrel", "", &workstation});
    // The model holds references to application, site, workstation and host, all of which are
    // members declared before it.
    model = std::make_unique<CFendrelDlg>(DialogContext{*application, site, workstation, host}, std::move(catalogue));
    window = std::make_unique<MainWindow>(*model);
    if (!window->IsOpen()) throw std::runtime_error("the main window could not be created");
    // The host is attached once the window handle exists and before OnInitDialog, so calls the
    // init makes through the host reach this window.
    host.Attach(model.get(), window->Handle());
    model->OnInitDialog();
    // The window is driven by the tests alone: no start-up version check reaches out to a server
    // mid-test, and the state before the first selection update lasts until a test selects.
    host.StopTimer(timers::kVersionCheck);
    host.StopTimer(timers::kLinkEvaluation);
    window->Show();
    Settle();
}

WindowFixture::~WindowFixture() {
    // The window goes first, then the host is detached from its handle, so that work still
    // finishing in the model cannot address a destroyed window. The model is freed only after its
    // runs have stopped.
    window.reset();
    host.Attach(model.get(), nullptr);
    if (model) WaitForRunsToStop(*model);
    model.reset();
}

std::string WindowFixture::Text(int id) const { return WindowText(Control(id)); }

int WindowFixture::ListCount(int id) const { return static_cast<int>(SendMessageW(Control(id), LB_GETCOUNT, 0, 0)); }

std::string WindowFixture::LastLine(int listId) const {
    HWND list = Control(listId);
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    // An empty list, or a negative error result from the list, gives an empty string.
    if (count <= 0) return {};
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(count - 1), 0);
    // One extra character for the terminating null that LB_GETTEXT writes, cut off again by the
    // resize.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(count - 1), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    std::string line = Narrow(text);
    // Cuts at the first ']' and keeps everything after it, including any leading space: "[t] done"
    // gives " done".
    auto bracket = line.find(']');
    return bracket == std::string::npos ? line : line.substr(bracket + 1);
}

void WindowFixture::Settle() {
    int rounds = 0;
    // The predicate returns false on its first two calls and true on its third, with one second as
    // the upper bound.
    RunMessageLoop(*window, [&] { return rounds++ > 1; }, std::chrono::seconds(1));
}

bool WindowFixture::WaitFor(const std::function<bool()>& done) {
    // Succeeds only if the loop reports success and `done` still holds when checked once more.
    return RunMessageLoop(*window, done, std::chrono::seconds(5)) && done();
}

void WindowFixture::PressKey(WPARAM virtualKey) {
    HWND focus = GetFocus();
    // The key is posted rather than sent, so it goes through the queue as typed keys do. lParam 1
    // is a repeat count of one, and the dialog receives the key when nothing has focus.
    PostMessageW(focus ? focus : Dialog(), WM_KEYDOWN, virtualKey, 1);
    // If the key closed the window, no loop is run over it.
    if (window->IsOpen()) Settle();
}

void WindowFixture::Choose(int id, int row) {
    HWND control = Control(id);
    wchar_t className[16] = {};
    GetClassNameW(control, className, 16);
    // The 16-character buffer holds "ComboBox"; any other class is treated as a list box.
    const bool combo = lstrcmpiW(className, L"ComboBox") == 0;
    SendMessageW(control, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    // Setting the selection by message sends no notification, so the change notification a click
    // would produce is sent to the dialog by hand.
    SendMessageW(Dialog(), WM_COMMAND, MAKEWPARAM(id, combo ? CBN_SELCHANGE : LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(control));
    Settle();
}

void WindowFixture::Focus(int id) {
    // TRUE in lParam makes wParam a control handle rather than a next/previous flag.
    SendMessageW(Dialog(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Control(id)), TRUE);
    Settle();
}

void WindowFixture::Click(int id) {
    // If the click closed the window, no loop is run over it.
    SendMessageW(Control(id), BM_CLICK, 0, 0);
    if (window->IsOpen()) Settle();
}

}  // namespace fendrel::ui::win32::test
