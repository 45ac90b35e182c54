// How a transfer ends when the server fails it, against an in-memory server: a server that
// stops answering holds the client for one time-out in all; a server that breaks a transfer off
// says why, and the connection stays usable; a control connection closed mid-transfer is
// reported; a download that never started leaves the local folder as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "RecordingObserver.h"
#include "ftp/FTPClient.h"
#include "support/MemorySocket.h"
#include "support/TempDir.h"

namespace {

using fendrel::test::FtpScript;
using fendrel::test::MemoryFtpServer;
using fendrel::test::ReadFile;
using fendrel::test::RecordingObserver;
using fendrel::test::TempDir;
using fendrel::test::U8Path;
using fendrel::test::U8String;
using fendrel::test::EntryName;
using fendrel::test::WriteFile;
using nsFTP::CFTPClient;
using nsFTP::TransferRepresentation;

// Every transfer in these tests uses the binary representation, which is why each script answers
// "TYPE I".
constexpr auto kImage = TransferRepresentation::Image();

// Scripts what a download sends before RETR: log-on, TYPE I, SIZE answered with `size` (by default
// "213 4"), then an active-mode PORT for the loopback address. Callers append the RETR step and
// what follows it; passing "213 0" announces an empty remote file.
FtpScript BeforeRetr(const std::string& size = "213 4") {
    FtpScript script = FtpScript().LoggedOn();
    script.On("TYPE I", "200 binary").On("SIZE f", size).On("PORT 127,0,0,1,*", "200 ok");
    return script;
}

// Like BeforeRetr, but SIZE is answered 550, so the remote "f" does not exist yet when STOR comes.
FtpScript BeforeStor() {
    FtpScript script = FtpScript().LoggedOn();
    script.On("TYPE I", "200 binary").On("SIZE f", "550 no such file").On("PORT 127,0,0,1,*", "200 ok");
    return script;
}

// Holds references into the objects RunCases creates, so a Session is only usable inside the block
// where the client lives. Download reports success as a bool; Upload returns an int, and these
// tests expect -2 when the upload fails.
struct Session {
    CFTPClient& client;
    RecordingObserver& observer;
    const TempDir& dir;
    bool Download() { return client.DownloadToFile("f", dir / "f", kImage); }
    int Upload() { return client.UploadFromFile(dir / "up", "f", kImage); }
};

// The name goes into SCOPED_TRACE so a failing expectation shows which case it came from. `check`
// runs only after a successful log-on.
struct Case {
    const char* name;
    FtpScript script;
    std::function<void(Session&)> check;
};

// Runs each case against its own server, logged on, with "up" holding ten bytes.
void RunCases(const std::vector<Case>& cases, const std::function<void(const MemoryFtpServer&)>& after = {}) {
    // Each case gets a fresh folder, server, observer and client, so time-out counts, sockets and
    // files never carry over from one case to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // "up" is the source of every upload: ten bytes.
        WriteFile(dir / "up", "0123456789");
        MemoryFtpServer server(c.script);
        RecordingObserver observer;
        {
            // The error text checked in the first test names 30 s, which matches this second
            // argument to the client.
            CFTPClient client(server.ControlSocket(), 30);
            client.AttachObserver(&observer);
            // ASSERT_TRUE returns from RunCases itself, so a failed log-on also skips the cases
            // after it.
            ASSERT_TRUE(client.LogOn(MemoryFtpServer::Logon()));
            Session run{client, observer, dir};
            c.check(run);
        }
        // The block above has ended, so the client is destroyed before this point. Checking
        // mismatches and OpenSockets() == 0 here shows that the whole script ran and that every
        // socket was closed.
        for (const std::string& mismatch : server.Mismatches()) ADD_FAILURE() << mismatch;
        EXPECT_EQ(server.OpenSockets(), 0);
        // `after` runs once per case, after the client is gone, so it sees the final state of that
        // case's server.
        if (after) after(server);
    }
}

TEST(TransferFailure, AServerThatStopsAnsweringHoldsTheClientForOneTimeOut) {
    // A download that times out is reported as "timeout error" and drops the connection. No local
    // file appears, because no byte arrived.
    const auto downloadFails = [](Session& r) {
        EXPECT_FALSE(r.Download());
        EXPECT_TRUE(r.observer.HasError("timeout error"));
        EXPECT_FALSE(r.client.IsConnected());
        EXPECT_FALSE(std::filesystem::exists(U8Path(r.dir / "f"))) << "nothing was received";
    };
    const auto uploadFails = [](Session& r) {
        EXPECT_EQ(r.Upload(), -2);
        EXPECT_TRUE(r.observer.HasError("timeout error"));
        EXPECT_FALSE(r.client.IsConnected());
    };
    // An active-mode data connection that never came is named as such: the firewall in front of
    // the workstation, not the server, is what the user has to look at.
    const auto noDataConnection = [](Session& r, bool download) {
        if (download) {
            EXPECT_FALSE(r.Download());
        } else {
            EXPECT_EQ(r.Upload(), -2);
        }
        EXPECT_TRUE(r.observer.HasError("No data connection from the server within 30 s (active mode)"))
            << ::testing::PrintToString(r.observer.errors);
        // Exactly one missed data connection is counted for the one wait that failed.
        EXPECT_EQ(r.client.MissedDataConnections(), 1u);
        EXPECT_FALSE(r.client.IsConnected());
    };
    // Every case ends with ExpectHangUp, and the check after each case requires Timeouts() == 1.
    // Together they show the client gives up after a single wait and closes the connection, rather
    // than waiting a second time for a reply.
    RunCases(
        {
            {"no reply to RETR", BeforeRetr().Expect("RETR f").ExpectHangUp(), downloadFails},
            {"no data connection after 150", BeforeRetr().On("RETR f", "150 sending").ExpectHangUp(),
             [&](Session& r) { noDataConnection(r, true); }},
            {"the data connection falls silent", BeforeRetr().On("RETR f", "150 sending").DataHold(0).ExpectHangUp(),
             downloadFails},
            {"no data connection for an upload", BeforeStor().On("STOR f", "150 go").ExpectHangUp(),
             [&](Session& r) { noDataConnection(r, false); }},
            {"the data connection takes no bytes", BeforeStor().On("STOR f", "150 go").DataHold(0).ExpectHangUp(),
             uploadFails},
            {"no reply after the data: the partial file stays",
             BeforeRetr().On("RETR f", "150 sending").DataSend("da").ExpectHangUp(),
             [](Session& r) {
                 // Here the time-out is the wait for the final reply after "da" arrived. The two
                 // bytes already written stay on disk.
                 EXPECT_FALSE(r.Download());
                 EXPECT_FALSE(r.client.IsConnected());
                 EXPECT_EQ(ReadFile(r.dir / "f"), "da");
             }},
        },
        [](const MemoryFtpServer& server) { EXPECT_EQ(server.Timeouts(), 1) << "one time-out in all"; });
}

TEST(TransferFailure, AFailureThatIsNotATimeOutReadsTheReplyAndKeepsTheConnection) {
    RunCases(
        {
            {"upload broken off by a full disk",
             BeforeStor().On("STOR f", "150 go").DataReceive(4).Reply("451 disk full").On("DELE x", "250 ok"),
             [](Session& r) {
                 // The server takes four of the ten bytes and then replies 451. The upload fails
                 // with -2, and the reply is kept as LastReply.
                 EXPECT_EQ(r.Upload(), -2);
                 EXPECT_EQ(r.client.LastReply().Code(), "451");
                 EXPECT_EQ(r.client.LastReply().Text(), "451 disk full");
                 // A DELE that gets its own 250 shows the 451 was read off the control connection,
                 // so the next command and its reply stay paired.
                 EXPECT_EQ(r.client.DeleteRemoteFile("x"), 0);
             }},
            {"download broken off: the partial file stays for resume",
             BeforeRetr().On("RETR f", "150 sending").DataSend("pa").Reply("426 broken").On("DELE x", "250 ok"),
             [](Session& r) {
                 EXPECT_FALSE(r.Download());
                 EXPECT_EQ(r.client.LastReply().Code(), "426");
                 // The two bytes received before 426 stay on disk, so a later resume can continue
                 // from them.
                 EXPECT_EQ(ReadFile(r.dir / "f"), "pa");
                 EXPECT_EQ(r.client.DeleteRemoteFile("x"), 0);
             }},
            {"425 instead of the data connection",
             BeforeRetr().On("RETR f", "150 sending").Reply("425 cannot open data connection").On("DELE x", "250 ok"),
             [](Session& r) {
                 EXPECT_FALSE(r.Download());
                 EXPECT_EQ(r.client.LastReply().Code(), "425");
                 // A 425 reply counts as a missed data connection just as a time-out waiting for
                 // it does.
                 EXPECT_EQ(r.client.MissedDataConnections(), 1u) << "the server could not reach the client either";
                 EXPECT_EQ(r.client.DeleteRemoteFile("x"), 0);
             }},
        },
        [](const MemoryFtpServer& server) { EXPECT_EQ(server.Timeouts(), 0); });
}

// A passive reply the client cannot read ends the transfer before it connects anywhere or sends
// the transfer command, and the connection stays usable.
TEST(TransferFailure, APassiveReplyWithoutAPortFailsTheTransferAlone) {
    // This local Case hides the one at file scope. It carries the expected error text instead of a
    // check function.
    struct Case {
        const char* name;
        FtpScript script;
        std::string error;
    };
    // No PORT step is scripted, because LogOn below selects passive mode. SIZE still comes first.
    const auto beforeEpsv = [] { return FtpScript().LoggedOn().On("TYPE I", "200 binary").On("SIZE f", "213 4"); };
    // The EPSV ports 0 and 65536 lie outside 1..65535, and "(6446)" lacks the pipe delimiters. In
    // the PASV cases EPSV is refused with 500, so the client falls back to PASV, where 300 exceeds
    // a byte and five numbers are one short of six.
    const Case cases[] = {
        {"EPSV port zero", beforeEpsv().On("EPSV", "229 Entering Extended Passive Mode (|||0|)"), "No port in the EPSV reply"},
        {"EPSV port too large", beforeEpsv().On("EPSV", "229 Entering Extended Passive Mode (|||65536|)"),
         "No port in the EPSV reply"},
        {"EPSV without delimiters", beforeEpsv().On("EPSV", "229 Entering Extended Passive Mode (6446)"),
         "No port in the EPSV reply"},
        {"PASV number above 255", beforeEpsv().On("EPSV", "500 unknown").On("PASV", "227 Entering Passive Mode (127,0,0,1,300,1)"),
         "No port in the PASV reply"},
        {"PASV with five numbers", beforeEpsv().On("EPSV", "500 unknown").On("PASV", "227 Entering Passive Mode (127,0,0,1,4)"),
         "No port in the PASV reply"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        FtpScript script = c.script;
        // The DELE step is appended to every script to show that the control connection is still
        // usable after the failure.
        script.On("DELE x", "250 ok");
        MemoryFtpServer server(script);
        RecordingObserver observer;
        {
            CFTPClient client(server.ControlSocket(), 30);
            client.AttachObserver(&observer);
            nsFTP::LogonSettings logon = MemoryFtpServer::Logon();
            logon.dataConnectionMode = nsFTP::DataConnectionMode::Passive;
            ASSERT_TRUE(client.LogOn(logon));
            // None of the scripts has a RETR step; together with the mismatch check this shows
            // that no transfer command was sent.
            EXPECT_FALSE(client.DownloadToFile("f", dir / "f", kImage));
            EXPECT_TRUE(observer.HasError(c.error)) << ::testing::PrintToString(observer.errors);
            EXPECT_EQ(client.DeleteRemoteFile("x"), 0);
        }
        for (const std::string& mismatch : server.Mismatches()) ADD_FAILURE() << mismatch;
        EXPECT_FALSE(std::filesystem::exists(U8Path(dir / "f")));
    }
}

TEST(TransferFailure, AControlConnectionClosedDuringATransferIsReported) {
    const auto reported = [](Session& r) {
        EXPECT_TRUE(r.observer.HasError("Connection closed by the server"))
            << ::testing::PrintToString(r.observer.errors);
        EXPECT_FALSE(r.client.IsConnected());
    };
    RunCases({
        {"while waiting for the data connection", BeforeRetr().On("RETR f", "150 sending").Close(),
         [&](Session& r) {
             EXPECT_FALSE(r.Download());
             reported(r);
         }},
        {"after the data of a download", BeforeRetr().On("RETR f", "150 sending").DataSend("data").Close(),
         [&](Session& r) {
             EXPECT_FALSE(r.Download());
             reported(r);
             // The four bytes received before the close stay in the local file.
             EXPECT_EQ(ReadFile(r.dir / "f"), "data");
         }},
        {"after the data of an upload", BeforeStor().On("STOR f", "150 go").DataReceive().Close(),
         [&](Session& r) {
             EXPECT_EQ(r.Upload(), -2);
             reported(r);
         }},
    });
}

// Builds one "name=contents" entry per item in the folder, not recursing, so comparing two sets
// catches a file that was created, removed or rewritten. A folder holding only g with "partial"
// gives {"g=partial"}.
std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(U8Path(folder)))
        names.insert(EntryName(entry) + "=" + ReadFile(U8String(entry.path())));
    return names;
}

TEST(TransferFailure, ARefusedDownloadLeavesTheFolderAsItWas) {
    // Returns a check that writes a seven-byte partial "g" before taking the snapshot. It then
    // expects both refused downloads to leave that snapshot unchanged.
    const auto unchanged = [](bool resume) {
        return [resume](Session& r) {
            r.client.SetResume(resume);
            WriteFile(r.dir / "g", "partial");
            const std::set<std::string> before = Names(r.dir.path());
            EXPECT_FALSE(r.Download()) << "a new file";
            // With resume on, the local "g" holds 7 bytes against 9 remote, so the client sends
            // "REST 7", the length of the partial file, before RETR g.
            EXPECT_FALSE(r.client.DownloadToFile("g", r.dir / "g", kImage)) << "a partial file";
            EXPECT_EQ(Names(r.dir.path()), before);
        };
    };
    FtpScript refused = FtpScript().LoggedOn();
    refused.On("TYPE I", "200 binary").On("SIZE f", "550 no such file").On("PORT 127,0,0,1,*", "200 ok")
        .On("RETR f", "550 no such file").On("SIZE g", "213 9").On("PORT 127,0,0,1,*", "200 ok");
    // The copy is taken before the RETR g step is appended, so the two scripts match up to SIZE g
    // and a second PORT and differ only in the REST step.
    FtpScript refusedResumed = refused;
    refusedResumed.On("REST 7", "350 restarting").On("RETR g", "550 gone");
    refused.On("RETR g", "550 gone");
    RunCases({
        {"RETR refused", refusedResumed, unchanged(true)},
        {"RETR refused, without resume", refused, unchanged(false)},
        {"an empty remote file makes an empty local one",
         BeforeRetr("213 0").On("RETR f", "150 sending").DataSend("").Reply("226 done"),
         [](Session& r) {
             // A zero-byte download still creates the local file, empty.
             EXPECT_TRUE(r.Download());
             EXPECT_TRUE(std::filesystem::exists(U8Path(r.dir / "f")));
             EXPECT_EQ(ReadFile(r.dir / "f"), "");
         }},
        {"without resume a download replaces the file once bytes come",
         BeforeRetr().On("RETR f", "150 sending").DataSend("new").Reply("226 done"),
         [](Session& r) {
             // With resume off, the eight-byte "old file" is replaced wholly by "new", and nothing
             // of the longer old content remains.
             r.client.SetResume(false);
             WriteFile(r.dir / "f", "old file");
             EXPECT_TRUE(r.Download());
             EXPECT_EQ(ReadFile(r.dir / "f"), "new");
         }},
        {"a missing folder fails before any command", FtpScript().LoggedOn(),
         [](Session& r) {
             // The script only logs on, so any command the client sent would be a mismatch. The
             // failure comes from opening the local path, before any command.
             EXPECT_FALSE(r.client.DownloadToFile("f", r.dir / "missing/f", kImage));
             EXPECT_TRUE(r.observer.HasError("No such file or directory"));
             // The client does not create the missing folder.
             EXPECT_FALSE(std::filesystem::exists(U8Path(r.dir / "missing")));
         }},
    });
}

}  // namespace
