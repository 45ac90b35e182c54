/*
 * Checks how the operation number, user ID, rights, code, type index and link data become a typed
 * document's remote file name, and the local save name for operation 28. Each Case is turned into
 * NamingInputs for MakeRemoteName. The returned name, the local-name out-parameter and the logged
 * lines are then compared with the case. An empty expected name means the input is refused, with
 * the listed log lines or none. NameForListLine is checked the same way for IDs read from a list,
 * and each accepted ID is fed back through MakeRemoteName as a code to show that both give the
 * same name.
 */
#include "ops/documents/DocumentNaming.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RecordingLogSink.h"

namespace fendrel::ops::documents {
namespace {

// A row of expectations. Defaults are a logged-in uid 9901, no rights, type -1 and no file or
// code; an empty remote means no name is expected.
struct Case {
    const char* name;
    int op;
    const char* file = "";
    const char* code = "";
    int type = -1;
    std::uint32_t rights = 0;
    const char* uid = "9901";
    const char* linkExtension = "";
    const char* linkName = "";
    const char* remote = "";
    const char* local = nullptr;  // operation 28 only: the local save name
    // Every line the sink must record, in order; an empty list means the call logs nothing.
    std::vector<std::string> lines = {};
};

void Check(const Case& c) {
    SCOPED_TRACE(c.name);
    test::RecordingLogSink log;
    NamingInputs in{.operation = c.op,
                    .uid = c.uid,
                    .rights = c.rights,
                    .code = c.code,
                    .typeIndex = c.type,
                    .linkExtension = c.linkExtension,
                    .linkName = c.linkName};
    // Preset so the test can tell whether MakeRemoteName writes the local name; every case except
    // operation 28 expects it untouched.
    std::string local = "untouched";
    EXPECT_EQ(MakeRemoteName(in, c.file, log, &local), c.remote);
    EXPECT_EQ(local, c.local ? c.local : "untouched");
    EXPECT_EQ(log.log, c.lines);
}

// Upload names are upper-cased and lose the extension wherever it occurs ("A.ZIP_B.zip" gives code
// A, type B). They are then split at underscores into code and type, giving code_type_uid plus an
// extension chosen by the operation. pcb (13) needs exactly two pieces, with no code length check
// and no trimming. spec (15) trims, needs a 10-byte GBK code (five CJK characters pass, six do
// not), and maps type 3 to zip and all other types to docx.
TEST(MakeRemoteName, UploadNames) {
    const Case cases[] = {
        {.name = "pcb", .op = 13, .file = "ab12345678_2.zip", .remote = "AB12345678_2_9901.zip",
         .lines = {"  @物料代码【AB12345678】类型【2】"}},
        {.name = "pcb three pieces", .op = 13, .file = "ab_2_x.zip",
         .lines = {"  @★★★【AB_2_X】ZIP文件格式非法——不含2个下划线"}},
        {.name = "pcb final underscore is one piece", .op = 13, .file = "ab_.zip",
         .lines = {"  @★★★【AB_】ZIP文件格式非法——不含2个下划线"}},
        {.name = "pcb empty code is two pieces", .op = 13, .file = "_2.zip", .remote = "_2_9901.zip",
         .lines = {"  @物料代码【】类型【2】"}},
        {.name = "pcb .ZIP in the middle", .op = 13, .file = "A.ZIP_B.zip", .remote = "A_B_9901.zip",
         .lines = {"  @物料代码【A】类型【B】"}},
        {.name = "pcb is not trimmed", .op = 13, .file = " ab_1.zip", .remote = " AB_1_9901.zip",
         .lines = {"  @物料代码【 AB】类型【1】"}},
        {.name = "spec type 3 is a zip", .op = 15, .file = "AB12345678_3.docx", .remote = "AB12345678_3_9901.zip",
         .lines = {"  @物料代码【AB12345678】类型【3】"}},
        {.name = "spec other types are documents", .op = 15, .file = "AB12345678_1.zip",
         .remote = "AB12345678_1_9901.docx", .lines = {"  @物料代码【AB12345678】类型【1】"}},
        {.name = "spec trimmed and upper-cased", .op = 15, .file = "  ab12345678_2.DocX ",
         .remote = "AB12345678_2_9901.docx", .lines = {"  @物料代码【AB12345678】类型【2】"}},
        {.name = "spec 9-byte code", .op = 15, .file = "AB1234567_1.docx",
         .lines = {"  @★★★【AB1234567】物料代码非法——长度不等于10"}},
        {.name = "spec 10 GBK bytes (15 in UTF-8)", .op = 15, .file = "甲乙丙丁戊_1.docx",
         .remote = "甲乙丙丁戊_1_9901.docx", .lines = {"  @物料代码【甲乙丙丁戊】类型【1】"}},
        {.name = "spec 12 GBK bytes", .op = 15, .file = "甲乙丙丁戊己_1.docx",
         .lines = {"  @★★★【甲乙丙丁戊己】物料代码非法——长度不等于10"}},
        {.name = "spec pdf", .op = 15, .file = "AB12345678_1.pdf",
         .lines = {"  @★★★文件后缀名非ZIP或者DOCX文件！【AB12345678_1.PDF】-AB12345678_1.PDF"}},
        {.name = "spec no underscore", .op = 15, .file = "AB12345678.docx",
         .lines = {"  @★★★【AB12345678】DOCX或ZIP文件格式非法——不含下划线[1]"}},
        {.name = "spec empty code", .op = 15, .file = "_1.docx",
         .lines = {"  @★★★【】物料代码非法——长度不等于10"}},
        {.name = "software zero", .op = 17, .file = "0.zip",
         .lines = {"  @★★★【0】文件名-版本管理对应的ID-是数字切大于0"}},
        {.name = "software letters", .op = 17, .file = "abc.zip",
         .lines = {"  @★★★【ABC】文件名-版本管理对应的ID-是数字切大于0"}},
        {.name = "software bare extension", .op = 17, .file = ".zip",
         .lines = {"  @★★★【】文件名-版本管理对应的ID-是数字切大于0"}},
        {.name = "software leading digits", .op = 17, .file = "12abc.zip", .remote = "12_9901.zip"},
        {.name = "software not a zip", .op = 17, .file = "12.rar", .lines = {"  @★★★文件后缀名非ZIP文件！"}},
        {.name = "software negative id would print negative", .op = 17, .file = "-5.zip",
         .lines = {"  @★★★【-5】文件名-版本管理对应的ID-是数字切大于0"}},
        {.name = "ui requirement with its right", .op = 19, .file = "AB12345678_1.zip", .rights = 0x8000,
         .remote = "AB12345678_1_9901.zip", .lines = {"  @★★★【AB12345678-1】"}},
        {.name = "ui requirement without its right", .op = 19, .file = "AB12345678_1.zip", .rights = 0x10000,
         .lines = {"  @★★★【AB12345678-1】", "  @★★★【AB12345678_1_10000】操作非法"}},
        {.name = "ui artwork with its right", .op = 19, .file = "ab12345678_3.ZIP", .rights = 0x10000,
         .remote = "AB12345678_3_9901.zip", .lines = {"  @★★★【AB12345678-3】"}},
        {.name = "ui type 4 never", .op = 19, .file = "AB12345678_4.zip", .rights = 0x18000,
         .lines = {"  @★★★【AB12345678-4】", "  @★★★【AB12345678_4_18000】操作非法"}},
        {.name = "ui rights shown with two digits", .op = 19, .file = "AB12345678_2.zip", .rights = 0x5,
         .lines = {"  @★★★【AB12345678-2】", "  @★★★【AB12345678_2_05】操作非法"}},
        {.name = "ui short code", .op = 19, .file = "AB1234567_1.zip", .rights = 0x8000,
         .lines = {"  @★★★【AB1234567-1】", "  @★★★【AB1234567】物料代码非法——长度不等于10"}},
        {.name = "ui no underscore", .op = 19, .file = "AB12345678.zip", .rights = 0x8000,
         .lines = {"  @★★★【AB12345678】ZIP文件格式非法——不含下划线"}},
        {.name = "ui not a zip", .op = 19, .file = "AB12345678_1.docx", .rights = 0x8000,
         .lines = {"  @★★★文件后缀名非ZIP文件！"}},
        {.name = "bid", .op = 21, .file = "15.zip", .remote = "15_9901.zip"},
        {.name = "bid letters", .op = 21, .file = "x.zip", .lines = {"  @★★★【X】文件名-招标信息对应的ID-是数字切大于0"}},
        {.name = "interview", .op = 24, .file = "7.ZIP", .remote = "7_9901.zip"},
        {.name = "interview letters", .op = 24, .file = "x.zip",
         .lines = {"  @★★★【X】文件名-面试管理对应的ID-是数字切大于0"}},
        {.name = "certificate", .op = 26, .file = " 8.zip", .remote = "8_9901.zip"},
        {.name = "certificate letters", .op = 26, .file = "x.zip",
         .lines = {"  @★★★【X】文件名-证书管理对应的ID-是数字切大于0"}},
    };
    // Software, bid, interview and certificate (17, 21, 24, 26) take the leading digits as an ID
    // above 0 and give ID_uid.zip: "12abc" gives 12, while "0" and "-5" are refused. UI (19) logs
    // its code-type line first. It then needs right 0x8000 for type 1 and 0x10000 for type 3,
    // never accepts type 4, and prints the rights in hex with at least two digits (0x5 as 05).
    for (const Case& c : cases) Check(c);
}

// Download names add a prefix per operation (certificates use server) and the zero-based type
// index plus one, so type 1 gives _2_. spec types 0 and 1 are docx and type 2 is zip; any other
// index gives no name and no log. ui has no code length check ("AB" passes), and its source type 2
// needs right 0x20000, which 0x1FFFF lacks. With an empty uid and an empty code, the empty-code
// line comes before the login check.
TEST(MakeRemoteName, DownloadNames) {
    const Case cases[] = {
        {.name = "pcb one-based type", .op = 14, .code = "AB12345678", .type = 1, .remote = "pcb_AB12345678_2_9901.zip"},
        {.name = "pcb GBK code", .op = 14, .code = "甲乙丙丁戊", .type = 0, .remote = "pcb_甲乙丙丁戊_1_9901.zip"},
        {.name = "pcb short code", .op = 14, .code = "AB1234567", .type = 0,
         .lines = {"  @★★★【AB1234567】物料代码非法——长度不等于10"}},
        {.name = "spec chinese", .op = 16, .code = "AB12345678", .type = 0, .remote = "spec_AB12345678_1_9901.docx"},
        {.name = "spec english", .op = 16, .code = "AB12345678", .type = 1, .remote = "spec_AB12345678_2_9901.docx"},
        {.name = "spec tools", .op = 16, .code = "AB12345678", .type = 2, .remote = "spec_AB12345678_3_9901.zip"},
        {.name = "spec type beyond the list is silent", .op = 16, .code = "AB12345678", .type = 3},
        {.name = "spec no type is silent", .op = 16, .code = "AB12345678", .type = -1},
        {.name = "spec long code", .op = 16, .code = "AB123456789", .type = 0,
         .lines = {"  @★★★【AB123456789】物料代码非法——长度不等于10"}},
        {.name = "software", .op = 18, .code = "12abc", .remote = "software_12_9901.zip"},
        {.name = "software empty code is silent", .op = 18},
        {.name = "software zero", .op = 18, .code = "0", .lines = {"  @★★★【0】版本管理ID非法——是数字切大于0"}},
        {.name = "ui requirement", .op = 20, .code = "AB", .type = 0, .remote = "ui_AB_1_9901.zip"},
        {.name = "ui source with its right", .op = 20, .code = "AB12345678", .type = 2, .rights = 0x20000,
         .remote = "ui_AB12345678_3_9901.zip"},
        {.name = "ui source without its right", .op = 20, .code = "AB12345678", .type = 2, .rights = 0x1FFFF,
         .lines = {"  @★★★无法下载UI源文件！"}},
        {.name = "ui empty code before login", .op = 20, .uid = "", .lines = {"  @★★★物料代码不能为空"}},
        {.name = "ui login", .op = 20, .code = "AB12345678", .uid = "0", .lines = {"  @★★★当前登录非法！"}},
        {.name = "bid tender", .op = 22, .code = "15", .type = 0, .remote = "bid_15_9901.zip"},
        {.name = "bid price book", .op = 22, .code = "15", .type = 1, .remote = "bid_15_2_9901.pdf"},
        {.name = "bid summary", .op = 22, .code = "15", .type = 2, .remote = "bid_15_3_9901.zip"},
        {.name = "bid no type", .op = 22, .code = "15", .type = -1, .remote = "bid_15_0_9901.pdf"},
        {.name = "bid letters", .op = 22, .code = "ABC", .type = 0, .lines = {"  @★★★【ABC】招标信息ID非法——是数字切大于0"}},
        {.name = "bid empty is silent", .op = 22, .type = 0},
        {.name = "interview", .op = 25, .code = "7", .remote = "interview_7_9901.zip"},
        {.name = "interview zero", .op = 25, .code = "00", .lines = {"  @★★★【00】面试管理ID非法——是数字切大于0"}},
        {.name = "certificate", .op = 27, .code = "8", .remote = "server_8_9901.zip"},
        {.name = "certificate empty is silent", .op = 27},
        {.name = "certificate letters", .op = 27, .code = "X8", .lines = {"  @★★★【X8】证书管理ID非法——是数字切大于0"}},
        {.name = "single file by hand", .op = 28, .code = "88", .type = 6, .remote = "88_6_9901.xlsx",
         .local = "88_6_9901.xlsx"},
        {.name = "single file by link", .op = 28, .code = "88", .type = 16, .linkExtension = "png",
         .linkName = "photo", .remote = "88_16_9901.png", .local = "88_16_9901_photo.png"},
        {.name = "single file fixed extension by link", .op = 28, .code = "88", .type = 0, .linkExtension = "png",
         .linkName = "图纸", .remote = "88_0_9901.pdf", .local = "88_0_9901_图纸.pdf"},
        {.name = "single file knowledge by hand", .op = 28, .code = "88", .type = 17, .remote = "88_17_9901.",
         .local = "88_17_9901."},
        {.name = "single file last item", .op = 28, .code = "88", .type = 18, .remote = "88_18_9901.pdf",
         .local = "88_18_9901.pdf"},
        {.name = "single file beyond the list", .op = 28, .code = "88", .type = 19, .remote = "88_19_9901.",
         .local = "88_19_9901."},
        {.name = "single file code as entered", .op = 28, .code = "88ABC", .type = 5, .remote = "88ABC_5_9901.zip",
         .local = "88ABC_5_9901.zip"},
    };
    // A bid tender (type 0) has no type piece, price book and summary carry 2 and 3, and no type
    // gives _0_ with pdf. Operation 28 keeps the code as entered and the type index unchanged, and
    // takes the extension from the type's entry, which is empty for 17 and for indexes past 18.
    // Type 16 takes the link's png while type 0 keeps pdf, and the link name goes before the
    // extension of the local name only.
    for (const Case& c : cases) Check(c);
}

// A uid of "" or "0" means no login: with code 15 present, every typed operation refuses with the
// login line alone, even with every right set.
TEST(MakeRemoteName, NoLoginRejectsEveryTypedDocument) {
    for (const char* uid : {"", "0"}) {
        for (int op : {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 24, 25, 26, 27, 28}) {
            Case c{.name = "no login", .op = op, .file = "AB12345678_1.zip", .code = "15", .type = 0,
                   .rights = 0xFFFFFFFF, .uid = uid, .lines = {"  @★★★当前登录非法！"}};
            SCOPED_TRACE(op);
            Check(c);
        }
    }
}

// Operations outside the typed documents, 23 and 29 included, return no name and log nothing.
TEST(MakeRemoteName, OtherOperationsAreSilent) {
    for (int op : {-1, 3, 5, 12, 23, 29, 35}) {
        SCOPED_TRACE(op);
        Check({.name = "not a typed document", .op = op, .file = "1.zip", .code = "15", .type = 0});
    }
}

// A list line is an ID for software, interview, certificate and bid; a leading space is allowed.
// Unlike an empty code entry, which is silent, an empty line is refused with a log line. Bid type
// indexes give the same forms as MakeRemoteName.
TEST(NameForListLine, FormsTheNameOfTheCodeEntry) {
    struct ListCase {
        int op;
        int type;
        const char* line;
        std::optional<std::string> name;
        std::vector<std::string> lines;
    };
    const ListCase cases[] = {
        {18, -1, "15", "software_15_9901.zip", {}},
        {18, -1, "abc", std::nullopt, {"  @★★★【abc】版本管理ID非法——是数字切大于0"}},
        {18, -1, "", std::nullopt, {"  @★★★【】版本管理ID非法——是数字切大于0"}},
        {25, -1, " 7", "interview_7_9901.zip", {}},
        {27, -1, "8", "server_8_9901.zip", {}},
        {27, -1, "0", std::nullopt, {"  @★★★【0】证书管理ID非法——是数字切大于0"}},
        {22, 0, "15", "bid_15_9901.zip", {}},
        {22, 1, "15", "bid_15_2_9901.pdf", {}},
        {22, 2, "15", "bid_15_3_9901.zip", {}},
        {22, 2, "x", std::nullopt, {"  @★★★【x】招标信息ID非法——是数字切大于0"}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.op) + " " + c.line);
        test::RecordingLogSink log;
        // No code is set here: the ID comes only from the line.
        NamingInputs in{.operation = c.op, .uid = "9901", .typeIndex = c.type};
        EXPECT_EQ(NameForListLine(in, c.line, log), c.name);
        EXPECT_EQ(log.log, c.lines);
        // The same ID typed into the code entry fetches the very same file.
        if (c.name) {
            // The sink is neither cleared nor checked again; only the name is compared.
            in.code = c.line;
            EXPECT_EQ(MakeRemoteName(in, "", log), *c.name);
        }
    }
}

}  // namespace
}  // namespace fendrel::ops::documents
