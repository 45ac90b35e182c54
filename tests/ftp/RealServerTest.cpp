// The client against a real FTP server (pyftpdlib) that keeps GBK names on its disk like the
// company's servers, with the data connections in active and in passive mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "RecordingObserver.h"
#include "ftp/FTPClient.h"
#include "ftp/socket/BlockingSocket.h"
#include "support/RealFtpServer.h"
#include "support/TempDir.h"

namespace nsFTP {
// Test names and failures show the mode by name.
inline void PrintTo(DataConnectionMode mode, std::ostream* out) {
    *out << (mode == DataConnectionMode::Active ? "active" : "passive");
}
}  // namespace nsFTP

namespace {

using fendrel::test::ReadFile;
using fendrel::test::RealFtpServer;
using fendrel::test::RecordingObserver;
using fendrel::test::TempDir;
using fendrel::test::U8Path;
using fendrel::test::U8String;
using fendrel::test::WriteFile;
using nsFTP::CFTPClient;
using nsFTP::TransferRepresentation;

// Every transfer in these tests uses the image representation; the TYPE test below shows that it
// goes to the server as "I".
constexpr auto kImage = TransferRepresentation::Image();

// The same seed always yields the same bytes, so a failing case repeats with identical content.
// Each call keeps only the low byte of the generator's 32-bit output.
std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(generator());
    return bytes;
}

// The names in a folder on the server's disk, as raw bytes.
std::set<std::string> DiskNames(const std::string& folder) {
    std::set<std::string> names;
    // Only the bare entry names go into the set, so results compare directly with names such as
    // "new.dxf".
    for (const auto& entry : std::filesystem::directory_iterator(U8Path(folder))) names.insert(U8String(entry.path().filename()));
    return names;
}

// Each TEST_P runs twice, once per data connection mode, as instantiated below with the suffixes
// Active and Passive.
class RealServer : public ::testing::TestWithParam<nsFTP::DataConnectionMode> {
protected:
    // One server serves the whole suite. Tests are kept apart by their folders rather than by
    // restarting the server.
    static void SetUpTestSuite() { server_ = new RealFtpServer(); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }

    void SetUp() override {
        // A server that failed to start stops every test here, with its error text, before the
        // body runs.
        ASSERT_TRUE(server_->Started()) << server_->Error();
        // The observer is attached before LogOn, so the logon's replies and errors are recorded as
        // well.
        client_.AttachObserver(&observer_);
        ASSERT_TRUE(client_.LogOn(Logon()));
        // Each test works in a folder of its own on the server.
        folder_ = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(folder_.begin(), folder_.end(), '/', '-');  // "Name/Passive" is one folder
        // Creating a folder that already exists returns 1 (see Directories). Each test name is
        // unique per mode on the shared server, so these folders are new.
        ASSERT_EQ(client_.MakeRemoteDirectory(folder_), 0);
        ASSERT_EQ(client_.ChangeDirectory(folder_), 0);
    }

    // The shared server's logon settings, with the data connection mode replaced by this run's
    // parameter.
    nsFTP::LogonSettings Logon() const {
        nsFTP::LogonSettings logon = server_->Logon();
        logon.dataConnectionMode = GetParam();
        return logon;
    }

    // The path of a name inside this test's folder on the server's own disk, so tests can plant or
    // inspect files without going through the client.
    std::string OnDisk(const std::string& name) const { return server_->Root() + "/" + folder_ + "/" + name; }

    static RealFtpServer* server_;
    RecordingObserver observer_;  // outlives the client, which reports to it until it is gone
    CFTPClient client_{nsSocket::CreateBlockingSocket(), 5};
    TempDir local_;
    std::string folder_;
};

RealFtpServer* RealServer::server_ = nullptr;

TEST_P(RealServer, LogOnAndOff) {
    // After LogOff, a command returns -1, unlike the 1 that the Directories test gets when the
    // server refuses a request.
    EXPECT_EQ(client_.LogOff(), 0);
    EXPECT_FALSE(client_.IsConnected());
    EXPECT_EQ(client_.ChangeToParent(), -1);

    // A wrong password leaves the client disconnected, yet the same client object logs on again
    // with the right settings.
    nsFTP::LogonSettings wrong = server_->Logon();
    wrong.password = "not the password";
    EXPECT_FALSE(client_.LogOn(wrong));
    EXPECT_FALSE(client_.IsConnected());
    EXPECT_TRUE(client_.LogOn(Logon()));
}

TEST_P(RealServer, Directories) {
    // The results are 0 when the server did the step and 1 when it refused: an existing folder, a
    // missing folder, or one already removed.
    EXPECT_EQ(client_.MakeRemoteDirectory("d"), 0);
    EXPECT_TRUE(std::filesystem::is_directory(U8Path(OnDisk("d"))));
    EXPECT_EQ(client_.MakeRemoteDirectory("d"), 1);
    EXPECT_EQ(client_.ChangeDirectory("d"), 0);
    EXPECT_EQ(client_.ChangeToParent(), 0);
    EXPECT_EQ(client_.ChangeDirectory("missing"), 1);
    EXPECT_EQ(client_.RemoveRemoteDirectory("d"), 0);
    EXPECT_FALSE(std::filesystem::exists(U8Path(OnDisk("d"))));
    EXPECT_EQ(client_.RemoveRemoteDirectory("d"), 1);
}

// Two files and one folder give exactly 3 lines. Each line starts with the requested path, and its
// last space-separated field is the name.
TEST_P(RealServer, ListsAFolderAsPathPlusLine) {
    WriteFile(OnDisk("a.dxf"), "a");
    WriteFile(OnDisk("b.dxf"), "bb");
    std::filesystem::create_directory(U8Path(OnDisk("sub")));
    std::vector<std::string> lines;
    ASSERT_TRUE(client_.ListLines("/" + folder_ + "/", lines));
    ASSERT_EQ(lines.size(), 3u);
    std::set<std::string> endings;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.rfind("/" + folder_ + "/", 0), 0u) << line;
        // The name is taken after the last space, which works only because these names contain no
        // spaces.
        endings.insert(line.substr(line.rfind(' ') + 1));
    }
    EXPECT_EQ(endings, (std::set<std::string>{"a.dxf", "b.dxf", "sub"}));
}

TEST_P(RealServer, UploadAndDownload) {
    // 300 KiB plus 17 gives 307217 bytes, a size that is no round multiple of any block.
    const std::string content = RandomBytes(300 * 1024 + 17, 1);
    WriteFile(local_ / "part.bin", content);

    EXPECT_EQ(client_.UploadFromFile(local_ / "part.bin", "part.bin", kImage), 0);
    // Comparing with == inside EXPECT_TRUE keeps a mismatch from printing hundreds of kilobytes of
    // content.
    EXPECT_TRUE(ReadFile(OnDisk("part.bin")) == content);
    std::int64_t size = 0;
    EXPECT_EQ(client_.QueryRemoteSize("part.bin", size), 0);
    EXPECT_EQ(size, static_cast<std::int64_t>(content.size()));

    EXPECT_TRUE(client_.DownloadToFile("part.bin", local_ / "back.bin", kImage));
    EXPECT_TRUE(ReadFile(local_ / "back.bin") == content);
    // Each direction is reported once as starting and once as finished.
    EXPECT_EQ(observer_.filesSending, 1);
    EXPECT_EQ(observer_.filesSent, 1);
    EXPECT_EQ(observer_.filesReceiving, 1);
    EXPECT_EQ(observer_.filesReceived, 1);
    EXPECT_TRUE(observer_.errors.empty());
}

// The local file holds 204803 bytes, and the remote size alone decides what is sent. With 70000
// bytes remote, 134803 are appended. With an equal size, nothing is sent although the contents
// differ. A longer remote file gives -2 and is left as it was. An empty one receives all 204803
// bytes.
TEST_P(RealServer, ResumeSendsOnlyTheMissingPart) {
    const std::string content = RandomBytes(200 * 1024 + 3, 2);
    WriteFile(local_ / "f.bin", content);
    struct Case {
        const char* name;
        std::string remoteBefore;
        int result;
        std::string remoteAfter;
        std::int64_t bytesSent;
    } cases[] = {
        {"shorter remote file is completed", content.substr(0, 70000), 0, content,
         static_cast<std::int64_t>(content.size()) - 70000},
        {"same size remote file is left as it is", std::string(content.size(), 'x'), 0,
         std::string(content.size(), 'x'), 0},
        {"longer remote file is refused", content + "tail", -2, content + "tail", 0},
        {"empty remote file gets everything", "", 0, content, static_cast<std::int64_t>(content.size())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(OnDisk("f.bin"), c.remoteBefore);
        // The counter is reset for each case, so it holds only the bytes of that case's upload.
        observer_.bytesSent = 0;
        EXPECT_EQ(client_.UploadFromFile(local_ / "f.bin", "f.bin", kImage), c.result);
        EXPECT_TRUE(ReadFile(OnDisk("f.bin")) == c.remoteAfter);
        EXPECT_EQ(observer_.bytesSent, c.bytesSent);
    }
}

// Without observers the socket moves the bytes between the file and the connection itself, in
// pieces of 1 MiB: a file of several pieces and a tail, whole and resumed.
TEST_P(RealServer, TransfersWithoutObserversGoStraightBetweenFileAndConnection) {
    client_.DetachObserver(&observer_);
    // 3 MiB plus 4321 gives 3150049 bytes: three whole 1 MiB pieces and a short tail.
    const std::string content = RandomBytes(3 * 1024 * 1024 + 4321, 4);
    WriteFile(local_ / "big.bin", content);
    EXPECT_EQ(client_.UploadFromFile(local_ / "big.bin", "big.bin", kImage), 0);
    EXPECT_TRUE(ReadFile(OnDisk("big.bin")) == content);

    // With the remote file cut to 1500000 bytes, the resumed upload sends the other 1650049.
    WriteFile(OnDisk("big.bin"), content.substr(0, 1500000));
    EXPECT_EQ(client_.UploadFromFile(local_ / "big.bin", "big.bin", kImage), 0);
    EXPECT_TRUE(ReadFile(OnDisk("big.bin")) == content) << "the rest is appended from the remote size";

    EXPECT_TRUE(client_.DownloadToFile("big.bin", local_ / "back.bin", kImage));
    EXPECT_TRUE(ReadFile(local_ / "back.bin") == content);
    // With 2500000 bytes already local, the resumed download fetches the last 650049.
    WriteFile(local_ / "back.bin", content.substr(0, 2500000));
    EXPECT_TRUE(client_.DownloadToFile("big.bin", local_ / "back.bin", kImage));
    EXPECT_TRUE(ReadFile(local_ / "back.bin") == content) << "the rest is appended from the local size";
    client_.SetResume(false);
    // The local file of 5000000 'x' is longer than the remote one; with resume off it is still
    // overwritten with exactly the remote content.
    WriteFile(local_ / "back.bin", std::string(5000000, 'x'));
    EXPECT_TRUE(client_.DownloadToFile("big.bin", local_ / "back.bin", kImage));
    EXPECT_TRUE(ReadFile(local_ / "back.bin") == content) << "without resume the file is replaced";
}

// An observer that has no use for the bytes (the station operations' one hears of errors only)
// leaves the system to move them, as no observer does: it hears of no blocks. As soon as one
// attached observer reads the bytes, every block goes through the client and reaches both.
TEST_P(RealServer, OnlyObserversThatReadTheBytesTakeTheTransferThroughTheClient) {
    // Everything except ReadsTransferBytes comes from RecordingObserver, so the byte counters of
    // errors show which blocks passed through the client.
    struct ErrorsOnly : RecordingObserver {
        bool ReadsTransferBytes() const override { return false; }
    };
    const std::string content = RandomBytes(3 * 1024 * 1024 + 99, 5);
    WriteFile(local_ / "big.bin", content);
    // Resume is off so the second round moves the whole file again instead of finding equal sizes
    // and sending nothing.
    client_.SetResume(false);
    for (const bool alsoReadingBytes : {false, true}) {
        SCOPED_TRACE(alsoReadingBytes ? "with an observer that reads the bytes" : "errors observed only");
        ErrorsOnly errors;
        // Each round starts with only errors attached, and observer_ joins only in the round that
        // reads the bytes.
        client_.DetachObserver(&observer_);
        client_.AttachObserver(&errors);
        if (alsoReadingBytes) client_.AttachObserver(&observer_);
        EXPECT_EQ(client_.UploadFromFile(local_ / "big.bin", "big.bin", kImage), 0);
        EXPECT_TRUE(client_.DownloadToFile("big.bin", local_ / "back.bin", kImage));
        // errors lives only for this loop pass, so it is detached before it is destroyed;
        // observer_ stays attached after the second round.
        client_.DetachObserver(&errors);
        EXPECT_TRUE(ReadFile(OnDisk("big.bin")) == content);
        EXPECT_TRUE(ReadFile(local_ / "back.bin") == content);
        const auto size = static_cast<std::int64_t>(content.size());
        // Without a reading observer, the upload shows 0 bytes to errors; with one, it shows the
        // whole 3145827 bytes.
        EXPECT_EQ(errors.bytesSent, alsoReadingBytes ? size : 0);
        // The first block of a download goes through the client either way: it makes the file.
        if (alsoReadingBytes) EXPECT_EQ(errors.bytesReceived, size);
        else EXPECT_LE(errors.bytesReceived, static_cast<std::int64_t>(CFTPClient::kDefaultBufferSize));
        EXPECT_EQ(errors.filesSent, 1);
        EXPECT_EQ(errors.filesReceived, 1);
        EXPECT_TRUE(errors.errors.empty());
    }
}

// 150 KiB is 153600 bytes. With 5000 bytes already local, exactly 148600 are received.
TEST_P(RealServer, DownloadResumesFromTheLocalSize) {
    const std::string content = RandomBytes(150 * 1024, 3);
    WriteFile(OnDisk("g.bin"), content);
    WriteFile(local_ / "g.bin", content.substr(0, 5000));
    EXPECT_TRUE(client_.DownloadToFile("g.bin", local_ / "g.bin", kImage));
    EXPECT_TRUE(ReadFile(local_ / "g.bin") == content);
    EXPECT_EQ(observer_.bytesReceived, static_cast<std::int64_t>(content.size()) - 5000);

    // Resume off starts afresh.
    WriteFile(local_ / "g.bin", "stale bytes");
    client_.SetResume(false);
    EXPECT_TRUE(client_.DownloadToFile("g.bin", local_ / "g.bin", kImage));
    EXPECT_TRUE(ReadFile(local_ / "g.bin") == content);

    // A missing remote file and a local folder that does not exist both make the download fail and
    // report an error.
    EXPECT_FALSE(client_.DownloadToFile("missing.bin", local_ / "missing.bin", kImage));
    EXPECT_FALSE(client_.DownloadToFile("g.bin", local_ / "no/such/folder/g.bin", kImage));
    EXPECT_FALSE(observer_.errors.empty());
    // After both failures, a delete still succeeds on the same connection.
    EXPECT_EQ(client_.DeleteRemoteFile("g.bin"), 0) << "the connection stays usable";
}

// A name of 4,000 characters from a hostile listing: the server would answer such a line once
// per piece it read, and every later command would get the reply of the one before. The client
// refuses the line instead, and the next file goes through.
TEST_P(RealServer, ATooLongNameFailsAloneAndTheNextFileWorks) {
    WriteFile(OnDisk("good.dxf"), "drawing");
    const std::string hostile(4000, 'n');
    // The 4000-character name fails on its own with a "too long" error, without disturbing the
    // next download.
    EXPECT_FALSE(client_.DownloadToFile(hostile, local_ / "hostile.dxf", kImage));
    EXPECT_TRUE(observer_.HasError("too long"));
    EXPECT_TRUE(client_.DownloadToFile("good.dxf", local_ / "good.dxf", kImage));
    EXPECT_EQ(ReadFile(local_ / "good.dxf"), "drawing");
    // The delete of the hostile name returns -1, the value seen for a client without a connection,
    // rather than the server-refusal value 1, although the connection is still open.
    EXPECT_EQ(client_.DeleteRemoteFile(hostile), -1);
    EXPECT_EQ(client_.DeleteRemoteFile("good.dxf"), 0);
}

TEST_P(RealServer, RenameDeleteAndSize) {
    WriteFile(OnDisk("old.tmp"), "12345");
    // The rename moves the entry on disk, so the folder then holds only new.dxf. Renaming the old
    // name again returns 1.
    EXPECT_EQ(client_.RenameRemote("old.tmp", "new.dxf"), 0);
    EXPECT_EQ(DiskNames(server_->Root() + "/" + folder_), std::set<std::string>{"new.dxf"});
    EXPECT_EQ(client_.RenameRemote("old.tmp", "other.dxf"), 1);

    // pyftpdlib answers SIZE only in image mode, as RFC 3659 allows.
    ASSERT_EQ(client_.SetRepresentation(kImage), 0);
    // The size starts at -1 so the test can see the query write it. A successful query sets it to
    // 5, and a failed one sets it to 0.
    std::int64_t size = -1;
    EXPECT_EQ(client_.QueryRemoteSize("new.dxf", size), 0);
    EXPECT_EQ(size, 5);
    EXPECT_EQ(client_.DeleteRemoteFile("new.dxf"), 0);
    EXPECT_EQ(client_.DeleteRemoteFile("new.dxf"), 1);
    EXPECT_EQ(client_.QueryRemoteSize("new.dxf", size), 1);
    EXPECT_EQ(size, 0);
}

TEST_P(RealServer, ChineseNamesTravelAsGbkBothWays) {
    // The names are written in UTF-8; the assertions below require the server's disk to hold them
    // in GBK.
    const std::string folder = "激光图纸";
    const std::string file = "零件-甲（一）.dxf";
    const std::string content = "图纸内容 bytes";
    WriteFile(local_ / "upload.dxf", content);

    ASSERT_EQ(client_.MakeRemoteDirectory(folder), 0);
    ASSERT_EQ(client_.UploadFromFile(local_ / "upload.dxf", folder + "/" + file, kImage), 0);
    // DiskName gives the bytes under which the server stores a name. The folder and the file must
    // appear on disk under exactly those bytes, not under the UTF-8 ones.
    const std::string gbkFolder = RealFtpServer::DiskName(folder);
    const std::string gbkFile = RealFtpServer::DiskName(file);
    EXPECT_EQ(DiskNames(server_->Root() + "/" + folder_), std::set<std::string>{gbkFolder});
    EXPECT_EQ(DiskNames(server_->Root() + "/" + folder_ + "/" + gbkFolder), std::set<std::string>{gbkFile});

    // A file put on the server's disk under a GBK name is listed and fetched by its UTF-8 name.
    WriteFile(OnDisk(gbkFolder + "/" + RealFtpServer::DiskName("说明.pdf")), "pdf");
    std::vector<std::string> lines;
    ASSERT_TRUE(client_.ListLines("/" + folder_ + "/" + folder + "/", lines));
    std::set<std::string> listed;
    // The listing returns the GBK names converted back to UTF-8, so they match the names the test
    // used.
    for (const std::string& line : lines) listed.insert(line.substr(line.rfind(' ') + 1));
    EXPECT_EQ(listed, (std::set<std::string>{file, "说明.pdf"}));
    EXPECT_TRUE(client_.DownloadToFile(folder + "/说明.pdf", local_ / "说明.pdf", kImage));
    EXPECT_EQ(ReadFile(local_ / "说明.pdf"), "pdf");

    EXPECT_EQ(client_.RenameRemote(folder + "/" + file, folder + "/零件-乙.dxf"), 0);
    EXPECT_EQ(ReadFile(OnDisk(gbkFolder + "/" + RealFtpServer::DiskName("零件-乙.dxf"))), content);

    // A name GBK cannot express is refused before anything reaches the server.
    EXPECT_EQ(client_.UploadFromFile(local_ / "upload.dxf", "emoji-\xF0\x9F\x98\x80.dxf", kImage), -2);
    EXPECT_TRUE(observer_.HasError("character set"));
    EXPECT_EQ(DiskNames(server_->Root() + "/" + folder_), std::set<std::string>{gbkFolder});
    EXPECT_EQ(client_.ChangeDirectory(folder), 0) << "the connection stays usable";
}

TEST_P(RealServer, TypeIsSentOnlyWhenTheRepresentationChanges) {
    // Records only the argument of each TYPE command the client sends.
    struct TypeCounter : nsFTP::ClientObserver {
        std::vector<std::string> types;
        void OnSendCommand(nsFTP::CCommand::Id command, const std::vector<std::string>& arguments) override {
            if (command == nsFTP::CCommand::Id::TYPE) types.push_back(arguments.at(0));
        }
    } counter;
    client_.AttachObserver(&counter);
    WriteFile(local_ / "x", "x");
    std::vector<std::string> lines;
    EXPECT_EQ(client_.UploadFromFile(local_ / "x", "x1", kImage), 0);
    EXPECT_EQ(client_.UploadFromFile(local_ / "x", "x2", kImage), 0);
    EXPECT_TRUE(client_.ListLines("/" + folder_ + "/", lines));
    EXPECT_TRUE(client_.DownloadToFile("x1", local_ / "y", kImage));
    // The first image upload sends "I", and the second sends nothing. The ASCII listing switches
    // to "A", and the download switches back to "I". LogOn itself sends no TYPE.
    EXPECT_EQ(counter.types, (std::vector<std::string>{"I", "A", "I"}));
    client_.DetachObserver(&counter);
}

// The names Active and Passive become test-name suffixes, which SetUp turns into folders such as
// "LogOnAndOff-Active".
INSTANTIATE_TEST_SUITE_P(Modes, RealServer,
                         ::testing::Values(nsFTP::DataConnectionMode::Active, nsFTP::DataConnectionMode::Passive),
                         [](const auto& info) {
                             return info.param == nsFTP::DataConnectionMode::Active ? "Active" : "Passive";
                         });

// A passive client asks with EPSV; a server that refuses it is asked with PASV, and from then on
// with PASV alone. The client never announces a port of its own.
TEST(PassiveMode, EpsvFirstAndPasvForAServerThatRefusesIt) {
    // When EPSV is answered, each of the two transfers asks once with EPSV. When it is refused,
    // the first transfer asks with EPSV and then PASV, and the second with PASV only.
    struct Case {
        const char* name;
        bool refuseEpsv;
        std::vector<std::string> dataCommands;  ///< for an upload and a download
    };
    const Case cases[] = {
        {"EPSV answered", false, {"EPSV", "EPSV"}},
        {"EPSV refused", true, {"EPSV", "PASV", "PASV"}},
    };
    const std::string content = RandomBytes(100 * 1024 + 5, 9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RealFtpServer server({RealFtpServer::DefaultAccount()}, 15, {.refuseEpsv = c.refuseEpsv});
        ASSERT_TRUE(server.Started()) << server.Error();
        TempDir local;
        WriteFile(local / "up.bin", content);
        RecordingObserver observer;
        CFTPClient client(nsSocket::CreateBlockingSocket(), 5);
        client.AttachObserver(&observer);
        nsFTP::LogonSettings logon = server.Logon();
        logon.dataConnectionMode = nsFTP::DataConnectionMode::Passive;
        ASSERT_TRUE(client.LogOn(logon));

        EXPECT_EQ(client.UploadFromFile(local / "up.bin", "up.bin", kImage), 0);
        EXPECT_TRUE(client.DownloadToFile("up.bin", local / "back.bin", kImage));
        EXPECT_TRUE(ReadFile(local / "back.bin") == content);
        std::vector<std::string> dataCommands;
        // Only data-connection commands are kept. A PORT among them would show the client
        // announcing a port of its own.
        for (const std::string& command : observer.commandsSent)
            if (command == "EPSV" || command == "PASV" || command == "PORT") dataCommands.push_back(command);
        EXPECT_EQ(dataCommands, c.dataCommands);
        EXPECT_EQ(client.MissedDataConnections(), 0u);
    }
}

TEST(RealFtpServerFixture, AccountsHaveTheirOwnHomes) {
    // Each account is given as user, password and home folder; HomeOf resolves the folder under
    // the server's root.
    RealFtpServer server({{"laser", "pw1", "station"}, {"docs", "pw2", "documents"}});
    ASSERT_TRUE(server.Started()) << server.Error();
    TempDir local;
    WriteFile(local / "a.txt", "station file");
    {
        CFTPClient client(nsSocket::CreateBlockingSocket(), 5);
        ASSERT_TRUE(client.LogOn(server.Logon("laser")));
        EXPECT_EQ(client.UploadFromFile(local / "a.txt", "a.txt", kImage), 0);
    }
    {
        CFTPClient client(nsSocket::CreateBlockingSocket(), 5);
        ASSERT_TRUE(client.LogOn(server.Logon("docs")));
        std::int64_t size = 0;
        // A 1 means the server refused the SIZE request: the file uploaded by laser is not in
        // docs' home folder.
        EXPECT_EQ(client.QueryRemoteSize("a.txt", size), 1) << "docs must not see the station's files";
    }
    EXPECT_EQ(ReadFile(server.HomeOf("laser") + "/a.txt"), "station file");
    EXPECT_EQ(server.HomeOf("docs"), server.Root() + "/documents");
}

TEST(RealFtpServerFixture, ClientsOnSeveralThreadsAtOnce) {
    RealFtpServer server;
    ASSERT_TRUE(server.Started()) << server.Error();
    TempDir local;
    std::vector<std::thread> workers;
    // -9 marks a worker that never reached the end, for example one whose logon failed and
    // returned early.
    std::vector<int> results(4, -9);
    for (int i = 0; i < 4; ++i) {
        // Each worker captures i by value and the rest by reference, and writes only its own slot
        // of results, which is sized before any thread starts.
        workers.emplace_back([&, i] {
            const std::string name = "w" + std::to_string(i);
            WriteFile(local / name, RandomBytes(64 * 1024, 10 + i));
            RecordingObserver observer;
            CFTPClient client(nsSocket::CreateBlockingSocket(), 5);
            client.AttachObserver(&observer);
            if (!client.LogOn(server.Logon())) return;
            const int uploaded = client.UploadFromFile(local / name, name, kImage);
            const bool downloaded = client.DownloadToFile(name, local / (name + ".back"), kImage);
            results[static_cast<std::size_t>(i)] = uploaded == 0 && downloaded ? 0 : -1;
            for (const std::string& error : observer.errors) ADD_FAILURE() << name << ": " << error;
            if (!downloaded || uploaded != 0)
                for (const auto& reply : observer.replies) ADD_FAILURE() << name << ": " << reply.Text();
        });
    }
    // All workers are joined before results and the files are read.
    for (std::thread& worker : workers) worker.join();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(results[static_cast<std::size_t>(i)], 0);
        const std::string name = "w" + std::to_string(i);
        EXPECT_TRUE(ReadFile(local / (name + ".back")) == ReadFile(local / name));
    }
}

}  // namespace
