// The help texts: the common tail, the special first lines, and the line ends.
#include <gtest/gtest.h>

#include "text/StringHelpers.h"
#include "ui/ControlIds.h"
#include "ui/HelpTexts.h"

namespace fendrel::test {
namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    text::SplitString(text, lines, "\r\n", 2);
    return lines;
}

const std::string kTail =
    "\r\n"
    "☆执行按钮不可用时点击【申请工具权限】\r\n"
    "\r\n"
    "☆不能更新请按照如下步骤检查（在外需要公司VPN）：\r\n"
    "① 开始->运行->输入【control】(Windows键+R键同时按下)\r\n"
    "② 点击【Windows Defender 防火墙】(查看方式：小图标)\r\n"
    "③ 点击【允许应用或者功能通过】->【更改设置】按钮\r\n"
    "④ 找到【Fendrel】专用和公用的复选框勾选(只保留1个)\r\n"
    "⑤ 点击【确定】按钮即可，重启Fendrel.exe再试一试\r\n";

TEST(HelpTexts, EveryTextEndsWithTheTailAndUsesCrLfOnly) {
    // The loop runs from -1, the value for no selection, up to and including kOperationCount, so
    // both ends are covered, and every text must still end with the tail.
    for (int i = -1; i <= ui::kOperationCount; ++i) {
        SCOPED_TRACE(i);
        std::string help = ui::HelpText(i);
        ASSERT_GE(help.size(), kTail.size());
        EXPECT_EQ(help.substr(help.size() - kTail.size()), kTail);
        // Once every CRLF pair is removed, any CR or LF that is left would be found here; npos
        // shows that every line end in the text is a CRLF pair.
        EXPECT_EQ(text::ReplaceAll(help, "\r\n", "").find_first_of("\r\n"), std::string::npos);
    }
    // Texts 7, 8 and 35 have no lines of their own and consist of the tail alone.
    EXPECT_EQ(ui::HelpText(7), kTail);
    EXPECT_EQ(ui::HelpText(8), kTail);
    EXPECT_EQ(ui::HelpText(35), kTail);
}

TEST(HelpTexts, SpecialLines) {
    EXPECT_EQ(Lines(ui::HelpText(31)).front(), "●【清除日志】温馨提示：");
    auto clearNumbers = Lines(ui::HelpText(32));
    EXPECT_EQ(clearNumbers[0], "●【清除图号】温馨提示：");
    EXPECT_EQ(clearNumbers[1], "（1）将检索文件图号（或物料号）清单内容清除");
    auto op0 = Lines(ui::HelpText(0));
    EXPECT_EQ(op0[6].substr(std::string("（1）").size()), op0[7].substr(std::string("（2）").size()));
    EXPECT_EQ(op0[0], "●【文件分发】——【档案管理员】使用");

    auto task = Lines(ui::HelpText(29)), knowledge = Lines(ui::HelpText(30));
    // Texts 29 and 30 differ only in their first line. Their line counts must match before the
    // loop below indexes the second text with the first text's indices.
    ASSERT_EQ(task.size(), knowledge.size());
    EXPECT_EQ(task[0], "●【任务下发】——上传附件");
    EXPECT_EQ(knowledge[0], "●【知识库】——上传附件");
    for (std::size_t i = 1; i < task.size(); ++i) EXPECT_EQ(task[i], knowledge[i]);
}

TEST(HelpTexts, ALongTextWordForWord) {
    // Text 20 is compared whole, the shared tail included, so any change to a single character of
    // it shows up here.
    EXPECT_EQ(ui::HelpText(20),
              "●【ＵＩ下载】——【公用】\r\n"
              "第1步：选择输出文件夹，存放ZIP文件\r\n"
              "第2步：选择下载文件类型\r\n"
              "第3步：输入物料代码\r\n"
              "温馨提示：\r\n"
              "（1）需要先在中台系统触发下载\r\n"
              "（2）再通过此工具进行下载相应物料代码的文件\r\n"
              "（3）需求文件——针对需求部门\r\n"
              "（4）输出文件——针对产品部\r\n"
              "（5）UI源文件——针对产品部\r\n" +
                  kTail);
}

}  // namespace
}  // namespace fendrel::test
