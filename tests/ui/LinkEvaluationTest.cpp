// The link evaluation through the window: log lines, selection, fields, automatic execution and
// the start-up version check it cancels.
#include <fmt/format.h>

#include "DialogFixture.h"
#include "app/LinkLaunch.h"
#include "platform/FileSystem.h"

namespace fendrel::test {
namespace {

using namespace ui::ids;
using Lines = std::vector<std::string>;

// The log line of an automatic run. Every case marked executed expects it, and no refused or
// unexecuted case shows it.
const std::string kAuto = "◆◆◆◆◆◆◆◆◆◆◆已自动执行！◆◆◆◆◆◆◆◆◆◆◆";
// A link that names no operation leaves the start's selection (operation 16) with its selection
// update, as a start without a link does; these workstations may not run it.
const std::string kNotPermitted16 = "无权限操作！【16】";

// One link, the persona that starts with it, and what the window shows after the single evaluation
// tick.
struct LinkCase {
    const char* name;
    Persona persona;
    std::string link;
    Lines lines;       // after "程序路径：..."
    int selected;      // operation list afterwards
    std::string code;  // code entry afterwards
    bool executed;
    // When set, it is written to section His_<selected>, key IDC_TXT_PNO, before the start.
    // nullptr writes nothing, so the ini stays absent.
    const char* remembered = nullptr;  // code remembered for the selected operation before the start
};

class LinkEvaluation : public DialogTest {};

TEST_F(LinkEvaluation, LinksOfEveryShape) {
    // 64 KiB of one letter, to show that a long parameter is logged and filled in full and not
    // cut.
    const std::string bigText(64 * 1024, 'A');
    // Traces: quotes and a trailing slash are stripped before splitting at commas. An empty piece
    // is dropped, so "5,,ABC" puts ABC in the type slot and is refused. An operation number that
    // selects nothing falls back to 16. Bytes from outside are logged escaped, as \xFF. Only
    // parameters 0 to 4 are logged. A value that is dropped stops the fill of its field but not
    // the run.
    const LinkCase cases[] = {
        {"as browsers pass it", personas::kMechanical, "\"fendrel://5,1,ABC/\"",
         {"程序参数：5,1,ABC", "参数0：[5]", "参数1：[1]", "参数2：[ABC]", "下拉框设置：1", kAuto, "★★★选择的输出文件夹不能为空"},
         5, "ABC", true},
        {"empty piece moves the code forward into the type index", personas::kMechanical, "fendrel://5,,ABC",
         {"程序参数：5,,ABC", "参数0：[5]", "参数1：[ABC]", "★★★参数1不是类型编号，未执行：[ABC]"}, 5, "", false},
        {"code operation", personas::kPcbDesigner, "fendrel://18,42/",
         {"程序参数：18,42", "参数0：[18]", "参数1：[42]", kAuto, "★★★选择的输出文件夹不能为空"}, 18, "42", true},
        {"refused operation runs nothing", personas::kMechanical, "fendrel://33,1",
         {"程序参数：33,1", "参数0：[33]", "参数1：[1]", "无权限操作！【33】"}, 33, "", false},
        {"operation above 34", personas::kMechanical, "fendrel://35,1,X",
         {"程序参数：35,1,X", "参数0：[35]", "参数1：[1]", "参数2：[X]", kNotPermitted16}, 16, "", false},
        {"huge operation number", personas::kMechanical, "fendrel://99999999999,1",
         {"程序参数：99999999999,1", "参数0：[99999999999]", "参数1：[1]", kNotPermitted16}, 16, "", false},
        // Signs and letters used to read as operation 0, which publishes to the station.
        {"letters select nothing", personas::kArchive, "fendrel://abc,1",
         {"程序参数：abc,1", "参数0：[abc]", "参数1：[1]", "★★★参数0不是操作编号，未执行：[abc]", kNotPermitted16}, 16, "", false},
        {"a minus sign selects nothing", personas::kArchive, "fendrel://-1,0",
         {"程序参数：-1,0", "参数0：[-1]", "参数1：[0]", "★★★参数0不是操作编号，未执行：[-1]", kNotPermitted16}, 16, "", false},
        {"a plus sign selects nothing", personas::kArchive, "fendrel://+31,0",
         {"程序参数：+31,0", "参数0：[+31]", "参数1：[0]", "★★★参数0不是操作编号，未执行：[+31]", kNotPermitted16}, 16, "", false},
        {"one parameter", personas::kMechanical, "fendrel://32", {"程序参数：32", kNotPermitted16}, 16, "", false},
        {"scheme only", personas::kMechanical, "fendrel://", {"程序参数：", kNotPermitted16}, 16, "", false},
        {"type index outside the list", personas::kMechanical, "fendrel://28,99999,ID1",
         {"程序参数：28,99999,ID1", "参数0：[28]", "参数1：[99999]", "参数2：[ID1]", "下拉框设置：99999",
          "无权限操作！【28】"},
         28, "ID1", false},
        {"link name decoded", personas::kMechanical, "fendrel://32,0,x,pdf,%E5%9B%BE+x",
         {"程序参数：32,0,x,pdf,%E5%9B%BE+x", "参数0：[32]", "参数1：[0]", "参数2：[x]", "参数3：[pdf]",
          "参数4：[图 x]", kAuto},
         32, "", true},
        {"more than five parameters", personas::kMechanical, "fendrel://32,1,2,3,4,5,6",
         {"程序参数：32,1,2,3,4,5,6", "参数0：[32]", "参数1：[1]", "参数2：[2]", "参数3：[3]", "参数4：[4]", kAuto},
         32, "", true},
        {"name that is not UTF-8", personas::kMechanical, "fendrel://32,0,x,y,%FF%FE",
         {"程序参数：32,0,x,y,%FF%FE", "参数0：[32]", "参数1：[0]", "参数2：[x]", "参数3：[y]",
          "★★★参数4不是有效的UTF-8或GBK无法表示，已忽略：[%FF%FE]", kAuto},
         32, "", true},
        {"name without a GBK form", personas::kMechanical, "fendrel://32,0,x,y,%F0%9F%98%80",
         {"程序参数：32,0,x,y,%F0%9F%98%80", "参数0：[32]", "参数1：[0]", "参数2：[x]", "参数3：[y]",
          "★★★参数4不是有效的UTF-8或GBK无法表示，已忽略：[%F0%9F%98%80]", kAuto},
         32, "", true},
        {"name that leads out of the folder", personas::kMechanical, "fendrel://32,0,x,y,%2F..%2F..%2Fetc",
         {"程序参数：32,0,x,y,%2F..%2F..%2Fetc", "参数0：[32]", "参数1：[0]", "参数2：[x]", "参数3：[y]",
          "★★★参数4含有路径或控制字符，不能用作文件名，已忽略：[%2F..%2F..%2Fetc]", kAuto},
         32, "", true},
        {"extension that is not UTF-8", personas::kMechanical, "fendrel://32,0,x,\xFFpdf",
         {"程序参数：32,0,x,\\xFFpdf", "参数0：[32]", "参数1：[0]", "参数2：[x]", "参数3：[\\xFFpdf]",
          "★★★参数3不是有效的UTF-8或GBK无法表示，已忽略：[\\xFFpdf]", kAuto},
         32, "", true},
        {"code that is not UTF-8 is neither filled nor run", personas::kMechanical, "fendrel://28,5,\xFF\xFE",
         {"程序参数：28,5,\\xFF\\xFE", "参数0：[28]", "参数1：[5]", "参数2：[\\xFF\\xFE]", "下拉框设置：5",
          "★★★参数2不是有效的UTF-8或GBK无法表示，已忽略：[\\xFF\\xFE]"},
         28, "R1", false, "R1"},
        {"code without a GBK form", personas::kPcbDesigner, "fendrel://18,\xF0\x9F\x98\x80",
         {"程序参数：18,😀", "参数0：[18]", "参数1：[😀]", "★★★参数1不是有效的UTF-8或GBK无法表示，已忽略：[😀]"},
         18, "", false},
        {"the link's code wins over the remembered one", personas::kPcbDesigner, "fendrel://18,42",
         {"程序参数：18,42", "参数0：[18]", "参数1：[42]", kAuto, "★★★选择的输出文件夹不能为空"}, 18, "42", true, "7"},
        {"many kilobytes", personas::kMechanical, "fendrel://32," + bigText,
         {"程序参数：32," + bigText, "参数0：[32]", "参数1：[" + bigText + "]", kAuto}, 32, "", true},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the ini makes each case a first start, so a code remembered in an earlier case
        // cannot reach the next one.
        platform::DeleteOneFile(dir / "Fendrel.ini");  // each link on a first start
        if (c.remembered) Settings().WriteSetting(fmt::format("His_{}", c.selected), "IDC_TXT_PNO", c.remembered);
        Start(c.persona, c.link);
        // The log size is taken after Start, so the lines compared are only those of the
        // evaluation tick.
        std::size_t before = LogSize();
        dlg->OnTimer(ui::timers::kLinkEvaluation);
        Lines lines = LogLines(before);
        ASSERT_FALSE(lines.empty());
        // The first line shows the command line, "fendrel " plus the link, escaped by the same
        // PrintableForLog as the expected raw bytes in the cases.
        EXPECT_EQ(lines.front(), "程序路径：" + app::PrintableForLog("fendrel " + c.link));
        EXPECT_EQ(Lines(lines.begin() + 1, lines.end()), c.lines);
        EXPECT_EQ(dlg->SelectedOperation(), c.selected);
        EXPECT_EQ(Ctl(kCode).text, c.code);
        // Even links that fall back to operation 16 or are refused leave a non-empty help text, so
        // the selection update ran in every case.
        EXPECT_FALSE(Ctl(kHelp).text.empty()) << "the selected operation's selection update ran";
        EXPECT_FALSE(host.TimerRunning(ui::timers::kLinkEvaluation)) << "evaluated once";
        // Only a link that executed stops the version-check timer. A refused or incomplete link
        // leaves it running.
        EXPECT_EQ(host.TimerRunning(ui::timers::kVersionCheck), !c.executed)
            << "an executed link cancels the start-up check";
    }
}

// With no link, the tick logs only the command line and changes nothing else; the start-up check
// stays scheduled.
TEST_F(LinkEvaluation, WithoutArgumentOnlyTheSelectionUpdateRuns) {
    Start(personas::kOperations);
    std::size_t before = LogSize();
    dlg->OnTimer(ui::timers::kLinkEvaluation);
    EXPECT_EQ(LogLines(before), Lines{"程序路径：fendrel"});
    EXPECT_TRUE(dlg->MayExecute()) << "operation 16 for a workstation with bit 0x200";
    EXPECT_TRUE(host.TimerRunning(ui::timers::kVersionCheck));
}

// Parameters 3 and 4 are kept by the window and reach the snapshot handed to the operation, the
// name percent-decoded.
TEST_F(LinkEvaluation, LinkValuesReachTheSnapshot) {
    Start(personas::kMechanical, "fendrel://32,0,x,dwg,%E5%9B%BE%E7%BA%B8");
    dlg->OnTimer(ui::timers::kLinkEvaluation);
    ops::OperationInputs in = dlg->TakeSnapshot();
    EXPECT_EQ(in.linkExtension, "dwg");
    EXPECT_EQ(in.linkName, "图纸");
    EXPECT_EQ(in.operationIndex, 32);
}

TEST_F(LinkEvaluation, ExtensionOrNameThatIsNoPlainFileNamePartIsDropped) {
    // The placeholders are the parameter index and the value as the link carried it, still
    // percent-encoded. The check is made on the decoded value.
    static constexpr const char kPath[] = "★★★参数{}含有路径或控制字符，不能用作文件名，已忽略：[{}]";
    struct Case {
        const char* name;
        std::string extension;  // parameter 3 as the link carries it
        std::string linkName;   // parameter 4, percent-encoded
        std::string storedExtension;
        std::string storedName;
        std::string dropped;    // the line that drops a value, empty for none
    };
    // Dots inside a value pass ("a..b", "tar.gz"). A slash, a back slash, a colon, a control
    // character, "." and ".." are dropped, and so is %2E%2E, which decodes to "..".
    const Case cases[] = {
        {"plain", "tar.gz", "a..b", "tar.gz", "a..b", ""},
        {"name with a slash", "pdf", "a%2Fb", "pdf", "", fmt::format(kPath, 4, "a%2Fb")},
        {"name with a back slash", "pdf", "..%5Cx", "pdf", "", fmt::format(kPath, 4, "..%5Cx")},
        {"name with a drive", "pdf", "C%3Ax", "pdf", "", fmt::format(kPath, 4, "C%3Ax")},
        {"name with a line break", "pdf", "a%0Ab", "pdf", "", fmt::format(kPath, 4, "a%0Ab")},
        {"name dot dot", "pdf", "%2E%2E", "pdf", "", fmt::format(kPath, 4, "%2E%2E")},
        {"name dot", "pdf", ".", "pdf", "", fmt::format(kPath, 4, ".")},
        {"extension dot dot", "..", "n", "", "n", fmt::format(kPath, 3, "..")},
        {"extension with a back slash", "..\\x", "n", "", "n", fmt::format(kPath, 3, "..\\x")},
        {"extension with a drive", "C:x", "n", "", "n", fmt::format(kPath, 3, "C:x")},
        // The log shows the tab escaped, as every control character from outside.
        {"extension with a tab", "p\tdf", "n", "", "n", fmt::format(kPath, 3, "p\\x09df")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Operation 32 with type 0 and code x, so that an accepted extension and name end in a
        // run.
        StartAndEvaluateLink(personas::kMechanical, "fendrel://32,0,x," + c.extension + "," + c.linkName);
        EXPECT_EQ(dlg->LinkExtension(), c.storedExtension);
        EXPECT_EQ(dlg->LinkName(), c.storedName);
        EXPECT_EQ(LogContains(c.dropped), !c.dropped.empty());
        // Each case, dropped value or not, still ends in an automatic run.
        EXPECT_TRUE(LogContains(kAuto)) << "a dropped value does not stop the run";
    }
}

TEST_F(LinkEvaluation, TypeAndCodeReachTheFieldsForEachTypedOperation) {
    // For these operations parameter 1 is the type selector's index and parameter 2 is the code.
    // Both fields are filled whatever the persona may run.
    for (int op : {5, 14, 16, 20, 22, 28}) {
        SCOPED_TRACE(op);
        Start(personas::kStranger, fmt::format("fendrel://{},2,CODE{}", op, op));
        dlg->OnTimer(ui::timers::kLinkEvaluation);
        EXPECT_EQ(dlg->SelectedOperation(), op);
        EXPECT_EQ(Ctl(kTypeSelector).selection, 2);
        EXPECT_EQ(Ctl(kCode).text, fmt::format("CODE{}", op));
    }
    // These operations have no type, so parameter 1 goes straight into the code entry.
    for (int op : {18, 25, 27}) {
        SCOPED_TRACE(op);
        Start(personas::kStranger, fmt::format("fendrel://{},77", op));
        dlg->OnTimer(ui::timers::kLinkEvaluation);
        EXPECT_EQ(Ctl(kCode).text, "77");
    }
    // Operation 13 takes neither field from the link, so the selector keeps index 0 and the code
    // entry stays empty.
    Start(personas::kStranger, "fendrel://13,2,CODE");
    dlg->OnTimer(ui::timers::kLinkEvaluation);
    EXPECT_EQ(Ctl(kTypeSelector).selection, 0) << "parameters 1 and 2 are only logged for other operations";
    EXPECT_EQ(Ctl(kCode).text, "");
}

// The version check fires once. Its first tick stops its own timer.
TEST_F(LinkEvaluation, StartUpCheckTimerStopsOnItsFirstTick) {
    Start(personas::kMechanical);
    dlg->OnTimer(ui::timers::kVersionCheck);
    EXPECT_FALSE(host.TimerRunning(ui::timers::kVersionCheck));
}

}  // namespace
}  // namespace fendrel::test
