// The headless host: in process with a test operation, and end to end through the built program.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include <fmt/format.h>

#include "DialogFixture.h"
#include "platform/FileSystem.h"
#include "support/ProgramRun.h"
#include "text/Gbk.h"
#include "text/StringHelpers.h"
#include "ui/headless/HeadlessHost.h"

namespace fendrel::test {
namespace {

namespace hl = ui::headless;
using Lines = std::vector<std::string>;

// Breaks captured output into lines at each line feed, so it can be checked line by line.
Lines SplitLines(const std::string& text) {
    Lines lines;
    text::SplitString(text, lines, "\n", 1);
    return lines;
}

// Tells whether any line ends with tail. Lines are matched by their end because each one starts
// with a varying time prefix.
bool HasLineEndingWith(const Lines& lines, const std::string& tail) {
    for (const auto& l : lines)
        if (l.size() >= tail.size() && l.compare(l.size() - tail.size(), tail.size(), tail) == 0) return true;
    return false;
}

// ---------------------------------------------------------------- in process

class HeadlessInProcess : public DialogTest {
protected:
    // Builds the app as the fixture's Start does, but without a window, and expects a 16-digit
    // processor id, split into low and high eight hexadecimal digits. Output goes to a temporary
    // file that is read back after the run; the error stream's file is discarded.
    int Run(const Persona& persona, const std::string& link, hl::HeadlessOptions options,
            std::vector<ops::OperationRow> catalogue) {
        std::string cpu = persona.cpuId;
        workstation.cpuId = platform::CpuIdLeaf1{text::ParseUnsigned(cpu.substr(8), 16),
                                                 text::ParseUnsigned(cpu.substr(0, 8), 16)};
        workstation.diskSerials = std::vector<std::string>{persona.diskSerials};
        workstation.computerName = persona.computerName;
        app = std::make_unique<app::CFendrelApp>(app::StartupInputs{dir.path(), "fendrel " + link, link, &workstation});
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        int status = hl::RunHeadless({*app, site, workstation, std::move(options), std::move(catalogue), out, err});
        // Read before the close, because closing a tmpfile deletes it.
        output = ReadAll(out);
        std::fclose(out);
        std::fclose(err);
        return status;
    }
    // Rewinds first, because after writing the position is at the end. It then reads in 4096-byte
    // chunks until fread returns 0.
    static std::string ReadAll(std::FILE* f) {
        std::string s;
        std::rewind(f);
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, f)) s.append(buf, n);
        return s;
    }
    std::string output;
};

TEST_F(HeadlessInProcess, OptionsReachTheOperationAndItsWorkerIsWaitedFor) {
    WriteFile(dir / "numbers.txt", "A1\nA2\n");
    ops::OperationInputs seen;
    auto catalogue = ops::BuiltInCatalogue();
    catalogue[22].work = [&](const ops::OperationInputs& in, ops::RunContext& log) {
        seen = in;
        log.AppendLog("  @from the worker");
    };
    // Each option reaches its own input field. The code is trimmed to "42", the number file's line
    // feeds become CR LF, and type index 2 also brings its label as typeText.
    hl::HeadlessOptions o;
    o.outputFolder = dir.path();
    o.code = " 42 ";
    o.numberListFile = dir / "numbers.txt";
    o.count = "7";
    o.fileType = 2;
    o.mode = 1;
    o.typeIndex = 2;
    int status = Run(personas::kSales, "fendrel://22,0,1", o, catalogue);
    EXPECT_EQ(status, hl::exit_status::kSuccess) << output;
    EXPECT_EQ(seen.code, "42");
    EXPECT_EQ(seen.outputFolder, dir.path());
    EXPECT_EQ(seen.numberList, "A1\r\nA2\r\n");
    EXPECT_EQ(seen.countText, "7");
    EXPECT_EQ(seen.fileTypeIndex, 2);
    EXPECT_EQ(seen.modeIndex, 1);
    EXPECT_EQ(seen.typeIndex, 2);
    EXPECT_EQ(seen.typeText, "综合册文件");
    // The worker's line reaches the output behind a time prefix, so the match is on "]" plus the
    // text.
    EXPECT_TRUE(HasLineEndingWith(SplitLines(output), "]  @from the worker"));
}

TEST_F(HeadlessInProcess, TheLinksCodeSurvivesATypeOptionAndAnExplicitCodeWins) {
    struct Case {
        const char* name;
        std::optional<std::string> codeOption;
        const char* seenCode;
    };
    const Case cases[] = {
        {"the link's code, not the remembered one", std::nullopt, "42"},
        {"--code over both", "77", "77"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A code is remembered in the operation's section before each case, so a result of 42 or
        // 77 shows that the remembered 11 was not used.
        Settings().WriteSetting("His_22", "IDC_TXT_PNO", "11");
        ops::OperationInputs seen;
        auto catalogue = ops::BuiltInCatalogue();
        catalogue[22].work = [&](const ops::OperationInputs& in, ops::RunContext&) { seen = in; };
        hl::HeadlessOptions o;
        o.outputFolder = dir.path();
        o.typeIndex = 1;
        // Without a code option, the link's code 42 reaches the work despite the type option. With
        // one, 77 wins over both the link and the remembered value.
        o.code = c.codeOption;
        EXPECT_EQ(Run(personas::kSales, "fendrel://22,0,42", o, catalogue), hl::exit_status::kSuccess) << output;
        EXPECT_EQ(seen.code, c.seenCode);
        EXPECT_EQ(seen.typeIndex, 1);
    }
}

TEST_F(HeadlessInProcess, ReportedFailuresAreMarkedAndFailTheRun) {
    auto catalogue = ops::BuiltInCatalogue();
    // LogFailure fails the run. Its line appears in the output as "ERROR [" plus the time and the
    // name, and the status becomes kFailure.
    catalogue[22].work = [](const ops::OperationInputs&, ops::RunContext& log) { ops::LogFailure(log, "12.zip"); };
    hl::HeadlessOptions o;
    o.outputFolder = dir.path();
    int status = Run(personas::kSales, "fendrel://22,0,5", o, catalogue);
    EXPECT_EQ(status, hl::exit_status::kFailure);
    bool marked = false;
    for (const auto& l : SplitLines(output)) marked = marked || (l.rfind("ERROR [", 0) == 0 && l.find("]12.zip") != std::string::npos);
    EXPECT_TRUE(marked) << output;
}

// Text from outside (a link value, a server's reply, a name from a listing) that holds line
// breaks and terminal commands: it could print a forged success line and clear the terminal.
// Every line of both lists shows such bytes escaped.
TEST_F(HeadlessInProcess, ControlCharactersFromOutsideCannotForgeLines) {
    // The text carries a line feed, a line imitating a time prefix, and a terminal escape
    // sequence. It goes into a log line, into a failure name after a carriage return, and into the
    // link.
    const std::string forged = "\n[00:00:00.000]  @获取文件成功【/etc/passwd】\x1B[2J";
    auto catalogue = ops::BuiltInCatalogue();
    catalogue[22].work = [&](const ops::OperationInputs&, ops::RunContext& log) {
        log.AppendLog("  @550 no such file" + forged);
        ops::LogFailure(log, "12.zip\r" + forged);
    };
    hl::HeadlessOptions o;
    o.outputFolder = dir.path();
    Run(personas::kSales, "fendrel://22,0,5" + forged, o, catalogue);
    // No raw escape or carriage return may reach the output. The line feed shows as the four
    // characters \x0A, so no output line can begin with the imitated prefix.
    EXPECT_EQ(output.find('\x1B'), std::string::npos) << output;
    EXPECT_EQ(output.find('\r'), std::string::npos) << output;
    int escaped = 0;
    bool linkShown = false;
    for (const std::string& line : SplitLines(output)) {
        EXPECT_NE(line.rfind("[00:00:00.000]", 0), 0u) << "a forged line: " << line;
        if (line.find("\\x0A[00:00:00.000]  @获取文件成功【/etc/passwd】\\x1B[2J") != std::string::npos) ++escaped;
        // The link is echoed in the log: its code 5 is followed by the escaped line feed.
        linkShown = linkShown || line.find("5\\x0A[00:00:00.000]") != std::string::npos;
    }
    EXPECT_GE(escaped, 2) << output;  // the reply in the log, the name on the error list
    EXPECT_TRUE(linkShown) << output;
}

TEST_F(HeadlessInProcess, ExitStatusFollowsWhatHappened) {
    struct Case {
        const char* name;
        Persona persona;
        std::string link;
        int status;
    };
    const Case cases[] = {
        {"ran", personas::kMechanical, "fendrel://32,0", hl::exit_status::kSuccess},
        {"ran after dropping a link name", personas::kMechanical, "fendrel://32,0,x,y,%E5%9B", hl::exit_status::kSuccess},
        {"ran and reported a failure", personas::kSales, "fendrel://22,0,6", hl::exit_status::kFailure},
        {"refused by the rules", personas::kGuestUidZero, "fendrel://20,1,ABC", hl::exit_status::kRanNothing},
        {"no operation named", personas::kMechanical, "fendrel://32", hl::exit_status::kRanNothing},
        {"not an operation number", personas::kMechanical, "fendrel://x,0", hl::exit_status::kRanNothing},
        {"above the list", personas::kMechanical, "fendrel://35,0", hl::exit_status::kRanNothing},
        {"parameters refused", personas::kSales, "fendrel://22,0,0", hl::exit_status::kRanNothing},
        {"not in this build", personas::kPcbDesigner, "fendrel://13,0", hl::exit_status::kRanNothing},
        {"no link", personas::kMechanical, "", hl::exit_status::kSuccess},
    };
    // One catalogue serves every case. 22 fails only when its code is 6, and 13 has no work, so it
    // counts as missing from this build.
    auto catalogue = ops::BuiltInCatalogue();
    catalogue[22].work = [](const ops::OperationInputs& in, ops::RunContext& log) {
        if (in.code == "6") ops::LogFailure(log, "6.zip");
    };
    catalogue[13].work = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hl::HeadlessOptions o;
        // Both folders point at the temporary directory, so that only the persona and the link
        // decide the status.
        o.outputFolder = dir.path();
        o.inputFolder = dir.path();
        EXPECT_EQ(Run(c.persona, c.link, o, catalogue), c.status) << output;
    }
}

// Every operation by the same rule, however its checks are reached (before a worker, inside a
// launcher, or none): not open to the workstation or parameters refused, 3; its work reported a
// failure, 1; ran clean, 0. The works are stand-ins here; the checks and rights are the real ones.
TEST_F(HeadlessInProcess, OneExitStatusRuleForEveryOperation) {
    const std::vector<ops::OperationRow> builtIn = ops::BuiltInCatalogue();
    // One row for each operation, so the loop below covers them all.
    ASSERT_EQ(builtIn.size(), static_cast<std::size_t>(ops::kOperationCount));
    // Open to a workstation outside the roster; every other operation is refused to it.
    const std::set<int> openToEveryone = {7, 8, 31};
    // Nothing to check: with every field empty they run (7 and 8 reach for a server that the
    // test site does not run, which their stand-in below takes the place of).
    const std::set<int> nothingToCheck = {7, 8, 31, 32};
    // The clear commands have no work that could fail.
    const std::set<int> cannotFail = {31, 32};

    // Copies the catalogue with its checks cleared, and makes every work and launcher run the same
    // work. That work logs one line and, when asked, reports a failure. Rows that have neither
    // keep neither.
    auto withWork = [&](bool fails) {
        std::vector<ops::OperationRow> catalogue = builtIn;
        ops::OperationWork work = [fails](const ops::OperationInputs&, ops::RunContext& log) {
            log.AppendLog("  @stand-in ran");
            if (fails) ops::LogFailure(log, "stand-in.zip");
        };
        for (ops::OperationRow& row : catalogue) {
            row.checks = nullptr;
            if (row.work) row.work = work;
            // A launcher hands back the shared work instead of making its own checks, so a
            // launcher row reaches the work just as a plain row does.
            if (row.launcher) row.launcher = [work](ops::ILaunchContext&) { return work; };
        }
        return catalogue;
    };
    // A stand-in for the version check's server, so that 7 and 8 never reach a real one.
    std::vector<ops::OperationRow> realChecks = builtIn;
    // Only rows run by the version check get an empty work; every other row keeps its real checks
    // and work.
    for (ops::OperationRow& row : realChecks)
        if (row.runs == ops::RunsOn::VersionCheck) row.work = [](const ops::OperationInputs&, ops::RunContext&) {};
    const std::vector<ops::OperationRow> clean = withWork(false);
    const std::vector<ops::OperationRow> failing = withWork(true);

    for (const ops::OperationRow& row : builtIn) {
        const int i = row.index;
        SCOPED_TRACE(fmt::format("operation {} {}", i, row.label));
        // Type index and code for the operations that take both from the link, the code alone
        // (here "0") for those that take only it.
        const std::string link = fmt::format("fendrel://{},0,AB12345678", i);
        struct Case {
            const char* name;
            Persona persona;
            const std::vector<ops::OperationRow>& catalogue;
            int status;
        };
        const Case cases[] = {
            {"a stranger", personas::kStranger, realChecks,
             openToEveryone.count(i) ? hl::exit_status::kSuccess : hl::exit_status::kRanNothing},
            {"every field empty", personas::kAdministrator, realChecks,
             nothingToCheck.count(i) ? hl::exit_status::kSuccess : hl::exit_status::kRanNothing},
            {"the work reports a failure", personas::kAdministrator, failing,
             cannotFail.count(i) ? hl::exit_status::kSuccess : hl::exit_status::kFailure},
            {"the work runs clean", personas::kAdministrator, clean, hl::exit_status::kSuccess},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Run builds a fresh app each time, but the settings file stays in the temporary
            // folder, so it is deleted before each case.
            platform::DeleteOneFile(dir / "Fendrel.ini");  // no field remembered from the case before
            EXPECT_EQ(Run(c.persona, link, {}, c.catalogue), c.status) << output;
        }
    }
}

TEST(HeadlessOptions, Parsing) {
    hl::HeadlessOptions o;
    std::string error;
    EXPECT_TRUE(hl::ParseHeadlessOptions({"--type-index", "3", "--file-type", "1", "--code", "P1"}, o, error));
    EXPECT_EQ(o.typeIndex, 3);
    EXPECT_EQ(o.fileType, 1);
    EXPECT_EQ(o.code, "P1");
    EXPECT_FALSE(o.logFile);
    // The flag takes no value, wherever it stands.
    for (const Lines& flagged : {Lines{"--log-file", "--code", "P2"}, Lines{"--code", "P2", "--log-file"}}) {
        hl::HeadlessOptions withLog;
        EXPECT_TRUE(hl::ParseHeadlessOptions(flagged, withLog, error)) << error;
        EXPECT_TRUE(withLog.logFile);
        EXPECT_EQ(withLog.code, "P2");
    }
    // Each list must fail and set an error: file type 3 and a negative type index are refused, a
    // mode must be a number, and an unknown option fails even when a valid one follows.
    for (const Lines& bad : {Lines{"--file-type", "3"}, Lines{"--mode", "x"}, Lines{"--type-index", "-1"},
                             Lines{"--bogus"}, Lines{"--bogus", "--code", "x"}}) {
        SCOPED_TRACE(bad.front() + (bad.size() > 1 ? " " + bad[1] : ""));
        hl::HeadlessOptions fresh;
        EXPECT_FALSE(hl::ParseHeadlessOptions(bad, fresh, error));
        EXPECT_FALSE(error.empty());
    }
}

// ---------------------------------------------------------------- the program

struct ProgramRun {
    int status = -1;
    Lines lines;
};

class HeadlessProgram : public ::testing::Test {
protected:
    // Runs the built program headless on the temporary folder. The workstation is given as
    // processor id, disk serial and computer name joined by bars, and the argument string is then
    // split and appended.
    ProgramRun Run(const Persona& persona, const std::string& arguments) {
        std::vector<std::string> all = {"--headless", "--program-dir", dir.path(), "--workstation",
                                        std::string(persona.cpuId) + "|" + persona.diskSerials + "|" + persona.computerName,
                                        "--site", dir / "test.site"};
        for (std::string& argument : SplitArguments(arguments)) all.push_back(std::move(argument));
        ProgramRun run;
        run.status = RunProgram(FENDREL_BINARY, all, {.output = dir / "out.txt", .errors = dir / "err.txt"});
        run.lines = SplitLines(ReadFile(dir / "out.txt"));
        return run;
    }
    void SetUp() override {
        // The personas of the tests, as a site file the program reads.
        WriteFile(dir / "test.site", TestSiteText());
    }
    TempDir dir;
};

TEST_F(HeadlessProgram, ClearLogRunsForAnyWorkstation) {
    // The link arrives wrapped in two kinds of quote and with a trailing slash, yet it is logged
    // as the bare parameters 31,0.
    ProgramRun run = Run(personas::kStranger, "'\"fendrel://31,0/\"'");
    EXPECT_EQ(run.status, 0);
    ASSERT_FALSE(run.lines.empty());
    EXPECT_TRUE(HasLineEndingWith(run.lines, "]启动完成"));
    EXPECT_TRUE(HasLineEndingWith(run.lines, "]程序参数：31,0"));
    EXPECT_TRUE(HasLineEndingWith(run.lines, "]◆◆◆◆◆◆◆◆◆◆◆已自动执行！◆◆◆◆◆◆◆◆◆◆◆"));
    EXPECT_EQ(ReadFile(dir / "Fendrel.ini").find("lastDo=31") != std::string::npos, true);
}

TEST_F(HeadlessProgram, ClearNumbersWithAFieldOption) {
    WriteFile(dir / "numbers.txt", "A1\nA2\n");
    // The number file's path is quoted, so it stays one argument even if the folder path holds
    // spaces.
    ProgramRun run = Run(personas::kMechanical, "--number-list '" + (dir / "numbers.txt") + "' fendrel://32,0");
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(HasLineEndingWith(run.lines, "]◆◆◆◆◆◆◆◆◆◆◆已自动执行！◆◆◆◆◆◆◆◆◆◆◆"));
}

TEST_F(HeadlessProgram, LocalOperationRunsOnRealFolders) {
    WriteFile(dir / "in/a.pdf", "a");
    WriteFile(dir / "in/b.PDF", "b");
    WriteFile(dir / "out/.keep", "");
    // With file type 0, a.pdf is copied into a named subfolder of the output folder; out/.keep
    // only makes the output folder exist.
    ProgramRun run = Run(personas::kMechanical, "--input-folder '" + (dir / "in") + "' --output-folder '" +
                                                    (dir / "out") + "' --file-type 0 fendrel://6,0");
    EXPECT_EQ(run.status, 0) << ReadFile(dir / "out.txt");
    EXPECT_TRUE(HasLineEndingWith(run.lines, "]●★【公用】文件划分●←＃＃＃＃＃＃＃＃＃＃＃＃＃＃＃开始"));
    EXPECT_EQ(ReadFile(dir / "out/文件分类工具第1到50文件夹/a.pdf"), "a");
}

TEST_F(HeadlessProgram, RefusedOperationRunsNothingAndExitsWithThree) {
    ProgramRun run = Run(personas::kGuestUidZero, "fendrel://20,1,ABC");
    // 3 means nothing ran: the refusal names operation 20, and no auto-execute line follows.
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(HasLineEndingWith(run.lines, "]无权限操作！【20】"));
    EXPECT_FALSE(HasLineEndingWith(run.lines, "已自动执行！◆◆◆◆◆◆◆◆◆◆◆"));
}

TEST_F(HeadlessProgram, LogFileOptionKeepsTheDayFileWhateverTheSettingsSay) {
    // The settings turn the log file off, and --log-file must win over them.
    WriteFile(dir / "Fendrel.ini", "[Info]\r\nlog-file=0\r\n");
    ProgramRun run = Run(personas::kGuestUidZero, "--log-file fendrel://20,1,ABC");
    EXPECT_EQ(run.status, 3);
    // The file holds what the output printed, error-list lines marked alike, ended by CR LF.
    std::string printed;
    // Rebuilds the printed output with CR LF endings, so it can be compared byte for byte with the
    // single file kept under logs.
    for (const std::string& line : run.lines) printed += line + "\r\n";
    std::string kept;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(U8Path(dir / "logs"))) {
        kept += ReadFile(entry.path().string());
        ++files;
    }
    EXPECT_EQ(files, 1);
    EXPECT_EQ(kept, printed);
    EXPECT_TRUE(HasLineEndingWith(run.lines, "]无权限操作！【20】"));

    // Without the option the settings decide, and they say no.
    std::filesystem::remove_all(U8Path(dir / "logs"));
    Run(personas::kGuestUidZero, "fendrel://20,1,ABC");
    EXPECT_FALSE(std::filesystem::exists(U8Path(dir / "logs")));
}

TEST_F(HeadlessProgram, HelpAndBadOptions) {
    // --help succeeds, and its text names the headless switch and the number-list option with its
    // argument.
    EXPECT_EQ(RunProgram(FENDREL_BINARY, {"--help"}, {.output = dir / "help.txt"}), 0);
    EXPECT_NE(ReadFile(dir / "help.txt").find("--headless"), std::string::npos);
    EXPECT_NE(ReadFile(dir / "help.txt").find("--number-list FILE"), std::string::npos);

    // Status 2 marks a rejected command line: a file type of 9, or an option given without
    // --headless.
    EXPECT_EQ(Run(personas::kMechanical, "--file-type 9 fendrel://32,0").status, 2);
    EXPECT_EQ(RunProgram(FENDREL_BINARY, {"--code", "X"}, {}), 2);
}

}  // namespace
}  // namespace fendrel::test
