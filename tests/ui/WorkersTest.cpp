// Operations on a worker thread: the snapshot, the sink that appends on the UI thread, the
// completion that gives the controls back, and the exclusion of a second run. Run this suite
// under ThreadSanitizer too (FENDREL_TSAN=ON).
#include <atomic>
#include <future>
#include <thread>

#include "DialogFixture.h"
#include "platform/FileSystem.h"
#include "ui/ActivityLog.h"

namespace fendrel::test {
namespace {

using namespace ui::ids;

// Fixture for the worker tests; StartWithWork covers the common case of running entry 13 with work
// of the test's own, while some tests below build their catalogue and call Start themselves.
class Workers : public DialogTest {
protected:
    // The PCB upload (13) with its work replaced, selected and ready to execute.
    void StartWithWork(ops::OperationWork work) {
        // The catalogue is a local value, so replacing entry 13's work affects only the dialog
        // this Start creates.
        auto catalogue = ops::BuiltInCatalogue();
        catalogue[13].work = std::move(work);
        Start(personas::kPcbDesigner, "", catalogue);
        Select(13);
        // An empty input folder makes Execute refuse (see AFailedCheckStartsNoWorker), so without
        // this folder no worker would start.
        dlg->OnFolderChosen(ops::FolderRole::Input, dir.path());
    }
};

TEST_F(Workers, LinesArriveInOrderAndTheControlsComeBackAtTheEnd) {
    ops::OperationInputs seen;
    std::thread::id workerThread;
    // The work writes to locals it captures by reference; the test reads them only after
    // WaitForWorker, when the worker has finished.
    StartWithWork([&](const ops::OperationInputs& in, ops::RunContext& log) {
        seen = in;
        workerThread = std::this_thread::get_id();
        log.WriteStartBanner();
        for (int i = 1; i <= 3; ++i) log.AppendLog("  @line " + std::to_string(i));
        log.AppendErrorLog("missing.zip");
        log.WriteEndBanner();
    });
    // The size taken before Execute lets LogLines(before) compare only the lines this run adds.
    std::size_t before = LogSize();
    dlg->Execute();
    // The work's log lines wait for the UI thread, which is not run until WaitForWorker, so the
    // worker is still under way here.
    EXPECT_TRUE(dlg->WorkerRunning());
    EXPECT_FALSE(ControlsEnabled()) << "disabled while the worker runs";
    WaitForWorker();
    ASSERT_FALSE(dlg->WorkerRunning());
    EXPECT_TRUE(ControlsEnabled());
    EXPECT_EQ(observed.workersFinished, 1);
    EXPECT_NE(workerThread, std::this_thread::get_id());

    const std::string label = "★【设计】ＰＣＢ上传●";
    // The input-folder line comes from Execute itself; then the banners carry the operation label
    // around the appended lines, and the separator follows the end banner. The AppendErrorLog line
    // is absent here and shows up only in ErrorLines.
    EXPECT_EQ(LogLines(before), (std::vector<std::string>{
                                    "文件夹存在[" + dir.path() + "]",
                                    ui::StartBannerText(label),
                                    "  @line 1",
                                    "  @line 2",
                                    "  @line 3",
                                    ui::EndBannerText(label),
                                    ui::SeparatorText(),
                                }));
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{"missing.zip"});
    // The snapshot the worker received: the selected index, the label, the folder, the persona's
    // identity, the type selector, the server user, the CPU id and the settings path.
    EXPECT_EQ(seen.operationIndex, 13);
    EXPECT_EQ(seen.operationLabel, label);
    EXPECT_EQ(seen.inputFolder, dir.path());
    EXPECT_EQ(seen.identity.uid, "104");
    EXPECT_EQ(seen.typeIndex, 0);
    EXPECT_EQ(seen.typeText, "PCB设计文件");
    EXPECT_EQ(seen.documentServer.user, "fdocs1");
    EXPECT_EQ(seen.cpuId, "BFEBFBFF000A0654");
    EXPECT_EQ(seen.mainSettingsPath, dir / "Fendrel.ini");
}

TEST_F(Workers, NothingOpensASecondRunWhileOneIsUnderWay) {
    std::promise<void> release;
    // A shared future so that the lambda can hold its own copy and block on it until the test
    // calls set_value.
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> runs{0};
    StartWithWork([&, released](const ops::OperationInputs&, ops::RunContext& log) {
        ++runs;
        log.AppendLog("  @working");
        released.wait();
    });
    dlg->Execute();
    // The worker's first line needs the UI thread; let it through.
    while (!LogContains("  @working")) host.queue.WaitAndRun(std::chrono::milliseconds(20));

    // Keys, a new selection, a double-click and a type change sent while the worker runs; the
    // assertions show that none of them moves the selection off 13 or enables the controls.
    dlg->OnKey(ui::Key::F5);
    dlg->OnKey(ui::Key::Enter);
    dlg->OnKey(ui::Key::F4);
    dlg->OnKey(ui::Key::F8);
    dlg->OnSelectionChanged(kOperationList, 31);
    dlg->OnDoubleClick(kOperationList);
    dlg->OnSelectionChanged(kTypeSelector, 1);  // its update would enable Execute
    EXPECT_FALSE(ControlsEnabled());
    EXPECT_EQ(dlg->SelectedOperation(), 13);

    // Only now can the worker return; a run count of 1 shows that none of the inputs above queued
    // a second run.
    release.set_value();
    WaitForWorker();
    EXPECT_EQ(runs.load(), 1);
    EXPECT_TRUE(ControlsEnabled());
}

TEST_F(Workers, BannersNameTheRunningOperationWhateverTheListShowsMeanwhile) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto catalogue = ops::BuiltInCatalogue();
    // The start banner is written, then the work blocks, so the selection can change before the
    // end banner is written.
    catalogue[13].work = [released](const ops::OperationInputs&, ops::RunContext& log) {
        log.WriteStartBanner();
        released.wait();
        log.WriteEndBanner();
    };
    // The link's evaluation moves the selection to 32 while the PCB upload is under way.
    Start(personas::kPcbDesigner, "fendrel://32,0", catalogue);
    Select(13);
    dlg->OnFolderChosen(ops::FolderRole::Input, dir.path());
    dlg->Execute();
    const std::string label = "★【设计】ＰＣＢ上传●";
    while (!LogContains(ui::StartBannerText(label))) host.queue.WaitAndRun(std::chrono::milliseconds(20));
    // Firing the link timer by hand moves the selection; the ASSERT makes sure the list shows 32
    // before the release.
    dlg->OnTimer(ui::timers::kLinkEvaluation);
    ASSERT_EQ(dlg->SelectedOperation(), 32);

    release.set_value();
    WaitForWorker();
    std::vector<std::string> lines = LogLines();
    // Guards the indexing from the end below; the end banner must still carry label 13, so it is
    // taken from the run and not from the current selection.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], ui::EndBannerText(label));
    EXPECT_EQ(lines.back(), ui::SeparatorText());
}

TEST_F(Workers, ClosingTheWindowReleasesAWorkerWaitingForItsLine) {
    std::atomic<bool> returned{false};
    StartWithWork([&](const ops::OperationInputs&, ops::RunContext& log) {
        // No line can ever be shown, because the UI queue is never run after the reset; the work
        // must still be able to return.
        for (int i = 0; i < 100; ++i) log.AppendLog("  @never shown");
        returned = true;
    });
    dlg->Execute();
    ASSERT_TRUE(dlg->WorkerRunning());
    dlg.reset();  // nobody runs the UI queue any more; the destructor must not hang
    // The flag is already true right after the reset, so destroying the dialog waited for the
    // worker to end.
    EXPECT_TRUE(returned.load());
    // Calls left behind in the queue find the window gone and do nothing (the sanitizers watch).
    host.queue.RunPending();
}

TEST_F(Workers, VersionCheckAndForcedUpdatePrepareTheirRun) {
    auto catalogue = ops::BuiltInCatalogue();
    std::atomic<int> runs{0};
    // One counting work shared by both entries; a count of 2 at the end shows that each Execute
    // started a worker.
    catalogue[7].work = catalogue[8].work = [&](const ops::OperationInputs&, ops::RunContext&) { ++runs; };
    // The same Ver in the settings and in FendrelFtp.ini; the forced update (8) must empty the one
    // and delete the other.
    Settings().WriteSetting("Info", "Ver", "1.0");
    WriteFile(dir / "FendrelFtp.ini", "[Info]\nVer=1.0\n");
    Start(personas::kStranger, "", catalogue);

    Select(8);
    std::size_t before = LogSize();
    dlg->Execute();
    // Everything checked from here to AutomaticCheck happens inside Execute, before the worker
    // runs: the status text, the cleared version, the removed file, no start banner, and the flag
    // turned on.
    EXPECT_EQ(Ctl(kStatus).text, "检查");
    EXPECT_EQ(Setting("Info", "Ver"), "");
    EXPECT_FALSE(platform::PathExists(dir / "FendrelFtp.ini"));
    EXPECT_EQ(LogSize(), before) << "no start banner for the forced update";
    EXPECT_TRUE(dlg->AutomaticCheck());
    WaitForWorker();

    Select(7);
    before = LogSize();
    dlg->Execute();
    // The version check (7) turns the flag back off and writes a start banner with its own label.
    EXPECT_FALSE(dlg->AutomaticCheck());
    EXPECT_EQ(LogLines(before), std::vector<std::string>{ui::StartBannerText("★【公用】版本检查●")});
    WaitForWorker();
    EXPECT_EQ(runs.load(), 2);
    EXPECT_TRUE(ControlsEnabled());
}

TEST_F(Workers, AnExceptionEndsTheRunWithAMessage) {
    StartWithWork([](const ops::OperationInputs&, ops::RunContext&) { throw std::runtime_error("disk full"); });
    dlg->Execute();
    WaitForWorker();
    // The exception's what() text ends the log, and the controls come back as after a normal end.
    EXPECT_EQ(LogLines().back(), "★★★操作异常结束：disk full");
    EXPECT_TRUE(ControlsEnabled());
}

TEST_F(Workers, AFailedCheckStartsNoWorker) {
    std::atomic<int> runs{0};
    StartWithWork([&](const ops::OperationInputs&, ops::RunContext&) { ++runs; });
    // An empty folder overrides the one StartWithWork chose, so Execute's check logs the reason
    // and starts no worker.
    dlg->OnFolderChosen(ops::FolderRole::Input, "");
    dlg->Execute();
    EXPECT_FALSE(dlg->WorkerRunning());
    EXPECT_EQ(LogLines().back(), "★★★选择的输入文件夹不能为空");
    EXPECT_TRUE(ControlsEnabled());
    EXPECT_EQ(runs.load(), 0);
}

TEST_F(Workers, ALauncherStartsItsWorkerAfterItsOwnChecks) {
    auto catalogue = ops::BuiltInCatalogue();
    std::string codeSeen;
    // The launcher runs its own check through ILaunchContext first; returning an empty
    // OperationWork starts no worker.
    catalogue[33].launcher = [&](ops::ILaunchContext& launch) -> ops::OperationWork {
        if (!launch.CheckParameters()) return {};
        return [&](const ops::OperationInputs& in, ops::RunContext& log) {
            codeSeen = in.code;
            log.AppendLog("  @checked");
        };
    };
    Start(personas::kArchive, "", catalogue);
    Select(33);
    // " p12345 " reaches the work as "P12345": it arrives trimmed and in upper case.
    dlg->OnTextEdited(kCode, " p12345 ");
    dlg->Execute();
    WaitForWorker();
    EXPECT_EQ(codeSeen, "P12345");
    EXPECT_EQ(LogLines().back(), "  @checked");
    EXPECT_TRUE(ControlsEnabled());

    // "P1" fails the check, so the refusal line ends the log and the controls stay enabled.
    dlg->OnTextEdited(kCode, "P1");
    dlg->Execute();
    EXPECT_FALSE(dlg->WorkerRunning());
    EXPECT_EQ(LogLines().back(), "★★★项目编号不合法！");
    EXPECT_TRUE(ControlsEnabled());
}

}  // namespace
}  // namespace fendrel::test

namespace fendrel::test {
namespace {

TEST_F(Workers, AStoppedRunSaysSoEndsAsStoppedAndGivesTheControlsBack) {
    std::atomic<bool> started{false};
    StartWithWork([&](const ops::OperationInputs&, ops::RunContext& run) {
        ops::RunBanners banners(run);
        started = true;
        // Between files, as the operations check it.
        while (!ops::StoppedHere(run)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    });
    dlg->Execute();
    while (!started) host.queue.WaitAndRun(std::chrono::milliseconds(5));
    // The work's loop polls StoppedHere; once it returns, the run's outcome is Stopped.
    dlg->StopRuns();
    WaitForWorker();
    EXPECT_EQ(dlg->LastRunOutcome(), ops::Outcome::Stopped);
    auto lines = LogLines();
    ASSERT_GE(lines.size(), 3u);
    // Three lines from the end: the stopped line, then the end banner, then the separator.
    EXPECT_EQ(lines[lines.size() - 3], ops::kStoppedLine);
    EXPECT_EQ(lines.back(), ui::SeparatorText()) << "the end banner is written on the way out";
    EXPECT_TRUE(ControlsEnabled());
}

TEST_F(Workers, OutcomeIsFailedOnlyWhenTheRunSaysSo) {
    struct Case {
        const char* name;
        ops::OperationWork work;
        ops::Outcome outcome;
    };
    // Only a reported failure, through either helper, or an exception gives Failed; a line that
    // merely begins with ★★★ leaves the outcome as Ran.
    const Case cases[] = {
        {"a line that looks like a failure", [](const ops::OperationInputs&, ops::RunContext& run) { run.AppendLog("★★★ not a failure"); },
         ops::Outcome::Ran},
        {"a reported failure", [](const ops::OperationInputs&, ops::RunContext& run) { ops::LogFailure(run, "  @gone"); },
         ops::Outcome::Failed},
        {"a failure in the activity log only",
         [](const ops::OperationInputs&, ops::RunContext& run) { ops::LogFailureLine(run, "  @gone"); }, ops::Outcome::Failed},
        {"an exception", [](const ops::OperationInputs&, ops::RunContext&) { throw std::runtime_error("x"); }, ops::Outcome::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWithWork(c.work);
        dlg->Execute();
        WaitForWorker();
        // The outcome is read only after WaitForWorker, once the run has ended.
        EXPECT_EQ(dlg->LastRunOutcome(), c.outcome);
    }
}

}  // namespace
}  // namespace fendrel::test
