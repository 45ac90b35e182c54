/*
 * Exercises Settings, which reads and writes the program's two INI files, and the start-up work of
 * CFendrelApp and ParseCommandLine that relies on it. Values travel as UTF-8 in the program and as
 * GBK on disk, lookups ignore case, and every write either lands whole or is refused. The cases
 * cover damaged or unreadable files, values that would break the file's line format, and writers
 * in two threads or two processes at once. Start-up cases check the paths derived from the program
 * folder, the order of the keys it records, and which temporaries of killed writes it removes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <thread>

#include "app/Application.h"
#include "app/Settings.h"
#include "platform/FileSystem.h"
#include "support/ProgramRun.h"
#include "support/SystemTraits.h"
#include "support/TempDir.h"

namespace fendrel::app {
namespace {

// Each test gets a fresh temporary folder holding the main file and the version-check file, so no
// test sees another's keys.
class SettingsTest : public ::testing::Test {
protected:
    test::TempDir dir;
    Settings settings{dir / "Fendrel.ini", dir / "FendrelFtp.ini"};
};

// A file that does not exist yet reads like a missing key: empty text, or the caller's default for
// integers, in either file.
TEST_F(SettingsTest, MissingKeysReadAsEmptyOrDefault) {
    EXPECT_EQ(settings.ReadSetting("Info", "lastDo"), "");
    EXPECT_EQ(settings.ReadSettingInt("Info", "lastDo", 16), 16);
    EXPECT_EQ(settings.ReadSetting("Info", "Ver", SettingsFile::VersionCheck), "");
}

TEST_F(SettingsTest, SectionsAndKeysIgnoreCaseAndValuesAreGbkOnDisk) {
    ASSERT_TRUE(settings.WriteSetting("His_6", "IDC_TXT_FOLDERSRC", "D:\\图纸\\输入"));
    EXPECT_EQ(settings.ReadSetting("his_6", "idc_txt_foldersrc"), "D:\\图纸\\输入");
    std::string disk = test::ReadFile(dir / "Fendrel.ini");
    // The path is matched on disk in its GBK bytes, not its UTF-8 ones, which shows the conversion
    // happens on write.
    EXPECT_NE(disk.find("IDC_TXT_FOLDERSRC=D:\\\xCD\xBC\xD6\xBD\\"), std::string::npos) << disk;

    // Section and key in a different case reach the same entry: reading back gives the new value.
    ASSERT_TRUE(settings.WriteSetting("HIS_6", "idc_txt_foldersrc", "E:"));
    EXPECT_EQ(settings.ReadSetting("His_6", "IDC_TXT_FOLDERSRC"), "E:");
}

TEST_F(SettingsTest, IntegersReadByLeadingDigits) {
    struct Case { const char* stored; int expected; };
    // Leading blanks are skipped and reading stops at the first non-digit, so "7x" gives 7 and "
    // 21 " gives 21; a present key with no digits gives 0, not the default 16.
    for (const Case& c : {Case{"13", 13}, Case{"7x", 7}, Case{"abc", 0}, Case{"", 0}, Case{" 21 ", 21}}) {
        SCOPED_TRACE(c.stored);
        test::WriteFile(dir / "Fendrel.ini", std::string("[Info]\nlastDo=") + c.stored + "\n");
        EXPECT_EQ(settings.ReadSettingInt("Info", "lastDo", 16), c.expected);
    }
    // Negative numbers are stored as plain signed decimal text.
    settings.WriteSettingInt("Info", "lastDo", -3);
    EXPECT_EQ(settings.ReadSetting("Info", "lastDo"), "-3");
}

TEST_F(SettingsTest, LongValuesComeBackCut) {
    std::string longValue(30000, 'x');
    ASSERT_TRUE(settings.WriteSetting("Info", "Long", longValue));
    EXPECT_EQ(settings.ReadSetting("Info", "Long").size(), kMaxSettingBytes);
    // A cut never splits a double-byte character: 20479 is odd, so one character fewer fits.
    std::string chinese;
    // The limit counts GBK bytes: 12000 characters take 24000 of them; 10239 take 20478 and fit,
    // and read back as UTF-8 they are 30717 bytes.
    for (int i = 0; i < 12000; ++i) chinese += "图";
    ASSERT_TRUE(settings.WriteSetting("Info", "Long", chinese));
    EXPECT_EQ(settings.ReadSetting("Info", "Long").size(), 10239u * 3);
}

TEST_F(SettingsTest, DamagedFilesReadAsDefaultsAndAreRepairedByTheNextWrite) {
    struct Case { const char* name; std::string bytes; const char* lastDoAfterWrite; };
    const Case cases[] = {
        {"empty", "", ""},
        {"truncated", "[Info]\nlastDo=1", "1"},
        {"binary junk", std::string("\x00\xFF\x01[\x9Ax=\x00\n\x80\x80", 11), ""},
        {"not GBK", "[Info]\nlastDo=5\nPName=\xFF\xFF\xFF\n", "5"},
    };
    // Reading never fails on damage; keys that cannot be found read as empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::WriteFile(dir / "Fendrel.ini", c.bytes);
        EXPECT_EQ(settings.ReadSetting("Info", "PName"), "");
        EXPECT_EQ(settings.ReadSetting("Info", "UName"), "");
        // The write rebuilds the file from whatever lines were still readable, so the truncated
        // file keeps "lastDo=1" despite its missing newline, and the non-GBK file keeps the line
        // before the bad one.
        ASSERT_TRUE(settings.WriteSetting("Info", "UName", "张三"));
        EXPECT_EQ(settings.ReadSetting("Info", "UName"), "张三");
        // What the damage left readable survives the repair, and the repair leaves nothing behind.
        EXPECT_EQ(settings.ReadSetting("Info", "lastDo"), c.lastDoAfterWrite);
        std::vector<std::string> names;
        for (const auto& e : platform::EnumerateFolder(dir.path(), "*")) names.push_back(e.name);
        // The version-check file is not created by writes to the main file.
        EXPECT_EQ(names, std::vector<std::string>{"Fendrel.ini"});
    }
}

TEST_F(SettingsTest, AFileThatExistsButCannotBeReadIsNeverReplaced) {
    // The tests run as root, who reads any file whatever its mode; links that cannot be followed
    // to a file give the same "exists but unreadable" answer.
    platform::CreateOneFolder(dir / "folder");
    struct Case { const char* name; std::string target; };
    const Case cases[] = {
        {"link to a folder", dir / "folder"},
        {"link to itself", dir / "Fendrel.ini"},
    };
    // Each case puts a symbolic link in the file's place whose target is not a readable file; the
    // write must fail without touching the link.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        std::filesystem::remove(test::U8Path(dir / "Fendrel.ini"), ignored);
        std::error_code made;
        std::filesystem::create_symlink(test::U8Path(c.target), test::U8Path(dir / "Fendrel.ini"), made);
        // Where the account or platform cannot make links, the test is skipped rather than failed.
        if (made) GTEST_SKIP() << "no symbolic link can be made here: " << made.message();
        EXPECT_FALSE(settings.WriteSetting("Info", "lastDo", "7"));
        std::error_code read;
        // read_symlink fails once the path is a regular file, so success plus the unchanged target
        // shows the link survived.
        const std::filesystem::path target = std::filesystem::read_symlink(test::U8Path(dir / "Fendrel.ini"), read);
        ASSERT_FALSE(read) << "replaced by a file";
        EXPECT_EQ(target.string(), c.target);
    }
}
// Line breaks or NUL in a key or value, and values with no GBK form, are refused before anything
// is written.
TEST_F(SettingsTest, RefusesTextThatWouldCorruptTheFile) {
    struct Case {
        const char* name;
        std::string key, value;
    } cases[] = {
        {"line feed", "Note", "two\nlines"},
        {"carriage return", "Note", "two\rlines"},
        {"NUL, which would cut the value short", "Note", std::string("cut\0short", 9)},
        {"not GBK", "Note", "emoji \xF0\x9F\x98\x80"},
        {"line feed in the key", "No\nte", "v"},
        {"NUL in the key", std::string("No\0te", 5), "v"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(settings.WriteSetting("Info", c.key, c.value));
    }
    // Not even the part of a key or value before its line feed or NUL reached the file.
    EXPECT_EQ(settings.ReadSetting("Info", "Note"), "");
    EXPECT_EQ(settings.ReadSetting("Info", "No"), "");
}

TEST_F(SettingsTest, SeveralKeysGoInOneWriteOrNotAtAll) {
    ASSERT_TRUE(settings.WriteSetting("His_11", "Other", "stays"));
    const std::vector<std::pair<std::string, std::string>> keys{{"Cnt", "2"}, {"CsvFile_1", "一.csv"}, {"CsvFile_2", "二.csv"}};
    // The three keys go into His_11 in one write; the key written earlier in that section stays.
    ASSERT_TRUE(settings.WriteSettings("His_11", keys));
    EXPECT_EQ(settings.ReadSettingInt("His_11", "Cnt", 0), 2);
    EXPECT_EQ(settings.ReadSetting("His_11", "CsvFile_2"), "二.csv");
    EXPECT_EQ(settings.ReadSetting("His_11", "Other"), "stays");

    // One value that cannot be stored refuses the whole write.
    const std::vector<std::pair<std::string, std::string>> bad{{"Cnt", "3"}, {"CsvFile_3", "two\nlines"}};
    // One bad value refuses every pair, so Cnt keeps 2 even though its new value came first.
    EXPECT_FALSE(settings.WriteSettings("His_11", bad));
    EXPECT_EQ(settings.ReadSettingInt("His_11", "Cnt", 0), 2);
}

// All 120 distinct keys must be readable afterwards, so no write may lose keys another thread
// added at the same moment.
TEST_F(SettingsTest, ConcurrentWritersKeepEveryKey) {
    constexpr int kKeys = 60;
    auto writer = [this](const char* prefix) {
        for (int i = 0; i < kKeys; ++i) settings.WriteSetting("Info", prefix + std::to_string(i), "v");
    };
    std::thread a(writer, "A"), b(writer, "B");
    a.join();
    b.join();
    for (int i = 0; i < kKeys; ++i) {
        EXPECT_EQ(settings.ReadSetting("Info", "A" + std::to_string(i)), "v") << i;
        EXPECT_EQ(settings.ReadSetting("Info", "B" + std::to_string(i)), "v") << i;
    }
}

TEST_F(SettingsTest, WritersInTwoProcessesKeepEveryKey) {
    // A second instance started by a link writes the same file while the first one runs.
    constexpr int kKeys = 60;
    auto writer = [this](const char* prefix) {
        for (int i = 0; i < kKeys; ++i) settings.WriteSetting("Info", prefix + std::to_string(i), "v");
    };
    // The B keys are written in a copy of the test process while this one writes the A keys; no
    // status means the process cannot be copied here.
    const std::optional<int> status = test::RunInForkedChild([&] { writer("B"); }, [&] { writer("A"); });
    if (!status) GTEST_SKIP() << "this platform cannot copy the test process for a second writer";
    // A non-zero status means the child process failed.
    ASSERT_EQ(*status, 0);
    for (int i = 0; i < kKeys; ++i) {
        EXPECT_EQ(settings.ReadSetting("Info", "A" + std::to_string(i)), "v") << i;
        EXPECT_EQ(settings.ReadSetting("Info", "B" + std::to_string(i)), "v") << i;
    }
}

TEST(StartTime, AlwaysHasFixedWidthFields) {
    // Month, day, hour, minute and second are padded to two digits and milliseconds to three:
    // (2025, 2, 17, 8, 5, 9, 42) gives "2025-02-17 08:05:09.042".
    EXPECT_EQ(FormatStartTime({2025, 2, 17, 8, 5, 9, 42}), "2025-02-17 08:05:09.042");
}

TEST(StartUp, WritesWhoStartedTheProgramInOrder) {
    test::TempDir dir;
    platform::FakeWorkstation ws;
    ws.computerName = "Mech-PC";
    ws.userName = "张三";
    // The second field is the whole command line and the third the link alone;
    // commandLineArguments keeps only the link.
    CFendrelApp app({dir.path(), "fendrel \"fendrel://5,1,ABC/\"", "fendrel://5,1,ABC/", &ws});
    // Each path is the program folder plus a fixed file name.
    EXPECT_EQ(app.mainSettingsPath, dir / "Fendrel.ini");
    EXPECT_EQ(app.versionCheckPath, dir / "FendrelFtp.ini");
    EXPECT_EQ(app.newProgramPath, dir / "FendrelNew.exe");
    EXPECT_EQ(app.updaterPath, dir / "VornUpdate.exe");
    EXPECT_EQ(app.commandLineArguments, "fendrel://5,1,ABC/");

    std::string ini = test::ReadFile(app.mainSettingsPath);
    // The user name is searched for in its GBK bytes, as Settings stores it.
    auto pname = ini.find("PName=Mech-PC"), uname = ini.find("UName=\xD5\xC5\xC8\xFD"), date = ini.find("Date=");
    ASSERT_NE(pname, std::string::npos) << ini;
    ASSERT_NE(uname, std::string::npos) << ini;
    ASSERT_NE(date, std::string::npos) << ini;
    // Start-up writes the computer name, then the user, then the start time.
    EXPECT_LT(pname, uname);
    EXPECT_LT(uname, date);
    // Date has the fixed width of FormatStartTime's output; lastDo is not written at start-up, so
    // the default still applies.
    EXPECT_EQ(app.settings().ReadSetting("Info", "Date").size(), std::string("2025-02-17 08:05:09.042").size());
    EXPECT_EQ(app.settings().ReadSettingInt("Info", "lastDo", 16), 16);
}

// Settings writes that were killed part way leave their temporary beside the file: the next
// start removes those of ended processes, and nothing else.
TEST(StartUp, RemovesTheTemporariesOfKilledSettingsWrites) {
    test::TempDir dir;
    const std::string dead = std::to_string(test::EndedProcessId());
    const std::string alive = std::to_string(test::CurrentProcessId());
    // Only "Fendrel.ini.tmp-<pid>-<counter>" with both parts all digits, a pid in range and other
    // than 0, and a process that has ended is removed; a live pid, another file's temporaries and
    // any other spelling stay.
    struct Case {
        std::string name;
        bool removed;
    } cases[] = {
        {"Fendrel.ini.tmp-" + dead + "-0", true},
        {"Fendrel.ini.tmp-" + dead + "-17", true},
        {"Fendrel.ini.tmp-" + alive + "-0", false},  // another instance writing right now
        {"FendrelFtp.ini.tmp-" + dead + "-0", false},
        {"fendrel.ini.tmp-" + dead + "-0", test::FileNamesIgnoreCase()},  // the same file where case is ignored
        {"Fendrel.ini.tmp-" + dead + "-", false},
        {"Fendrel.ini.tmp-" + dead + "-1x", false},
        {"Fendrel.ini.tmp--" + dead + "-1", false},
        {"Fendrel.ini.tmp-" + dead, false},
        {"Fendrel.ini.tmp-0-0", false},
        {"Fendrel.ini.tmp-99999999999-0", false},
        {"Fendrel.ini.tmp", false},
        {"Fendrel.ini.part-" + dead + "-0", false},
    };
    for (const Case& c : cases) test::WriteFile(dir / c.name, "[Info]\n");
    // A folder with a matching name and a matching file in a subfolder are both left alone.
    std::filesystem::create_directory(test::U8Path(dir / ("Fendrel.ini.tmp-" + dead + "-5")));
    test::WriteFile(dir / ("sub/Fendrel.ini.tmp-" + dead + "-0"), "");

    platform::FakeWorkstation ws;
    CFendrelApp app({dir.path(), "fendrel", "", &ws});
    for (const Case& c : cases) EXPECT_EQ(platform::PathExists(dir / c.name), !c.removed) << c.name;
    EXPECT_TRUE(platform::IsDirectory(dir / ("Fendrel.ini.tmp-" + dead + "-5")));
    EXPECT_TRUE(platform::PathExists(dir / ("sub/Fendrel.ini.tmp-" + dead + "-0")));
    // The cleanup does not stop start-up from recording its time.
    EXPECT_NE(app.settings().ReadSetting("Info", "Date"), "");
}

TEST(CommandLine, SeparatesOptionsLinkAndHostOptions) {
    auto noEnvironment = [](const char*) -> const char* { return nullptr; };
    // "--input" is declared as a host option, so it and its value pass through to hostOptions in
    // order while the program's own options are taken out.
    auto cl = ParseCommandLine({"fendrel", "--program-dir", "/tmp/x", "--input", "D:/in", "--headless",
                                "fendrel://31,0/"},
                               {"--input"}, noEnvironment);
    EXPECT_EQ(cl.error, "");
    EXPECT_EQ(cl.programDirectory, "/tmp/x");
    EXPECT_TRUE(cl.headless);
    EXPECT_EQ(cl.link, "fendrel://31,0/");
    EXPECT_EQ(cl.hostOptions, (std::vector<std::string>{"--input", "D:/in"}));

    // "--site" with no value and two positional arguments are both errors.
    EXPECT_NE(ParseCommandLine({"fendrel", "--site"}, {}, noEnvironment).error, "");
    EXPECT_NE(ParseCommandLine({"fendrel", "a", "b"}, {}, noEnvironment).error, "");
    // With no "--site", the FENDREL_SITE variable names the site file.
    auto fromEnvironment = ParseCommandLine({"fendrel"}, {}, [](const char* name) -> const char* {
        return std::string(name) == "FENDREL_SITE" ? "/etc/site" : nullptr;
    });
    EXPECT_EQ(fromEnvironment.siteFile, "/etc/site");
}

}  // namespace
}  // namespace fendrel::app
