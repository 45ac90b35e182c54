/*
 * Builds the operation table one row per index, where each row joins the label taken from kLabels
 * by that index with where Execute sends the work, the field groups the selection update enables,
 * a rights rule and optional presets for the file-type box and the code caption. Row fills the
 * common members and the With helpers wrap it to add presets, so each row is one expression. After
 * the list is built, only UiThread rows get their work, looked up by index; the other functions
 * give labels and box items by position.
 */
#include "ui/OperationCatalogue.h"

#include <array>

#include "ops/local/LocalOperations.h"
#include "ui/ControlIds.h"

namespace fendrel::ui {
namespace {

// One label per operation index; Row reads it unchecked, so every index passed to Row must lie in
// 0..kOperationCount-1, while OperationLabel checks its bounds.
constexpr std::array<const char*, kOperationCount> kLabels = {
    "★【管理员】文件分发●", "★【激光组】激光文件●", "★【公用】文件重命名●", "★【设计】图纸上传●",
    "★【公用】检索文件●",   "★【公用】图纸下载●",   "★【公用】文件划分●",   "★【公用】版本检查●",
    "★【公用】强制更新●",   "★【线束】文件重命名●", "★【管理员】纸质图纸●", "★【管理员】生成清单●",
    "★【线束】批量序号●",   "★【设计】ＰＣＢ上传●", "★【公用】ＰＣＢ下载●", "★【设计】规格书上传●",
    "★【公用】规格书下载●", "★【设计】软件上传●",   "★【公用】软件下载●",   "★【设计】ＵＩ上传●",
    "★【公用】ＵＩ下载●",   "★【销售】招标上传●",   "★【公用】招标下载●",   "★【项目】验收下载●",
    "★【人事】面试上传●",   "★【人事】面试下载●",   "★【运维】证书上传●",   "★【运维】证书下载●",
    "★【公用】单个文件●",   "★【上传】任务下发●",   "★【上传】知识库※●",   "★【公用】清除日志●",
    "★【公用】清除图号●",   "★【管理员】文件检查●", "★【公用】图号检查●",
};

using namespace fields;
namespace bits = identity::rights;

// Members not set here keep their defaults: no file-type preset (-1), the default code caption
// (nullptr), no drawing kind by role, and empty work and launcher.
OperationRow Row(int index, RunsOn runs, unsigned groups, RightsRule rule) {
    OperationRow row;
    row.index = index;
    row.label = kLabels[static_cast<std::size_t>(index)];
    row.runs = runs;
    row.fieldGroups = groups;
    row.allowed = rule;
    return row;
}

// Takes the row by value and returns the changed copy, so it can wrap a Row call;
// WithFileType(Row(0, ...), 1) makes the file-type box show its second item when operation 0 is
// selected.
OperationRow WithFileType(OperationRow row, int item) {
    row.fileTypeShown = item;
    return row;
}

OperationRow WithCaption(OperationRow row, const char* caption) {
    row.codeCaption = caption;
    return row;
}

}  // namespace

std::vector<OperationRow> BuiltInCatalogue() {
    using R = RunsOn;
    // Bits 5, 0 and 1 give 32 + 1 + 2 = 35; operation 4 adds kNumberList (8) for 43.
    const unsigned localFolders = kFileType | kInputFolder | kOutputFolder;
    // Written in index order, so a row's position equals its index, which the rows[3] assignment
    // below relies on; rows 7, 8 and 31 enable no field group.
    std::vector<OperationRow> rows = {
        WithFileType(Row(0, R::Launcher, kInputFolder | kCode | kMode, rules::ArchiveRoomOrAdministrator), 1),
        WithFileType(Row(1, R::Launcher, kOutputFolder | kCode, rules::LaserGroupOrAdministrator), 1),
        WithFileType(Row(2, R::UiThread, localFolders, rules::UidGiven), 1),
        WithFileType(Row(3, R::Launcher, kTypeSelector | kFileType | kInputFolder, rules::DrawingUpload), 0),
        WithFileType(Row(4, R::UiThread, localFolders | kNumberList, rules::UidGiven), 0),
        Row(5, R::Launcher, kTypeSelector | kOutputFolder | kCode, rules::DrawingDownload),
        WithFileType(Row(6, R::UiThread, localFolders, rules::UidGiven), 0),
        Row(7, R::VersionCheck, 0, rules::Always),
        Row(8, R::VersionCheck, 0, rules::Always),
        WithFileType(Row(9, R::UiThread, localFolders, rules::UidGiven), 0),
        WithFileType(Row(10, R::UiThread, kInputFolder | kOutputFolder, rules::UidGiven), 0),
        WithFileType(Row(11, R::UiThread, kInputFolder | kOutputFolder | kCount, rules::UidGiven), 0),
        WithFileType(Row(12, R::UiThread, localFolders, rules::UidGiven), 0),
        Row(13, R::Worker, kInputFolder, rules::PcbDesigner),
        WithCaption(Row(14, R::Worker, kTypeSelector | kOutputFolder | kCode, rules::PcbDownload), "物料代码"),
        Row(15, R::Worker, kInputFolder, rules::BitAndUidGiven<bits::kSpecSheetUpload>),
        WithCaption(Row(16, R::Worker, kTypeSelector | kOutputFolder | kCode,
                        rules::BitAndUidGiven<bits::kSpecSheetDownload>), "物料代码"),
        Row(17, R::Worker, kInputFolder, rules::BitAndUidGiven<bits::kSoftwareUpload>),
        WithCaption(Row(18, R::Worker, kOutputFolder | kCode | kNumberList,
                        rules::BitAndUidGiven<bits::kSoftwareDownload>), "版本管理ID"),
        Row(19, R::Worker, kInputFolder, rules::UiUpload),
        WithCaption(Row(20, R::Worker, kTypeSelector | kOutputFolder | kCode, rules::UidValid), "物料代码"),
        Row(21, R::Worker, kInputFolder, rules::BidUpload),
        WithCaption(Row(22, R::Worker, kTypeSelector | kOutputFolder | kCode | kNumberList, rules::UidValid),
                    "招标信息ID"),
        Row(23, R::Launcher, kOutputFolder | kCode, rules::HasDepartment),
        Row(24, R::Worker, kInputFolder, rules::BitAndUidGiven<bits::kInterviewUpload>),
        WithCaption(Row(25, R::Worker, kOutputFolder | kCode | kNumberList,
                        rules::BitAndUidGiven<bits::kInterviewDownload>), "面试管理ID"),
        Row(26, R::Worker, kInputFolder, rules::BitAndUidGiven<bits::kCertificateUpload>),
        WithCaption(Row(27, R::Worker, kOutputFolder | kCode | kNumberList,
                        rules::BitAndUidGiven<bits::kCertificateDownload>), "证书管理ID"),
        WithCaption(Row(28, R::Worker, kTypeSelector | kOutputFolder | kCode, rules::SingleFile), "ID"),
        Row(29, R::Launcher, kInputFolder, rules::UidGiven),
        Row(30, R::Launcher, kInputFolder, rules::UidGiven),
        Row(31, R::ClearLog, 0, rules::Always),
        Row(32, R::ClearNumbers, kNumberList, rules::UidGiven),
        Row(33, R::Launcher, kCode, rules::ArchiveRoomOrAdministrator),
        Row(34, R::Launcher, kInputFolder, rules::UidGiven),
    };
    // Set after the list because no helper sets it; operation 3 then picks its type selector item
    // by role.
    rows[3].drawingKindByRole = true;

    // The work of each operation, as it lands in the build. The local operations name their own
    // handlers, so the index-to-handler mapping lives in one place. Operations without work
    // report that they are not available.
    for (OperationRow& row : rows)
        if (row.runs == RunsOn::UiThread) row.work = ops::FindLocalOperation(row.index);
    return rows;
}

// Guards the array read, so -1 or any index past the table gives the empty text.
std::string OperationLabel(int index) {
    if (index < 0 || index >= kOperationCount) return {};
    return kLabels[static_cast<std::size_t>(index)];
}

// Operations 3 and 5, 13 and 14, 15 and 16, and 19 and 20 share one list each, so an item index
// names the same kind in both; an index not listed gets no items.
std::vector<std::string> TypeSelectorItems(int operationIndex) {
    switch (operationIndex) {
    case 3: case 5:
        return {"机械图纸", "线束图纸", "ＵＩ图纸"};
    case 13: case 14:
        return {"PCB设计文件", "PCB制版文件", "PCB组装文件"};
    case 15: case 16:
        return {"中文版本规格书", "英文版本规格书", "相关测试工具"};
    case 19: case 20:
        return {"需求文件", "输出文件", "UI源文件"};
    case 22:
        return {"招标文件", "价格册文件", "综合册文件"};
    case 28:
        return {"机械图纸文件", "机械激光文件", "机械工艺PDF", "机械工艺DXF", "线束图纸文件", "任务看板ZIP",
                "BOM导出xlsx",  "案例导出xlsx", "研发选型zip", "技能测评zip", "荣誉证书",     "绩效核查",
                "研发调整",     "质量报告",     "机械其它文件", "集采问卷反馈", "任务下发附件", "知识库附件",
                "导出任务下发"};
    default:
        return {};
    }
}

// A row's fileTypeShown is a position in this list: 1, as in rows 0, 1 and 2, is the second item.
std::vector<std::string> FileTypeItems() { return {"PDF文件", "DXF文件", "ZIP文件"}; }

std::vector<std::string> ModeItems() { return {"全量上传", "增量上传"}; }

}  // namespace fendrel::ui
