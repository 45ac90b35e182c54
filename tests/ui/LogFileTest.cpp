// The day file of the window's lists, as the settings and the site data switch it on.
#include <filesystem>

#include "DialogFixture.h"
#include "app/DailyLogFile.h"
#include "text/StringHelpers.h"

namespace fendrel::test {
namespace {

using namespace ui::ids;

class LogFile : public DialogTest {
protected:
    // The one day file of the folder (a test that crosses midnight would see two).
    std::string DayFileText() const {
        std::string text;
        for (const auto& entry : std::filesystem::directory_iterator(U8Path(dir / "logs")))
            text += ReadFile(entry.path().string());
        return text;
    }
    // What the file should hold: both lists' lines as the window shows them, the error list's
    // marked, in the order they were appended.
    std::string ExpectedFromLists() const {
        std::string text;
        for (const auto& [id, line] : observed.appended)
            text += (id == kErrorList ? "ERROR " : "") + line + "\r\n";
        return text;
    }
};

TEST_F(LogFile, EveryLineOfBothListsGoesToTheDayFileWhenTheSettingsAskForIt) {
    ASSERT_TRUE(Settings().WriteSetting("Info", "log-file", "1"));
    Start(personas::kMechanical);
    dlg->AppendErrorLog("★★★失败【x\ny】");
    dlg->AppendLog("  @之后的一行");
    ASSERT_GT(observed.appended.size(), 3u);
    EXPECT_EQ(DayFileText(), ExpectedFromLists());
    // The text from outside is escaped in the file as in the window.
    EXPECT_NE(DayFileText().find("ERROR ["), std::string::npos);
    EXPECT_NE(DayFileText().find("★★★失败【x\\x0Ay】\r\n"), std::string::npos);
}

TEST_F(LogFile, OffByDefaultAndOnForEveryWorkstationOfASiteThatAsks) {
    struct Case {
        const char* name;
        const char* setting;  // nullptr: no key
        bool siteAsks;
        bool written;
    };
    const Case cases[] = {
        {.name = "nothing asks", .setting = nullptr, .siteAsks = false, .written = false},
        {.name = "settings say 0", .setting = "0", .siteAsks = false, .written = false},
        {.name = "settings say 1", .setting = "1", .siteAsks = false, .written = true},
        {.name = "site asks, settings say 0", .setting = "0", .siteAsks = true, .written = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(U8Path(dir / "logs"));
        std::filesystem::remove(U8Path(dir / "Fendrel.ini"));
        if (c.setting) {
            ASSERT_TRUE(Settings().WriteSetting("Info", "log-file", c.setting));
        }
        site.logFile = c.siteAsks;
        Start(personas::kMechanical);
        EXPECT_EQ(std::filesystem::exists(U8Path(dir / "logs")), c.written);
        dlg.reset();
    }
}

TEST_F(LogFile, AWriteFailureIsOneLineInTheWindowAndTheWindowGoesOn) {
    WriteFile(dir / "logs", "a file where the folder should be");
    site.logFile = true;
    Start(personas::kMechanical);
    dlg->AppendLog("  @later");
    dlg->AppendErrorLog("★★★later");
    int failures = 0;
    for (const std::string& line : LogLines())
        if (line.rfind("★★★日志文件写入失败【" + Native(dir.path() + "/logs/Fendrel-"), 0) == 0) ++failures;
    EXPECT_EQ(failures, 1);
    // Said before the line it could not keep: the program's title, the first line.
    EXPECT_EQ(LogLines()[0].rfind("★★★日志文件写入失败", 0), 0u);
    EXPECT_EQ(LogLines().back(), "  @later");
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{"★★★later"});
}

TEST_F(LogFile, StartUpClearsOldDayFilesEvenWhenTheLogIsOff) {
    WriteFile(dir / "logs/Fendrel-20000101.log", "old");
    WriteFile(dir / "logs/keep.txt", "mine");
    Start(personas::kMechanical);
    EXPECT_FALSE(std::filesystem::exists(U8Path(dir / "logs/Fendrel-20000101.log")));
    EXPECT_TRUE(std::filesystem::exists(U8Path(dir / "logs/keep.txt")));
}

}  // namespace
}  // namespace fendrel::test
