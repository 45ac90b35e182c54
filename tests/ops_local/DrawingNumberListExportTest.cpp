/*
 * Checks the drawing-number list export. It reads the PDF names in the input folder and writes
 * them in GBK as CSV files of at most the requested count of numbers each. It remembers each file
 * name and the file total under the His_11 section of the settings file, and logs a line per file.
 * The fixture sets a count of "2" by default, and each test runs the export once into temporary
 * folders. Tests then compare the written bytes, the output folder's names, the remembered values
 * and the log. A count that isn't above zero stops the run before anything is written, and a file
 * that can't be opened ends the run as a failure.
 */
#include "ops/local/DrawingNumberListExport.h"

#include <fmt/printf.h>

#include "LocalOpsFixture.h"
#include "app/Settings.h"
#include "platform/Clock.h"
#include "text/Gbk.h"

namespace fendrel::test {
namespace {

class ExportTest : public LocalOpsTest {
protected:
    // Two numbers per file unless a test sets another count, so three inputs already need two
    // files.
    ExportTest() { inputs.countText = "2"; }

    // The date comes from the local clock on each call, zero-padded so month 3 becomes "03",
    // followed by the 1-based file number.
    static std::string CsvName(int n) {
        const platform::LocalTime now = platform::NowLocal();
        return fmt::sprintf("导出图号清单-%04d%02d%02d-%d.csv", now.year, now.month, now.day, n);
    }
    // Full path of the nth CSV in the output folder, spelled as the export's log lines spell it.
    std::string Csv(int n) const { return Out(CsvName(n)); }
    /// The GBK file as UTF-8 text, so expectations read plainly.
    static std::string CsvText(const std::string& path) { return text::GbkToUtf8(ReadFile(path)).value_or("<not GBK>"); }
    // Reads a value the export remembered in the His_11 section of the settings file the inputs
    // point at.
    std::string Remembered(const std::string& key) const { return app::ReadIniValue("His_11", key, inputs.mainSettingsPath); }
};

TEST_F(ExportTest, SplitsTheNumbersIntoFilesOfTheCount) {
    // One scenario: the input names, the expected text of each CSV that remains, the counter
    // printed after each file, and the total of numbers.
    struct Case {
        std::vector<std::string> files;
        std::vector<std::string> csvTexts;  // one per file that stays
        std::vector<int> exportedLines;     // the counter of each "已导出" line
        int numbers;
    };
    // The counter is cumulative: three numbers with a count of 2 log 2 after the first file and 3
    // after the second, not 1; "C-1.Pdf" shows the extension is matched in any case.
    const Case cases[] = {
        {{"A.pdf", "B.PDF", "C-1.Pdf"}, {"图号\nA\nB\n", "图号\nC-1\n"}, {2, 3}, 3},
        {{"A.pdf", "B.PDF", "C.PDF", "D.PDF"}, {"图号\nA\nB\n", "图号\nC\nD\n"}, {2, 4}, 4},
        {{}, {}, {}, 0},
    };
    // Each case gets its own TempDir and a fresh sink, so files and log lines of one case can't
    // reach the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.files.size());
        TempDir run;
        inputs.inputFolder = run / "in";
        inputs.outputFolder = run / "out";
        inputs.mainSettingsPath = run / "Fendrel.ini";
        std::filesystem::create_directories(U8Path(inputs.inputFolder));
        std::filesystem::create_directories(U8Path(inputs.outputFolder));
        for (const auto& f : c.files) AddInput(f);
        WriteFile(Csv(3), "old run");  // a file of an earlier run under a name this run makes
        log = RecordingLogSink();

        ops::ExportDrawingNumberList(inputs, log);

        std::vector<std::string> expectedNames, expectedLog{"[start]", "  @遍历文件类型：【PDF】", "  @图号数量-2"};
        // For each file that stays: its text, its name remembered as CsvFile_n counting from 1,
        // and a log line with the running counter.
        for (std::size_t i = 0; i < c.csvTexts.size(); ++i) {
            expectedNames.push_back(CsvName(static_cast<int>(i) + 1));
            EXPECT_EQ(CsvText(Csv(static_cast<int>(i) + 1)), c.csvTexts[i]);
            EXPECT_EQ(Remembered(fmt::sprintf("CsvFile_%d", i + 1)), CsvName(static_cast<int>(i) + 1));
            expectedLog.push_back(fmt::sprintf("  @已导出【%s】-%d", Csv(static_cast<int>(i) + 1), c.exportedLines[i]));
        }
        // With 4 numbers the header-only third file replaced the earlier run's file and left.
        if (c.files.size() != 4) expectedNames.push_back(CsvName(3));
        EXPECT_EQ(NamesIn(inputs.outputFolder), expectedNames);
        // Cnt holds the number of files kept: 0 for an empty folder and 2 with four numbers, where
        // the header-only third file isn't counted.
        EXPECT_EQ(Remembered("Cnt"), std::to_string(c.csvTexts.size()));
        expectedLog.push_back(fmt::sprintf("  @共计【%d】个图号，保存【%d】个文件", c.numbers, c.csvTexts.size()));
        expectedLog.insert(expectedLog.end(), {"[end]", "[separator]"});
        // The whole log must match line for line, so an empty folder gives only the type and count
        // lines, the total and the banner.
        EXPECT_EQ(log.log, expectedLog);
        EXPECT_TRUE(log.errors.empty());
    }
}

// A count larger than the file total puts every number in one file. Only PDFs count, every ".PDF"
// comes off so "A.PDF.PDF" gives "A", and the bytes are GBK with bare "\n" line ends.
TEST_F(ExportTest, WritesGbkNumbersWithoutAnyPdf) {
    inputs.countText = "500";
    AddInput("A.PDF.PDF");
    AddInput("支架-01.pdf");
    AddInput("skip.dxf");

    ops::ExportDrawingNumberList(inputs, log);

    const std::string bytes = ReadFile(Csv(1));
    EXPECT_EQ(bytes, *text::Utf8ToGbk("图号\nA\n支架-01\n"));
    EXPECT_EQ(bytes.find('\r'), std::string::npos);
    EXPECT_TRUE(log.Logged("  @共计【2】个图号，保存【1】个文件"));
}

// Each count that isn't read as a positive number leaves exactly one log line, with no banner, no
// output file and no settings file.
TEST_F(ExportTest, RefusesACountOfZero) {
    // "-4294967000" passes the window's count check, which reads it unsigned as 296.
    for (const char* count : {"0", "abc", "-65536", "-4294967000"}) {
        SCOPED_TRACE(count);
        inputs.countText = count;
        AddInput("A.PDF");
        // The sink is replaced each round, so the single-line check sees only this run.
        log = RecordingLogSink();
        ops::ExportDrawingNumberList(inputs, log);
        EXPECT_EQ(log.log, std::vector<std::string>{"★★★数量必须大于0"});
        EXPECT_TRUE(NamesIn(inputs.outputFolder).empty());
        EXPECT_FALSE(std::filesystem::exists(U8Path(inputs.mainSettingsPath)));
    }
}

// The export stops at the file it can't open; earlier files remain complete and Cnt counts only
// them.
TEST_F(ExportTest, AFileThatCannotBeMadeEndsTheRunAsAFailure) {
    for (int blocked : {1, 2}) {
        SCOPED_TRACE(blocked);
        TempDir run;
        inputs.inputFolder = run / "in";
        inputs.outputFolder = run / "out";
        inputs.mainSettingsPath = run / "Fendrel.ini";
        for (const char* name : {"A.PDF", "B.PDF", "C.PDF"}) AddInput(name);
        // A directory holding a child sits at the path the CSV should take, so the file can't be
        // opened there.
        std::filesystem::create_directories(U8Path(Csv(blocked) + "/blocker"));  // a folder where the file should go
        log = RecordingLogSink();

        ops::ExportDrawingNumberList(inputs, log);

        const std::string line = "  @打开文件错误【" + Csv(blocked) + "】";
        EXPECT_EQ(std::vector<std::string>(log.log.end() - 3, log.log.end()),
                  (std::vector<std::string>{line, "[end]", "[separator]"}));
        EXPECT_EQ(log.errors, std::vector<std::string>{line});  // so the run counts as failed
        // Blocking file 2 leaves Cnt at 1 with file 1 complete; blocking file 1 leaves 0.
        EXPECT_EQ(Remembered("Cnt"), std::to_string(blocked - 1));
        if (blocked == 2) {
            EXPECT_EQ(CsvText(Csv(1)), "图号\nA\nB\n");
        }
        // The folder holds the blocking directory plus each completed CSV: one entry when file 1
        // is blocked, two when file 2 is.
        EXPECT_EQ(NamesIn(inputs.outputFolder).size(), static_cast<std::size_t>(blocked));
        EXPECT_FALSE(std::filesystem::exists(U8Path(Csv(blocked) + ".part")));
    }
}

}  // namespace
}  // namespace fendrel::test
