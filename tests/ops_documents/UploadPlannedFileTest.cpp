// The upload step that the typed, drawing and attachment uploads share, against a real FTP
// server: the old document survives every failed upload, a folder the run could not enter gets
// nothing, and a file costs no command whose answer the folder's listing already gave.
#include "ops/documents/UploadPlannedFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "DocumentServerFixture.h"
#include "ops/documents/Attachments.h"
#include "ops/documents/DrawingUpload.h"
#include "ops/documents/FolderNames.h"
#include "ops/documents/TypedUploads.h"
#include "support/SystemTraits.h"

namespace fendrel::test {
namespace {

using Lines = std::vector<std::string>;

// Fixture with helpers that decorate the control connection of an operation-13 upload and record
// every command it sends.
class UploadStep : public DocumentServerTest {
protected:
    /// Inputs of a PCB upload whose control connection `faults` decorates.
    ops::OperationInputs PcbUpload(std::shared_ptr<SocketFaults> faults) const {
        auto in = Inputs(13);
        // Every control socket the upload opens is wrapped by `faults`, so replies and commands
        // can be seen or altered.
        in.ftp.makeControlSocket = DecoratedControlSockets(std::move(faults));
        return in;
    }

    /// Faults that only write down the command lines (PORT without its changing address).
    std::shared_ptr<SocketFaults> Recording(Lines& commands) const {
        // Returning nullopt lets each command pass unchanged. A returned string becomes the reply
        // the upload sees, as the LIST test below relies on.
        auto faults = std::make_shared<SocketFaults>();
        // `commands` is captured by reference, so the vector must outlive the upload run. PORT is
        // cut to its bare name because its address changes with each transfer.
        faults->onCommand = [&commands](std::string_view line) -> std::optional<std::string> {
            // The line is cut at CRLF. A line without one is kept whole, because find returns npos
            // and substr then takes everything.
            std::string command(line.substr(0, line.find("\r\n")));
            commands.push_back(command.starts_with("PORT ") ? "PORT" : command);
            return std::nullopt;
        };
        return faults;
    }

    /// The commands from the change to `directory` on.
    static Lines From(const Lines& commands, const std::string& directory) {
        // If the directory was never entered, find returns end and the result is empty, which
        // makes the expected sequence fail visibly.
        const auto cwd = std::find(commands.begin(), commands.end(), "CWD " + directory);
        return Lines(cwd, commands.end());
    }

    RecordingRunContext run;
};

// Each case makes the upload fail at a different step: opening the file, storing under the
// temporary name, or checking the size. The old document must survive all three.
TEST_F(UploadStep, AFailedUploadLeavesTheOldDocument) {
    struct Case {
        const char* what;
        const char* content;  // nullptr: a link to nowhere, which cannot be opened
        bool temporaryNameIsAFolder = false;
        bool serverMiscountsTheSize = false;
        std::string failure;
    };
    const Case cases[] = {
        {.what = "the local file cannot be opened",
         .content = nullptr,
         .failure = "文件上传@★★★[1]上传失败-错误代码[-1]AB12345678_1_9901.zip"},
        {.what = "the server refuses the temporary name",
         .content = "0123456789",
         .temporaryNameIsAFolder = true,
         .failure = "文件上传@★★★[1]上传失败-错误代码[-2]AB12345678_1_9901.zip"},
        {.what = "the server holds another size",
         .content = "0123456789",
         .serverMiscountsTheSize = true,
         .failure = "文件上传@★★★[1]上传失败-大小不符[本地10字节/服务器3字节]AB12345678_1_9901.zip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the symbolic link case is skipped where links cannot be made; the other cases still
        // run.
        if (!c.content && !CanMakeSymlinks()) continue;  // kNoSymlinks
        std::filesystem::remove_all(U8Path(InputFolder()));
        std::filesystem::create_directories(U8Path(InputFolder()));
        // The pcb folder is rebuilt each round, so a temporary folder or file from an earlier case
        // cannot affect the next.
        std::filesystem::remove_all(U8Path(tree.DiskPath("pcb")));
        tree.Put("pcb/AB12345678_1_9901.zip", "the old design");
        if (c.content)
            WriteFile(In("AB12345678_1.zip"), c.content);
        else
            std::filesystem::create_symlink(U8Path(local / "nowhere"), U8Path(In("AB12345678_1.zip")));
        // A folder at the temporary name makes the server refuse the store, which the upload
        // reports as code -2.
        if (c.temporaryNameIsAFolder) tree.MakeFolder("pcb/AB12345678_1_9901.zip.tmp");
        auto faults = std::make_shared<SocketFaults>();
        if (c.serverMiscountsTheSize)
            faults->rewriteReply = [](std::string& chunk) {
                if (chunk.starts_with("213 ")) chunk = "213 3\r\n";
            };
        RecordingRunContext one;

        ops::documents::RunTypedUpload(PcbUpload(faults), one);

        EXPECT_EQ(tree.Get("pcb/AB12345678_1_9901.zip"), "the old design");
        EXPECT_EQ(one.errors, Lines{c.failure});
        EXPECT_TRUE(one.failed);
        // In the folder case the `.tmp` folder cannot be removed, so the absence of a temporary
        // file is checked only in the other cases.
        if (!c.temporaryNameIsAFolder) {
            EXPECT_FALSE(tree.Exists("pcb/AB12345678_1_9901.zip.tmp"));
        }
    }
}

TEST_F(UploadStep, AFolderThatCannotBeEnteredGetsNothing) {
    // A plain file where the kind's folder belongs: the change of directory fails, and the
    // start directory is no place the platform looks in.
    struct Case {
        int op;
        const char* directory;
        const char* file;
    };
    // The typed (13), drawing (3) and attachment (29) uploads each go through the same directory
    // change. Each is shown failing the same way.
    const Case cases[] = {
        {.op = 13, .directory = "pcb", .file = "AB12345678_1.zip"},
        {.op = 3, .directory = "mechanism", .file = "GB-0815.pdf"},
        {.op = 29, .directory = "task", .file = "photo.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directory);
        std::filesystem::remove_all(U8Path(InputFolder()));
        WriteFile(In(c.file), "a document");
        std::filesystem::remove_all(U8Path(tree.DiskPath(c.directory)));
        // A plain file at the directory's name makes CWD fail.
        tree.Put(c.directory, "not a folder");
        // A snapshot of the start directory's names proves that nothing was uploaded there
        // instead.
        const Lines before = tree.Names("");
        RecordingRunContext one;
        const auto inputs = Inputs(c.op);

        if (c.op == 3)
            ops::documents::RunDrawingUpload(inputs, c.directory, one);
        else if (c.op == 29)
            ops::documents::RunAttachmentUpload(inputs, *ops::documents::AttachmentKindOf(29), one);
        else
            ops::documents::RunTypedUpload(inputs, one);

        const std::string failure = std::string("  @★★★切换目录失败-") + c.directory;
        const Lines body = Body(one);
        ASSERT_FALSE(body.empty());
        EXPECT_EQ(body.back(), failure);
        EXPECT_EQ(one.errors, Lines{failure});
        EXPECT_EQ(tree.Names(""), before);
        EXPECT_TRUE(one.failed);
    }
}

TEST_F(UploadStep, AFileCostsNoCommandWhoseAnswerTheListingGave) {
    tree.Put("pcb/AB12345678_1_9901.zip", "the old design");
    WriteFile(In("AB12345678_1.zip"), "the new design");
    WriteFile(In("AB12345678_2.zip"), "a new document");
    Lines commands;

    // The listing shows _1 present, while neither _2 nor any `.tmp` name appears. So exactly one
    // DELE is expected, sent after the new file's SIZE check, and no deletion is sent for the
    // temporary names.
    ops::documents::RunTypedUpload(PcbUpload(Recording(commands)), run);

    // The type is set once for the listing and once for the files; the old document is deleted
    // only once its successor has arrived in full, and nothing is deleted that is not there.
    EXPECT_EQ(From(commands, "pcb"), (Lines{
                                         "CWD pcb",
                                         "TYPE A",
                                         "PORT",
                                         "LIST",
                                         "TYPE I",
                                         "PORT",
                                         "STOR AB12345678_1_9901.zip.tmp",
                                         "SIZE AB12345678_1_9901.zip.tmp",
                                         "DELE AB12345678_1_9901.zip",
                                         "RNFR AB12345678_1_9901.zip.tmp",
                                         "RNTO AB12345678_1_9901.zip",
                                         "PORT",
                                         "STOR AB12345678_2_9901.zip.tmp",
                                         "SIZE AB12345678_2_9901.zip.tmp",
                                         "RNFR AB12345678_2_9901.zip.tmp",
                                         "RNTO AB12345678_2_9901.zip",
                                         "QUIT",
                                     }));
    // The new content replaced the old one under the same final name.
    EXPECT_EQ(tree.Get("pcb/AB12345678_1_9901.zip"), "the new design");
    EXPECT_EQ(tree.Names("pcb"), (Lines{"AB12345678_1_9901.zip", "AB12345678_2_9901.zip"}));
    EXPECT_FALSE(run.failed);
}

// When LIST fails, the upload cannot tell which names exist. It says so and deletes every name it
// will use before storing.
TEST_F(UploadStep, AListingThatCouldNotBeReadIsSaidAndEveryNameIsDeletedFirst) {
    tree.Put("pcb/AB12345678_1_9901.zip", "the old design");
    tree.Put("pcb/AB12345678_1_9901.zip.tmp", "a left-over part that is longer than the file");
    WriteFile(In("AB12345678_1.zip"), "the new design");
    Lines commands;
    auto faults = Recording(commands);
    // The recorder is kept and called first, so LIST is still written down before its reply is
    // replaced.
    auto record = faults->onCommand;
    faults->onCommand = [record](std::string_view line) -> std::optional<std::string> {
        record(line);
        // The returned text is the reply the upload receives, and the logged message quotes it
        // without the CRLF.
        if (line.starts_with("LIST")) return "450 No listing now.\r\n";
        return std::nullopt;
    };

    ops::documents::RunTypedUpload(PcbUpload(faults), run);

    EXPECT_TRUE(run.Logged("  @获取列表失败-pcb【450 No listing now.】，上传前逐个删除同名文件"));
    const Lines sent = From(commands, "pcb");
    // Both the temporary and the final name are deleted up front, although no listing said either
    // one exists.
    EXPECT_NE(std::find(sent.begin(), sent.end(), "DELE AB12345678_1_9901.zip.tmp"), sent.end());
    EXPECT_NE(std::find(sent.begin(), sent.end(), "DELE AB12345678_1_9901.zip"), sent.end());
    EXPECT_EQ(tree.Get("pcb/AB12345678_1_9901.zip"), "the new design");
    // The longer leftover `.tmp` file is gone, and only the new document remains, with its new
    // content.
    EXPECT_EQ(tree.Names("pcb"), Lines{"AB12345678_1_9901.zip"});
    // The listing only spares commands: the document arrived and was checked without it.
    EXPECT_FALSE(run.failed);
}

// Listing lines come in several shapes: Unix style with English or Chinese month names, ISO dates,
// DOS style, and EPLF with a tab before the name. Each shape yields the name at the end of its
// line.
TEST(FolderNames, ANameIsTheEndOfAListingLineInEveryShape) {
    const auto names = ops::documents::FolderNames::FromListing({
        "-rw-r--r--   1 docs docs  14 Dec 13 01:00 AB12345678_1_9901.zip",
        "-rw-r--r-- 1 u g 29 2025-03-05 14:07 甲乙 丙_2_9901.zip",
        "-rw-r--r-- 1 u g 29 12月 13 00:21 CD12345678_1_9901.zip",
        "12-13-26  01:00AM                   10 ef12345678_1_9901.ZIP",
        "+i8388621.29609,m824255902,r,s10,\tGH12345678_1_9901.zip",
        "-rw-r--r-- 1 u g 29 Dec 13 00:21 XIJ12345678_1_9901.zip",
    });
    struct Case {
        const char* name;
        bool mayExist;
    };
    // Lookups ignore case, so the DOS line's ef12345678_1_9901.ZIP answers for
    // EF12345678_1_9901.zip. The XIJ line does not make IJ12345678_1_9901.zip a match, because a
    // name needs a space before it.
    const Case cases[] = {
        {"AB12345678_1_9901.zip", true},
        {"甲乙 丙_2_9901.zip", true},
        // The end of a longer name after a space may be a name of its own: a delete too many
        // costs one command.
        {"丙_2_9901.zip", true},
        {"CD12345678_1_9901.zip", true},
        {"EF12345678_1_9901.zip", true},
        {"GH12345678_1_9901.zip", true},
        {"IJ12345678_1_9901.zip", false},
        {"AB12345678_1_9901.zip.tmp", false},
        {"AB12345678_2_9901.zip", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(names.MayExist(c.name), c.mayExist);
    }

    // The copy is changed without touching `names`. Removed makes a name absent, and Made makes
    // one present.
    ops::documents::FolderNames changed = names;
    changed.Removed("AB12345678_1_9901.zip");
    changed.Made("AB12345678_2_9901.zip");
    EXPECT_FALSE(changed.MayExist("AB12345678_1_9901.zip"));
    // Names that were made are matched without regard to case as well.
    EXPECT_TRUE(changed.MayExist("ab12345678_2_9901.ZIP"));
    EXPECT_TRUE(ops::documents::FolderNames().MayExist("anything")) << "without a listing every name may be there";
}

}  // namespace
}  // namespace fendrel::test
