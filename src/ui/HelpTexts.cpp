#include "ui/HelpTexts.h"

#include <array>

#include "ops/Catalogue.h"

namespace fendrel::ui {
namespace {

// Shown after every operation's own lines: where to ask for rights, and how to let the program
// through the firewall when it cannot update.
constexpr std::array<const char*, 9> kCommonTail = {
    "",
    "☆执行按钮不可用时点击【申请工具权限】",
    "",
    "☆不能更新请按照如下步骤检查（在外需要公司VPN）：",
    "① 开始->运行->输入【control】(Windows键+R键同时按下)",
    "② 点击【Windows Defender 防火墙】(查看方式：小图标)",
    "③ 点击【允许应用或者功能通过】->【更改设置】按钮",
    "④ 找到【Fendrel】专用和公用的复选框勾选(只保留1个)",
    "⑤ 点击【确定】按钮即可，重启Fendrel.exe再试一试",
};

}  // namespace

std::string HelpText(const ops::OperationRow* row) {
    std::string text;
    if (row)
        for (const char* line : row->help) {
            text += line;
            text += "\r\n";
        }
    for (const char* line : kCommonTail) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::string HelpText(int operationIndex) { return HelpText(ops::FindOperation(operationIndex)); }

}  // namespace fendrel::ui
