/*
 * Shows the window model as a dialog built from the in-memory template and mirrors the model's
 * state into its controls. DialogProc stores the MainWindow pointer at WM_INITDIALOG and routes
 * control notifications to OnCommand, which forwards them to the model. The model's observer calls
 * come back through OnControlChanged and the Show* methods, which set mirroring_ while they write
 * so that the resulting notifications are not echoed back. Keys pass through PreTranslate before
 * the dialog manager sees them. ShowEnabled parks and later restores the focus when the model
 * disables the focused control.
 */
#include "ui/win32/MainWindow.h"

#include <algorithm>

#include "ui/FendrelDlg.h"
#include "ui/win32/AppIcon.h"
#include "ui/win32/DialogTemplateWriter.h"
#include "ui/win32/WideText.h"

namespace fendrel::ui::win32 {
namespace {

// Sets a flag for a scope and restores its previous value, not false. Nested writers (ShowItems
// calling ShowSelection) therefore leave the flag set until the outermost one ends.
class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
    ~ScopedFlag() { flag_ = old_; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& flag_;
    bool old_;
};

// The window's shortcut keys, all without modifiers.
struct ShortcutKey {
    WPARAM virtualKey;
    Key key;
};
// Only these keys reach the model as shortcuts; any other key goes on to the dialog manager.
constexpr ShortcutKey kShortcuts[] = {
    {VK_F1, Key::F1}, {VK_F2, Key::F2}, {VK_F3, Key::F3},   {VK_F4, Key::F4},       {VK_F5, Key::F5},
    {VK_F7, Key::F7}, {VK_F8, Key::F8}, {VK_F11, Key::F11}, {VK_F12, Key::F12}, {VK_ESCAPE, Key::Escape},
};

// The high bit of GetKeyState is set while the key is down. Any held Ctrl, Alt or Shift leaves the
// key to the controls and the dialog manager.
bool ModifierDown() {
    return (GetKeyState(VK_CONTROL) & 0x8000) != 0 || (GetKeyState(VK_MENU) & 0x8000) != 0 ||
           (GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

// Check boxes and radio buttons share the "Button" class, so the style's type bits separate the
// push buttons.
bool IsPushButton(HWND window) {
    wchar_t className[16] = {};
    if (!GetClassNameW(window, className, 16) || lstrcmpiW(className, L"Button") != 0) return false;
    const LONG_PTR type = GetWindowLongPtrW(window, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

bool IsListKind(ControlKind kind) { return kind == ControlKind::ListBox; }

}  // namespace

MainWindow::MainWindow(CFendrelDlg& model) : model_(model) {
    // CreateDialogIndirectParamW sends WM_INITDIALOG before it returns, so OnInit has set dialog_
    // by the next line. When creation fails, dialog_ stays null and the model never calls this
    // view.
    const DialogTemplateBytes bytes = WriteDialogTemplate(DialogTemplate());
    // The dialog reads the template while it is created; the bytes may go afterwards.
    CreateDialogIndirectParamW(GetModuleHandleW(nullptr), static_cast<LPCDLGTEMPLATEW>(bytes.data()), nullptr,
                               &MainWindow::DialogProc, reinterpret_cast<LPARAM>(this));
    if (dialog_) model_.AddObserver(this);
}

MainWindow::~MainWindow() {
    // Leaves the model first so that no notification reaches a window that is being destroyed.
    // DestroyWindow then clears the remaining state through WM_DESTROY.
    model_.RemoveObserver(this);
    if (dialog_) DestroyWindow(dialog_);
}

HWND MainWindow::ControlWindow(int id) const {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

void MainWindow::Show() {
    if (!dialog_) return;
    ShowWindow(dialog_, SW_SHOW);
    SetForegroundWindow(dialog_);
}

INT_PTR CALLBACK MainWindow::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<MainWindow*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        self->OnInit(dialog);
        return TRUE;  // the dialog manager gives the focus to the first control
    }
    // Messages that arrive before WM_INITDIALOG, or after WM_DESTROY cleared the slot, find no
    // pointer and get the default handling.
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (!self) return FALSE;
    switch (message) {
    case WM_COMMAND:
        self->OnCommand(LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_HELP:
        // F1 is the help document's key; the system's own help never starts.
        return TRUE;
    case WM_CLOSE:
        // The title bar's close box ends the window as closing the dialog does elsewhere.
        DestroyWindow(dialog);
        return TRUE;
    case WM_DESTROY:
        // Clearing the slot keeps the messages that follow destruction away from the object.
        // Resetting dialog_ makes IsOpen false and makes every later observer call a no-op.
        SetWindowLongPtrW(dialog, DWLP_USER, 0);
        self->dialog_ = nullptr;
        self->controls_.clear();
        self->widestLine_.clear();
        self->focusWhileDisabled_ = nullptr;
        self->parkedOn_ = nullptr;
        return FALSE;
    default:
        return FALSE;
    }
}

void MainWindow::OnInit(HWND dialog) {
    dialog_ = dialog;
    SetAppIcon(dialog);
    for (const ControlTemplate& control : DialogTemplate()) {
        // Controls with a negative id (labels) are not bound to the model.
        if (control.id < 0) continue;
        if (HWND window = GetDlgItem(dialog, control.id)) controls_[control.id] = window;
    }
    // Copies the model's whole state into each control once, because the model reports only later
    // changes.
    for (const auto& [id, window] : controls_) ShowState(id);
}

const ControlTemplate* MainWindow::TemplateOf(int id) const {
    // A linear search over the template on each call, so an id used twice resolves to its first
    // control.
    for (const ControlTemplate& control : DialogTemplate())
        if (control.id == id) return &control;
    return nullptr;
}

void MainWindow::OnCommand(int id, int code) {
    // Notifications caused by the view's own writes are dropped here.
    if (mirroring_) return;
    const ControlTemplate* control = TemplateOf(id);
    if (!control) return;
    HWND window = ControlWindow(id);
    switch (control->kind) {
    case ControlKind::Button:
    case ControlKind::DefaultButton:
        if (code == BN_CLICKED) model_.OnButton(id);
        break;
    case ControlKind::Edit:
    case ControlKind::EditDigits:
    case ControlKind::EditMultiLine:
        if (code == EN_CHANGE && window) model_.OnTextEdited(id, WindowText(window));
        break;
    case ControlKind::ListBox:
        // A click on the row already selected reports a selection all the same, as the users'
        // list boxes always have.
        if (code == LBN_SELCHANGE && window)
            model_.OnSelectionChanged(id, static_cast<int>(SendMessageW(window, LB_GETCURSEL, 0, 0)));
        else if (code == LBN_DBLCLK)
            model_.OnDoubleClick(id);
        break;
    case ControlKind::DropDownList:
        if (code == CBN_SELCHANGE && window)
            model_.OnSelectionChanged(id, static_cast<int>(SendMessageW(window, CB_GETCURSEL, 0, 0)));
        break;
    default:
        break;
    }
}

bool MainWindow::PreTranslate(MSG& message) {
    if (!dialog_) return false;
    if (message.hwnd != dialog_ && !IsChild(dialog_, message.hwnd)) return false;
    // Keys are checked before IsDialogMessageW, which would otherwise turn Enter into the default
    // button's click and Esc into IDCANCEL.
    if (message.message == WM_KEYDOWN && OnKeyDown(message)) return true;
    return IsDialogMessageW(dialog_, &message) != FALSE;
}

bool MainWindow::OnKeyDown(const MSG& message) {
    if (ModifierDown()) return false;
    if (message.wParam == VK_RETURN) {
        // Returning false hands Enter to the dialog manager, which delivers it to the focused
        // control.
        if (FocusTakesEnter()) return false;
        model_.OnKey(Key::Enter);
        return true;
    }
    for (const ShortcutKey& shortcut : kShortcuts) {
        if (shortcut.virtualKey != message.wParam) continue;
        // An open drop-down list closes on Esc, as it always does, before Esc means the window.
        if (shortcut.key == Key::Escape) {
            HWND focus = GetFocus();
            for (const auto& [id, window] : controls_)
                if ((window == focus || IsChild(window, focus)) && TemplateOf(id)->kind == ControlKind::DropDownList &&
                    SendMessageW(window, CB_GETDROPPEDSTATE, 0, 0))
                    return false;
        }
        model_.OnKey(shortcut.key);
        return true;
    }
    return false;
}

bool MainWindow::FocusTakesEnter() const {
    HWND focus = GetFocus();
    if (!focus) return false;
    if (IsPushButton(focus)) return true;
    if (focus == ControlWindow(ids::kNumberList)) return true;
    // The first control that holds the focus decides. Any kind other than an open drop-down list
    // lets the model have Enter.
    for (const auto& [id, window] : controls_) {
        if (window != focus && !IsChild(window, focus)) continue;
        return TemplateOf(id)->kind == ControlKind::DropDownList && SendMessageW(window, CB_GETDROPPEDSTATE, 0, 0);
    }
    return false;
}

void MainWindow::OnControlChanged(int controlId, ControlAspect aspect) {
    HWND window = ControlWindow(controlId);
    if (!window) return;
    switch (aspect) {
    case ControlAspect::Text: ShowText(controlId); break;
    case ControlAspect::Items: ShowItems(controlId); break;
    case ControlAspect::Selection: ShowSelection(controlId); break;
    case ControlAspect::Enabled: ShowEnabled(controlId); break;
    case ControlAspect::Visible: ShowWindow(window, model_.GetControl(controlId).visible ? SW_SHOW : SW_HIDE); break;
    }
}

void MainWindow::ShowState(int id) {
    // ShowItems also sets the selection, because refilling a list clears it. Visibility comes
    // last.
    ShowText(id);
    ShowItems(id);
    ShowEnabled(id);
    ShowWindow(ControlWindow(id), model_.GetControl(id).visible ? SW_SHOW : SW_HIDE);
}

void MainWindow::ShowText(int id) {
    const ControlTemplate* control = TemplateOf(id);
    HWND window = ControlWindow(id);
    if (!control || !window) return;
    const std::string& text = model_.GetControl(id).text;
    switch (control->kind) {
    case ControlKind::ListBox:
    case ControlKind::DropDownList:
        return;
    case ControlKind::Button:
    case ControlKind::DefaultButton:
        // A button keeps its caption unless the model names a new one.
        if (text.empty()) return;
        break;
    default:
        break;
    }
    const std::wstring shown = WidenLines(text);
    // Setting an edit's text moves its caret and scroll position; an unchanged text keeps
    // where the user is (in the number list while typing).
    if (WidenLines(WindowText(window)) == shown) return;
    ScopedFlag mirroring(mirroring_);
    SetWindowTextW(window, shown.c_str());
}

void MainWindow::ShowItems(int id) {
    const ControlTemplate* control = TemplateOf(id);
    HWND window = ControlWindow(id);
    if (!control || !window) return;
    const bool list = IsListKind(control->kind);
    if (!list && control->kind != ControlKind::DropDownList) return;
    ScopedFlag mirroring(mirroring_);
    // Redraw stays off while the list is refilled, so it is painted once rather than once per
    // item. InvalidateRect below repaints it after redraw is turned back on.
    SendMessageW(window, WM_SETREDRAW, FALSE, 0);
    SendMessageW(window, list ? LB_RESETCONTENT : CB_RESETCONTENT, 0, 0);
    if (list) {
        // The scroll range starts from zero again and grows with each measured item, so a shorter
        // new content is not left with the old width.
        widestLine_[window] = 0;
        SendMessageW(window, LB_SETHORIZONTALEXTENT, 0, 0);
    }
    for (const std::string& item : model_.GetControl(id).items) {
        const std::wstring wide = Widen(item);
        SendMessageW(window, list ? LB_ADDSTRING : CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
        if (list) MeasureLine(window, wide);
    }
    SendMessageW(window, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(window, nullptr, TRUE);
    ShowSelection(id);
}

void MainWindow::ShowSelection(int id) {
    const ControlTemplate* control = TemplateOf(id);
    HWND window = ControlWindow(id);
    if (!control || !window) return;
    // A selection of -1 becomes all bits set in WPARAM, which LB_SETCURSEL and CB_SETCURSEL take
    // as "no selection".
    const WPARAM selection = static_cast<WPARAM>(model_.GetControl(id).selection);
    ScopedFlag mirroring(mirroring_);
    if (IsListKind(control->kind)) SendMessageW(window, LB_SETCURSEL, selection, 0);
    else if (control->kind == ControlKind::DropDownList) SendMessageW(window, CB_SETCURSEL, selection, 0);
}

bool MainWindow::FocusParked() const {
    HWND focus = GetFocus();
    // The focus counts as parked while it is on nothing, on the dialog, on the control the dialog
    // handed it to, or on a disabled window. Once the user moves it elsewhere, nothing is
    // restored.
    return focus == nullptr || focus == dialog_ || focus == parkedOn_ || !IsWindowEnabled(focus);
}

void MainWindow::FocusControl(HWND control) {
    // Through the dialog manager, so that the default button follows the focus.
    SendMessageW(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

void MainWindow::ShowEnabled(int id) {
    HWND window = ControlWindow(id);
    if (!window) return;
    const bool enabled = model_.GetControl(id).enabled;
    // Disabling the window that holds the focus would leave the focus on a disabled control, so
    // the focus moves to the dialog first and the control is remembered.
    if (!enabled && GetFocus() == window) {
        focusWhileDisabled_ = window;
        SetFocus(dialog_);
        parkedOn_ = GetFocus();
    }
    EnableWindow(window, enabled ? TRUE : FALSE);
    if (!enabled || !focusWhileDisabled_ || !FocusParked()) return;
    // For example, if Execute had the focus when a run disabled it and the operation list is
    // enabled while Execute is still off, the focus goes to the operation list. Once Execute comes
    // back, it goes to Execute.
    if (focusWhileDisabled_ == window || (id == ids::kOperationList && !IsWindowEnabled(focusWhileDisabled_))) {
        FocusControl(window);
        focusWhileDisabled_ = nullptr;
        parkedOn_ = nullptr;
    }
}

void MainWindow::MeasureLine(HWND list, const std::wstring& line) {
    HDC dc = GetDC(list);
    if (!dc) return;
    // The list's own font is selected so that the measured width matches the drawn text. The old
    // object is put back before the DC is released.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    // The entry is created at 0 for a list not yet measured. The extent only grows here; ShowItems
    // resets it.
    int& widest = widestLine_[list];
    // A few pixels for the item's margin, so that the last character is not cut.
    const int extent = size.cx + 6;
    if (extent <= widest) return;
    widest = extent;
    SendMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest), 0);
}

void MainWindow::OnLineAppended(int listId, const std::string& line) {
    HWND list = ControlWindow(listId);
    if (!list) return;
    ScopedFlag mirroring(mirroring_);
    const std::wstring wide = Widen(line);
    const LRESULT row = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    MeasureLine(list, wide);
    // Selecting the new line also scrolls it into view.
    if (row >= 0) SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
}

void MainWindow::OnFocusRequested(int controlId) {
    if (HWND window = ControlWindow(controlId)) FocusControl(window);
}

void MainWindow::OnProgressChanged(const ops::TransferProgress* progress) {
    // A null progress means that no transfer runs, so the button's progress is taken off.
    if (progress) taskbar_.Show(dialog_, ops::ProgressPercent(*progress));
    else taskbar_.Clear(dialog_);
}

void MainWindow::OnWorkerFinished() {
    // Keys and clicks made while the run ended may still wait in the queue: the system hands out
    // posted messages (the call that ended the run) before input. Handled now, with Execute
    // enabled again, an F5 pressed during the run would start a second one; they go unused.
    MSG dropped;
    while (PeekMessageW(&dropped, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
    while (PeekMessageW(&dropped, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    }
}

}  // namespace fendrel::ui::win32
