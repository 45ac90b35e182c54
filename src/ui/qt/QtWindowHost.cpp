#include "ui/qt/QtWindowHost.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdlib>

#include "ui/FendrelDlg.h"
#include "ui/qt/MainWindow.h"
#include "ui/qt/QtHost.h"
#include "ui/qt/Translations.h"

namespace fendrel::ui::qt {
namespace {

QtMessageHandler qtOwnHandler = nullptr;

// Qt notes on the console that it picked its runtime folder itself when the session named none
// (XDG_RUNTIME_DIR is not set under su, sudo, a service or a bare X server). It then works as
// it should; the note is Qt's business, not the user's, whose console shows only what the
// program means to say. Every other message goes on to Qt's own handler.
void LeaveOutRuntimeFolderNote(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    qtOwnHandler(type, context, message);
}

}  // namespace

std::string WhyNoDisplay() {
#if defined(__linux__)
    // A platform chosen by hand (offscreen, vnc, ...) needs no display server.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return {};
    }
    return "no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set); "
           "use --headless to run without a window";
#else
    return {};
#endif
}

int RunQtWindow(WindowRun run) {
    qtOwnHandler = qInstallMessageHandler(LeaveOutRuntimeFolderNote);
    QApplication application(run.argc, run.argv);
    QApplication::setApplicationName(QStringLiteral("Fendrel"));
    InstallChineseTranslations(application);
    QtHost host;
    CFendrelDlg model({run.app, run.site, run.workstation, host});
    MainWindow window(model);
    host.Attach(&model, &window);
    model.OnInitDialog();
    window.show();
    // The dialog is modal to the program: its end is the program's end.
    QObject::connect(&window, &QDialog::finished, &application, &QApplication::quit);
    int status = application.exec() == 0 ? 0 : 1;
    WaitForRunsToStop(model);
    return status;
}

void WaitForRunsToStop(CFendrelDlg& model) {
    // A run asked to stop cancels its transfer and ends at its next check; its last lines still
    // reach the model, so the event loop turns until it has ended or the client's time-out
    // has passed. A run still busy after that is left behind: the program ends anyway.
    model.StopRuns();
    if (!model.AnyRunUnderWay()) return;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!model.AnyRunUnderWay()) loop.quit();
    });
    poll.start(20);
    QTimer::singleShot(model.StopWaitSeconds() * 1000, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace fendrel::ui::qt
