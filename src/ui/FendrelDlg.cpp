#include "ui/FendrelDlg.h"

#include <fmt/printf.h>

#include "app/LinkLaunch.h"
#include "identity/Fingerprint.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "text/Gbk.h"
#include "text/StringHelpers.h"

namespace fendrel::ui {
namespace {

constexpr const char* kTitleFormat = "Corvane智能※文件分发※获取※上传※下载※重命名※检索工具 版本：1.01.%s-%s";

constexpr const char* kStepsLines[] = {
    "【老图纸导入中台步骤】",
    "第1步：【本工具】点击【生成清单】",
    "第2步：将清单生成出的文件另存为excel文件",
    "第3步：【中台】->接口管理->编码规则->【批量查询】-下载导出记录",
    "第4步：【本工具】->检索文件",
    "第5步：【本工具】->上传文件",
    "第6步：【中台】->批量新增",
};

// The text from GBK byte offset `offset` on; a double-byte character is never split.
std::string FromGbkOffset(const std::string& text, std::size_t offset) {
    std::size_t bytes = 0, i = 0;
    while (i < text.size() && bytes < offset) {
        std::size_t len = 1;
        unsigned char lead = static_cast<unsigned char>(text[i]);
        if ((lead & 0xE0) == 0xC0) len = 2;
        else if ((lead & 0xF0) == 0xE0) len = 3;
        else if ((lead & 0xF8) == 0xF0) len = 4;
        len = std::min(len, text.size() - i);
        bytes += text::GbkLength(std::string_view(text).substr(i, len));
        i += len;
    }
    return text.substr(i);
}

// The number list holds its lines as the Windows edit control does, ended by CR LF, whatever
// line ends the view or a file delivers; the operations split it at CR LF.
std::string WithCrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

CFendrelDlg::CFendrelDlg(DialogContext context, std::vector<OperationRow> catalogue)
    : context_(context), catalogue_(std::move(catalogue)), worker_(context.host) {}

CFendrelDlg::~CFendrelDlg() { worker_.Close(); }

void CFendrelDlg::StopRuns() { worker_.RequestStop(); }

int CFendrelDlg::StopWaitSeconds() const { return static_cast<int>(ftpOptions_.timeoutSeconds); }

const OperationRow* CFendrelDlg::RowOf(int index) const {
    for (const OperationRow& row : catalogue_)
        if (row.index == index) return &row;
    return nullptr;
}

// ---------------------------------------------------------------- initialisation

void CFendrelDlg::OnInitDialog() {
    const app::Settings& settings = context_.app.settings();

    // Members start empty; nothing may run before the first selection update.
    marqueePosition_ = 0;
    mayExecute_ = false;
    marqueeStopped_ = false;
    inputFolder_.clear();
    outputFolder_.clear();
    code_.clear();
    automaticCheck_ = true;

    // Before the first line, so the day file holds the whole session.
    const std::string logFolder = app::LogFolderOf(context_.app.programDirectory);
    app::RemoveOldLogFiles(logFolder, platform::NowLocal());
    if (context_.site.logFile || settings.ReadSettingInt("Info", "log-file", 0) != 0)
        logFile_ = std::make_unique<app::DailyLogFile>(logFolder);

    std::string title = fmt::sprintf(kTitleFormat, app::kBuildNumber, app::kBuildDate);
    controls_.SetText(ids::kTitleGroup, title);
    AppendLog(title);

    initialised_ = true;
    controls_.SetText(ids::kRights, "0");

    // Who is sitting here: the fingerprint as read, then the roster.
    cpuId_ = identity::ReadCpuId(context_.workstation);
    identity::ManagementIds management = identity::ReadManagementIds(context_.workstation);
    diskSerials_ = management.diskSerials;
    processorId_ = management.processorId;
    identity_ = identity::FindRosterRecord(context_.site.roster,
                                           identity::Fingerprint{cpuId_, diskSerials_, context_.app.computerName});
    controls_.SetText(ids::kRights, fmt::sprintf("%02X", identity_.rights));
    AppendLog(fmt::sprintf("当前电脑：【%s】", context_.app.computerName));
    controls_.SetText(ids::kUserName, identity_.userName);
    controls_.SetText(ids::kDepartment, identity_.department);

    identity::Fingerprint shown = identity::ShownFingerprint({cpuId_, diskSerials_, context_.app.computerName});
    cpuId_ = shown.cpuId;
    diskSerials_ = shown.diskSerials;
    context_.app.computerName = shown.computerName;
    idText_ = identity::MakeIdText(shown);
    controls_.SetText(ids::kIdText, idText_);

    settings.WriteSetting("Info", "CPU", cpuId_);
    settings.WriteSetting("Info", "CPU2", processorId_);
    settings.WriteSetting("Info", "HD", diskSerials_);

    std::vector<std::string> labels;
    for (int i = 0; i < kOperationCount; ++i) labels.push_back(ops::OperationLabel(i));
    controls_.SetItems(ids::kOperationList, labels);

    if (platform::PathExists(context_.app.updaterPath)) platform::DeleteOneFile(context_.app.updaterPath);

    documentServer_ = context_.site.documentServer;
    laserStation_ = context_.site.laserStation;

    controls_.SetItems(ids::kFileType, ops::FileTypeItems());
    controls_.SetSelection(ids::kFileType, 0);
    if (const OperationRow* pcbUpload = RowOf(13)) controls_.SetItems(ids::kTypeSelector, pcbUpload->typeItems);
    controls_.SetSelection(ids::kTypeSelector, 0);

    programDirectory_ = context_.app.programDirectory;
    AppendLog(fmt::sprintf("当前路径：【%s】", programDirectory_));

    // Closing a running updater belongs to the self-update; the start-up check is armed here
    // and cancelled by a link that executes an operation.
    context_.host.StartTimer(timers::kVersionCheck, timers::kVersionCheckMs);

    controls_.SetItems(ids::kMode, ops::ModeItems());
    controls_.SetSelection(ids::kMode, 0);

    namespace dept = identity::departments;
    int initial = identity_.administratorWorkstation ? 5 : 4;
    if (identity_.department == dept::kArchiveRoom) initial = 0;
    else if (identity_.department == dept::kLaserGroup) initial = 1;
    else if (identity_.department == dept::kMechanical) initial = 3;
    controls_.SetSelection(ids::kOperationList, initial);

    if (identity_.uid.empty()) AppendLog("未在授信名单内容相关功能受限！");
    AppendLog("相关按钮需要启用的请提交钉钉流程【文件开放权限】！");
    AppendLog("Fendrel启动时请勿插入U盘或者移动硬盘-保持和申请时的状态一致！←〓〓〓〓〓");
    WriteBanner(BannerKind::SeparatorOnly);

    std::string steps;
    for (const char* line : kStepsLines) steps += std::string(line) + "\r\n";
    controls_.SetText(ids::kNotes, steps);

    // The last executed operation is shown, but its selection update waits for the link timer.
    controls_.SetSelection(ids::kOperationList, settings.ReadSettingInt("Info", "lastDo", 16));

    marqueeText_.clear();
    AppendLog("启动完成");

    context_.host.StartTimer(timers::kLinkEvaluation, timers::kLinkEvaluationMs);
    context_.host.StartTimer(timers::kMarquee, timers::kMarqueeMs);
}

// ---------------------------------------------------------------- activity log

void CFendrelDlg::AppendTo(int listId, std::string_view text) {
    const platform::LocalTime now = platform::NowLocal();
    // Every line of both lists passes here, in the window and in the headless output alike, and
    // many carry text from outside (link values, server replies, names from listings): none may
    // break its line in two or steer a terminal.
    std::string line = FormatLogLine(now, app::PrintableForLog(text));
    if (logFile_) {
        // The file holds both lists, so the error list's lines are marked as the headless
        // output marks them. A failure is said once, before the line it could not keep, so the
        // paths of fetched-file lines stay beside their lines.
        if (auto failure = logFile_->Append(now, listId == ids::kErrorList ? "ERROR " + line : line))
            AppendLog(*failure);
    }
    if (controls_.Get(listId).items.size() > kMaxLogLines) {
        controls_.SetItems(listId, {});
        if (listId == ids::kActivityLog) logLinePaths_.clear();
    }
    controls_.AppendLine(listId, std::move(line));
}

void CFendrelDlg::AppendLog(std::string_view text) {
    AppendTo(ids::kActivityLog, text);
    logLinePaths_.emplace_back();
}

void CFendrelDlg::RunView::AppendFetchedFile(std::string_view line, const std::string& path) {
    dlg_.AppendLog(line);
    dlg_.logLinePaths_.back() = path;
}

void CFendrelDlg::RunView::SetStatus(std::string_view text) { dlg_.controls_.SetText(ids::kStatus, std::string(text)); }

void CFendrelDlg::AppendErrorLog(std::string_view text) { AppendTo(ids::kErrorList, text); }

void CFendrelDlg::WriteBanner(BannerKind kind) {
    std::string label = ops::OperationLabel(SelectedOperation());
    switch (kind) {
    case BannerKind::Start:
        AppendLog(StartBannerText(label));
        break;
    case BannerKind::End:
        AppendLog(EndBannerText(label));
        AppendLog(SeparatorText());
        break;
    case BannerKind::SeparatorOnly:
        AppendLog(SeparatorText());
        break;
    }
}

void CFendrelDlg::ClearLogs() {
    controls_.SetItems(ids::kActivityLog, {});
    logLinePaths_.clear();
    controls_.SetItems(ids::kErrorList, {});
    controls_.SetText(ids::kNotes, "");
}

void CFendrelDlg::OnLogSelection(int index) {
    const Control& log = controls_.Get(ids::kActivityLog);
    if (index < 0 || index >= static_cast<int>(log.items.size())) return;
    controls_.SetText(ids::kNotes, log.items[static_cast<std::size_t>(index)]);
    // Downloads report each fetched file with its path; selecting the line opens the file.
    if (logLinePaths_.size() != log.items.size()) return;
    const std::string& path = logLinePaths_[static_cast<std::size_t>(index)];
    if (!path.empty()) context_.host.ShellOpen(path);
}

// ---------------------------------------------------------------- user actions

void CFendrelDlg::OnButton(int id) {
    switch (id) {
    case ids::kHelpDocument: OnKey(Key::F1); break;
    case ids::kRightsRequest: OnKey(Key::F2); break;
    case ids::kClose: OnKey(Key::F3); break;
    case ids::kForceUpdate: OnKey(Key::F4); break;
    case ids::kExecute: OnKey(Key::F5); break;
    case ids::kOpenInput: OnKey(Key::F11); break;
    case ids::kOpenOutput: OnKey(Key::F12); break;
    case ids::kBrowseInput: ChooseFolder(FolderRole::Input, true); break;
    case ids::kBrowseOutput: ChooseFolder(FolderRole::Output, true); break;
    case ids::kPickInput: ChooseFolder(FolderRole::Input, false); break;
    case ids::kPickOutput: ChooseFolder(FolderRole::Output, false); break;
    case ids::kCopyId: CopyIdText(); break;
    default: break;
    }
}

void CFendrelDlg::OnKey(Key key) {
    switch (key) {
    case Key::F1: context_.host.ShellOpen(context_.site.helpLink); break;
    case Key::F2: context_.host.ShellOpen(context_.site.rightsRequestLink); break;
    case Key::F3:
        marqueeStopped_ = true;
        context_.host.StopTimer(timers::kMarquee);
        context_.host.CloseWindow(CloseKind::Accept);
        break;
    case Key::F4: ForcedUpdate(); break;
    case Key::F5: Execute(); break;
    case Key::Enter:
        // Enter presses the default button, and a disabled button cannot be pressed: after a
        // refused selection Enter does nothing, while the F5 shortcut still reaches Execute.
        if (controls_.Get(ids::kExecute).enabled) Execute();
        break;
    case Key::F7: MoveSelection(-1); break;
    case Key::F8: MoveSelection(+1); break;
    case Key::F11: OpenFolderChecked(FolderRole::Input); break;
    case Key::F12: OpenFolderChecked(FolderRole::Output); break;
    case Key::Escape: context_.host.CloseWindow(CloseKind::Cancel); break;
    }
}

void CFendrelDlg::OnSelectionChanged(int id, int index) {
    switch (id) {
    case ids::kOperationList:
        if (RunUnderWay()) return;  // the list is disabled while a run is under way
        controls_.SetSelection(id, index);
        UpdateSelection(0);
        break;
    case ids::kTypeSelector:
        controls_.SetSelection(id, index);
        // The user's choice must survive the update it triggers.
        RunSelectionUpdate(controls_.Get(id).selection, false);
        break;
    case ids::kActivityLog:
        controls_.SetSelection(id, index);
        OnLogSelection(controls_.Get(id).selection);
        break;
    case ids::kErrorList: {
        controls_.SetSelection(id, index);
        const Control& list = controls_.Get(id);
        if (list.selection >= 0) controls_.SetText(ids::kNotes, list.items[static_cast<std::size_t>(list.selection)]);
        break;
    }
    case ids::kFileType:
    case ids::kMode:
    case ids::kExportFiles:
        controls_.SetSelection(id, index);
        break;
    default:
        break;
    }
}

void CFendrelDlg::OnDoubleClick(int id) {
    switch (id) {
    case ids::kOperationList:
        if (mayExecute_) Execute();
        else AppendLog("不能执行！");
        break;
    case ids::kActivityLog:
    case ids::kErrorList:
        controls_.SetItems(id, {});
        if (id == ids::kActivityLog) logLinePaths_.clear();
        controls_.SetText(ids::kNotes, "");
        break;
    case ids::kExportFiles:
        OpenExportFile();
        break;
    default:
        break;
    }
}

void CFendrelDlg::OnTextEdited(int id, const std::string& text) {
    if (id == ids::kNumberList) controls_.SetText(id, WithCrLf(text));
    else if (id == ids::kCode || id == ids::kCount) controls_.SetText(id, text);
}

void CFendrelDlg::OnFolderChosen(FolderRole role, const std::string& folder) {
    if (role == FolderRole::Input) {
        controls_.SetText(ids::kInputFolder, folder);
        inputFolder_ = folder;
    } else {
        controls_.SetText(ids::kOutputFolder, folder);
        outputFolder_ = folder;
    }
}

void CFendrelDlg::OnTimer(int timerId) {
    switch (timerId) {
    case timers::kLinkEvaluation:
        if (ApplyLinkSelection()) AutoExecuteFromLink();
        break;
    case timers::kVersionCheck:
        // Once only; a left-over updater is removed before the check may fetch a new one.
        context_.host.StopTimer(timers::kVersionCheck);
        if (platform::PathExists(context_.app.updaterPath)) platform::DeleteOneFile(context_.app.updaterPath);
        StartStartupVersionCheck();
        break;
    case timers::kMarquee:
        MarqueeStep();
        break;
    default:
        break;
    }
}

void CFendrelDlg::ChooseFolder(FolderRole role, bool systemBrowser) {
    // Both pickers speak the window's own words and start where the field already points, so a
    // user who only wants a neighbouring folder need not walk there from elsewhere.
    const char* title = role == FolderRole::Input ? "选择输入文件夹" : "选择输出文件夹";
    const std::string& shown = controls_.Get(role == FolderRole::Input ? ids::kInputFolder : ids::kOutputFolder).text;
    std::optional<std::string> chosen =
        systemBrowser ? context_.host.BrowseForFolder(title, shown) : context_.host.PickFolder(title, shown);
    if (chosen) OnFolderChosen(role, *chosen);
}

void CFendrelDlg::OpenFolderChecked(FolderRole role) {
    if (CheckFolder(role)) return;
    context_.host.ShellOpen(role == FolderRole::Input ? inputFolder_ : outputFolder_);
}

void CFendrelDlg::CopyIdText() {
    if (!context_.host.SetClipboardText(idText_)) return;
    AppendLog(fmt::sprintf("已复制到剪贴板-[%s]", idText_));
}

void CFendrelDlg::OpenExportFile() {
    const Control& list = controls_.Get(ids::kExportFiles);
    if (list.selection < 0) return;
    const std::string& name = list.items[static_cast<std::size_t>(list.selection)];
    std::string folder = context_.app.settings().ReadSetting(HistorySection(kListExportOperation), "IDC_TXT_FOLDERDES");
    if (folder.empty()) return;
    // The list holds bare file names; a name that reaches into other folders is not opened.
    if (name.find_first_of("/\\") != std::string::npos || name == "..") return;
    context_.host.ShellOpen(platform::JoinPath(folder, name));
}

// ---------------------------------------------------------------- marquee

void CFendrelDlg::RestartMarquee(const std::string& text) {
    controls_.SetText(ids::kMarquee, text);
    marqueeText_ = text +
                   "※快捷键定义〓打开帮助→【Ｆ１】◆申请权限→【Ｆ２】◆关闭窗口→【Ｆ３】◆强制更新→【Ｆ４】◆"
                   "执行指令→【Ｆ５】◆向上选择→【Ｆ７】◆向下选择→【Ｆ８】◆打开输入文件夹→【Ｆ１１】◆"
                   "打开输出文件夹→【Ｆ１２】○○○○○○※";
    marqueePosition_ = 0;
}

void CFendrelDlg::ShowProgress(const ops::TransferProgress& progress) {
    // Only while the user's run is under way: a report that was still in the queue when the run
    // ended must not bring the progress back.
    if (!RunUnderWay()) return;
    progress_ = progress;
    controls_.SetText(ids::kMarquee, ops::ProgressText(progress));
    controls_.AnnounceProgress(&*progress_);
}

void CFendrelDlg::ClearProgress() {
    if (!progress_) return;
    progress_.reset();
    controls_.SetText(ids::kMarquee, FromGbkOffset(marqueeText_, 2 * static_cast<std::size_t>(marqueePosition_)));
    controls_.AnnounceProgress(nullptr);
}

void CFendrelDlg::MarqueeStep() {
    if (marqueeStopped_ || progress_) return;
    ++marqueePosition_;
    if (static_cast<std::size_t>(marqueePosition_) >= text::GbkLength(controls_.Get(ids::kMarquee).text) + 80)
        marqueePosition_ = 0;
    // One full-width character per step.
    controls_.SetText(ids::kMarquee, FromGbkOffset(marqueeText_, 2 * static_cast<std::size_t>(marqueePosition_)));
}

// ---------------------------------------------------------------- snapshot

ops::OperationInputs CFendrelDlg::TakeSnapshot() const {
    ops::OperationInputs in;
    in.operationIndex = SelectedOperation();
    in.operationLabel = ops::OperationLabel(in.operationIndex);
    in.inputFolder = inputFolder_;
    in.outputFolder = outputFolder_;
    in.code = code_;
    in.numberList = controls_.Get(ids::kNumberList).text;
    in.countText = controls_.Get(ids::kCount).text;
    in.fileTypeIndex = controls_.Get(ids::kFileType).selection;
    const Control& type = controls_.Get(ids::kTypeSelector);
    in.typeIndex = type.selection;
    if (type.selection >= 0) in.typeText = type.items[static_cast<std::size_t>(type.selection)];
    in.modeIndex = controls_.Get(ids::kMode).selection;
    in.identity = identity_;
    in.cpuId = cpuId_;
    in.computerName = context_.app.computerName;
    in.documentServer = documentServer_;
    in.laserStation = laserStation_;
    in.updateKey = context_.site.updateKey;
    in.linkExtension = linkExtension_;
    in.linkName = linkName_;
    in.programDirectory = programDirectory_;
    in.mainSettingsPath = context_.app.mainSettingsPath;
    in.versionCheckPath = context_.app.versionCheckPath;
    in.automaticCheck = automaticCheck_;
    in.ftp = ftpOptions_;
    return in;
}

}  // namespace fendrel::ui
