// The local operations run through the window: each index reaches its own handler, the list
// export's remembered files reach list 1022, and the search takes the number list as the window
// holds it.
#include <algorithm>
#include <filesystem>

#include <fmt/printf.h>

#include "DialogFixture.h"
#include "platform/Clock.h"

namespace fendrel::test {
namespace {

using namespace ui::ids;

class LocalOperationsDispatch : public DialogTest {
protected:
    // Writing .keep creates the output folder, which each case removes, so the output folder
    // chosen exists. The input folder was filled before the start.
    void ChooseFolders() {
        WriteFile(dir / "out/.keep", "");
        dlg->OnFolderChosen(ops::FolderRole::Input, dir / "in");
        dlg->OnFolderChosen(ops::FolderRole::Output, dir / "out");
    }
    // Export names carry today's local date and a sequence number from 1. A run that crosses
    // midnight would expect the wrong names.
    static std::string CsvName(int n) {
        const platform::LocalTime now = platform::NowLocal();
        return fmt::sprintf("导出图号清单-%04d%02d%02d-%d.csv", now.year, now.month, now.day, n);
    }
};

TEST_F(LocalOperationsDispatch, EachLocalOperationRunsItsOwnHandler) {
    // Two of the inputs share one base name and differ in extension, so the DXF and PDF filters
    // each have a file to pick.
    for (const char* name : {"P12345_7_ZX-0815_Q235_3.DXF", "P12345_7_ZX-0815_Q235_3.PDF", "ABC 7.pdf", "XYZ-Model.pdf"})
        WriteFile(dir / (std::string("in/") + name), "x");
    struct Case {
        int operation;
        std::string folder;               ///< where the run puts its files, inside the output folder
        std::vector<std::string> names;   ///< what that folder holds afterwards
        std::string summary;
    };
    // Operation 11 writes straight into the output folder, hence the empty sub-folder. Its summary
    // counts 3 numbers, while the number list that was typed in holds only one.
    const Case cases[] = {
        // The selection presets the file type: DXF for operation 2, PDF for the others.
        {2, "文件重命名指定文件", {"ZX-0815.dxf"}, "  @共计[1]个文件，复制文件[1]个"},
        {4, "获取指定文件", {"P12345_7_ZX-0815_Q235_3.PDF"}, "  @共计个数【1】个【PDF】"},
        {6, "文件分类工具第1到50文件夹", {"ABC 7.pdf", "P12345_7_ZX-0815_Q235_3.PDF", "XYZ-Model.pdf"},
         "  @执行复制PDF文件小计数【3】个"},
        {9, "线束重命名指定文件", {"ABC 7.PDF.PDF", "P12345_7_ZX-0815_Q235_3.PDF.PDF", "XYZ.PDF"},
         "  @共计[3]个文件，复制文件[3]个"},
        {10, "纸质图纸文件夹", {"ABC 7.pdf", "P12345_7_ZX-0815_Q235_3.DXF", "P12345_7_ZX-0815_Q235_3.PDF", "XYZ-Model.pdf"},
         "  @共计个数【4】个【PDF】"},
        {11, "", {CsvName(1)}, "  @共计【3】个图号，保存【1】个文件"},
        {12, "批量序号指定文件", {"ABC 007.PDF"}, "  @共计[3]个文件"},
    };
    Start(personas::kMechanical);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // Clearing the output folder means each listing holds only the files of its own run.
        std::filesystem::remove_all(U8Path(dir / "out"));
        Select(c.operation);
        ChooseFolders();
        dlg->OnTextEdited(kNumberList, "ZX-0815");
        dlg->OnTextEdited(kCount, "500");
        const std::size_t from = LogSize();

        dlg->OnButton(kExecute);
        // Execute hands the work to a worker. The files and the log are read only after it has
        // finished.
        WaitForWorker();

        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(U8Path(dir / ("out/" + c.folder))))
            if (EntryName(e) != ".keep") names.push_back(EntryName(e));
        // directory_iterator yields entries in no set order, so the names are sorted before they
        // are compared.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.names);
        const std::vector<std::string> lines = LogLines(from);
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.summary), lines.end()) << c.summary;
        EXPECT_TRUE(ErrorLines().empty());
        // After the run the window enables its controls again, and no case writes to the error
        // list.
        EXPECT_TRUE(ControlsEnabled());
    }
}

TEST_F(LocalOperationsDispatch, ListExportFillsTheRememberedFiles) {
    for (const char* name : {"A.pdf", "B.PDF", "C.pdf", "D.pdf"}) WriteFile(dir / (std::string("in/") + name), "x");
    Start(personas::kMechanical);
    Select(11);
    ChooseFolders();
    dlg->OnTextEdited(kCount, "2");
    // Four files split 2 to a file give two CSV files, numbered 1 and 2. The summary and the
    // export list below show this.
    dlg->OnButton(kExecute);
    WaitForWorker();

    EXPECT_TRUE(LogContains("  @共计【4】个图号，保存【2】个文件"));
    EXPECT_EQ(Ctl(kExportFiles).items, (std::vector<std::string>{CsvName(1), CsvName(2)}));
    EXPECT_TRUE(ControlsEnabled());

    // A count of 0 is refused before anything runs, and the list of the previous run stays as it
    // was.
    dlg->OnTextEdited(kCount, "0");
    dlg->OnButton(kExecute);
    WaitForWorker();
    EXPECT_EQ(LogLines().back(), "★★★数量必须大于0");
    EXPECT_EQ(Ctl(kExportFiles).items.size(), 2u) << "a refused run keeps the list";
    EXPECT_TRUE(ControlsEnabled());
}

TEST_F(LocalOperationsDispatch, SearchTakesTheNumberListOfTheWindow) {
    WriteFile(dir / "in/P12345_7_ZX-0815_Q235_3.PDF", "x");
    Start(personas::kMechanical);
    Select(4);
    ChooseFolders();
    // The lower-case entry still finds the upper-case file name. The trailing newline adds no
    // entry, so the summary counts 2 numbers, one found and one missing.
    dlg->OnTextEdited(kNumberList, "zx-0815\nZX-0999\n");
    dlg->OnButton(kExecute);
    WaitForWorker();

    EXPECT_EQ(ReadFile(dir / "out/获取指定文件/P12345_7_ZX-0815_Q235_3.PDF"), "x");
    // A number with no file goes to the error list. The file that was found is copied all the
    // same.
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{"  @【ZX-0999】未找到"});
    EXPECT_TRUE(LogContains("  @共计个数【2】个【PDF】"));
}

}  // namespace
}  // namespace fendrel::test
