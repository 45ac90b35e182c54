#pragma once
// The main window: one widget per control of the dialog template, bound to the window model by
// the control's id. The widgets mirror the model's state and forward what the user does; the
// view keeps no state of its own.
#include <map>

#include <QDialog>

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

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* CreateWidget(const ControlTemplate& control);
    void BindShortcuts();
    void ShowState(int id);
    void ShowText(int id);
    void ShowItems(int id);
    void ShowSelection(int id);

    CFendrelDlg& model_;
    std::map<int, QWidget*> widgets_;
    /// True while the view copies the model's state into a widget, so that the widget's change
    /// signals are not sent back to the model as user actions.
    bool mirroring_ = false;
};

}  // namespace fendrel::ui::qt
