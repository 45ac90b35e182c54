#include "ops/common/ParameterChecks.h"

#include <fmt/printf.h>

#include "ops/common/FieldGroups.h"
#include "platform/FileSystem.h"
#include "text/Gbk.h"
#include "text/Numbers.h"
#include "text/StringHelpers.h"

namespace fendrel::ops {

Checker::Checker(ParameterCheck& result, const ParameterFields& fields) : r_(result), f_(fields) {}

Checker& Checker::Folder(FolderRole role) {
    bool input = role == FolderRole::Input;
    r_.fieldsRead |= input ? fields::kInputFolder : fields::kOutputFolder;
    if (!r_.passed) return *this;
    const std::string& folder = input ? f_.inputFolder : f_.outputFolder;
    (input ? r_.inputFolder : r_.outputFolder) = folder;
    FolderCheck check = CheckFolder(role, folder);
    r_.lines.push_back(check.logLine);
    r_.passed = !check.failed;
    return *this;
}

Checker& Checker::Rule(bool violated, std::string_view message) {
    if (!r_.passed || !violated) return *this;
    r_.lines.emplace_back(message);
    r_.passed = false;
    return *this;
}

// The length rules count bytes of the GBK form; a code without one has no such length (and
// could not be sent to a server), so it fails before them.
bool Checker::CodeHasGbkForm() const { return text::Utf8ToGbk(r_.code).has_value(); }

Checker& Checker::ReadsCode() {
    r_.fieldsRead |= fields::kCode;
    return *this;
}

Checker& Checker::ProjectNumber() {
    std::size_t length = text::GbkLength(r_.code);
    return ReadsCode()
        .Rule(r_.code.empty(), "★★★项目编号不能为空！")
        .Rule(!CodeHasGbkForm(), "★★★项目编号含有GBK无法表示的字符！")
        .Rule(length < 6 || length > 10, "★★★项目编号不合法！");
}

Checker& Checker::Login() { return Rule(f_.uid.empty() || f_.uid == "0", "★★★登录未授权请联系Quenby启用！"); }

Checker& Checker::MaterialCode() {
    return ReadsCode()
        .Rule(r_.code.empty(), "★★★物料代码不能为空！")
        .Rule(!CodeHasGbkForm(), "★★★物料代码含有GBK无法表示的字符！")
        .Rule(text::GbkLength(r_.code) != 10, "★★★物料代码非法！");
}

// The record ID of the download operations: given either in the code entry or as a list.
Checker& Checker::RecordId(const char* emptyMessage, const char* zeroMessage) {
    r_.fieldsRead |= fields::kCode | fields::kNumberList;
    return Rule(r_.code.empty() && f_.numberList.empty(), emptyMessage)
        .Rule(!r_.code.empty() && text::ParseUnsigned(r_.code, 10) == 0, zeroMessage);
}

Checker& Checker::CodeGiven(const char* emptyMessage) { return ReadsCode().Rule(r_.code.empty(), emptyMessage); }

// The count is compared as the number typed: a value that does not fit 16 bits is still
// above the limit, not wrapped round to a small one. The export reads the count with the same
// reader, and a count of 0 (also text without digits, or a sign in front) cannot be the number
// of lines per file, so it is refused here rather than by the run.
Checker& Checker::Count() {
    r_.fieldsRead |= fields::kCount;
    bool before = r_.passed;
    const std::uint32_t count = text::ReadLeadingDigits(f_.countText);
    Rule(f_.countText.empty(), "★★★数量不能为空")
        .Rule(count == 0, "★★★数量必须大于0")
        .Rule(count > kMaxExportCount, "★★★数量不能大于500");
    if (before && !r_.passed) r_.focusField = fields::kCount;
    return *this;
}

// A link may ask for a type the list does not have, which leaves the selector without a
// selection. The run would then ask the server for a name the platform never prepares (type 0
// of a PCB file, say) and report the platform's fault; the check says what is wrong instead.
Checker& Checker::TypeSelected() {
    r_.fieldsRead |= fields::kTypeSelector;
    return Rule(f_.typeIndex < 0, fmt::sprintf("★★★文件类型非法【%d】，请在下拉框中选择类型", f_.typeIndex));
}

FolderCheck CheckFolder(FolderRole role, const std::string& folder) {
    bool input = role == FolderRole::Input;
    if (folder.empty())
        return {true, input ? "★★★选择的输入文件夹不能为空" : "★★★选择的输出文件夹不能为空"};
    if (!platform::IsDirectory(folder))
        return {true, fmt::sprintf(input ? "★★★选择的输入文件夹不存在[%s]" : "★★★选择的输出文件夹不存在[%s]", folder)};
    return {false, fmt::sprintf("文件夹存在[%s]", folder)};
}

ParameterCheck RunParameterCheck(ParameterRule rule, const ParameterFields& fields) {
    ParameterCheck result;
    result.code = text::Trim(text::AsciiUpper(fields.code));
    Checker check(result, fields);
    if (rule) rule(check);
    return result;
}

}  // namespace fendrel::ops
