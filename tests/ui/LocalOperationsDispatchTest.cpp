// The local operations run through the window: the list export's remembered files reach list
// 1022, and the search takes the number list as the window holds it.
#include <fmt/printf.h>

#include "DialogFixture.h"
#include "platform/Clock.h"

namespace fendrel::test {
namespace {

using namespace ui::ids;

class LocalOperationsDispatch : public DialogTest {
protected:
    void ChooseFolders() {
        WriteFile(dir / "out/.keep", "");
        dlg->OnFolderChosen(ui::FolderRole::Input, dir / "in");
        dlg->OnFolderChosen(ui::FolderRole::Output, dir / "out");
    }
    static std::string CsvName(int n) {
        const platform::LocalTime now = platform::NowLocal();
        return fmt::sprintf("导出图号清单-%04d%02d%02d-%d.csv", now.year, now.month, now.day, n);
    }
};

TEST_F(LocalOperationsDispatch, ListExportFillsTheRememberedFiles) {
    for (const char* name : {"A.pdf", "B.PDF", "C.pdf", "D.pdf"}) WriteFile(dir / (std::string("in/") + name), "x");
    Start(personas::kMechanical);
    Select(11);
    ChooseFolders();
    dlg->OnTextEdited(kCount, "2");
    dlg->OnButton(kExecute);

    EXPECT_TRUE(LogContains("  @共计【4】个图号，保存【2】个文件"));
    EXPECT_EQ(Ctl(kExportFiles).items, (std::vector<std::string>{CsvName(1), CsvName(2)}));
    EXPECT_TRUE(ControlsEnabled());

    dlg->OnTextEdited(kCount, "0");
    dlg->OnButton(kExecute);
    EXPECT_EQ(LogLines().back(), "★★★数量必须大于0");
    EXPECT_EQ(Ctl(kExportFiles).items.size(), 2u) << "a refused run keeps the list";
    EXPECT_TRUE(ControlsEnabled());
}

TEST_F(LocalOperationsDispatch, SearchTakesTheNumberListOfTheWindow) {
    WriteFile(dir / "in/P12345_7_ZX-0815_Q235_3.PDF", "x");
    Start(personas::kMechanical);
    Select(4);
    ChooseFolders();
    dlg->OnTextEdited(kNumberList, "zx-0815\nZX-0999\n");
    dlg->OnButton(kExecute);

    EXPECT_EQ(ReadFile(dir / "out/获取指定文件/P12345_7_ZX-0815_Q235_3.PDF"), "x");
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{"  @【ZX-0999】未找到"});
    EXPECT_TRUE(LogContains("  @共计个数【2】个【PDF】"));
}

}  // namespace
}  // namespace fendrel::test
