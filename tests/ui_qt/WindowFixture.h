#pragma once
// One main window over the real model, as the program builds it, for a persona of the demo site.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QObject>
#include <QUrl>

#include "app/Application.h"
#include "app/SiteData.h"
#include "platform/Workstation.h"
#include "support/TempDir.h"
#include "ui/FendrelDlg.h"
#include "ui/qt/MainWindow.h"
#include "ui/qt/QtHost.h"

class QListWidget;

namespace fendrel::ui::qt::test {

/// Records what the desktop was asked to open, instead of starting a browser or file manager.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    OpenedUrls();
    ~OpenedUrls() override;
    std::vector<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.push_back(url); }
};

/// The window's host, counting the calls that the runs post to the UI thread, so that a test
/// can tell when a run's last call waits in the queue.
class CountingHost : public QtHost {
public:
    void PostToUiThread(std::function<void()> call) override {
        QtHost::PostToUiThread(std::move(call));
        ++posts;
    }
    std::atomic<int> posts{0};
};

struct Persona {
    std::string cpuId, disks, computerName;
};
inline const Persona kPcbDesigner{"BFEBFBFF000A0654", "ELEC-DISK-0001.B2", "ELEC-PC"};
/// Every right: the widest rights value ("FFFFFFFF") the status row shows.
inline const Persona kAdministrator{"BFEBFBFF000A0650", "ADMIN-DISK-0001", "ADMIN-PC"};
inline const Persona kStranger{"0123456789ABCDEF", "", "NOBODY-PC"};

class WindowFixture {
public:
    explicit WindowFixture(const Persona& persona = kPcbDesigner,
                           std::vector<OperationRow> catalogue = ops::BuiltInCatalogue(), const std::string& link = "");
    ~WindowFixture();

    QWidget* Widget(int id) const { return window->ControlWidget(id); }
    QListWidget* List(int id) const;
    /// The text of the last line of a list, without its time prefix.
    std::string LastLine(int listId) const;
    /// Lets the event loop run until `done` holds or five seconds pass.
    bool WaitFor(const std::function<bool()>& done) const;

    fendrel::test::TempDir programDir;
    app::SiteData site = app::BuiltInSiteData();
    platform::FakeWorkstation workstation;
    std::unique_ptr<app::CFendrelApp> application;
    OpenedUrls opened;
    CountingHost host;
    std::unique_ptr<CFendrelDlg> model;
    std::unique_ptr<MainWindow> window;
};

}  // namespace fendrel::ui::qt::test
