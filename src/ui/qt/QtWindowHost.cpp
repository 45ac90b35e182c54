#include "ui/qt/QtWindowHost.h"

#include <QApplication>

#include "ui/FendrelDlg.h"
#include "ui/qt/MainWindow.h"
#include "ui/qt/QtHost.h"

namespace fendrel::ui::qt {

int RunQtWindow(WindowRun run) {
    QApplication application(run.argc, run.argv);
    QApplication::setApplicationName(QStringLiteral("Fendrel"));
    QtHost host;
    CFendrelDlg model({run.app, run.site, run.workstation, host});
    MainWindow window(model);
    host.Attach(&model, &window);
    model.OnInitDialog();
    window.show();
    // The dialog is modal to the program: its end is the program's end.
    QObject::connect(&window, &QDialog::finished, &application, &QApplication::quit);
    return application.exec() == 0 ? 0 : 1;
}

}  // namespace fendrel::ui::qt
