#pragma once
// A window model on a temporary program folder, acting as one of the demo personas, with a host
// that records what the model asked of the desktop.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/SiteData.h"
#include "platform/Workstation.h"
#include "support/TempDir.h"
#include "ui/FendrelDlg.h"
#include "ui/UiCallQueue.h"

namespace fendrel::test {

/// A workstation of the test roster, by its fingerprint.
struct Persona {
    const char* name;
    const char* cpuId;        ///< 16 hexadecimal digits, empty for none
    const char* diskSerials;
    const char* computerName;
};

namespace personas {
inline constexpr Persona kAdministrator{"administrator", "BFEBFBFF000A0650", "ADMIN-DISK-0001", "ADMIN-PC"};
inline constexpr Persona kArchive{"archive room", "BFEBFBFF000A0651", "", "ARCHIVE-PC"};
inline constexpr Persona kLaser{"laser group", "BFEBFBFF000A0652", "", "LASER-PC"};
inline constexpr Persona kMechanical{"mechanical", "BFEBFBFF000A0653", "MECH-DISK-0001", "MECH-PC"};
inline constexpr Persona kPcbDesigner{"electronics PCB+harness", "BFEBFBFF000A0654", "ELEC-DISK-0001.B2", "ELEC-PC"};
inline constexpr Persona kElectronicsNoHarness{"electronics 0x0A", "BFEBFBFF000A0655", "", "ELEC2-PC"};
inline constexpr Persona kHumanResources{"HR", "BFEBFBFF000A0656", "", "HR-PC"};
inline constexpr Persona kOperations{"operations", "BFEBFBFF000A0657", "", "OPS-PC"};
inline constexpr Persona kSales{"sales", "BFEBFBFF000A0658", "", "SALES-PC"};
inline constexpr Persona kProduct{"product", "BFEBFBFF000A0659", "", "PRODUCT-PC"};
inline constexpr Persona kGuestUidZero{"UID 0", "BFEBFBFF000A065A", "", "GUEST-PC"};
inline constexpr Persona kIntegrationTest{"integration test", "BFEBFBFF000A065B", "", "TEST-PC"};
inline constexpr Persona kStranger{"not in roster", "BFEBFBFF00000001", "", "STRANGER-PC"};
}  // namespace personas

/// The site data of the tests: the demo roster plus an integration tester, as a site file's text
/// and parsed.
const char* TestSiteText();
app::SiteData TestSite();

class RecordingHost : public ui::IHostServices {
public:
    void ShellOpen(const std::string& target) override { opened.push_back(target); }
    bool SetClipboardText(const std::string& text) override {
        if (clipboardWorks) clipboard = text;
        return clipboardWorks;
    }
    std::optional<std::string> BrowseForFolder(const std::string& title, const std::string& startFolder) override {
        browseTitles.push_back(title);
        startFolders.push_back(startFolder);
        return browseAnswer;
    }
    std::optional<std::string> PickFolder(const std::string& title, const std::string& startFolder) override {
        pickTitles.push_back(title);
        startFolders.push_back(startFolder);
        return pickAnswer;
    }
    void StartTimer(int id, int periodMs) override { timers[id] = periodMs; }
    void StopTimer(int id) override { timers.erase(id); }
    void PostToUiThread(std::function<void()> call) override { queue.Post(std::move(call)); }
    void CloseWindow(ui::CloseKind kind) override { closed = kind; }

    bool TimerRunning(int id) const { return timers.count(id) != 0; }

    std::vector<std::string> opened;
    std::string clipboard;
    bool clipboardWorks = true;
    std::vector<std::string> browseTitles, pickTitles;
    /// The folder each picker was asked to open at, in the order they were opened.
    std::vector<std::string> startFolders;
    std::optional<std::string> browseAnswer;
    std::optional<std::string> pickAnswer;
    std::map<int, int> timers;
    std::optional<ui::CloseKind> closed;
    ui::UiCallQueue queue;
};

/// Collects what the observers are told.
class ObserverLog : public ui::IDialogObserver {
public:
    void OnControlChanged(int id, ui::ControlAspect aspect) override { changes.emplace_back(id, aspect); }
    void OnLineAppended(int id, const std::string& line) override { appended.emplace_back(id, line); }
    void OnFocusRequested(int id) override { focus.push_back(id); }
    void OnWorkerFinished() override { ++workersFinished; }

    std::vector<std::pair<int, ui::ControlAspect>> changes;
    std::vector<std::pair<int, std::string>> appended;
    std::vector<int> focus;
    int workersFinished = 0;
};

class DialogTest : public ::testing::Test {
protected:
    /// Starts the program as `persona` with the link as argument and runs the initialisation.
    void Start(const Persona& persona, const std::string& link = "",
               std::vector<ops::OperationRow> catalogue = ops::BuiltInCatalogue());
    /// Start, then the link timer's first tick.
    void StartAndEvaluateLink(const Persona& persona, const std::string& link = "",
                              std::vector<ops::OperationRow> catalogue = ops::BuiltInCatalogue());

    /// Selects an operation as the user does (selection change of the list).
    void Select(int operationIndex);

    /// Activity-log lines without their time prefix; from line `from` on.
    std::vector<std::string> LogLines(std::size_t from = 0) const;
    std::vector<std::string> ErrorLines() const;
    std::size_t LogSize() const;
    bool LogContains(const std::string& text) const;

    const ui::Control& Ctl(int id) const { return dlg->GetControl(id); }
    bool ControlsEnabled() const {
        return Ctl(ui::ids::kExecute).enabled && Ctl(ui::ids::kOperationList).enabled;
    }

    /// Runs posted UI calls until the worker has finished (or about five seconds passed).
    void WaitForWorker();

    /// The program's main settings file, usable before Start.
    const app::Settings& Settings() const { return settingsFile; }
    std::string Setting(const std::string& section, const std::string& key) const {
        return settingsFile.ReadSetting(section, key);
    }

    TempDir dir;
    app::Settings settingsFile{dir / "Fendrel.ini", dir / "FendrelFtp.ini"};
    app::SiteData site = TestSite();
    platform::FakeWorkstation workstation;
    std::unique_ptr<app::CFendrelApp> app;
    RecordingHost host;
    ObserverLog observed;
    std::unique_ptr<ui::CFendrelDlg> dlg;
};

/// The line without its "[hh:mm:ss.mmm]" prefix.
std::string WithoutTime(const std::string& line);

}  // namespace fendrel::test
