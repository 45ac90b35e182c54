// The link evaluation: once, shortly after start, the link the program was started with
// selects an operation, fills its fields and runs it when the workstation may.
#include <fmt/printf.h>

#include "app/LinkLaunch.h"
#include "ui/FendrelDlg.h"

namespace fendrel::ui {
namespace {

// The line that tells why link parameter `parameter` is not taken over.
std::string DroppedValueLine(int parameter, app::LinkValueFault fault, std::string_view raw) {
    const char* format = fault == app::LinkValueFault::PathPart
                             ? "★★★参数%d含有路径或控制字符，不能用作文件名，已忽略：[%s]"
                             : "★★★参数%d不是有效的UTF-8或GBK无法表示，已忽略：[%s]";
    return fmt::sprintf(format, parameter, app::PrintableForLog(raw));
}

}  // namespace

bool CFendrelDlg::ApplyLinkSelection() {
    context_.host.StopTimer(timers::kLinkEvaluation);
    AppendLog(fmt::sprintf("程序路径：%s", app::PrintableForLog(context_.app.fullCommandLine)));
    linkName_.clear();

    const std::string& argument = context_.app.commandLineArguments;
    if (argument.empty()) {
        UpdateSelection(0);
        return false;
    }

    std::string cleaned = app::CleanLinkArgument(argument);
    AppendLog(fmt::sprintf("程序参数：%s", app::PrintableForLog(cleaned)));
    std::vector<std::string> p = app::SplitLinkParameters(cleaned);
    // A link that names no operation (too short, not a number, above the list) runs nothing, and
    // the window is left as after a start without a link: the selected operation's fields, help
    // and rights, so that what the user sees matches what Execute would do.
    auto nothingNamed = [this] {
        UpdateSelection(0);
        return false;
    };
    if (p.size() < 2) return nothingNamed();

    AppendLog(fmt::sprintf("参数0：[%s]", app::PrintableForLog(p[0])));
    AppendLog(fmt::sprintf("参数1：[%s]", app::PrintableForLog(p[1])));
    if (p.size() >= 3) AppendLog(fmt::sprintf("参数2：[%s]", app::PrintableForLog(p[2])));
    // The extension and the name become parts of local and remote file names: one that cannot
    // be written in GBK would reach the server garbled, one with a path part would lead the file
    // out of its folder. Either is dropped; the run goes on without it.
    if (p.size() >= 4) {
        AppendLog(fmt::sprintf("参数3：[%s]", app::PrintableForLog(p[3])));
        if (app::LinkValueFault fault = app::CheckLinkFileNamePart(p[3]); fault != app::LinkValueFault::None)
            AppendLog(DroppedValueLine(3, fault, p[3]));
        else
            linkExtension_ = p[3];
    }
    if (p.size() >= 5) {
        std::string name = app::PercentDecode(p[4]);
        if (app::LinkValueFault fault = app::CheckLinkFileNamePart(name); fault != app::LinkValueFault::None) {
            AppendLog(DroppedValueLine(4, fault, p[4]));
        } else {
            linkName_ = name;
            AppendLog(fmt::sprintf("参数4：[%s]", linkName_));
        }
    }

    std::optional<std::uint32_t> operation = app::LinkIndex(p[0]);
    if (!operation) {
        AppendLog(fmt::sprintf("★★★参数0不是操作编号，未执行：[%s]", app::PrintableForLog(p[0])));
        return nothingNamed();
    }
    if (*operation > app::kMaxLinkOperation) return nothingNamed();

    // A code that is not text would reach the server garbled: the field keeps what the
    // selection update put there and, as when the code is missing, nothing runs by itself.
    auto putCode = [&](std::size_t parameter) {
        const std::string& code = p[parameter];
        if (app::LinkValueFault fault = app::CheckLinkText(code); fault != app::LinkValueFault::None) {
            AppendLog(DroppedValueLine(static_cast<int>(parameter), fault, code));
            return false;
        }
        controls_.SetText(ids::kCode, code);
        return true;
    };

    controls_.SetSelection(ids::kOperationList, static_cast<int>(*operation));
    const OperationRow* row = RowOf(static_cast<int>(*operation));
    switch (row ? row->linkFields : app::LinkFields::None) {
    case app::LinkFields::TypeAndCode: {
        std::optional<std::uint32_t> type = app::LinkIndex(p[1]);
        if (!type) {
            // The operation is shown without a type; what the link meant cannot be run.
            AppendLog(fmt::sprintf("★★★参数1不是类型编号，未执行：[%s]", app::PrintableForLog(p[1])));
            controls_.SetSelection(ids::kTypeSelector, -1);
            UpdateSelection(-1);
            return false;
        }
        int typeIndex = static_cast<int>(*type);
        controls_.SetSelection(ids::kTypeSelector, typeIndex);
        AppendLog(fmt::sprintf("下拉框设置：%d", typeIndex));
        UpdateSelection(typeIndex);
        // Without its code the operation cannot be what the link meant: select, but do not run.
        if (p.size() < 3) return false;
        if (!putCode(2)) return false;
        break;
    }
    case app::LinkFields::Code:
        UpdateSelection(0);
        if (!putCode(1)) return false;
        break;
    case app::LinkFields::None:
        UpdateSelection(0);
        break;
    }
    return true;
}

void CFendrelDlg::AutoExecuteFromLink() {
    if (!mayExecute_) return;
    AppendLog("◆◆◆◆◆◆◆◆◆◆◆已自动执行！◆◆◆◆◆◆◆◆◆◆◆");
    Execute();
    context_.host.StopTimer(timers::kVersionCheck);
}

}  // namespace fendrel::ui
