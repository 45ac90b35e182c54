// The parameter checks: every rule with its message, the order of the rules, and the members.
#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "ui/ControlIds.h"
#include "ops/Catalogue.h"

namespace fendrel::test {
namespace {

using ops::CheckParameters;
using ops::ParameterFields;

// One call of CheckParameters: the operation index, the raw fields, the log lines expected and
// whether the check passes.
struct CheckCase {
    const char* name;
    int op;
    ParameterFields fields;  // folders: "ok" is replaced by an existing folder
    std::vector<std::string> lines;  // "<ok>" stands for that folder
    bool passed;
};

class ParameterChecks : public ::testing::Test {
protected:
    // Only the exact text "ok" becomes the temporary folder. Other paths, such as "/nope", are
    // kept so that they fail as missing.
    std::string Resolve(const std::string& s) const { return s == "ok" ? dir.path() : s; }
    std::string Expand(const std::string& line) const {
        std::string out = line;
        auto at = out.find("<ok>");
        // Only the first "<ok>" of a line is replaced; no expected line holds more than one.
        if (at != std::string::npos) out.replace(at, 4, dir.path());
        return out;
    }
    TempDir dir;
};

TEST_F(ParameterChecks, RulesInOrderWithTheirMessages) {
    const std::string ok = "文件夹存在[<ok>]";
    const std::string kNoType = "★★★文件类型非法【-1】，请在下拉框中选择类型";
    // Field positions as the cases use them: input folder, output folder, code, list, count, the
    // value the login rule reads, and the type index. Each folder that passes logs its own line,
    // and the lines end at the first rule that fails. The count is capped at 500 even past 16 or
    // 32 bits, so it never wraps. A negative count, or one with no digits, counts as not above 0.
    const CheckCase cases[] = {
        {"project number fine", 0, {"ok", "", "P12345", "", "", "1"}, {ok}, true},
        {"input folder empty", 0, {"", "", "P12345", "", "", "1"}, {"★★★选择的输入文件夹不能为空"}, false},
        {"input folder missing", 0, {"/no/such/folder", "", "P12345", "", "", "1"}, {"★★★选择的输入文件夹不存在[/no/such/folder]"}, false},
        {"project number empty", 0, {"ok", "", "   ", "", "", "1"}, {ok, "★★★项目编号不能为空！"}, false},
        {"project number 5 bytes", 33, {"", "", "P1234", "", "", "1"}, {"★★★项目编号不合法！"}, false},
        {"project number 11 bytes", 33, {"", "", "P1234567890", "", "", "1"}, {"★★★项目编号不合法！"}, false},
        {"project number 10 bytes", 33, {"", "", "P123456789", "", "", "1"}, {}, true},
        {"three Chinese characters are 6 bytes", 33, {"", "", "项目甲", "", "", "1"}, {}, true},
        {"project number without a GBK form", 33, {"", "", "AB12😀", "", "", "1"}, {"★★★项目编号含有GBK无法表示的字符！"}, false},
        {"output folder then project number", 1, {"", "", "P12345", "", "", "1"}, {"★★★选择的输出文件夹不能为空"}, false},
        {"both folders", 6, {"ok", "ok", "", "", "", ""}, {ok, ok}, true},
        {"output folder missing", 2, {"ok", "/nope", "", "", "", ""}, {ok, "★★★选择的输出文件夹不存在[/nope]"}, false},
        {"count 500", 11, {"ok", "ok", "", "", "500", ""}, {ok, ok}, true},
        {"count 501", 11, {"ok", "ok", "", "", "501", ""}, {ok, ok, "★★★数量不能大于500"}, false},
        {"count that would wrap in 16 bits", 11, {"ok", "ok", "", "", "65537", ""}, {ok, ok, "★★★数量不能大于500"}, false},
        {"count beyond 32 bits", 11, {"ok", "ok", "", "", "99999999999", ""}, {ok, ok, "★★★数量不能大于500"}, false},
        {"count empty", 11, {"ok", "ok", "", "", "", ""}, {ok, ok, "★★★数量不能为空"}, false},
        // The export cannot split by 0; it reads the count with the same reader, so the check
        // refuses what the run would refuse.
        {"count without digits", 11, {"ok", "ok", "", "", "abc", ""}, {ok, ok, "★★★数量必须大于0"}, false},
        {"count 0", 11, {"ok", "ok", "", "", " 0", ""}, {ok, ok, "★★★数量必须大于0"}, false},
        {"negative count", 11, {"ok", "ok", "", "", "-4294967000", ""}, {ok, ok, "★★★数量必须大于0"}, false},
        {"upload needs a valid UID", 13, {"ok", "", "", "", "", "0"}, {ok, "★★★登录未授权请联系Quenby启用！"}, false},
        {"upload with UID", 13, {"ok", "", "", "", "", "104"}, {ok}, true},
        {"material code empty", 14, {"", "ok", "", "", "", "104"}, {ok, "★★★物料代码不能为空！"}, false},
        {"material code 9 bytes", 16, {"", "ok", "123456789", "", "", "104"}, {ok, "★★★物料代码非法！"}, false},
        {"material code without a GBK form", 14, {"", "ok", "AB1234😀", "", "", "104"}, {ok, "★★★物料代码含有GBK无法表示的字符！"}, false},
        {"material code then login", 20, {"", "ok", "1234567890", "", "", ""}, {ok, "★★★登录未授权请联系Quenby启用！"}, false},
        {"single file ID empty", 28, {"", "ok", " ", "", "", "5"}, {ok, "★★★ID不能为空！"}, false},
        {"record ID and list empty", 18, {"", "ok", "", "", "", "5"}, {ok, "★★★版本管理ID不能为空！"}, false},
        {"record ID zero", 25, {"", "ok", "000", "", "", "5"}, {ok, "★★★面试管理ID为数字切大于0！"}, false},
        {"record ID not a number", 27, {"", "ok", "ABC", "", "", "5"}, {ok, "★★★证书管理ID为数字切大于0！"}, false},
        {"list instead of ID goes on to login", 22, {"", "ok", "", "12\r\n13", "", "0"}, {ok, "★★★登录未授权请联系Quenby启用！"}, false},
        {"record ID fine", 22, {"", "ok", "42", "", "", "5"}, {ok}, true},
        // A link's type index beyond the list leaves the selector without a selection; the
        // downloads whose names carry the type refuse to run, before any other rule.
        {"PCB type not chosen", 14, {"", "ok", "", "", "", "", -1}, {ok, kNoType}, false},
        {"data sheet type not chosen", 16, {"", "ok", "1234567890", "", "", "104", -1}, {ok, kNoType}, false},
        {"UI type not chosen", 20, {"", "ok", "1234567890", "", "", "104", -1}, {ok, kNoType}, false},
        {"bid type not chosen", 22, {"", "ok", "15", "", "", "5", -1}, {ok, kNoType}, false},
        {"single file type not chosen", 28, {"", "ok", "88", "", "", "5", -1}, {ok, kNoType}, false},
        {"software has no type", 18, {"", "ok", "15", "", "", "5", -1}, {ok}, true},
        {"no checks for clear log", 31, {}, {}, true},
        {"no checks without selection", -1, {}, {}, true},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's fields are copied, so Resolve can swap in the folder without changing the
        // table.
        ParameterFields f = c.fields;
        f.inputFolder = Resolve(f.inputFolder);
        f.outputFolder = Resolve(f.outputFolder);
        // result.lines holds every log line of the check: the folder confirmations first, then at
        // most one failure.
        ops::ParameterCheck result = CheckParameters(c.op, f);
        std::vector<std::string> expected;
        for (const auto& line : c.lines) expected.push_back(Expand(line));
        EXPECT_EQ(result.lines, expected);
        EXPECT_EQ(result.passed, c.passed);
    }
}

TEST_F(ParameterChecks, CodeIsUpperCasedThenTrimmedAndMembersAreTheFieldsChecked) {
    // Leading and trailing spaces and lower case in the code are both undone in the returned code.
    ParameterFields f{dir.path(), "", "  ab12cd  ", "", "", "1"};
    ops::ParameterCheck r = CheckParameters(0, f);
    EXPECT_TRUE(r.passed);
    EXPECT_EQ(r.code, "AB12CD");
    EXPECT_EQ(r.inputFolder, dir.path());
    // The output folder stays unset for an operation whose rules never read it; operation 0 reads
    // only the input folder.
    EXPECT_FALSE(r.outputFolder.has_value()) << "operation 0 does not read the output folder";

    r = CheckParameters(11, ParameterFields{dir.path(), dir.path(), "", "", "", ""});
    // An empty count sets the focus to the count field.
    EXPECT_EQ(r.focusField, ops::fields::kCount);
    r = CheckParameters(11, ParameterFields{"", dir.path(), "", "", "", ""});
    // When the input folder fails first, the focus field stays 0.
    EXPECT_EQ(r.focusField, 0u) << "only the count's own failure moves the focus";
}

TEST_F(ParameterChecks, AFileIsNotAFolder) {
    WriteFile(dir / "file.txt", "x");
    // A path that names a file fails the folder check with the same message as a missing folder.
    ops::FolderCheck check = ops::CheckFolder(ops::FolderRole::Output, dir / "file.txt");
    EXPECT_TRUE(check.failed);
    EXPECT_EQ(check.logLine, "★★★选择的输出文件夹不存在[" + (dir / "file.txt") + "]");
}

}  // namespace
}  // namespace fendrel::test
