#pragma once
// The desktop services of the window model, done with Qt: timers, the shell, the clipboard, the
// folder dialogs and the way onto the UI thread.
#include <map>

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "ui/HostServices.h"

namespace fendrel::ui {
class CFendrelDlg;
}

namespace fendrel::ui::qt {

class QtHost : public QObject, public IHostServices {
    Q_OBJECT
public:
    QtHost();

    /// The model whose timers tick and the window that owns the dialogs; set once both exist.
    void Attach(CFendrelDlg* model, QWidget* window);

    void ShellOpen(const std::string& target) override;
    bool SetClipboardText(const std::string& text) override;
    std::optional<std::string> BrowseForFolder(const std::string& title, const std::string& startFolder) override;
    std::optional<std::string> PickFolder(const std::string& title, const std::string& startFolder) override;
    void StartTimer(int timerId, int periodMs) override;
    void StopTimer(int timerId) override;
    void PostToUiThread(std::function<void()> call) override;
    void CloseWindow(CloseKind kind) override;

private:
    CFendrelDlg* model_ = nullptr;
    QPointer<QWidget> window_;
    std::map<int, QTimer*> timers_;
};

}  // namespace fendrel::ui::qt
