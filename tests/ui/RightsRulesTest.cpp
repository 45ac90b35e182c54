// Which operations each persona may run, as the selection update decides, and the notices and
// presets that come with the decision.
#include <cstdint>
#include <iterator>
#include <set>

#include <fmt/format.h>

#include "DialogFixture.h"
#include "ops/Catalogue.h"

namespace fendrel::test {
namespace {

using ui::ids::kTypeSelector;

// Takes the first set by value and inserts into that copy. This lets constant sets be combined
// without changing either one.
std::set<int> Union(std::set<int> a, const std::set<int>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// Operations every persona may run, even the stranger who is not in the roster.
const std::set<int> kAlways = {7, 8, 31};
// Operations that come with a UID. The guest persona gets all of them, plus 23 and kAlways.
const std::set<int> kUidGiven = {2, 4, 6, 9, 10, 11, 12, 29, 30, 32, 34};
// Every workstation in the roster with a valid UID and a department.
const std::set<int> kStaff = Union(Union(kAlways, kUidGiven), {20, 22, 23});

// One persona and the exact set of operation indices it may run. Missing or extra indices both
// fail the comparison.
struct RightsCase {
    Persona persona;
    std::set<int> allowed;
};

class RightsTable : public DialogTest {};

// Selects every operation for every persona and collects those MayExecute allows. The collected
// set must match the expected set exactly.
TEST_F(RightsTable, EachPersonaMayRunExactlyItsOperations) {
    std::set<int> all;
    // Every index from 0 to kOperationCount-1. This is the administrator's expected set.
    for (int i = 0; i < ui::kOperationCount; ++i) all.insert(i);
    const RightsCase cases[] = {
        {personas::kStranger, kAlways},
        {personas::kGuestUidZero, Union(Union(kAlways, kUidGiven), {23})},
        {personas::kArchive, Union(kStaff, {0, 3, 5, 33})},
        {personas::kLaser, Union(kStaff, {1})},
        {personas::kMechanical, Union(kStaff, {3, 5, 19, 28})},
        {personas::kPcbDesigner, Union(kStaff, {3, 5, 13, 14, 18, 28})},
        {personas::kElectronicsNoHarness, Union(kStaff, {21})},
        {personas::kHumanResources, Union(kStaff, {24, 25, 26, 27})},
        {personas::kOperations, Union(kStaff, {15, 16, 17, 18})},
        {personas::kSales, Union(kStaff, {21})},
        {personas::kProduct, Union(kStaff, {19})},
        {personas::kIntegrationTest, kStaff},
        {personas::kAdministrator, all},
    };
    for (const RightsCase& c : cases) {
        SCOPED_TRACE(c.persona.name);
        // Start builds a new dialog for this persona, so each case begins from that persona's own
        // start-up state.
        Start(c.persona);
        std::set<int> allowed;
        for (int i = 0; i < ui::kOperationCount; ++i) {
            SCOPED_TRACE(i);
            Select(i);
            if (dlg->MayExecute()) allowed.insert(i);
            // The operation list is usable again whatever the rule said.
            EXPECT_TRUE(Ctl(ui::ids::kOperationList).enabled);
            // After each selection update, the last log line is the refusal text with the index
            // exactly when MayExecute is false. For example, a stranger selecting 14 must end on
            // the refusal with 14.
            bool refusedLogged = LogLines().back() == fmt::format("无权限操作！【{}】", i);
            EXPECT_EQ(refusedLogged, !dlg->MayExecute());
            // Only the administrator's flag departs from the rule; everywhere else the button
            // shows what Execute would do.
            if (std::string(c.persona.name) != personas::kAdministrator.name) {
                EXPECT_EQ(Ctl(ui::ids::kExecute).enabled, dlg->MayExecute());
            }
        }
        EXPECT_EQ(allowed, c.allowed);
    }
}

// The administrator's flag lets Execute run even where the rule refuses. The button still shows
// the rule's answer, and no refusal is logged.
TEST_F(RightsTable, AdministratorMayExecuteWhatItsRuleRefusesButTheButtonFollowsTheRule) {
    Start(personas::kAdministrator);
    Select(14);  // PCB download needs bit 0x08, which even the administrator's -1 has
    EXPECT_TRUE(Ctl(ui::ids::kExecute).enabled);
    Select(28);
    // Changing the type selector runs the selection update again with type 7. Under that type the
    // rule refuses operation 28.
    dlg->OnSelectionChanged(kTypeSelector, 7);  // integration test department only
    EXPECT_TRUE(dlg->MayExecute());
    EXPECT_FALSE(Ctl(ui::ids::kExecute).enabled);
    EXPECT_TRUE(Ctl(ui::ids::kOperationList).enabled);
    // Here the refusal line would only appear if the flag had not applied.
    EXPECT_NE(LogLines().back(), "无权限操作！【28】");
}

// The non-harness electronics persona can't take design files, the type preset for 14. The update
// logs the design-file notice, then the refusal.
TEST_F(RightsTable, PcbDownloadOfDesignFilesNeedsAPcbDesigner) {
    Start(personas::kElectronicsNoHarness);
    std::size_t before = LogSize();
    Select(14);
    EXPECT_FALSE(dlg->MayExecute());
    EXPECT_EQ(LogLines(before), (std::vector<std::string>{"设计文件不能下载", "无权限操作！【14】"}));

    before = LogSize();
    // Type 1 makes the rule allow the run. It adds no log lines, and the update leaves the user's
    // chosen type in place.
    dlg->OnSelectionChanged(kTypeSelector, 1);  // production files
    EXPECT_TRUE(dlg->MayExecute());
    EXPECT_EQ(Ctl(kTypeSelector).selection, 1) << "the user's choice survives its own update";
    EXPECT_EQ(LogSize(), before);
}

// The mechanical persona lacks operation 14's bit. The "not open" notice comes before the refusal,
// not the design-file notice.
TEST_F(RightsTable, PcbDownloadWithoutItsBitIsNotOpen) {
    Start(personas::kMechanical);
    std::size_t before = LogSize();
    Select(14);
    EXPECT_EQ(LogLines(before), (std::vector<std::string>{"未开放权限", "无权限操作！【14】"}));
}

// Operation 28 decides by the chosen type as well as by persona. For example, the mechanical
// persona is allowed types 0, 14 and 18 but refused 6, 7 and 19, while the integration test
// persona is refused 0 but allowed 6 and 7.
TEST_F(RightsTable, SingleFileDownloadDecidesByType) {
    struct Case {
        Persona persona;
        int type;
        bool allowed;
    };
    const Case cases[] = {
        {personas::kMechanical, 0, true},        {personas::kMechanical, 14, true},
        {personas::kMechanical, 6, false},       {personas::kMechanical, 7, false},
        {personas::kMechanical, 18, true},       {personas::kIntegrationTest, 0, false},
        {personas::kIntegrationTest, 6, true},   {personas::kIntegrationTest, 7, true},
        {personas::kGuestUidZero, 5, true},      {personas::kStranger, 5, false},
        {personas::kStranger, 7, false},         {personas::kMechanical, 19, false},
    };
    // Each case starts a new dialog, selects 28, and then sets the type, so the rule runs for that
    // type on the last update.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.persona.name) + " type " + std::to_string(c.type));
        Start(c.persona);
        Select(28);
        dlg->OnSelectionChanged(kTypeSelector, c.type);
        EXPECT_EQ(dlg->MayExecute(), c.allowed);
    }
}

// Selecting operation 3 presets the type selector by role: 0 for mechanical and archive, 1 for the
// PCB designer and administrator. Each of these personas may then run it.
TEST_F(RightsTable, DrawingUploadPresetsTheKindByRoleAndNotesNonHarnessElectronics) {
    struct Case {
        Persona persona;
        int kind;
    };
    for (const Case& c : {Case{personas::kMechanical, 0}, Case{personas::kPcbDesigner, 1},
                          Case{personas::kAdministrator, 1}, Case{personas::kArchive, 0}}) {
        SCOPED_TRACE(c.persona.name);
        Start(c.persona);
        Select(3);
        EXPECT_EQ(Ctl(kTypeSelector).selection, c.kind);
        EXPECT_TRUE(dlg->MayExecute());
    }

    // The harness test runs for the preset and again for the rule; each time it leaves its note.
    dlg.reset();
    // For this persona both runs of the harness test leave a note before the refusal, so the same
    // notice appears twice.
    Start(personas::kElectronicsNoHarness);
    std::size_t before = LogSize();
    Select(3);
    EXPECT_EQ(LogLines(before),
              (std::vector<std::string>{"非线束设计人员-0A", "非线束设计人员-0A", "无权限操作！【3】"}));
}

// For every operation, checks which field controls are enabled, the code caption, the file-type
// item and the type selector's visibility and items.
TEST_F(RightsTable, SelectionUpdateEnablesEachRowsFieldsCaptionAndTypeItems) {
    using namespace ui::ids;
    using Items = std::vector<std::string>;
    // Each row of the window groups a field with its buttons or caption. A group is enabled or
    // disabled together.
    const std::set<int> in = {kInputFolder, kBrowseInput, kPickInput};
    const std::set<int> out = {kOutputFolder, kBrowseOutput, kPickOutput};
    const std::set<int> code = {kCode, kCodeCaption};
    const std::set<int> list = {kNumberList, kNumberListCaption};
    const std::set<int> count = {kCount}, fileType = {kFileType}, mode = {kMode}, type = {kTypeSelector};
    // Merges several control groups into one set of ids.
    auto all = [](std::initializer_list<std::set<int>> groups) {
        std::set<int> ids;
        for (const auto& g : groups) ids.insert(g.begin(), g.end());
        return ids;
    };
    const Items drawings = {"机械图纸", "线束图纸", "ＵＩ图纸"};
    const Items pcb = {"PCB设计文件", "PCB制版文件", "PCB组装文件"};
    const Items spec = {"中文版本规格书", "英文版本规格书", "相关测试工具"};
    const Items uiFiles = {"需求文件", "输出文件", "UI源文件"};
    const Items bid = {"招标文件", "价格册文件", "综合册文件"};
    const Items single = {"机械图纸文件", "机械激光文件", "机械工艺PDF", "机械工艺DXF", "线束图纸文件",
                          "任务看板ZIP",  "BOM导出xlsx",  "案例导出xlsx", "研发选型zip", "技能测评zip",
                          "荣誉证书",     "绩效核查",     "研发调整",     "质量报告",     "机械其它文件",
                          "集采问卷反馈", "任务下发附件", "知识库附件",   "导出任务下发"};
    // Guards the count of single-file type items, 19, so a dropped or added label fails here
    // first.
    ASSERT_EQ(single.size(), 19u);
    struct Case {
        int op;
        std::set<int> enabled;
        const char* caption;
        int fileType;  // item the file-type box shows; -1: left as it was
        Items typeItems;  // empty: the type selector is hidden
    };
    const Case cases[] = {
        {0, all({in, code, mode}), "项目编号", 1, {}},
        {1, all({out, code}), "项目编号", 1, {}},
        {2, all({fileType, in, out}), "项目编号", 1, {}},
        {3, all({type, fileType, in}), "项目编号", 0, drawings},
        {4, all({fileType, in, out, list}), "项目编号", 0, {}},
        {5, all({type, out, code}), "项目编号", -1, drawings},
        {6, all({fileType, in, out}), "项目编号", 0, {}},
        {7, {}, "项目编号", -1, {}},
        {8, {}, "项目编号", -1, {}},
        {9, all({fileType, in, out}), "项目编号", 0, {}},
        {10, all({in, out}), "项目编号", 0, {}},
        {11, all({in, out, count}), "项目编号", 0, {}},
        {12, all({fileType, in, out}), "项目编号", 0, {}},
        {13, in, "项目编号", -1, pcb},
        {14, all({type, out, code}), "物料代码", -1, pcb},
        {15, in, "项目编号", -1, spec},
        {16, all({type, out, code}), "物料代码", -1, spec},
        {17, in, "项目编号", -1, {}},
        {18, all({out, code, list}), "版本管理ID", -1, {}},
        {19, in, "项目编号", -1, uiFiles},
        {20, all({type, out, code}), "物料代码", -1, uiFiles},
        {21, in, "项目编号", -1, {}},
        {22, all({type, out, code, list}), "招标信息ID", -1, bid},
        {23, all({out, code}), "项目编号", -1, {}},
        {24, in, "项目编号", -1, {}},
        {25, all({out, code, list}), "面试管理ID", -1, {}},
        {26, in, "项目编号", -1, {}},
        {27, all({out, code, list}), "证书管理ID", -1, {}},
        {28, all({type, out, code}), "ID", -1, single},
        {29, in, "项目编号", -1, {}},
        {30, in, "项目编号", -1, {}},
        {31, {}, "项目编号", -1, {}},
        {32, list, "项目编号", -1, {}},
        {33, code, "项目编号", -1, {}},
        {34, in, "项目编号", -1, {}},
    };
    ASSERT_EQ(std::size(cases), static_cast<std::size_t>(ui::kOperationCount));
    // Every field control checked on each row. Any id not in the case's enabled set must be
    // disabled.
    const std::set<int> fieldIds = all({in, out, code, list, count, fileType, mode, type});
    Start(personas::kAdministrator);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        // Operation 14 is selected first so that a stale caption or item list from it would show
        // up in the next row.
        Select(14);  // a row with a caption of its own and type items before each row
        // File type 2 is set before each row. Rows marked -1 must leave it at 2, while rows such
        // as op 3 reset it to 0.
        dlg->OnSelectionChanged(kFileType, 2);
        Select(c.op);
        for (int id : fieldIds) EXPECT_EQ(Ctl(id).enabled, c.enabled.count(id) == 1) << "control " << id;
        EXPECT_EQ(Ctl(kCodeCaption).text, c.caption);
        EXPECT_EQ(Ctl(kFileType).selection, c.fileType == -1 ? 2 : c.fileType);
        // The type selector is visible exactly when the row has type items.
        EXPECT_EQ(Ctl(kTypeSelector).visible, !c.typeItems.empty());
        // An operation without items only hides the box; its old items stay behind.
        if (!c.typeItems.empty()) {
            EXPECT_EQ(Ctl(kTypeSelector).items, c.typeItems);
        }
    }
}

// The operation list holds all labels in index order even for the stranger. Rights enable or
// disable the run, they don't filter the list.
TEST_F(RightsTable, OperationListShowsTheLabelsInIndexOrder) {
    Start(personas::kStranger);
    EXPECT_EQ(Ctl(ui::ids::kOperationList).items,
              (std::vector<std::string>{
                  "★【管理员】文件分发●", "★【激光组】激光文件●", "★【公用】文件重命名●", "★【设计】图纸上传●",
                  "★【公用】检索文件●",   "★【公用】图纸下载●",   "★【公用】文件划分●",   "★【公用】版本检查●",
                  "★【公用】强制更新●",   "★【线束】文件重命名●", "★【管理员】纸质图纸●", "★【管理员】生成清单●",
                  "★【线束】批量序号●",   "★【设计】ＰＣＢ上传●", "★【公用】ＰＣＢ下载●", "★【设计】规格书上传●",
                  "★【公用】规格书下载●", "★【设计】软件上传●",   "★【公用】软件下载●",   "★【设计】ＵＩ上传●",
                  "★【公用】ＵＩ下载●",   "★【销售】招标上传●",   "★【公用】招标下载●",   "★【项目】验收下载●",
                  "★【人事】面试上传●",   "★【人事】面试下载●",   "★【运维】证书上传●",   "★【运维】证书下载●",
                  "★【公用】单个文件●",   "★【上传】任务下发●",   "★【上传】知识库※●",   "★【公用】清除日志●",
                  "★【公用】清除图号●",   "★【管理员】文件检查●", "★【公用】图号检查●",
              }));
}

// Identities made up so that one term of a rule decides: each pair differs in that term only.
TEST(RightsRules, ASingleTermDecides) {
    // A rule tested straight from the catalogue row, without the dialog. The name says which term
    // differs from its pair.
    struct Case {
        const char* name;
        int op;
        identity::Identity who;
        bool allowed;
    };
    // Builds an identity with only uid, department and rights set. All else keeps its default.
    auto who = [](const char* uid, const char* department, std::uint32_t rights) {
        identity::Identity i;
        i.uid = uid;
        i.department = department;
        i.rights = rights;
        return i;
    };
    // Operation 3 needs both a UID and bit 0x2000, and 5 needs both a UID and 0x4000. Operation 19
    // accepts 0x8000 or 0x10000 even without a UID. Operation 21 needs only 0x02. Operation 23
    // turns on the department alone, so full rights with an empty department are refused.
    const Case cases[] = {
        {"drawing upload bit with UID", 3, who("9", "X", 0x2000), true},
        {"drawing upload bit without UID", 3, who("", "X", 0x2000), false},
        {"drawing upload without the bit", 3, who("9", "X", 0x4000), false},
        {"drawing download bit with UID", 5, who("9", "X", 0x4000), true},
        {"drawing download bit without UID", 5, who("", "X", 0x4000), false},
        {"drawing download without the bit", 5, who("9", "X", 0x2000), false},
        {"UI upload bit 0x8000 alone", 19, who("", "X", 0x8000), true},
        {"UI upload bit 0x10000 alone", 19, who("", "X", 0x10000), true},
        {"UI upload neither bit", 19, who("9", "X", 0x20000), false},
        {"bid upload bit without UID", 21, who("", "", 0x02), true},
        {"bid upload without the bit", 21, who("9", "X", 0x04), false},
        {"acceptance download UID with empty department", 23, who("9", "", 0xFFFFFFFF), false},
        {"acceptance download department without UID", 23, who("", "X", 0), true},
    };
    const std::vector<ops::OperationRow> catalogue = ops::BuiltInCatalogue();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ops::Notices notices;
        // Each rule is called with 0 as its second argument. No case here may leave a notice, so
        // each answer comes from the rule's terms alone.
        EXPECT_EQ(catalogue[static_cast<std::size_t>(c.op)].allowed(c.who, 0, notices), c.allowed);
        EXPECT_TRUE(notices.empty());
    }
}

}  // namespace
}  // namespace fendrel::test
