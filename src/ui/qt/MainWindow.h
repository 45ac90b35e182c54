#pragma once
// The main window: one widget per control of the dialog template, bound to the window model by
// the control's id. The widgets mirror the model's state and forward what the user does; the
// view keeps no state of its own.
#include <map>

#include <QDialog>
#include <QPointer>

#include "ui/DialogObserver.h"
#include "ui/DialogTemplate.h"

class QWidget;

namespace fendrel::ui {
class CFendrelDlg;
}

namespace fendrel::ui::qt {

class MainWindow : public QDialog, public IDialogObserver {
    Q_OBJECT
public:
    explicit MainWindow(CFendrelDlg& model, QWidget* parent = nullptr);
    ~MainWindow() override;

    /// The widget that shows a control (nullptr for an unknown id): for tests.
    QWidget* ControlWidget(int id) const;

    void OnControlChanged(int controlId, ControlAspect aspect) override;
    void OnLineAppended(int listId, const std::string& line) override;
    void OnFocusRequested(int controlId) override;
    void OnWorkerFinished() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* CreateWidget(const ControlTemplate& control);
    void BindShortcuts();
    void ShowState(int id);
    void ShowText(int id);
    void ShowEnabled(int id);
    void ShowItems(int id);
    void ShowSelection(int id);
    /// True while no control holds the focus that a disabled control gave up.
    bool FocusParked() const;
    /// Lets the input that waited while a run ended go by unused (see OnWorkerFinished).
    void DropWaitingInput();

    CFendrelDlg& model_;
    std::map<int, QWidget*> widgets_;
    /// True while the view copies the model's state into a widget, so that the widget's change
    /// signals are not sent back to the model as user actions.
    bool mirroring_ = false;
    /// The widget that had the keyboard focus when the model disabled it. The model disables
    /// and re-enables the operation list and Execute within one selection update, and Execute
    /// for a whole run. Meanwhile the focus is parked on the dialog itself: Qt would hand it on
    /// to the next button of the tab chain, where Enter would press a button the user never
    /// reached. It comes back when the widget does, or goes to the operation list when that
    /// comes back first and the widget stays disabled (a refused selection).
    QPointer<QWidget> focusWhileDisabled_;
    /// True while the input that waited during the end of a run is let go by.
    bool droppingInput_ = false;
    /// The list whose viewport took the last mouse press, and whether that press changed its
    /// row: a click on the row already selected is a selection all the same, as the users'
    /// list boxes report it.
    QObject* pressedList_ = nullptr;
    bool pressChangedRow_ = false;
};

}  // namespace fendrel::ui::qt
