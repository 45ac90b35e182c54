#pragma once
// Numeric ids of the main window's controls, timers and shortcut keys. The ids are the ones the
// settings keys, the log and the documentation use, so every host addresses controls by them.

namespace fendrel::ui {

namespace ids {
inline constexpr int kClose = 1;               ///< button "关闭" (F3)
inline constexpr int kFileType = 1001;         ///< drop-down: "PDF文件", "DXF文件", "ZIP文件"
inline constexpr int kActivityLog = 1002;      ///< list: the activity log
inline constexpr int kNotes = 1006;            ///< multi-line read-only edit: notes
inline constexpr int kCode = 1007;             ///< edit: project number, material code or record ID
inline constexpr int kNumberList = 1008;       ///< multi-line edit: one number per line
inline constexpr int kBrowseInput = 1009;      ///< button: system folder browser for the input folder
inline constexpr int kBrowseOutput = 1010;     ///< button: system folder browser for the output folder
inline constexpr int kInputFolder = 1011;      ///< read-only edit: input folder
inline constexpr int kOutputFolder = 1012;     ///< read-only edit: output folder
inline constexpr int kHelp = 1013;             ///< multi-line read-only edit: help text
inline constexpr int kPickInput = 1016;        ///< button: folder picker for the input folder
inline constexpr int kPickOutput = 1017;       ///< button: folder picker for the output folder
inline constexpr int kErrorList = 1018;        ///< list: the error list
inline constexpr int kOperationList = 1019;    ///< list: the 35 operations
inline constexpr int kTitleGroup = 1020;       ///< group box carrying the window title text
inline constexpr int kStatus = 1021;           ///< static: version-check status
inline constexpr int kExportFiles = 1022;      ///< list: remembered export files
inline constexpr int kUserName = 1023;         ///< static: user name of the roster match
inline constexpr int kDepartment = 1024;       ///< static: department of the roster match
inline constexpr int kMarquee = 1025;          ///< static: scrolling status text
inline constexpr int kCodeCaption = 1029;      ///< static: caption of the code entry
inline constexpr int kNumberListCaption = 1030;///< static: caption of the number list
inline constexpr int kMode = 1031;             ///< drop-down: "全量上传", "增量上传"
inline constexpr int kExecute = 1032;          ///< default button "执行" (F5, Enter)
inline constexpr int kCount = 1033;            ///< edit, digits only: count
inline constexpr int kTypeSelector = 1035;     ///< drop-down: items per operation
inline constexpr int kRights = 1036;           ///< static: rights word in hexadecimal
inline constexpr int kRightsRequest = 1037;    ///< button "申请工具权限" (F2)
inline constexpr int kHelpDocument = 1038;     ///< button "帮助" (F1)
inline constexpr int kIdText = 1039;           ///< read-only edit: workstation ID text
inline constexpr int kCopyId = 1042;           ///< button "★复制ＩＤ"
inline constexpr int kForceUpdate = 1043;      ///< button "★强制更新" (F4)
inline constexpr int kOpenOutput = 1044;       ///< button "输出文件夹" (F12)
inline constexpr int kOpenInput = 1045;        ///< button "输入文件夹" (F11)

// Controls of the template that are never shown and that nothing reads.
inline constexpr int kPdfTypeCheck = 1004;     ///< check box "PDF文件类型"
inline constexpr int kDxfTypeCheck = 1005;     ///< check box "DXF文件类型"
inline constexpr int kHiddenList1 = 1014;      ///< list box
inline constexpr int kHiddenList2 = 1015;      ///< list box
inline constexpr int kSourceCaption = 1026;    ///< static "源头的文件夹"
inline constexpr int kOutputCaption = 1027;    ///< static "输出的文件夹"
inline constexpr int kSuffixCaption = 1028;    ///< static "选择文件后缀名"
inline constexpr int kHiddenEdit1 = 1034;      ///< edit
inline constexpr int kHiddenEdit2 = 1040;      ///< edit
inline constexpr int kHiddenEdit3 = 1041;      ///< edit
}  // namespace ids

namespace timers {
inline constexpr int kVersionCheck = 1033;  ///< 2000 ms once after start: the start-up version check
inline constexpr int kLinkEvaluation = 1035;///< 950 ms once after start: the link evaluation
inline constexpr int kMarquee = 1;          ///< 200 ms, repeating: one step of the scrolling text
inline constexpr int kVersionCheckMs = 2000;
inline constexpr int kLinkEvaluationMs = 950;
inline constexpr int kMarqueeMs = 200;
}  // namespace timers

/// The shortcut keys of the window (all without modifiers).
enum class Key { F1, F2, F3, F4, F5, F7, F8, F11, F12, Enter, Escape };

/// Number of operations in the catalogue; indexes run from 0 to kOperationCount - 1.
inline constexpr int kOperationCount = 35;

}  // namespace fendrel::ui
