#include "ui/ParameterChecks.h"

#include <fmt/printf.h>

#include "platform/FileSystem.h"
#include "text/Gbk.h"
#include "text/Numbers.h"
#include "text/StringHelpers.h"
#include "ui/ControlIds.h"

namespace fendrel::ui {
namespace {

// Builds the result step by step; the first failure makes every later step a no-op.
class Checker {
public:
    Checker(ParameterCheck& result, const ParameterFields& fields) : r_(result), f_(fields) {}

    Checker& Folder(FolderRole role) {
        if (!r_.passed) return *this;
        const std::string& folder = role == FolderRole::Input ? f_.inputFolder : f_.outputFolder;
        (role == FolderRole::Input ? r_.inputFolder : r_.outputFolder) = folder;
        FolderCheck check = CheckFolder(role, folder);
        r_.lines.push_back(check.logLine);
        r_.passed = !check.failed;
        return *this;
    }

    Checker& Rule(bool violated, const char* message) {
        if (!r_.passed || !violated) return *this;
        r_.lines.push_back(message);
        r_.passed = false;
        return *this;
    }

    // The length rules count bytes of the GBK form; a code without one has no such length (and
    // could not be sent to a server), so it fails before them.
    bool CodeHasGbkForm() const { return text::Utf8ToGbk(r_.code).has_value(); }

    Checker& ProjectNumber() {
        std::size_t length = text::GbkLength(r_.code);
        return Rule(r_.code.empty(), "★★★项目编号不能为空！")
            .Rule(!CodeHasGbkForm(), "★★★项目编号含有GBK无法表示的字符！")
            .Rule(length < 6 || length > 10, "★★★项目编号不合法！");
    }

    Checker& Login() {
        return Rule(f_.uid.empty() || f_.uid == "0", "★★★登录未授权请联系Quenby启用！");
    }

    Checker& MaterialCode() {
        return Rule(r_.code.empty(), "★★★物料代码不能为空！")
            .Rule(!CodeHasGbkForm(), "★★★物料代码含有GBK无法表示的字符！")
            .Rule(text::GbkLength(r_.code) != 10, "★★★物料代码非法！");
    }

    // The record ID of the download operations: given either in the code entry or as a list.
    Checker& RecordId(const char* emptyMessage, const char* zeroMessage) {
        return Rule(r_.code.empty() && f_.numberList.empty(), emptyMessage)
            .Rule(!r_.code.empty() && text::ParseUnsigned(r_.code, 10) == 0, zeroMessage);
    }

    // The count is compared as the number typed: a value that does not fit 16 bits is still
    // above the limit, not wrapped round to a small one. The export reads the count with the
    // same reader, and a count of 0 (also text without digits, or a sign in front) cannot be the
    // number of lines per file, so it is refused here rather than by the run.
    Checker& Count() {
        bool before = r_.passed;
        const std::uint32_t count = text::ReadLeadingDigits(f_.countText);
        Rule(f_.countText.empty(), "★★★数量不能为空")
            .Rule(count == 0, "★★★数量必须大于0")
            .Rule(count > kMaxExportCount, "★★★数量不能大于500");
        if (before && !r_.passed) r_.focusControl = ids::kCount;
        return *this;
    }

private:
    ParameterCheck& r_;
    const ParameterFields& f_;
};

}  // namespace

FolderCheck CheckFolder(FolderRole role, const std::string& folder) {
    bool input = role == FolderRole::Input;
    if (folder.empty())
        return {true, input ? "★★★选择的输入文件夹不能为空" : "★★★选择的输出文件夹不能为空"};
    if (!platform::IsDirectory(folder))
        return {true, fmt::sprintf(input ? "★★★选择的输入文件夹不存在[%s]" : "★★★选择的输出文件夹不存在[%s]", folder)};
    return {false, fmt::sprintf("文件夹存在[%s]", folder)};
}

ParameterCheck CheckParameters(int operationIndex, const ParameterFields& fields) {
    ParameterCheck result;
    result.code = text::Trim(text::AsciiUpper(fields.code));
    Checker check(result, fields);
    switch (operationIndex) {
    case 0:
        check.Folder(FolderRole::Input).ProjectNumber();
        break;
    case 1: case 5: case 23:
        check.Folder(FolderRole::Output).ProjectNumber();
        break;
    case 33:
        check.ProjectNumber();
        break;
    case 2: case 4: case 6: case 9: case 10: case 12:
        check.Folder(FolderRole::Input).Folder(FolderRole::Output);
        break;
    case 3: case 29: case 30: case 34:
        check.Folder(FolderRole::Input);
        break;
    case 11:
        check.Folder(FolderRole::Input).Folder(FolderRole::Output).Count();
        break;
    case 13: case 15: case 17: case 19: case 21: case 24: case 26:
        check.Folder(FolderRole::Input).Login();
        break;
    case 14: case 16: case 20:
        check.Folder(FolderRole::Output).MaterialCode().Login();
        break;
    case 28:
        check.Folder(FolderRole::Output).Rule(result.code.empty(), "★★★ID不能为空！").Login();
        break;
    case 18:
        check.Folder(FolderRole::Output).RecordId("★★★版本管理ID不能为空！", "★★★版本管理ID为数字切大于0！").Login();
        break;
    case 25:
        check.Folder(FolderRole::Output).RecordId("★★★面试管理ID不能为空！", "★★★面试管理ID为数字切大于0！").Login();
        break;
    case 27:
        check.Folder(FolderRole::Output).RecordId("★★★证书管理ID不能为空！", "★★★证书管理ID为数字切大于0！").Login();
        break;
    case 22:
        check.Folder(FolderRole::Output).RecordId("★★★招标信息ID不能为空！", "★★★招标信息ID为数字切大于0！").Login();
        break;
    default:
        break;
    }
    return result;
}

}  // namespace fendrel::ui
