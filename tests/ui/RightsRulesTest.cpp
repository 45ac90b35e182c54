// Which operations each persona may run, as the selection update decides, and the notices and
// presets that come with the decision.
#include <set>

#include <fmt/format.h>

#include "DialogFixture.h"
#include "ui/OperationCatalogue.h"

namespace fendrel::test {
namespace {

using ui::ids::kTypeSelector;

std::set<int> Union(std::set<int> a, const std::set<int>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

const std::set<int> kAlways = {7, 8, 31};
const std::set<int> kUidGiven = {2, 4, 6, 9, 10, 11, 12, 29, 30, 32, 34};
// Every workstation in the roster with a valid UID and a department.
const std::set<int> kStaff = Union(Union(kAlways, kUidGiven), {20, 22, 23});

struct RightsCase {
    Persona persona;
    std::set<int> allowed;
};

class RightsTable : public DialogTest {};

TEST_F(RightsTable, EachPersonaMayRunExactlyItsOperations) {
    std::set<int> all;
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
        Start(c.persona);
        std::set<int> allowed;
        for (int i = 0; i < ui::kOperationCount; ++i) {
            SCOPED_TRACE(i);
            Select(i);
            if (dlg->MayExecute()) allowed.insert(i);
            // The operation list is usable again whatever the rule said.
            EXPECT_TRUE(Ctl(ui::ids::kOperationList).enabled);
            bool refusedLogged = LogLines().back() == fmt::format("无权限操作！【{}】", i);
            EXPECT_EQ(refusedLogged, !dlg->MayExecute());
        }
        EXPECT_EQ(allowed, c.allowed);
    }
}

TEST_F(RightsTable, AdministratorMayExecuteWhatItsRuleRefusesButTheButtonFollowsTheRule) {
    Start(personas::kAdministrator);
    Select(14);  // PCB download needs bit 0x08, which even the administrator's -1 has
    EXPECT_TRUE(Ctl(ui::ids::kExecute).enabled);
    Select(28);
    dlg->OnSelectionChanged(kTypeSelector, 7);  // integration test department only
    EXPECT_TRUE(dlg->MayExecute());
    EXPECT_FALSE(Ctl(ui::ids::kExecute).enabled);
    EXPECT_TRUE(Ctl(ui::ids::kOperationList).enabled);
    EXPECT_NE(LogLines().back(), "无权限操作！【28】");
}

TEST_F(RightsTable, PcbDownloadOfDesignFilesNeedsAPcbDesigner) {
    Start(personas::kElectronicsNoHarness);
    std::size_t before = LogSize();
    Select(14);
    EXPECT_FALSE(dlg->MayExecute());
    EXPECT_EQ(LogLines(before), (std::vector<std::string>{"设计文件不能下载", "无权限操作！【14】"}));

    before = LogSize();
    dlg->OnSelectionChanged(kTypeSelector, 1);  // production files
    EXPECT_TRUE(dlg->MayExecute());
    EXPECT_EQ(Ctl(kTypeSelector).selection, 1) << "the user's choice survives its own update";
    EXPECT_EQ(LogSize(), before);
}

TEST_F(RightsTable, PcbDownloadWithoutItsBitIsNotOpen) {
    Start(personas::kMechanical);
    std::size_t before = LogSize();
    Select(14);
    EXPECT_EQ(LogLines(before), (std::vector<std::string>{"未开放权限", "无权限操作！【14】"}));
}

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
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.persona.name) + " type " + std::to_string(c.type));
        Start(c.persona);
        Select(28);
        dlg->OnSelectionChanged(kTypeSelector, c.type);
        EXPECT_EQ(dlg->MayExecute(), c.allowed);
    }
}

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
    Start(personas::kElectronicsNoHarness);
    std::size_t before = LogSize();
    Select(3);
    EXPECT_EQ(LogLines(before),
              (std::vector<std::string>{"非线束设计人员-0A", "非线束设计人员-0A", "无权限操作！【3】"}));
}

TEST_F(RightsTable, SelectionUpdateEnablesTheRowsFieldsAndCaption) {
    using namespace ui::ids;
    Start(personas::kAdministrator);
    struct Case {
        int op;
        std::set<int> enabled;
        const char* caption;
        int fileType;
        bool typeVisible;
    };
    const std::set<int> fieldIds = {kInputFolder, kBrowseInput, kPickInput, kOutputFolder, kBrowseOutput,
                                    kPickOutput,  kCode,        kNumberList, kCount,       kFileType,
                                    kMode,        kTypeSelector};
    const Case cases[] = {
        {0, {kInputFolder, kBrowseInput, kPickInput, kCode, kMode}, "项目编号", 1, false},
        {2, {kFileType, kInputFolder, kBrowseInput, kPickInput, kOutputFolder, kBrowseOutput, kPickOutput}, "项目编号", 1, false},
        {11, {kInputFolder, kBrowseInput, kPickInput, kOutputFolder, kBrowseOutput, kPickOutput, kCount}, "项目编号", 0, false},
        {14, {kTypeSelector, kOutputFolder, kBrowseOutput, kPickOutput, kCode}, "物料代码", -1, true},
        {18, {kOutputFolder, kBrowseOutput, kPickOutput, kCode, kNumberList}, "版本管理ID", -1, false},
        {22, {kTypeSelector, kOutputFolder, kBrowseOutput, kPickOutput, kCode, kNumberList}, "招标信息ID", -1, true},
        {28, {kTypeSelector, kOutputFolder, kBrowseOutput, kPickOutput, kCode}, "ID", -1, true},
        {31, {}, "项目编号", -1, false},
        {32, {kNumberList}, "项目编号", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        dlg->OnSelectionChanged(kFileType, 2);
        Select(c.op);
        for (int id : fieldIds) EXPECT_EQ(Ctl(id).enabled, c.enabled.count(id) == 1) << "control " << id;
        EXPECT_EQ(Ctl(kCodeCaption).text, c.caption);
        EXPECT_EQ(Ctl(kFileType).selection, c.fileType == -1 ? 2 : c.fileType);
        EXPECT_EQ(Ctl(kTypeSelector).visible, c.typeVisible);
        // An operation without items only hides the box; its old items stay behind.
        if (c.typeVisible) {
            EXPECT_EQ(Ctl(kTypeSelector).items, ui::TypeSelectorItems(c.op));
        }
    }
}

}  // namespace
}  // namespace fendrel::test
