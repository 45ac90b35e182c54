// The link evaluation: once, shortly after start, the link the program was started with
// selects an operation, fills its fields and runs it when the workstation may.
#include <fmt/printf.h>

#include "app/LinkLaunch.h"
#include "ui/FendrelDlg.h"

namespace fendrel::ui {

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
    if (p.size() < 2) return false;

    AppendLog(fmt::sprintf("参数0：[%s]", app::PrintableForLog(p[0])));
    AppendLog(fmt::sprintf("参数1：[%s]", app::PrintableForLog(p[1])));
    if (p.size() >= 3) AppendLog(fmt::sprintf("参数2：[%s]", app::PrintableForLog(p[2])));
    if (p.size() >= 4) {
        AppendLog(fmt::sprintf("参数3：[%s]", app::PrintableForLog(p[3])));
        linkExtension_ = p[3];
    }
    if (p.size() >= 5) {
        if (std::optional<std::string> name = app::DecodeLinkName(p[4])) {
            linkName_ = *name;
            AppendLog(fmt::sprintf("参数4：[%s]", linkName_));
        } else {
            // A name that cannot be written in GBK would reach the server garbled: drop it.
            AppendLog(fmt::sprintf("★★★参数4不是有效的UTF-8或GBK无法表示，已忽略：[%s]", app::PrintableForLog(p[4])));
        }
    }

    std::uint32_t operation = app::LinkNumber(p[0]);
    if (operation > app::kMaxLinkOperation) return false;

    controls_.SetSelection(ids::kOperationList, static_cast<int>(operation));
    switch (app::LinkFieldsFor(operation)) {
    case app::LinkFields::TypeAndCode: {
        int typeIndex = static_cast<int>(app::LinkNumber(p[1]));
        controls_.SetSelection(ids::kTypeSelector, typeIndex);
        AppendLog(fmt::sprintf("下拉框设置：%d", typeIndex));
        UpdateSelection(typeIndex);
        // Without its code the operation cannot be what the link meant: select, but do not run.
        if (p.size() < 3) return false;
        controls_.SetText(ids::kCode, p[2]);
        break;
    }
    case app::LinkFields::Code:
        UpdateSelection(0);
        controls_.SetText(ids::kCode, p[1]);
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
