/*
 * Holds the main window's layout as one constexpr array of ControlTemplate entries and hands it
 * out as a read-only span. Entries run in tab order. The ten entries given an explicit false for
 * visible come last; the others take the default true. Exactly one entry has id -1, and the
 * ControlSet constructor skips it when it seeds control state. Places and sizes are in dialog
 * units. For example, the title group box starts at 5,4 and is 452 by 341, so it ends at 457,345,
 * inside the 462 by 348 window. The initial texts become each control's starting text in the
 * model.
 */
#include "ui/DialogTemplate.h"

#include <array>

#include "ui/ControlIds.h"

namespace fendrel::ui {
namespace {

using K = ControlKind;

// std::array deduces both the element type and the count from the initialisers, so an entry is
// added or removed here alone. The hidden entries share places with visible ones, for example the
// first hidden list sits at 8,57 like the activity log. This is harmless only while they stay
// hidden.
constexpr std::array kTemplate = {
    ControlTemplate{ids::kTitleGroup, K::GroupBox, "版本1.00.001", 5, 4, 452, 341},
    ControlTemplate{ids::kBrowseInput, K::Button, "选文件夹→", 8, 16, 52, 14},
    ControlTemplate{ids::kInputFolder, K::EditReadOnly, "", 60, 16, 293, 14},
    ControlTemplate{ids::kPickInput, K::Button, "←选文件夹", 353, 16, 46, 14},
    ControlTemplate{ids::kOpenInput, K::Button, "输入文件夹", 399, 16, 54, 14},
    ControlTemplate{ids::kBrowseOutput, K::Button, "选文件夹→", 8, 30, 52, 14},
    ControlTemplate{ids::kOutputFolder, K::EditReadOnly, "", 60, 30, 293, 14},
    ControlTemplate{ids::kPickOutput, K::Button, "←选文件夹", 353, 30, 46, 14},
    ControlTemplate{ids::kOpenOutput, K::Button, "输出文件夹", 399, 30, 54, 14},
    ControlTemplate{ids::kFileType, K::DropDownList, "", 8, 45, 52, 96},
    ControlTemplate{ids::kTypeSelector, K::DropDownList, "", 60, 45, 75, 126},
    ControlTemplate{ids::kCount, K::EditDigits, "", 190, 45, 27, 12},
    ControlTemplate{ids::kMode, K::DropDownList, "", 218, 45, 48, 126},
    ControlTemplate{ids::kCodeCaption, K::StaticRight, "项目编号", 266, 45, 44, 12},
    ControlTemplate{ids::kCode, K::Edit, "", 310, 45, 43, 12},
    ControlTemplate{ids::kNumberListCaption, K::Static, "图号（或物料号）清单", 353, 45, 100, 12},
    ControlTemplate{ids::kNumberList, K::EditMultiLine, "", 353, 57, 100, 57},
    ControlTemplate{ids::kActivityLog, K::ListBox, "", 8, 57, 345, 113},
    ControlTemplate{-1, K::Static, "→\n可\n选\n执\n行\n列\n表\n→", 353, 114, 14, 212},
    ControlTemplate{ids::kOperationList, K::ListBox, "", 367, 114, 86, 212},
    ControlTemplate{ids::kIdText, K::EditReadOnly, "", 8, 171, 223, 14},
    ControlTemplate{ids::kCopyId, K::Button, "★复制ＩＤ", 231, 169, 61, 16},
    ControlTemplate{ids::kForceUpdate, K::Button, "★强制更新", 293, 169, 60, 16},
    ControlTemplate{ids::kErrorList, K::ListBox, "", 8, 185, 223, 33},
    ControlTemplate{ids::kExportFiles, K::ListBox, "", 231, 185, 122, 33},
    ControlTemplate{ids::kHelp, K::EditMultiLineReadOnly, "", 8, 218, 223, 108},
    ControlTemplate{ids::kNotes, K::EditMultiLineReadOnly, "", 231, 218, 122, 108},
    ControlTemplate{ids::kStatus, K::Static, "＿＿", 8, 328, 23, 14},
    ControlTemplate{ids::kUserName, K::Static, "＿＿＿", 31, 328, 29, 14},
    ControlTemplate{ids::kRights, K::Static, "＿＿＿", 60, 328, 16, 14},
    ControlTemplate{ids::kDepartment, K::Static, "＿＿＿＿＿", 76, 328, 42, 14},
    ControlTemplate{ids::kMarquee, K::Static, "", 118, 328, 148, 14},
    ControlTemplate{ids::kHelpDocument, K::Button, "帮助", 266, 326, 40, 16},
    ControlTemplate{ids::kRightsRequest, K::Button, "申请工具权限", 306, 326, 60, 16},
    ControlTemplate{ids::kClose, K::Button, "关闭", 366, 326, 44, 16},
    ControlTemplate{ids::kExecute, K::DefaultButton, "执行", 410, 326, 44, 16},
    // Hidden controls the template has always carried; nothing shows or reads them, so their
    // places only have to lie inside the window. A check box is a button of the check-box style;
    // as these two are never shown, a plain button stands for them.
    ControlTemplate{ids::kSourceCaption, K::Static, "源头的文件夹", 8, 16, 52, 14, false},
    ControlTemplate{ids::kOutputCaption, K::Static, "输出的文件夹", 8, 30, 52, 14, false},
    ControlTemplate{ids::kSuffixCaption, K::Static, "选择文件后缀名", 60, 45, 75, 12, false},
    ControlTemplate{ids::kPdfTypeCheck, K::Button, "PDF文件类型", 135, 45, 55, 12, false},
    ControlTemplate{ids::kDxfTypeCheck, K::Button, "DXF文件类型", 135, 45, 55, 12, false},
    ControlTemplate{ids::kHiddenEdit1, K::Edit, "", 135, 45, 27, 12, false},
    ControlTemplate{ids::kHiddenEdit2, K::Edit, "", 163, 45, 27, 12, false},
    ControlTemplate{ids::kHiddenEdit3, K::Edit, "", 190, 45, 27, 12, false},
    ControlTemplate{ids::kHiddenList1, K::ListBox, "", 8, 57, 172, 113, false},
    ControlTemplate{ids::kHiddenList2, K::ListBox, "", 181, 57, 172, 113, false},
};

}  // namespace

// The span views static storage, so it stays valid for the whole program, and each call yields the
// same entries in the same order.
std::span<const ControlTemplate> DialogTemplate() { return kTemplate; }

}  // namespace fendrel::ui
