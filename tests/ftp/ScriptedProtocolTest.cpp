// Protocol cases against a scripted peer: what real servers rarely do but the client must
// survive (cut and malformed replies, refusals, silence, data connections that never come or
// break). Every script ends with a command that shows whether the control connection is still
// in step.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "RecordingObserver.h"
#include "ScriptedFtpPeer.h"
#include "ftp/FTPClient.h"
#include "ftp/socket/BlockingSocket.h"
#include "support/TempDir.h"
#include "text/Gbk.h"

namespace {

using fendrel::test::FtpScript;
using fendrel::test::ReadFile;
using fendrel::test::RecordingObserver;
using fendrel::test::ScriptedFtpPeer;
using fendrel::test::TempDir;
using fendrel::test::U8Path;
using fendrel::test::WriteFile;
using nsFTP::CFTPClient;
using nsFTP::TransferRepresentation;

constexpr std::uint32_t kTimeoutSeconds = 1;

std::string Gbk(const std::string& utf8) { return fendrel::text::Utf8ToGbk(utf8).value(); }

std::string Repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

struct Session {
    CFTPClient& client;
    RecordingObserver& observer;
    TempDir& dir;
    nsFTP::LogonSettings logon;
};

using Commands = std::vector<std::string>;

struct ScriptCase {
    const char* name;
    FtpScript script;
    std::function<void(Session&)> run;
    std::optional<Commands> commandsSeen = std::nullopt;  // when given: exactly these commands
};

// The command names in the lines the peer read.
Commands NamesOf(const Commands& lines) {
    Commands names;
    for (const std::string& line : lines) names.push_back(line.substr(0, line.find(' ')));
    return names;
}

void RunCases(const std::vector<ScriptCase>& cases) {
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedFtpPeer peer(c.script);
        TempDir dir;
        RecordingObserver observer;
        {
            CFTPClient client(nsSocket::CreateBlockingSocket(), kTimeoutSeconds);
            client.AttachObserver(&observer);
            nsFTP::LogonSettings logon;
            logon.host = "127.0.0.1";
            logon.port = peer.Port();
            logon.user = "fendrel";
            logon.password = "secret";
            Session session{client, observer, dir, logon};
            c.run(session);
        }
        peer.Finish();
        for (const std::string& mismatch : peer.Mismatches()) ADD_FAILURE() << mismatch;
        if (c.commandsSeen) {
            EXPECT_EQ(peer.Commands(), *c.commandsSeen);
        }
        for (const std::string& source : observer.sources) EXPECT_EQ(source, "FTPClient");
        // Observers hear of exactly the commands that went out. The last ones may have found
        // the peer gone (QUIT at the end), so the peer's list is a prefix of theirs.
        const Commands read = NamesOf(peer.Commands());
        EXPECT_TRUE(read.size() <= observer.commandsSent.size() &&
                    std::equal(read.begin(), read.end(), observer.commandsSent.begin()))
            << ::testing::PrintToString(observer.commandsSent);
    }
}

FtpScript LoggedOn() { return FtpScript().LoggedOn(); }

TEST(ScriptedProtocol, ReplyReading) {
    RunCases({
        {"multi-line replies end only at the same number and a space",
         FtpScript()
             .Send("220-Welcome\r\n220-second line\r\n220 ready\r\n")
             .On("USER fendrel", "331 password please")
             .Expect("PASS secret")
             .Send("230-Hello\r\n230-still going\r\n231 another number\r\n 230 indented\r\n230 done\r\n")
             .On("CWD /", "250 ok"),
         [](Session& s) {
             ASSERT_TRUE(s.client.LogOn(s.logon));
             ASSERT_EQ(s.observer.replies.size(), 4u);
             EXPECT_EQ(s.observer.replies[0].Code(), "220");
             EXPECT_EQ(s.observer.replies[0].Text(), "220-Welcome\r\n220-second line\r\n220 ready");
             EXPECT_EQ(s.observer.replies[2].Code(), "230");
             EXPECT_EQ(s.observer.replies[2].Text(),
                       "230-Hello\r\n230-still going\r\n231 another number\r\n 230 indented\r\n230 done");
         }},
        {"replies cut at every byte",
         FtpScript()
             .SendBytewise("220-Welcome\r\n220 ready\r\n")
             .Expect("USER fendrel")
             .SendBytewise("331 password please\r\n")
             .Expect("PASS secret")
             .SendBytewise("230-a\r\n230 b\r\n")
             .Expect("CWD /")
             .SendBytewise("250 ok\r\n")
             .Expect("MKD a")
             .SendBytewise("257 \"a\" made\r\n"),
         [](Session& s) {
             ASSERT_TRUE(s.client.LogOn(s.logon));
             EXPECT_EQ(s.client.MakeRemoteDirectory("a"), 0);
             EXPECT_EQ(s.client.LastReply().Text(), "257 \"a\" made");
         }},
        {"two replies in one segment serve two commands",
         LoggedOn().Expect("MKD a").Send("257 made\r\n250 deleted\r\n").Expect("DELE b").On("RMD c", "250 removed"),
         [](Session& s) {
             ASSERT_TRUE(s.client.LogOn(s.logon));
             EXPECT_EQ(s.client.MakeRemoteDirectory("a"), 0);
             EXPECT_EQ(s.client.DeleteRemoteFile("b"), 0);
             EXPECT_EQ(s.client.RemoveRemoteDirectory("c"), 0);
         }},
        {"invalid codes and the reply values",
         LoggedOn()
             .On("MKD a", "999 what")
             .On("MKD b", "2")
             .On("MKD c", "26x six is no second digit")
             .On("MKD d", "150 not a final reply")
             .On("MKD e", "550 exists")
             .On("MKD f", "421 closing soon")
             .On("MKD g", "257 made"),
         [](Session& s) {
             ASSERT_TRUE(s.client.LogOn(s.logon));
             EXPECT_EQ(s.client.MakeRemoteDirectory("a"), -1);
             EXPECT_EQ(s.client.MakeRemoteDirectory("b"), -1);
             EXPECT_EQ(s.client.MakeRemoteDirectory("c"), -1);
             EXPECT_EQ(s.client.MakeRemoteDirectory("d"), -1);
             EXPECT_EQ(s.client.MakeRemoteDirectory("e"), 1);
             EXPECT_EQ(s.client.MakeRemoteDirectory("f"), 1);
             EXPECT_EQ(s.client.MakeRemoteDirectory("g"), 0);
         }},
        {"a silent server times out",
         FtpScript().Pause(1600),
         [](Session& s) {
             EXPECT_FALSE(s.client.LogOn(s.logon));
             EXPECT_TRUE(s.observer.HasError("Receive timeout error"));
             EXPECT_FALSE(s.client.IsConnected());
         }},
        {"a server that closes mid-session",
         LoggedOn().Expect("MKD a").Close(),
         [](Session& s) {
             ASSERT_TRUE(s.client.LogOn(s.logon));
             EXPECT_EQ(s.client.MakeRemoteDirectory("a"), -1);
             EXPECT_TRUE(s.observer.HasError("Connection closed by the server"));
             EXPECT_FALSE(s.client.IsConnected());
             EXPECT_EQ(s.client.DeleteRemoteFile("b"), -1);
         }},
    });
}

// Replies no server should send: each ends the session with a failure instead of a hang or
// unbounded memory.
TEST(ScriptedProtocol, HostileReplies) {
    const auto refused = [](const std::string& error) {
        return [error](Session& s) {
            ASSERT_TRUE(s.client.LogOn(s.logon));
            EXPECT_EQ(s.client.MakeRemoteDirectory("a"), -1);
            EXPECT_TRUE(s.observer.HasError(error));
            EXPECT_FALSE(s.client.IsConnected());
            EXPECT_EQ(s.client.DeleteRemoteFile("b"), -1);
        };
    };
    std::string endless = "257-start\r\n";
    while (endless.size() < (2u << 20)) endless += "257-more\r\n";
    RunCases({
        {"a reply line longer than 1 MiB", LoggedOn().Expect("MKD a").SendUntilHungUp(std::string(2u << 20, 'x')),
         refused("too long")},
        {"a multi-line reply that never ends", LoggedOn().Expect("MKD a").SendUntilHungUp(endless), refused("too long")},
        {"line ends of a lone CR are no line ends", LoggedOn().Expect("MKD a").Send("257 made\r250 next\r").Pause(1500),
         refused("Receive timeout error")},
    });
}

TEST(ScriptedProtocol, Logon) {
    RunCases({
        {"greeting 120 fails and later operations send nothing",
         FtpScript().Reply("120 come back later").ExpectHangUp(),
         [](Session& s) {
             EXPECT_FALSE(s.client.LogOn(s.logon));
             EXPECT_EQ(s.client.MakeRemoteDirectory("a"), -1);
             EXPECT_FALSE(s.observer.HasError("Logon failed."));
         },
         Commands{}},
        {"USER answered 230 needs no PASS",
         FtpScript().Reply("220 hi").On("USER fendrel", "230 welcome").On("CWD /", "250 ok"),
         [](Session& s) { EXPECT_TRUE(s.client.LogOn(s.logon)); },
         Commands{"USER fendrel", "CWD /"}},
        {"password refused",
         FtpScript().Reply("220 hi").On("USER fendrel", "331 pw").On("PASS secret", "530 wrong"),
         [](Session& s) {
             EXPECT_FALSE(s.client.LogOn(s.logon));
             EXPECT_FALSE(s.observer.HasError("Logon failed."));
         },
         Commands{"USER fendrel", "PASS secret"}},
        {"a password without a form in the server's character set is never sent nor quoted",
         FtpScript().Reply("220 hi").On("USER fendrel", "331 pw"),
         [](Session& s) {
             s.logon.password = "pw\xF0\x9F\x98\x80";
             EXPECT_FALSE(s.client.LogOn(s.logon));
             EXPECT_TRUE(s.observer.HasError("the argument of PASS"));
             EXPECT_FALSE(s.observer.HasError("pw"));
         },
         Commands{"USER fendrel"}},
        {"an account request that is never satisfied reports Logon failed.",
         FtpScript().Reply("220 hi").On("USER fendrel", "331 pw").On("PASS secret", "332 account").On("ACCT", "332 still"),
         [](Session& s) {
             EXPECT_FALSE(s.client.LogOn(s.logon));
             EXPECT_TRUE(s.observer.HasError("Logon failed."));
         }},
        {"LogOff closes the connection",
         LoggedOn().On("QUIT", "221 bye").Close(),
         [](Session& s) {
             ASSERT_TRUE(s.client.LogOn(s.logon));
             EXPECT_EQ(s.client.LogOff(), 0);
             EXPECT_FALSE(s.client.IsConnected());
             EXPECT_EQ(s.client.ChangeToParent(), -1);
         }},
    });
}

TEST(ScriptedProtocol, RefusedStartDirectoryFailsTheLogon) {
    RunCases({{"CWD / refused after a good password",
               FtpScript().Reply("220 hi").On("USER fendrel", "331 pw").On("PASS secret", "230 in").On("CWD /", "550 no"),
               [](Session& s) {
                   EXPECT_FALSE(s.client.LogOn(s.logon));
                   EXPECT_FALSE(s.client.IsConnected());
                   EXPECT_EQ(s.client.DeleteRemoteFile("x"), -1);
               },
               Commands{"USER fendrel", "PASS secret", "CWD /"}}});
}

TEST(ScriptedProtocol, ProxyLogonSequences) {
    struct Row {
        nsFTP::ProxyKind kind;
        FtpScript script;
    };
    using K = nsFTP::ProxyKind;
    const std::string host = "ftp.example:2121";
    std::vector<Row> rows = {
        {K::SiteAfterProxyLogon, FtpScript().Reply("220 proxy").On("USER pu", "331 pw").On("PASS pp", "230 proxy ok")
                                     .On("SITE " + host, "331 site").On("USER fendrel", "331 pw").On("PASS secret", "230 in")},
        {K::UserAtHostAfterProxyLogon, FtpScript().Reply("220 proxy").On("USER pu", "331 pw").On("PASS pp", "230 ok")
                                           .On("USER fendrel@" + host, "331 pw").On("PASS secret", "230 in")},
        {K::OpenHost, FtpScript().Reply("220 proxy").On("OPEN " + host, "220 open").On("USER fendrel", "331 pw")
                          .On("PASS secret", "230 in")},
        {K::UserAfterProxyLogon, FtpScript().Reply("220 proxy").On("USER pu", "331 pw").On("PASS pp", "230 ok")
                                     .On("USER fendrel", "331 pw").On("PASS secret", "230 in")},
        {K::UserAtHost, FtpScript().Reply("220 proxy").On("USER fendrel@" + host, "331 pw").On("PASS secret", "230 in")},
        {K::ProxyUserAtHost, FtpScript().Reply("220 proxy").On("USER pu@" + host, "331 pw").On("PASS pp", "230 ok")
                                 .On("USER fendrel", "331 pw").On("PASS secret", "230 in")},
        {K::UserAtHostProxyUser, FtpScript().Reply("220 proxy").On("USER fendrel@" + host + " pu", "331 pw")
                                     .On("PASS secret", "230 in")},
        {K::UserAtProxyUserAtHost, FtpScript().Reply("220 proxy").On("USER fendrel@pu@" + host, "331 pw")
                                       .On("PASS secret@pp", "332 account").On("ACCT acc", "230 in")},
    };
    for (Row& row : rows) {
        SCOPED_TRACE("proxy kind " + std::to_string(static_cast<int>(row.kind)));
        row.script.On("CWD /", "250 ok");
        ScriptedFtpPeer peer(row.script);
        {
            CFTPClient client(nsSocket::CreateBlockingSocket(), kTimeoutSeconds);
            nsFTP::LogonSettings logon;
            logon.host = "ftp.example";
            logon.port = 2121;
            logon.user = "fendrel";
            logon.password = "secret";
            logon.account = "acc";
            logon.proxyHost = "127.0.0.1";
            logon.proxyPort = peer.Port();
            logon.proxyUser = "pu";
            logon.proxyPassword = "pp";
            logon.proxyKind = row.kind;
            EXPECT_TRUE(client.LogOn(logon));
        }
        peer.Finish();
        for (const std::string& mismatch : peer.Mismatches()) ADD_FAILURE() << mismatch;
    }
}

TEST(ScriptedProtocol, SingleCommands) {
    RunCases({
        {"rename, size and their failure values",
         LoggedOn()
             .On("RNFR a", "350 ready").On("RNTO b", "250 renamed")
             .On("RNFR missing", "550 no such file")
             .On("RNFR odd", "250 not what was asked")
             .On("SIZE f", "213 1234")
             .On("SIZE g", "550 g: no such file")
             .On("SIZE h", "213 -7"),
         [](Session& s) {
             ASSERT_TRUE(s.client.LogOn(s.logon));
             EXPECT_EQ(s.client.RenameRemote("a", "b"), 0);
             EXPECT_EQ(s.client.RenameRemote("missing", "b"), 1);
             EXPECT_EQ(s.client.RenameRemote("odd", "b"), -1);
             std::int64_t size = -1;
             EXPECT_EQ(s.client.QueryRemoteSize("f", size), 0);
             EXPECT_EQ(size, 1234);
             EXPECT_EQ(s.client.QueryRemoteSize("g", size), 1);
             EXPECT_EQ(size, 0);
             EXPECT_EQ(s.client.QueryRemoteSize("h", size), 0);
             EXPECT_EQ(size, -7);
         }},
        {"names are sent in GBK; names without a GBK form or with line ends are never sent",
         LoggedOn().On("MKD " + Gbk("图纸"), "257 made").On("CWD " + Gbk("图纸/零件"), "250 ok"),
         [](Session& s) {
             ASSERT_TRUE(s.client.LogOn(s.logon));
             EXPECT_EQ(s.client.MakeRemoteDirectory("bad \xF0\x9F\x98\x80"), -1);
             EXPECT_TRUE(s.observer.HasError("character set"));
             EXPECT_EQ(s.client.DeleteRemoteFile("a\r\nDELE b"), -1);
             EXPECT_TRUE(s.observer.HasError("line end"));
             // The server is never left waiting for a new name that cannot be sent.
             EXPECT_EQ(s.client.RenameRemote("a", "bad \xF0\x9F\x98\x80"), -1);
             EXPECT_EQ(s.client.MakeRemoteDirectory("图纸"), 0);
             EXPECT_EQ(s.client.ChangeDirectory("图纸/零件"), 0);
         }},
        // "DELE " + name + CRLF: 2,048 bytes go out, 2,049 do not. Counted in the server's
        // bytes: 1,000 Chinese characters are 2,000 bytes in GBK (3,000 in UTF-8).
        {"command lines longer than a server takes are never sent",
         LoggedOn()
             .On("DELE " + std::string(2041, 'a'), "250 deleted")
             .On("DELE " + Gbk(Repeated("图", 1000)), "250 deleted")
             .On("MKD next", "257 made"),
         [](Session& s) {
             ASSERT_TRUE(s.client.LogOn(s.logon));
             EXPECT_EQ(s.client.DeleteRemoteFile(std::string(2041, 'a')), 0);
             EXPECT_EQ(s.client.DeleteRemoteFile(Repeated("图", 1000)), 0);
             const std::string tooLong(2042, 'a');
             EXPECT_EQ(s.client.DeleteRemoteFile(tooLong), -1);
             EXPECT_TRUE(s.observer.HasError("too long"));
             EXPECT_FALSE(s.client.DownloadToFile(tooLong, s.dir / "f", TransferRepresentation::Image()));
             WriteFile(s.dir / "up", "0123456789");
             EXPECT_NE(s.client.UploadFromFile(s.dir / "up", tooLong, TransferRepresentation::Image()), 0);
             EXPECT_EQ(s.client.RenameRemote("a", tooLong), -1);
             EXPECT_EQ(s.client.RenameRemote(tooLong, "a"), -1);
             EXPECT_EQ(s.client.ChangeDirectory(std::string(4000, 'a')), -1);
             // The next command gets its own reply.
             EXPECT_EQ(s.client.MakeRemoteDirectory("next"), 0);
         }},
    });
}

// The steps of a download up to the transfer command: SIZE, TYPE when needed, PORT.
FtpScript& BeforeRetr(FtpScript& script, const std::string& size, bool type = true) {
    if (type) script.On("TYPE I", "200 binary");
    script.On("SIZE f", size);
    return script.On("PORT 127,0,0,1,*", "200 port ok");
}

TEST(ScriptedProtocol, Transfers) {
    FtpScript resumed = LoggedOn();
    BeforeRetr(resumed, "213 8").On("RETR f", "150 sending").DataSend("part").Reply("426 connection broken");
    BeforeRetr(resumed, "213 8", false).On("REST 4", "350 restarting").On("RETR f", "150 sending").DataSend("rest")
        .Reply("226 done");

    FtpScript rest2xx = LoggedOn();
    BeforeRetr(rest2xx, "213 10").On("REST 4", "200 whatever").On("DELE x", "250 ok");

    FtpScript portRefused = LoggedOn();
    portRefused.On("TYPE I", "200 ok").On("SIZE f", "213 10").On("PORT 127,0,0,1,*", "500 no active mode")
        .On("DELE x", "250 ok");

    FtpScript typeRefused = LoggedOn();
    typeRefused.On("TYPE I", "504 no binary").On("DELE x", "250 ok");

    FtpScript no1xx = LoggedOn();
    BeforeRetr(no1xx, "213 4").Expect("RETR f").DataSend("data").Reply("226 done").On("DELE x", "250 ok");

    FtpScript neverConnects = LoggedOn();
    BeforeRetr(neverConnects, "213 4").On("RETR f", "150 sending").ExpectHangUp();

    FtpScript refusesAfter150 = LoggedOn();
    BeforeRetr(refusesAfter150, "213 4").On("RETR f", "150 sending").Reply("425 cannot open data connection")
        .On("DELE x", "250 ok");

    FtpScript silentData = LoggedOn();
    BeforeRetr(silentData, "213 4").On("RETR f", "150 sending").DataHold(1500).ExpectHangUp();

    const std::string kBadListing = "\x81\x20 not gbk\r\nok.dxf\r\n\xff" + Gbk("零件") + "\x1b[2J.dxf\r\n";
    FtpScript listing = LoggedOn();
    listing.On("TYPE A", "200 ascii").On("PORT 127,0,0,1,*", "200 ok").On("LIST /proj/", "150 here")
        .DataSend("a.dxf\r\n" + Gbk("零件") + ".dxf\r\nc.dxf").Reply("226 done")
        .On("PORT 127,0,0,1,*", "200 ok").On("LIST /bad/", "150 here")
        .DataSend(kBadListing).Reply("226 done")
        .On("PORT 127,0,0,1,*", "200 ok").On("LIST /bad/", "150 here")
        .DataSend(kBadListing).Reply("226 done");

    FtpScript appe = LoggedOn();
    appe.On("TYPE I", "200 ok").On("SIZE f", "213 4").On("PORT 127,0,0,1,*", "200 ok").On("APPE f", "150 go")
        .DataReceive().Reply("226 stored")
        .On("SIZE g", "550 no such file").On("PORT 127,0,0,1,*", "200 ok").On("STOR g", "150 go")
        .DataReceive().Reply("226 stored")
        .On("SIZE h", "213 20");

    RunCases({
        {"a dropped data connection keeps the partial file; the next download resumes it", resumed,
         [](Session& s) {
             const std::string local = s.dir / "f";
             ASSERT_TRUE(s.client.LogOn(s.logon));
             EXPECT_FALSE(s.client.DownloadToFile("f", local, TransferRepresentation::Image()));
             EXPECT_EQ(ReadFile(local), "part");
             EXPECT_TRUE(s.client.DownloadToFile("f", local, TransferRepresentation::Image()));
             EXPECT_EQ(ReadFile(local), "partrest");
             EXPECT_EQ(s.observer.filesReceiving, 2);
             EXPECT_EQ(s.observer.filesReceived, 2);
         }},
        {"REST answered with 2xx fails the download", rest2xx,
         [](Session& s) {
             const std::string local = s.dir / "f";
             WriteFile(local, "abcd");
             ASSERT_TRUE(s.client.LogOn(s.logon));
             EXPECT_FALSE(s.client.DownloadToFile("f", local, TransferRepresentation::Image()));
             EXPECT_EQ(ReadFile(local), "abcd");
             EXPECT_EQ(s.client.DeleteRemoteFile("x"), 0);
         }},
        {"PORT refused", portRefused,
         [](Session& s) {
             ASSERT_TRUE(s.client.LogOn(s.logon));
             EXPECT_FALSE(s.client.DownloadToFile("f", s.dir / "f", TransferRepresentation::Image()));
             EXPECT_FALSE(std::filesystem::exists(U8Path(s.dir / "f"))) << "a download that never started makes no file";
             EXPECT_EQ(s.client.DeleteRemoteFile("x"), 0);
         }},
        {"TYPE refused opens no data connection", typeRefused,
         [](Session& s) {
             WriteFile(s.dir / "up", "0123456789");
             ASSERT_TRUE(s.client.LogOn(s.logon));
             EXPECT_EQ(s.client.UploadFromFile(s.dir / "up", "f", TransferRepresentation::Image()), -2);
             EXPECT_EQ(s.client.DeleteRemoteFile("x"), 0);
         }},
        {"no 1xx before the data connection", no1xx,
         [](Session& s) {
             ASSERT_TRUE(s.client.LogOn(s.logon));
             EXPECT_FALSE(s.client.DownloadToFile("f", s.dir / "f", TransferRepresentation::Image()));
             EXPECT_EQ(s.client.DeleteRemoteFile("x"), 0);
         }},
        {"a server that never connects back: one time-out ends the transfer and the session", neverConnects,
         [](Session& s) {
             ASSERT_TRUE(s.client.LogOn(s.logon));
             EXPECT_FALSE(s.client.DownloadToFile("f", s.dir / "f", TransferRepresentation::Image()));
             EXPECT_TRUE(s.observer.HasError("No data connection from the server within"))
                 << ::testing::PrintToString(s.observer.errors);
             EXPECT_EQ(s.client.MissedDataConnections(), 1u);
             EXPECT_FALSE(s.client.IsConnected());
             EXPECT_FALSE(std::filesystem::exists(U8Path(s.dir / "f")));
         }},
        {"a 425 instead of the data connection is not waited for", refusesAfter150,
         [](Session& s) {
             ASSERT_TRUE(s.client.LogOn(s.logon));
             EXPECT_FALSE(s.client.DownloadToFile("f", s.dir / "f", TransferRepresentation::Image()));
             // Waiting for the connection until the time-out would have reported it.
             EXPECT_FALSE(s.observer.HasError("timeout"));
             EXPECT_EQ(s.client.LastReply().Code(), "425");
             EXPECT_EQ(s.client.DeleteRemoteFile("x"), 0);
         }},
        {"a data connection without data: one time-out ends the transfer and the session", silentData,
         [](Session& s) {
             ASSERT_TRUE(s.client.LogOn(s.logon));
             EXPECT_FALSE(s.client.DownloadToFile("f", s.dir / "f", TransferRepresentation::Image()));
             EXPECT_TRUE(s.observer.HasError("Receive timeout error"));
             EXPECT_FALSE(s.client.IsConnected());
         }},
        {"listing: path + line, GBK lines, the last line without a line end is lost", listing,
         [](Session& s) {
             ASSERT_TRUE(s.client.LogOn(s.logon));
             std::vector<std::string> lines = {"old"};
             ASSERT_TRUE(s.client.ListLines("/proj/", lines));
             EXPECT_EQ(lines, (std::vector<std::string>{"/proj/a.dxf", "/proj/零件.dxf"}));
             EXPECT_FALSE(s.client.ListLines("/bad/", lines)) << "a line that is not GBK fails the listing";
             EXPECT_EQ(lines.size(), 2u);
             // Listed entry by entry, such a line fails alone and shows the bytes at fault.
             std::vector<nsFTP::ListedLine> entries;
             ASSERT_TRUE(s.client.ListEntries("/bad/", entries));
             ASSERT_EQ(entries.size(), 3u);
             EXPECT_EQ(entries[0].text, "/bad/\\x81  not gbk");  // 0x81 0x20 is no GBK character
             EXPECT_FALSE(entries[0].readable);
             EXPECT_EQ(entries[1].text, "/bad/ok.dxf");
             EXPECT_TRUE(entries[1].readable);
             EXPECT_EQ(entries[2].text, "/bad/\\xFF零件\\x1B[2J.dxf");
             EXPECT_FALSE(entries[2].readable);
         }},
        {"uploads send only what the server lacks", appe,
         [](Session& s) {
             WriteFile(s.dir / "up", "0123456789");
             ASSERT_TRUE(s.client.LogOn(s.logon));
             EXPECT_EQ(s.client.UploadFromFile(s.dir / "up", "f", TransferRepresentation::Image()), 0);
             EXPECT_EQ(s.client.UploadFromFile(s.dir / "up", "g", TransferRepresentation::Image()), 0);
             EXPECT_EQ(s.client.UploadFromFile(s.dir / "up", "h", TransferRepresentation::Image()), -2)
                 << "a remote file longer than the local one is another file";
             EXPECT_EQ(s.client.UploadFromFile(s.dir / "missing", "h", TransferRepresentation::Image()), -1);
             EXPECT_EQ(s.observer.bytesSent, 6 + 10);
         }},
    });
}

TEST(ScriptedProtocol, AppendedDataArrivesAtThePeer) {
    FtpScript script = LoggedOn();
    script.On("TYPE I", "200 ok").On("SIZE f", "213 4").On("PORT 127,0,0,1,*", "200 ok").On("APPE f", "150 go")
        .DataReceive().Reply("226 stored");
    ScriptedFtpPeer peer(script);
    TempDir dir;
    WriteFile(dir / "up", "0123456789");
    {
        CFTPClient client(nsSocket::CreateBlockingSocket(), kTimeoutSeconds);
        nsFTP::LogonSettings logon;
        logon.host = "127.0.0.1";
        logon.port = peer.Port();
        logon.user = "fendrel";
        logon.password = "secret";
        ASSERT_TRUE(client.LogOn(logon));
        EXPECT_EQ(client.UploadFromFile(dir / "up", "f", TransferRepresentation::Image()), 0);
    }
    peer.Finish();
    EXPECT_EQ(peer.DataReceived(), "456789");
}

TEST(ScriptedProtocol, AbortFromAnotherThreadStopsTheTransferAndKeepsTheConnectionInStep) {
    FtpScript script = LoggedOn();
    BeforeRetr(script, "213 4").On("RETR f", "150 sending").DataTrickle(3000).Expect("ABOR")
        .Send("426 aborted\r\n226 abort done\r\n").On("DELE x", "250 ok");
    RunCases({{"abort", script, [](Session& s) {
                   ASSERT_TRUE(s.client.LogOn(s.logon));
                   std::thread aborter([&] {
                       while (!s.observer.receiving) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                       std::this_thread::sleep_for(std::chrono::milliseconds(100));
                       EXPECT_EQ(s.client.AbortTransfer(), 0);
                   });
                   EXPECT_FALSE(s.client.DownloadToFile("f", s.dir / "f", TransferRepresentation::Image()));
                   aborter.join();
                   EXPECT_EQ(s.client.DeleteRemoteFile("x"), 0);
               }}});
}

}  // namespace
