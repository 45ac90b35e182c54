// The drawing upload through the window model: a harness designer who chose DXF publishes PDF
// drawings from a worker, and the file-type box shows PDF afterwards.
#include "DialogFixture.h"
#include "support/GbkRemoteTree.h"
#include "support/RealFtpServer.h"
#include "ui/ControlIds.h"

namespace fendrel::test {
namespace {

using namespace ui::ids;

class DrawingDialog : public DialogTest {
protected:
    RealFtpServer server;
};

TEST_F(DrawingDialog, AHarnessDesignerPublishesPdfAndTheBoxShowsIt) {
    ASSERT_TRUE(server.Started()) << server.Error();
    MakeRemoteFolder(server, "wire");
    site.documentServer = {"127.0.0.1", server.Port(), "fendrel", "secret"};
    WriteFile(dir / "in/线束-01.pdf", "harness drawing");
    WriteFile(dir / "in/线束-01.dxf", "outline");
    Start(personas::kPcbDesigner);
    Select(3);
    ASSERT_EQ(Ctl(kTypeSelector).selection, 1) << "harness drawings, by role";
    dlg->OnFolderChosen(ops::FolderRole::Input, dir / "in");
    dlg->OnSelectionChanged(kFileType, 1);

    dlg->Execute();
    WaitForWorker();

    EXPECT_EQ(RemoteNames(server, "wire"), std::vector<std::string>{"线束-01.pdf"});
    EXPECT_EQ(ReadRemoteFile(server, "wire/线束-01.pdf"), "harness drawing");
    EXPECT_EQ(Ctl(kFileType).selection, 0);
    EXPECT_TRUE(LogContains("  @遍历文件类型：【PDF】"));
    EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(LogLines());
    EXPECT_TRUE(ControlsEnabled());
}

TEST_F(DrawingDialog, TheUiKindIsRefusedAndTheWindowStaysUsable) {
    // The archive room's kind is not preset by role, so the choice stays the user's.
    Start(personas::kArchive);
    Select(3);
    dlg->OnSelectionChanged(kTypeSelector, 2);
    dlg->OnFolderChosen(ops::FolderRole::Input, dir.path());
    const std::size_t before = LogSize();

    dlg->Execute();

    ASSERT_FALSE(LogLines(before).empty());
    EXPECT_EQ(LogLines(before).back(), "未授权无法使用3");
    EXPECT_FALSE(dlg->WorkerRunning());
    EXPECT_TRUE(ControlsEnabled());
}

}  // namespace
}  // namespace fendrel::test
