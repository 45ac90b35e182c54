// The drawing upload end to end: who may publish which kind, the harness designers' PDF, and
// the files arriving unchanged in name in the kind's directory of a real FTP server.
#include "ops/documents/DrawingUpload.h"

#include <gtest/gtest.h>

#include "DocumentServerFixture.h"
#include "LaunchRecorder.h"

namespace fendrel::test {
namespace {

using Lines = std::vector<std::string>;

// Every identity carries the fixture's UID 9901 and the same user name, so the launcher can only
// tell these callers apart by department, rights and the administrator workstation flag.
identity::Identity Who(const char* department, std::uint32_t rights, bool administrator = false) {
    return {.uid = "9901", .userName = "x", .department = department, .rights = rights,
            .administratorWorkstation = administrator};
}
const identity::Identity kMechanical = Who("机械部", 0x6000);
// Rights 0 and no administrator workstation: the archive room's mechanical upload in the table
// below can only be allowed by its department.
const identity::Identity kArchive = Who("档案室", 0);
const identity::Identity kAdministrator = Who("信息部", 0xFFFFFFFF, true);
const identity::Identity kHarnessDesigner = Who("电子部", 0x481C);
// Same department as the harness designer but other rights; the table expects the harness kind to
// refuse it with a line naming these rights as 0A, ahead of the common refusal.
const identity::Identity kElectronicsWithoutHarness = Who("电子部", 0x0A);

class DrawingUpload : public DocumentServerTest {
protected:
    // Kinds 0 and 1 publish into these two folders, which the base fixture does not make.
    DrawingUpload() {
        tree.MakeFolder("mechanism");
        tree.MakeFolder("wire");
    }
    // Operation 3 with the caller swapped in; the kind goes in typeIndex and the file type box in
    // fileTypeIndex, where 0 is logged as PDF and 1 is DXF.
    ops::OperationInputs Asking(const identity::Identity& who, int kind, int fileType = 0) const {
        auto in = Inputs(3);
        in.identity = who;
        in.typeIndex = kind;
        in.fileTypeIndex = fileType;
        return in;
    }
};

TEST_F(DrawingUpload, EachKindIsOpenToItsPeopleOnly) {
    struct Case {
        const char* what;
        identity::Identity who;
        int kind;
        Lines launcherLines;     // what the launcher wrote
        const char* directory;  // where the drawing arrives; nullptr: refused
    };
    const Case cases[] = {
        {"mechanical staff, mechanical", kMechanical, 0, {}, "mechanism"},
        {"archive room, mechanical", kArchive, 0, {}, "mechanism"},
        {"administrator, mechanical", kAdministrator, 0, {}, "mechanism"},
        {"harness designer, mechanical", kHarnessDesigner, 0, {"未授权无法使用1"}, nullptr},
        {"harness designer, harness", kHarnessDesigner, 1, {}, "wire"},
        {"administrator, harness", kAdministrator, 1, {}, "wire"},
        {"mechanical staff, harness", kMechanical, 1, {"未授权无法使用2"}, nullptr},
        {"electronics without the harness bit", kElectronicsWithoutHarness, 1, {"非线束设计人员-0A", "未授权无法使用2"}, nullptr},
        {"administrator, UI", kAdministrator, 2, {"未授权无法使用3"}, nullptr},
        {"no kind selected", kAdministrator, -1, {"未授权无法使用3"}, nullptr},
    };
    WriteFile(In("GB-0815.pdf"), "drawing");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing and remaking both folders keeps an upload from an earlier case from satisfying
        // this case's check of the arrived file.
        for (const char* folder : {"mechanism", "wire"}) std::filesystem::remove_all(U8Path(tree.DiskPath(folder)));
        tree.MakeFolder("mechanism");
        tree.MakeFolder("wire");

        LaunchRecorder launch(Asking(c.who, c.kind));
        ops::OperationWork work = ops::documents::DrawingUploadLauncher()(launch);
        // The parameter check is asked exactly once even when the kind is refused, so it runs
        // before the kind is judged.
        EXPECT_EQ(launch.checks, 1);
        EXPECT_EQ(launch.log.log, c.launcherLines);
        // A refused kind yields an empty work, which converts to false; only allowed cases go on
        // to run it.
        ASSERT_EQ(static_cast<bool>(work), c.directory != nullptr);
        if (!work) continue;

        RecordingRunContext run;
        work(Asking(c.who, c.kind), run);
        EXPECT_EQ(tree.Get(std::string(c.directory) + "/GB-0815.pdf"), "drawing");
        // The change-directory line carries the folder name, so a case that reached the wrong
        // folder fails here as well.
        EXPECT_TRUE(run.Logged(std::string("  @切换目录成功-") + c.directory));
        EXPECT_FALSE(run.failed) << ::testing::PrintToString(run.log);
    }
}

TEST_F(DrawingUpload, InvalidParametersStopTheLauncherBeforeTheKind) {
    // With the parameter check failing, the launcher returns empty work and adds no line of its
    // own; kind 2, which it would otherwise refuse, is never judged.
    LaunchRecorder launch(Asking(kAdministrator, 2), false);
    EXPECT_FALSE(ops::documents::DrawingUploadLauncher()(launch));
    EXPECT_TRUE(launch.log.log.empty()) << "the check has said why; the kind is not judged";
}

TEST_F(DrawingUpload, HarnessDesignersPublishPdfWhateverTheBoxShows) {
    WriteFile(In("XS-0001.pdf"), "harness drawing");
    WriteFile(In("XS-0001.dxf"), "laser outline");
    WriteFile(In("sub/XS-0002.pdf"), "in a sub-folder");
    // The remote copy is longer than the new drawing, so an overwrite that kept the old length
    // would leave its tail and fail the content check below.
    tree.Put("wire/XS-0001.pdf", "yesterday's, longer than today's drawing");

    RecordingRunContext run;
    // The box says DXF, yet a harness designer's run sends only the top-level PDF: the .dxf beside
    // it and the PDF in sub stay behind.
    ops::documents::RunDrawingUpload(Asking(kHarnessDesigner, 1, /*DXF*/ 1), "wire", run);

    // fileTypes records each index the run asks the box to show; other callers' runs record none.
    EXPECT_EQ(run.fileTypes, std::vector<int>{0}) << "the box is asked to show PDF";
    EXPECT_EQ(Body(run), (Lines{
                             "  @遍历文件类型：【PDF】",
                             "  @开始连接...",
                             "  @登录FTP成功",
                             "  @切换目录成功-wire",
                             "  @计划上传【1】个文件",
                             "  @[1]上传成功-XS-0001.pdf",
                             "  @共计【1】个文件，成功【1】个文件",
                         }));
    EXPECT_EQ(tree.Names("wire"), Lines{"XS-0001.pdf"});
    EXPECT_EQ(tree.Get("wire/XS-0001.pdf"), "harness drawing");
    EXPECT_FALSE(run.failed);
}

TEST_F(DrawingUpload, OthersPublishTheChosenTypeUnderItsOwnGbkName) {
    WriteFile(In("机架-0815.DXF"), "outline");
    WriteFile(In("机架-0815.pdf"), "drawing");

    RecordingRunContext run;
    // Here the DXF choice holds: the upper-case .DXF file with a Chinese name arrives under the
    // same name, and the PDF beside it is not sent.
    ops::documents::RunDrawingUpload(Asking(kMechanical, 0, /*DXF*/ 1), "mechanism", run);

    EXPECT_TRUE(run.fileTypes.empty());
    EXPECT_TRUE(run.Logged("  @遍历文件类型：【DXF】"));
    EXPECT_EQ(tree.Names("mechanism"), Lines{"机架-0815.DXF"});
    EXPECT_EQ(tree.Get("mechanism/机架-0815.DXF"), "outline");
}

TEST_F(DrawingUpload, AnEmptyFolderStillConnectsAndSaysSo) {
    RecordingRunContext run;
    // Even with nothing to send, the run connects, logs on and changes directory before reporting
    // zero planned and zero done.
    ops::documents::RunDrawingUpload(Asking(kMechanical, 0), "mechanism", run);

    EXPECT_EQ(Body(run), (Lines{"  @遍历文件类型：【PDF】", "  @开始连接...", "  @登录FTP成功", "  @切换目录成功-mechanism",
                                "  @计划上传【0】个文件", "  @共计【0】个文件，成功【0】个文件"}));
}

TEST_F(DrawingUpload, AFailedLogonTransfersNothing) {
    WriteFile(In("GB-0815.pdf"), "drawing");
    auto in = Asking(kMechanical, 0);
    // Only the password is wrong, so the log stops at the connection failure line with no
    // directory change or plan, and the run is marked failed.
    in.documentServer.password = "wrong";
    RecordingRunContext run;
    ops::documents::RunDrawingUpload(in, "mechanism", run);

    EXPECT_EQ(Body(run), (Lines{"  @遍历文件类型：【PDF】", "  @开始连接...", "  @★★★连接失败"}));
    EXPECT_TRUE(run.failed);
    EXPECT_TRUE(tree.Names("mechanism").empty());
}

}  // namespace
}  // namespace fendrel::test
