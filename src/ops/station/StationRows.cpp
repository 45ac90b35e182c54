/*
 * Builds the table of the four laser-station operations, indices 0, 1, 33 and 34. Each row ties
 * the fields shown and the checks run on them to a permission rule, a help text and a launcher
 * from the operation's own file, and that launcher decides at start whether the work runs. Rows 0
 * and 1 move files and take a folder and a project number; row 33 takes only the number and row 34
 * only an input folder.
 */
#include "ops/station/StationRows.h"

#include <array>

#include "ops/station/DrawingNumberCheck.h"
#include "ops/station/LaserDistribution.h"
#include "ops/station/LaserFetch.h"
#include "ops/station/StationFileCheck.h"

namespace fendrel::ops::station {
namespace {

// Help lines for a row, the first being its title. The array size must fit the lines: more lines
// fail to compile, fewer leave null pointers at the end.
constexpr std::array<const char*, 8> kHelp0 = {
    "●【文件分发】——【档案管理员】使用",
    "第1步：选择输入文件夹，根据源文件进行上传至激光中转站",
    "第2步：输入项目编号",
    "全量上传：将激光原文件夹下所对应项目编号下的所有文件删除并重新上传",
    "增量上传：不删除激光原文件夹下所对应的文件，上传本地的文件",
    "温馨提示：",
    "（1）输入文件夹下会自动查找对应项目编号的文件夹",
    "（2）输入文件夹下会自动查找对应项目编号的文件夹",
};
constexpr std::array<const char*, 5> kHelp1 = {
    "●【激光文件】——【激光组】使用",
    "第1步：选择输出文件夹，依据图号进文件复制（从激光中转站获取）",
    "第2步：输入项目编号",
    "温馨提示：",
    "（1）输出文件夹下会自动创建项目编号",
};
constexpr std::array<const char*, 5> kHelp33 = {
    "●【文件检查】——【档案管理员】使用",
    "第1步：输入项目编号",
    "温馨提示：",
    "（1）输入的项目编号在激光中转站的服务器上存在",
    "（2）检查图号是否有相同的",
};
constexpr std::array<const char*, 5> kHelp34 = {
    "●【图号检查】——【公用】使用",
    "第1步：选择输入文件夹，进行查找",
    "温馨提示：",
    "（1）输入的项目编号在输入文件夹上存在",
    "（2）检查图号是否有相同的",
};

}  // namespace

// Built anew on each call, so each call also builds a fresh launcher for every row.
std::vector<OperationRow> Rows() {
    // Row 33 has the same allowed rule as row 0, but its launcher tests the department again and
    // refuses a project number that is not one folder name.
    return {
        {.index = 0,
         .label = "★【管理员】文件分发●",
         .runs = RunsOn::Launcher,
         .fieldGroups = fields::kInputFolder | fields::kCode | fields::kMode,
         .fileTypeShown = 1,
         .allowed = rules::ArchiveRoomOrAdministrator,
         .checks = [](Checker& check) { check.Folder(FolderRole::Input).ProjectNumber(); },
         .help = kHelp0,
         .launcher = LaserDistributionLauncher()},
        {.index = 1,
         .label = "★【激光组】激光文件●",
         .runs = RunsOn::Launcher,
         .fieldGroups = fields::kOutputFolder | fields::kCode,
         .fileTypeShown = 1,
         .allowed = rules::LaserGroupOrAdministrator,
         .checks = [](Checker& check) { check.Folder(FolderRole::Output).ProjectNumber(); },
         .help = kHelp1,
         .launcher = LaserFetchLauncher()},
        {.index = 33,
         .label = "★【管理员】文件检查●",
         .runs = RunsOn::Launcher,
         .fieldGroups = fields::kCode,
         .allowed = rules::ArchiveRoomOrAdministrator,
         .checks = [](Checker& check) { check.ProjectNumber(); },
         .help = kHelp33,
         .launcher = StationFileCheckLauncher()},
        {.index = 34,
         .label = "★【公用】图号检查●",
         .runs = RunsOn::Launcher,
         .fieldGroups = fields::kInputFolder,
         .allowed = rules::UidGiven,
         .checks = [](Checker& check) { check.Folder(FolderRole::Input); },
         .help = kHelp34,
         .launcher = DrawingNumberCheckLauncher()},
    };
}

}  // namespace fendrel::ops::station
