#pragma once
// The main window as a native dialog: built in memory from the dialog template, one child
// window per control, bound to the window model by the control's id. The controls mirror the
// model's state and forward what the user does; the view keeps no state of its own.
#include <windows.h>

#include <map>

#include "ui/DialogObserver.h"
#include "ui/DialogTemplate.h"
#include "ui/win32/TaskbarProgress.h"

namespace fendrel::ui {
class CFendrelDlg;
}

namespace fendrel::ui::win32 {

class MainWindow : public IDialogObserver {
public:
    /// Creates the dialog, hidden; IsOpen() tells whether that worked.
    explicit MainWindow(CFendrelDlg& model);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    bool IsOpen() const { return dialog_ != nullptr; }
    HWND Handle() const { return dialog_; }
    /// The child window that shows a control (nullptr for an unknown id or a closed window).
    HWND ControlWindow(int id) const;
    void Show();

    /// Offers a message of the thread's loop to the window's keys and then to the dialog
    /// manager (Tab, the default button); true when one of them took it.
    bool PreTranslate(MSG& message);

    void OnControlChanged(int controlId, ControlAspect aspect) override;
    void OnLineAppended(int listId, const std::string& line) override;
    void OnFocusRequested(int controlId) override;
    void OnWorkerFinished() override;
    /// The status field shows the text already; the taskbar button shows the share.
    void OnProgressChanged(const ops::TransferProgress* progress) override;

private:
    static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void OnInit(HWND dialog);
    void OnCommand(int id, int code);
    bool OnKeyDown(const MSG& message);
    /// True when Enter belongs to the control with the focus: a push button presses itself, the
    /// number list takes a line break, an open drop-down list takes the choice.
    bool FocusTakesEnter() const;
    const ControlTemplate* TemplateOf(int id) const;

    void ShowState(int id);
    void ShowText(int id);
    void ShowEnabled(int id);
    void ShowItems(int id);
    void ShowSelection(int id);
    void FocusControl(HWND control);
    /// Widens a list's scroll range so that its widest line can be scrolled to.
    void MeasureLine(HWND list, const std::wstring& line);
    bool FocusParked() const;

    CFendrelDlg& model_;
    HWND dialog_ = nullptr;
    std::map<int, HWND> controls_;
    /// Widest line of each list, in pixels, for its horizontal scroll range.
    std::map<HWND, int> widestLine_;
    /// True while the view copies the model's state into a control, so that the control's change
    /// notifications are not sent back to the model as user actions.
    bool mirroring_ = false;
    /// The control that had the keyboard focus when the model disabled it. The model disables and
    /// re-enables the operation list and Execute within one selection update, and Execute for a
    /// whole run; meanwhile the focus is parked on the dialog itself, so that Enter cannot reach
    /// a button the user never went to. It comes back when the control does, or goes to the
    /// operation list when that comes back first and the control stays disabled.
    HWND focusWhileDisabled_ = nullptr;
    /// Where the dialog put the focus when it was parked: a dialog that gets the focus hands it
    /// on to the control that had it last or to its first tab stop (Wine does), so the focus is
    /// still parked while it stays there.
    HWND parkedOn_ = nullptr;
    TaskbarProgress taskbar_;
};

}  // namespace fendrel::ui::win32
