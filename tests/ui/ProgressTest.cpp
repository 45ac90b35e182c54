// The progress of a user's transfer in the status field: carried through the UI-call queue
// from a real transfer, kept over the scrolling text, and gone when the run ends.
#include <thread>

#include "DialogFixture.h"
#include "ops/common/RunFtpClient.h"
#include "support/RealFtpServer.h"

namespace fendrel::test {
namespace {

using namespace ui::ids;

// What the observers see of the progress, and the status field at that moment.
class ProgressLog : public ui::IDialogObserver {
public:
    explicit ProgressLog(std::unique_ptr<ui::CFendrelDlg>& dlg) : dlg_(dlg) {}
    void OnProgressChanged(const ops::TransferProgress* progress) override {
        shown.push_back(progress ? std::optional(*progress) : std::nullopt);
        if (std::this_thread::get_id() != uiThread) ++offThread;
        // The scrolling text's timer keeps ticking during a run; it must not move the progress.
        dlg_->OnTimer(ui::timers::kMarquee);
        fields.push_back(dlg_->GetControl(kMarquee).text);
    }
    std::vector<std::optional<ops::TransferProgress>> shown;
    std::vector<std::string> fields;
    std::thread::id uiThread = std::this_thread::get_id();
    int offThread = 0;

private:
    std::unique_ptr<ui::CFendrelDlg>& dlg_;
};

TEST_F(DialogTest, ARealDownloadShowsItsProgressInTheStatusFieldUntilTheRunEnds) {
    RealFtpServer server;
    ASSERT_TRUE(server.Started()) << server.Error();
    const std::string payload(16 * 1024 * 1024, 'd');
    WriteFile(server.Root() + "/pcb_1_104.zip", payload);
    const nsFTP::LogonSettings logon = server.Logon();
    const app::ServerProfile profile{logon.host, logon.port, logon.user, logon.password};

    bool downloaded = false;
    auto catalogue = ops::BuiltInCatalogue();
    catalogue[13].work = [&](const ops::OperationInputs& inputs, ops::RunContext& run) {
        ops::RunFtpClient client(inputs.ftp, run);
        if (!client.LogOn(profile)) return;
        downloaded = client->DownloadToFile("pcb_1_104.zip", dir / "pcb_1_104.zip", nsFTP::TransferRepresentation::Image());
        client->LogOff();
    };
    Start(personas::kPcbDesigner, "", catalogue);
    Select(13);
    dlg->OnFolderChosen(ops::FolderRole::Input, dir.path());
    ProgressLog progress(dlg);
    dlg->AddObserver(&progress);
    const std::string scrolling = Ctl(kMarquee).text;

    dlg->Execute();
    WaitForWorker();
    ASSERT_FALSE(dlg->WorkerRunning());
    EXPECT_TRUE(downloaded);

    // At least the first count is shown, and the end takes it away.
    ASSERT_GE(progress.shown.size(), 2u);
    EXPECT_EQ(progress.offThread, 0);
    for (std::size_t i = 0; i + 1 < progress.shown.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(progress.shown[i]);
        EXPECT_EQ(progress.shown[i]->name, "pcb_1_104.zip");
        EXPECT_EQ(progress.shown[i]->total, static_cast<std::int64_t>(payload.size()));
        EXPECT_EQ(progress.fields[i], ops::ProgressText(*progress.shown[i]));
    }
    EXPECT_FALSE(progress.shown.back());
    EXPECT_FALSE(dlg->Progress());
    // The scrolling text is back where it was.
    EXPECT_EQ(Ctl(kMarquee).text.find("pcb_1_104.zip"), std::string::npos);
    EXPECT_EQ(progress.fields.back(), Ctl(kMarquee).text);
    EXPECT_NE(scrolling.find("当前选择执行操作："), std::string::npos);
    dlg->RemoveObserver(&progress);
}

}  // namespace
}  // namespace fendrel::test
