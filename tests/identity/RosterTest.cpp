/*
 * Tests the identity rules: loose and prefix string matching, the reason codes of a fingerprint
 * comparison, roster lookup, and the rights checks for harness and PCB designers. They also cover
 * how a workstation's fingerprint is read and shown. Most tests are tables, with SCOPED_TRACE
 * naming the failing case. Fingerprint reading runs against a FakeWorkstation whose fields are set
 * between calls. One test runs the built program with --print-id, and one runs against the real
 * system.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "identity/Fingerprint.h"
#include "identity/Roster.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace fendrel::identity {
namespace {

// The cases show LooseEqual ignoring case and spaces but not extra characters. PrefixEqual
// compares only the first 20 bytes, ignoring case, so the differing ".X"/".Y" tails do not count.
TEST(Matching, LooseAndPrefixEquality) {
    EXPECT_TRUE(LooseEqual("mech-pc", "MECH-PC"));
    EXPECT_TRUE(LooseEqual("MECH PC", "MECHPC"));
    EXPECT_FALSE(LooseEqual("MECH-PC1", "MECH-PC"));
    EXPECT_TRUE(PrefixEqual("WD-0123456789ABCDEFGH.X", "wd-0123456789abcdefgh.Y"));  // first 20 bytes agree
    EXPECT_FALSE(PrefixEqual("WD-0123456789ABCDEF1", "WD-0123456789ABCDEF2"));
    EXPECT_TRUE(PrefixEqual("", ""));
    // 20 bytes of the GBK form: ten Chinese characters, whatever follows.
    EXPECT_TRUE(PrefixEqual("盘盘盘盘盘盘盘盘盘盘A", "盘盘盘盘盘盘盘盘盘盘B"));
    // Nine characters make 18 GBK bytes, so the differing letter is byte 19. That falls inside the
    // compared prefix.
    EXPECT_FALSE(PrefixEqual("盘盘盘盘盘盘盘盘盘A", "盘盘盘盘盘盘盘盘盘B"));
}

TEST(CompareFingerprint, GivesTheReasonCodes) {
    struct Case {
        const char* name;
        const char *cpu, *recCpu, *disks, *recDisks, *pc, *recPc;
        int expected;
    };
    // The expected codes: 0 is a match, and a record with no disks accepts any disks. 1 and 2 come
    // when disks take part. 11 to 13 come when neither side has disks, and the CPU or the name
    // decides.
    const Case cases[] = {
        {"all agree", "CPU1", "cpu1", "D1.D2", "d1.d2", "PC", "pc", 0},
        {"record without disks matches any disks", "CPU1", "CPU1", "NEW-USB", "", "PC", "PC", 0},
        {"workstation without disks matches on CPU and name", "CPU1", "CPU1", "", "D1", "PC", "PC", 0},
        {"record without CPU", "CPU1", "", "D1", "D1", "PC", "PC", 1},
        {"disks differ", "CPU1", "CPU1", "D1", "D2", "PC", "PC", 2},
        {"CPU differs with disks", "CPU1", "CPU2", "D1", "D1", "PC", "PC", 2},
        {"no disks, empty CPU", "", "CPU1", "", "", "PC", "PC", 11},
        {"no disks, empty name", "CPU1", "CPU1", "", "", "", "PC", 12},
        {"no disks, name differs", "CPU1", "CPU1", "", "", "PC1", "PC2", 13},
        {"names differ only in spaces", "CPU1", "CPU1", "", "", "MECH PC", "mechpc", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CompareFingerprint(c.cpu, c.recCpu, c.disks, c.recDisks, c.pc, c.recPc), c.expected);
    }
}

// The first record is the administrator, with every rights bit set. The next two share CPU and
// name and have no disks, so both match one workstation.
std::vector<RosterRecord> SmallRoster() {
    return {
        {0xFFFFFFFFu, "ADMINCPU", "ADMIN-DISK", "ADMIN-PC", "1", "管理员", "信息部"},
        {0x0A, "CPU-E", "", "ELEC-PC", "7", "电子新", "电子部"},
        {0x14, "CPU-E", "", "ELEC-PC", "8", "second match", "电子部"},
        {0x14, "CPU-P", "D-P", "PCB-PC", "9", "PCB", "电子部"},
    };
}

TEST(FindRosterRecord, FirstMatchWinsAndNoMatchIsEmpty) {
    auto roster = SmallRoster();
    // "ANY.DISK" matches because the record's disks are empty. UID 7 rather than 8 shows that the
    // first matching record is taken.
    Identity elec = FindRosterRecord(roster, {"CPU-E", "ANY.DISK", "elec-pc"});
    EXPECT_EQ(elec.uid, "7");
    EXPECT_EQ(elec.rights, 0x0Au);
    EXPECT_FALSE(elec.administratorWorkstation);

    // No record has CPU-X, so every field of the result is empty and its rights are 0.
    Identity nobody = FindRosterRecord(roster, {"CPU-X", "", "ELEC-PC"});
    EXPECT_EQ(nobody.uid, "");
    EXPECT_EQ(nobody.department, "");
    EXPECT_EQ(nobody.rights, 0u);

    // The administrator test ignores the disks, the lookup does not.
    Identity admin = FindRosterRecord(roster, {"ADMINCPU", "OTHER-DISK", "ADMIN-PC"});
    // The lookup fails on the disks, yet the workstation is still flagged as the administrator's.
    EXPECT_EQ(admin.uid, "");
    EXPECT_TRUE(admin.administratorWorkstation);
}

TEST(Rights, HarnessAndPcbDesigners) {
    std::string notice;
    // Rights 0x0A in 电子部 do not make a harness designer. The notice ends with the rights as two
    // hex digits.
    Identity elecWithoutHarness{"7", "n", "电子部", 0x0A, false};
    EXPECT_FALSE(IsHarnessDesigner(elecWithoutHarness, Quiet::No, notice));
    EXPECT_EQ(notice, "非线束设计人员-0A");

    // The administrator flag turns the answer to true but still writes the notice.
    Identity elecAdmin{"7", "n", "电子部", 0x0A, true};
    notice.clear();
    EXPECT_TRUE(IsHarnessDesigner(elecAdmin, Quiet::No, notice));
    EXPECT_EQ(notice, "非线束设计人员-0A");
    EXPECT_FALSE(IsHarnessDesigner(elecAdmin, Quiet::Yes, notice));  // quiet skips the administrator test

    Identity harness{"8", "n", "电子部", 0x14, false};
    notice.clear();
    EXPECT_TRUE(IsHarnessDesigner(harness, Quiet::No, notice));
    EXPECT_EQ(notice, "");
    Identity mechanic{"9", "n", "机械部", 0x04, false};
    // Outside 电子部, a non-designer gets no notice.
    EXPECT_FALSE(IsHarnessDesigner(mechanic, Quiet::No, notice));
    EXPECT_EQ(notice, "");

    // Rights 0x14 in 电子部 qualify. 0x10 in 机械部 does not, while the administrator flag alone does.
    EXPECT_TRUE(IsPcbDesigner(harness));
    EXPECT_FALSE(IsPcbDesigner(elecWithoutHarness));
    EXPECT_FALSE(IsPcbDesigner(Identity{"9", "n", "机械部", 0x10, false}));
    EXPECT_TRUE(IsPcbDesigner(Identity{"", "", "", 0, true}));
}

TEST(Fingerprint, DiskSerialsAreTrimmedAndJoinedOnce) {
    struct Case { const char* name; std::vector<std::string> serials; const char* expected; };
    // Each serial is trimmed and blanks are dropped. The rest are joined with single points, and a
    // serial's own trailing point is not doubled.
    const Case cases[] = {
        {"two disks", {"A", "B"}, "A.B"},
        {"first ends with a point", {"A.", "B"}, "A.B"},
        {"three disks", {" A ", "B", "C"}, "A.B.C"},
        {"blank serial skipped", {"A", "   ", "B"}, "A.B"},
        {"only blank", {"  "}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JoinDiskSerials(c.serials), c.expected);
    }
}

TEST(Fingerprint, CpuIdIsEdxThenEaxInSixteenHexDigits) {
    platform::FakeWorkstation ws;
    EXPECT_EQ(ReadCpuId(ws), "");
    ws.cpuId = platform::CpuIdLeaf1{0x906EA, 0xBFEBFBFF};
    // EDX 0xBFEBFBFF then EAX 0x906EA, each as eight upper-case hex digits: "BFEBFBFF" +
    // "000906EA".
    EXPECT_EQ(ReadCpuId(ws), "BFEBFBFF000906EA");
    ws.cpuId = platform::CpuIdLeaf1{0x1, 0x2};
    EXPECT_EQ(ReadCpuId(ws), "0000000200000001");

    ws.diskSerials = std::vector<std::string>{" S1 ", "S2"};
    ws.processorId = " P1 ";
    // Management IDs are trimmed, and disk serials are joined the same way JoinDiskSerials does.
    auto ids = ReadManagementIds(ws);
    EXPECT_EQ(ids.diskSerials, "S1.S2");
    EXPECT_EQ(ids.processorId, "P1");
    EXPECT_EQ(MakeIdText({"C", "D", "N"}), "CPU:C←→HD:D←→ID:N");
}

TEST(Fingerprint, IdTextShowsEachValueTrimmedAndUpperCased) {
    struct Case { const char* name; Fingerprint read; const char* text; };
    // Tabs, CR and LF are trimmed along with spaces. Upper-casing changes only Latin letters.
    const Case cases[] = {
        {"spaced, lower case", {" bfebfbff000906ea ", "wd-1.s2\t", " mech pc \r\n"},
         "CPU:BFEBFBFF000906EA←→HD:WD-1.S2←→ID:MECH PC"},
        {"nothing read", {"", "", ""}, "CPU:←→HD:←→ID:"},
        {"Chinese left alone", {"c", "盘a", "电脑pc"}, "CPU:C←→HD:盘A←→ID:电脑PC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MakeIdText(c.read), c.text);
    }
}

TEST(Fingerprint, PrintIdGivesTheTextTheWindowShows) {
    test::TempDir dir;
    // --workstation takes CPU, disks and name separated by '|'. The output trims and upper-cases
    // them and ends with a newline.
    const int status = test::RunProgram(FENDREL_BINARY, {"--workstation", "bfebfbff000906ea| wd-1 | mech pc ", "--print-id"},
                                        {.output = dir / "out.txt"});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(test::ReadFile(dir / "out.txt"), "CPU:BFEBFBFF000906EA←→HD:WD-1←→ID:MECH PC\n");
}

TEST(Fingerprint, SystemWorkstationAnswersWithoutFailing) {
    auto ws = platform::MakeSystemWorkstation();
    std::string cpu = ReadCpuId(*ws);
    // A real machine may give no CPU ID, otherwise exactly 16 hex digits.
    EXPECT_TRUE(cpu.empty() || cpu.size() == 16) << cpu;
    auto ids = ReadManagementIds(*ws);
    // No ".." means blank serials were dropped before the join.
    EXPECT_EQ(ids.diskSerials.find(".."), std::string::npos);
}

}  // namespace
}  // namespace fendrel::identity
