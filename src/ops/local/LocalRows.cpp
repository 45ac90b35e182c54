/*
 * Builds the catalogue rows for the local file operations and for the two commands that clear the
 * log and the number list. Each row ties an index to its label, the field groups the window shows,
 * the checks run before the work, the help lines and the work function. The help texts are fixed
 * arrays at namespace scope, and each row refers to one of them.
 */
#include "ops/local/LocalRows.h"

#include <array>

#include "ops/local/DivideFiles.h"
#include "ops/local/DrawingNumberListExport.h"
#include "ops/local/HarnessRenaming.h"
#include "ops/local/PaperDrawings.h"
#include "ops/local/RenameToDrawingNumbers.h"
#include "ops/local/SearchFilesByNumbers.h"

namespace fendrel::ops::local {
namespace {

// Help for row 2. Each std::array size must equal its number of lines, because more initializers
// fail to compile and fewer leave null entries at the end.
constexpr std::array<const char*, 6> kHelp2 = {
    "●【重命名】——【公用】",
    "第1步：选择输入文件夹，根据源文件进行查找",
    "第2步：选择输出文件夹，根据图号列表选择文件复制",
    "温馨提示：",
    "（1）输出文件夹下会自动创建【文件重命名指定文件】",
    "（2）输入文件夹下的文件不会做任何处理",
};
// Help for row 4 (search), the only help that describes the typed number list, matching that row's
// kNumberList field group.
constexpr std::array<const char*, 7> kHelp4 = {
    "●【检索文件】——【公用】生产计划使用",
    "第1步：选择输入文件夹，根据源文件进行查找",
    "第2步：选择输出文件夹，根据图号列表选择文件复制",
    "第3步：输入图号，多个图号换行（可以直接复制excel列表其中一列）",
    "温馨提示：",
    "（1）图号或者物料代码都可以；文件名包含或者全部相等时",
    "（2）输出文件夹下会自动创建【获取指定文件】",
};
// Help for row 6; its second step describes dividing the files into sub-folders of 50.
constexpr std::array<const char*, 3> kHelp6 = {
    "●【文件划分】——预留暂不使用",
    "第1步：选择输入文件夹，根据源文件进行划分",
    "第2步：选择输出文件夹，划分目录生成每50个文件创建一个子文件夹",
};
// Help for row 9; it describes the "-Model" suffix that HarnessFileName removes.
constexpr std::array<const char*, 6> kHelp9 = {
    "●【线束重命名】——【线束】设计使用",
    "第1步：选择输入文件夹，根据源文件进行查找",
    "第2步：选择输出文件夹，根据图号列表选择文件复制",
    "温馨提示：",
    "（1）输出文件夹下会自动创建【线束重命名指定文件】",
    "（2）是将文件名后缀【-Model】去掉",
};
// Help for row 10. That row shows no file-type field, because its work uses its own fixed type.
constexpr std::array<const char*, 6> kHelp10 = {
    "●【纸质图纸】——【公用】【档案管理员】",
    "第1步：选择输入文件夹，根据源文件进行查找",
    "第2步：选择输出文件夹，PDF文件复制",
    "温馨提示：",
    "（1）输出文件夹下会自动创建【纸质图纸文件夹】",
    "（2）将所有文件夹下的PDF文件统一复制至【纸质图纸文件夹】",
};
// Help for row 11, the only row whose fields include kCount, which its checks verify with Count().
constexpr std::array<const char*, 6> kHelp11 = {
    "●【生成清单】——【公用】【档案管理员】",
    "第1步：选择输入文件夹，根据PDF源文件进行查找",
    "第2步：选择输出文件夹，存放导出的清单",
    "温馨提示：",
    "（1）输出文件夹下会自动创建【导出图号清单-按照年月日-1.csv】",
    "（2）每个导出图号清单按照输入的数量的图号一个文件（最大500个）",
};
// Help for row 12; it describes padding the number after the last blank with zeros.
constexpr std::array<const char*, 6> kHelp12 = {
    "●【批量序号】——【公用】【线束】",
    "第1步：选择输入文件夹，根据PDF源文件进行查找",
    "第2步：选择输出文件夹，存放从命名后的路径",
    "温馨提示：",
    "（1）输出文件夹下会自动创建【批量序号指定文件】",
    "（2）将最后一位空格的数字前补零",
};
// Help for command 31, which shows no fields, has no checks or work, and is allowed under
// rules::Always.
constexpr std::array<const char*, 3> kHelp31 = {
    "●【清除日志】温馨提示：",
    "（1）将日志列表中的内容清除",
    "（2）双击日志列表内容也会清除",
};
// Help for command 32, which shows the number-list field so that the list it clears is visible.
constexpr std::array<const char*, 2> kHelp32 = {
    "●【清除图号】温馨提示：",
    "（1）将检索文件图号（或物料号）清单内容清除",
};

}  // namespace

// The rows are built anew on each call, and indexes follow catalogue order. Every worker row
// checks both folders, and row 11 also checks the count.
std::vector<OperationRow> Rows() {
    // Rows 31 and 32 leave checks and work unset; their RunsOn value selects the clear command
    // instead of a work function.
    return {
        {.index = 2,
         .label = "★【公用】文件重命名●",
         .runs = RunsOn::Worker,
         .fieldGroups = fields::kFileType | fields::kInputFolder | fields::kOutputFolder,
         .fileTypeShown = 1,
         .allowed = rules::UidGiven,
         .checks = [](Checker& check) { check.Folder(FolderRole::Input).Folder(FolderRole::Output); },
         .help = kHelp2,
         .work = RenameToDrawingNumbers},
        {.index = 4,
         .label = "★【公用】检索文件●",
         .runs = RunsOn::Worker,
         .fieldGroups = fields::kFileType | fields::kInputFolder | fields::kOutputFolder | fields::kNumberList,
         .fileTypeShown = 0,
         .allowed = rules::UidGiven,
         .checks = [](Checker& check) { check.Folder(FolderRole::Input).Folder(FolderRole::Output); },
         .help = kHelp4,
         .work = SearchFilesByNumbers},
        {.index = 6,
         .label = "★【公用】文件划分●",
         .runs = RunsOn::Worker,
         .fieldGroups = fields::kFileType | fields::kInputFolder | fields::kOutputFolder,
         .fileTypeShown = 0,
         .allowed = rules::UidGiven,
         .checks = [](Checker& check) { check.Folder(FolderRole::Input).Folder(FolderRole::Output); },
         .help = kHelp6,
         .work = DivideFiles},
        {.index = 9,
         .label = "★【线束】文件重命名●",
         .runs = RunsOn::Worker,
         .fieldGroups = fields::kFileType | fields::kInputFolder | fields::kOutputFolder,
         .fileTypeShown = 0,
         .allowed = rules::UidGiven,
         .checks = [](Checker& check) { check.Folder(FolderRole::Input).Folder(FolderRole::Output); },
         .help = kHelp9,
         .work = RenameHarnessFiles},
        {.index = 10,
         .label = "★【管理员】纸质图纸●",
         .runs = RunsOn::Worker,
         .fieldGroups = fields::kInputFolder | fields::kOutputFolder,
         .fileTypeShown = 0,
         .allowed = rules::UidGiven,
         .checks = [](Checker& check) { check.Folder(FolderRole::Input).Folder(FolderRole::Output); },
         .help = kHelp10,
         .work = CollectPaperDrawings},
        {.index = 11,
         .label = "★【管理员】生成清单●",
         .runs = RunsOn::Worker,
         .fieldGroups = fields::kInputFolder | fields::kOutputFolder | fields::kCount,
         .fileTypeShown = 0,
         .allowed = rules::UidGiven,
         .checks = [](Checker& check) { check.Folder(FolderRole::Input).Folder(FolderRole::Output).Count(); },
         .help = kHelp11,
         .work = ExportDrawingNumberList},
        {.index = 12,
         .label = "★【线束】批量序号●",
         .runs = RunsOn::Worker,
         .fieldGroups = fields::kFileType | fields::kInputFolder | fields::kOutputFolder,
         .fileTypeShown = 0,
         .allowed = rules::UidGiven,
         .checks = [](Checker& check) { check.Folder(FolderRole::Input).Folder(FolderRole::Output); },
         .help = kHelp12,
         .work = NumberSerialFiles},
        {.index = 31,
         .label = "★【公用】清除日志●",
         .runs = RunsOn::ClearLog,
         .fieldGroups = 0,
         .allowed = rules::Always,
         .help = kHelp31},
        {.index = 32,
         .label = "★【公用】清除图号●",
         .runs = RunsOn::ClearNumbers,
         .fieldGroups = fields::kNumberList,
         .allowed = rules::UidGiven,
         .help = kHelp32},
    };
}

}  // namespace fendrel::ops::local
