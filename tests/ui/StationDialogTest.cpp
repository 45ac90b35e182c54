// A station operation through the window model: a laser-group workstation fetches from a real
// station on a worker and gets the controls back.
#include "DialogFixture.h"
#include "support/GbkRemoteTree.h"
#include "support/RealFtpServer.h"
#include "ui/ControlIds.h"

namespace fendrel::test {
namespace {

using namespace ui::ids;

class StationDialog : public DialogTest {
protected:
    RealFtpServer server;
};

TEST_F(StationDialog, TheLaserGroupFetchesAProjectAndGetsTheControlsBack) {
    ASSERT_TRUE(server.Started()) << server.Error();
    PutRemoteFile(server, "P12345/P12345_3_ZX-0815_Q235_2.DXF", "drawing");
    site.laserStation = {"127.0.0.1", server.Port(), "fendrel", "secret"};
    Start(personas::kLaser);
    Select(1);
    dlg->OnFolderChosen(ops::FolderRole::Output, dir.path());
    dlg->OnTextEdited(kCode, " p12345 ");
    dlg->Execute();
    WaitForWorker();
    EXPECT_TRUE(LogContains("  @[1]获取成功【" + (dir / "P12345/ZX-0815.dxf") + "】"));
    EXPECT_EQ(ReadFile(dir / "P12345/ZX-0815.dxf"), "drawing");
    EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(LogLines());
    EXPECT_TRUE(ControlsEnabled());
}

}  // namespace
}  // namespace fendrel::test
