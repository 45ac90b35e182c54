// The fixed sub-folders the local operations copy into. Most of them are emptied first, which
// must never reach the files the run reads or a folder a link leads to; and a sub-folder that
// cannot be made ends the run with one line.
#include "LocalOpsFixture.h"
#include "ops/local/LocalCopy.h"
#include "support/UnreadableFolder.h"
#include "ops/Catalogue.h"
#include "support/SystemTraits.h"

namespace fendrel::test {
namespace {

struct TargetRun {
    int operation;
    const char* folder;       ///< the fixed sub-folder of the output folder
    bool logsTargetFirst;     ///< "  @复制文件【target】" comes before the folder is made
    bool emptiesTarget;
};

const TargetRun kTargetRuns[] = {
    {2, "文件重命名指定文件", false, true},
    {4, "获取指定文件", true, true},
    {6, "文件分类工具第1到50文件夹", true, true},
    {9, "线束重命名指定文件", false, true},
    {10, "纸质图纸文件夹", true, false},
    {12, "批量序号指定文件", false, true},
};

class TargetFolderTest : public LocalOpsTest {
protected:
    TargetFolderTest() { inputs.numberList = "ZX-1"; }

    /// Runs the operation and returns its sub-folder's path as the run logs it.
    std::string Run(const TargetRun& r) {
        log = RecordingLogSink();
        ops::FindOperation(r.operation)->work(inputs, log);
        return ops::SubFolderPath(inputs.outputFolder, r.folder);
    }

    /// [start], the target line where the operation writes one first, `line`, the end banner.
    static std::vector<std::string> EndedBy(const TargetRun& r, const std::string& target, const std::string& line) {
        std::vector<std::string> lines{"[start]"};
        if (r.logsTargetFirst) lines.push_back("  @复制文件【" + target + "】");
        lines.insert(lines.end(), {line, "[end]", "[separator]"});
        return lines;
    }
};

TEST_F(TargetFolderTest, ATargetThatIsTheInputFolderIsNotEmptied) {
    if (!CanMakeSymlinks()) GTEST_SKIP() << kNoSymlinks;
    for (const TargetRun& r : kTargetRuns) {
        if (!r.emptiesTarget) continue;
        SCOPED_TRACE(r.operation);
        TempDir run;
        inputs.outputFolder = run / "out";
        // The input folder is the target, reached through another spelling of the output folder.
        std::filesystem::create_directories(U8Path(Native(inputs.outputFolder + "/") + r.folder));
        std::filesystem::create_directory_symlink(U8Path(inputs.outputFolder), U8Path(run / "alias"));
        inputs.inputFolder = run / "alias/" + r.folder;
        WriteFile(Native(inputs.inputFolder + "/ZX-1.PDF"), "drawing");

        const std::string target = Run(r);

        const std::string line = "  @★★★输出文件夹与输入文件夹相同【" + target + "】";
        EXPECT_EQ(log.log, EndedBy(r, target, line));
        EXPECT_EQ(log.errors, std::vector<std::string>{line});
        EXPECT_EQ(ReadFile(Native(inputs.inputFolder + "/ZX-1.PDF")), "drawing");
    }
}

TEST_F(TargetFolderTest, ATargetThatIsALinkIsNotEmptied) {
    if (!CanMakeSymlinks()) GTEST_SKIP() << kNoSymlinks;
    for (const TargetRun& r : kTargetRuns) {
        if (!r.emptiesTarget) continue;
        SCOPED_TRACE(r.operation);
        TempDir run;
        inputs.inputFolder = run / "in";
        inputs.outputFolder = run / "out";
        WriteFile(Native(inputs.inputFolder + "/ZX-1.PDF"), "drawing");
        WriteFile(run / "elsewhere/keep.PDF", "kept");
        std::filesystem::create_directories(U8Path(inputs.outputFolder));
        std::filesystem::create_directory_symlink(U8Path(run / "elsewhere"), U8Path(Native(inputs.outputFolder + "/") + r.folder));

        const std::string target = Run(r);

        const std::string line = "  @★★★输出文件夹是符号链接【" + target + "】";
        EXPECT_EQ(log.log, EndedBy(r, target, line));
        EXPECT_EQ(log.errors, std::vector<std::string>{line});
        EXPECT_EQ(NamesIn(run / "elsewhere"), std::vector<std::string>{"keep.PDF"});
    }
}

TEST_F(TargetFolderTest, ATargetThatCannotBeMadeEndsTheRunWithOneLine) {
    AddInput("ZX-1.PDF");
    std::filesystem::remove(U8Path(inputs.outputFolder));  // gone between the check and the run
    for (const TargetRun& r : kTargetRuns) {
        SCOPED_TRACE(r.operation);

        const std::string target = Run(r);

        const std::string line = "  @★★★创建文件夹失败【" + target + "】" + MissingReason();
        EXPECT_EQ(log.log, EndedBy(r, target, line));
        EXPECT_EQ(log.errors, std::vector<std::string>{line});
    }
}

TEST_F(TargetFolderTest, AnInputFolderThatCannotBeReadFailsTheRun) {
    struct Unreadable {
        const char* name;
        std::errc reason;
    };
    const Unreadable kinds[] = {{"no permission", std::errc::permission_denied},
                                {"gone between the check and the run", std::errc::no_such_file_or_directory}};
    std::vector<TargetRun> runs(std::begin(kTargetRuns), std::end(kTargetRuns));
    runs.push_back({11, "", false, false});  // the list export has no sub-folder but reads the input
    inputs.countText = "5";
    for (const Unreadable& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // Wine keeps no access rights on folders; the folder that is gone still runs there.
        if (kind.reason == std::errc::permission_denied && !UnreadableFolder::Possible()) continue;
        if (kind.reason == std::errc::no_such_file_or_directory) std::filesystem::remove(U8Path(inputs.inputFolder));
        UnreadableFolder guard(inputs.inputFolder, temp.path());
        ASSERT_TRUE(guard.Holds());
        const std::string line = "  @★★★文件夹无法读取【" + inputs.inputFolder + "】：" +
                                 std::make_error_code(kind.reason).message();
        for (const TargetRun& r : runs) {
            SCOPED_TRACE(r.operation);
            Run(r);
            // Both lists: the error list is what makes the run count as failed.
            EXPECT_EQ(log.errors, std::vector<std::string>{line});
            EXPECT_TRUE(log.Logged(line));
            EXPECT_TRUE(log.failed);
            EXPECT_EQ(log.log.back(), "[separator]") << "the run still ends with its banner";
        }
    }
}

}  // namespace
}  // namespace fendrel::test
