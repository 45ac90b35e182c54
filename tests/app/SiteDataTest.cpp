/*
 * Exercises the site data: the built-in demo site, and ParseSiteData, which reads sections of FTP
 * profiles, links, logging, an optional update key and a roster of pipe-separated records. Each
 * fault throws SiteDataError with a message that begins with "file:line:", or "file:" alone for a
 * fault of the whole file. The last case runs the built program on a bad file and checks that it
 * stops with that message before start-up writes any settings.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "app/SiteData.h"
#include "support/ProgramRun.h"
#include "support/SigningKey.h"
#include "support/TempDir.h"

namespace fendrel::app {
namespace {

const std::string kDocumentServer = "[document-server]\nhost = 10.0.0.5\nport = 21\nuser = docusr\npassword = secret\n";
const std::string kLaserStation = "[laser-station]\nhost = 10.0.0.6\nport = 2121\nuser = laser\npassword = pw\n";
// Roster fields are split by '|', and the third one, the disk serials, may be empty; rights words
// can be written in hex with 0x.
const std::string kRoster = "[roster]\n-1 | CPU0 | | ADMIN | 1 | 甲 | 信息部\n0x4010 | CPU1 | D1 | PC1 | 22 | 乙 | 电子部\n";
const std::string kValidSite =
    kDocumentServer + kLaserStation + "[links]\nhelp = https://help\nrights-request = dingtalk://approve\n" + kRoster;

TEST(SiteData, BuiltInDataDescribesTheDemoSite) {
    SiteData site = BuiltInSiteData();
    EXPECT_EQ(site.documentServer.host, "127.0.0.1");
    // The demo credentials are checked by length alone.
    EXPECT_EQ(site.documentServer.user.size(), 6u);
    EXPECT_EQ(site.documentServer.password.size(), 11u);
    EXPECT_EQ(site.laserStation.user.size(), 11u);
    EXPECT_EQ(site.laserStation.password.size(), 9u);
    ASSERT_GE(site.roster.size(), 8u);
    // The first roster record has every rights bit set.
    EXPECT_EQ(site.roster.front().rights, 0xFFFFFFFFu);
    EXPECT_FALSE(site.helpLink.empty());
    EXPECT_FALSE(site.rightsRequestLink.empty());
}

TEST(SiteData, ParsesProfilesLinksAndRoster) {
    SiteData site = ParseSiteData(kValidSite, "company.site");
    EXPECT_EQ(site.laserStation.port, 2121);
    EXPECT_EQ(site.rightsRequestLink, "dingtalk://approve");
    ASSERT_EQ(site.roster.size(), 2u);
    EXPECT_EQ(site.roster[1].rights, 0x4010u);
    EXPECT_EQ(site.roster[1].diskSerials, "D1");
    EXPECT_EQ(site.roster[0].diskSerials, "");
    EXPECT_EQ(site.roster[1].department, "电子部");

    // Logging is off unless log-file is 1; 0 turns it off explicitly.
    EXPECT_FALSE(site.logFile);
    EXPECT_TRUE(ParseSiteData(kValidSite + "[logging]\nlog-file = 1\n", "company.site").logFile);
    EXPECT_FALSE(ParseSiteData(kValidSite + "[logging]\nlog-file = 0\n", "company.site").logFile);

    // Active mode and reconnecting unless a profile says otherwise.
    EXPECT_FALSE(site.laserStation.passive);
    EXPECT_TRUE(site.laserStation.reconnect);
    // Each profile's mode and reconnect lines follow its other keys inside its own section.
    const SiteData tuned = ParseSiteData(kDocumentServer + "mode = passive\nreconnect = 0\n" + kLaserStation +
                                             "mode = active\nreconnect = 1\n" + kRoster,
                                         "company.site");
    EXPECT_TRUE(tuned.documentServer.passive);
    EXPECT_FALSE(tuned.documentServer.reconnect);
    EXPECT_FALSE(tuned.laserStation.passive);
    EXPECT_TRUE(tuned.laserStation.reconnect);

    // Saved by an editor that marks UTF-8 with a byte order mark.
    EXPECT_EQ(ParseSiteData("\xEF\xBB\xBF" + kValidSite, "company.site").documentServer.host, "10.0.0.5");
}

TEST(SiteData, TheUpdateKeyIsThePublishersDerKey) {
    EXPECT_EQ(ParseSiteData(kValidSite, "company.site").updateKey, "") << "a site without one trusts its server";
    test::SigningKey publisher;
    // The key is written as base64 on one line, and updateKey holds the decoded DER bytes.
    SiteData site = ParseSiteData(kValidSite + "[update]\nkey = " + publisher.PublicKeyBase64() + "\n", "company.site");
    EXPECT_EQ(site.updateKey, publisher.PublicKeyDer());
}

TEST(SiteData, AnUnusableUpdateKeyStopsAtItsLine) {
    test::SigningKey publisher;
    const std::string key = publisher.PublicKeyBase64();
    struct Case { const char* name; std::string update; std::string message; };
    const Case cases[] = {
        {"empty", "key =\n", "s.site:18: empty key"},
        {"not base64", "key = " + key.substr(1) + "\n", "s.site:18: the key is not base64 on one line"},
        {"base64 of something else", "key = AAAA\n", "s.site:18: the key is not usable: not a DER SubjectPublicKeyInfo"},
        {"two keys", "key = " + key + "\nkey = " + key + "\n", "s.site:19: a second key"},
        {"unknown key", "public = " + key + "\n", "s.site:18: unknown key 'public'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ParseSiteData(kValidSite + "[update]\n" + c.update, "s.site");
            ADD_FAILURE() << "accepted";
        } catch (const SiteDataError& e) {
            // rfind with position 0 only tests for a prefix, so any detail after the expected
            // message may vary.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

TEST(SiteData, ErrorsNameTheFileAndLine) {
    std::string tooMany = "[roster]\n";
    for (int i = 0; i < 401; ++i) tooMany += "0 | C | | N | 1 | a | b\n";
    struct Case { const char* name; std::string text; std::string message; };
    const Case cases[] = {
        {"unknown key", "[links]\nhelp = x\nhomepage = y\n", "s.site:3: unknown key 'homepage'"},
        {"bad port", "[laser-station]\nport = 21x\n", "s.site:2: bad port '21x'"},
        {"port out of range", "[laser-station]\nport = 70000\n", "s.site:2: port '70000' is out of range"},
        {"bad rights", "[roster]\n0xZZ | C | | N | 1 | a | b\n", "s.site:2: bad rights word '0xZZ'"},
        {"too few fields", "[roster]\n0 | C | N | 1\n", "s.site:2: a roster record has 7 fields"},
        {"too many records", tooMany, "s.site:402: the roster holds at most 400 records"},
        {"unknown section", "[servers]\n", "s.site:1: unknown section [servers]"},
        {"log file neither 0 nor 1", "[logging]\nlog-file = yes\n", "s.site:2: bad log-file 'yes'"},
        {"log file out of range", "[logging]\nlog-file = 2\n", "s.site:2: log-file '2' is out of range"},
        {"unknown logging key", "[logging]\nlog-days = 9\n", "s.site:2: unknown key 'log-days'"},
        {"empty roster", "[links]\nhelp = x\n", "s.site: the roster has no records"},
        {"no document server", kLaserStation + kRoster, "s.site: no [document-server] section"},
        {"no laser station", kDocumentServer + kRoster, "s.site: no [laser-station] section"},
        {"profile without host", "[document-server]\nport = 21\nuser = u\n" + kLaserStation + kRoster,
         "s.site:1: [document-server] has no host"},
        {"profile without user", kDocumentServer + "[laser-station]\nhost = h\nport = 21\n" + kRoster,
         "s.site:6: [laser-station] has no user"},
        {"profile without port", kDocumentServer + "[laser-station]\nhost = h\nuser = u\n" + kRoster,
         "s.site:6: [laser-station] has no port"},
        {"empty host", "[laser-station]\nhost =\n", "s.site:2: empty host"},
        {"mode misspelt", "[laser-station]\nmode = pasv\n", "s.site:2: mode 'pasv' is not active or passive"},
        {"reconnect as a word", "[laser-station]\nreconnect = off\n", "s.site:2: bad reconnect 'off'"},
        {"reconnect as a count", "[document-server]\nreconnect = 3\n", "s.site:2: reconnect '3' is out of range"},
        {"empty user", "[document-server]\nhost = h\nuser = \n", "s.site:3: empty user"},
        {"UID with a letter", "[roster]\n0 | C | | N | 1a | a | b\n", "s.site:2: UID '1a' is not a decimal number"},
        {"negative UID", "[roster]\n0 | C | | N | -1 | a | b\n", "s.site:2: UID '-1' is not a decimal number"},
        {"line not UTF-8", "[links]\nhelp = x\nrights-request = \xC9\xE8\xBC\xC6\n", "s.site:3: the line is not UTF-8 text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ParseSiteData(c.text, "s.site");
            ADD_FAILURE() << "accepted";
        } catch (const SiteDataError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

TEST(SiteData, ProgramStopsOnABadSiteFileWithOneClearMessage) {
    test::TempDir dir;
    test::WriteFile(dir / "bad.site", kValidSite + "0 | C | N\n");
    // Output and errors go to one file, so the message is found whichever stream carries it.
    const int status = test::RunProgram(FENDREL_BINARY, {"--program-dir", dir.path(), "--site", dir / "bad.site"},
                                        {.output = dir / "out.txt", .errors = dir / "out.txt"});
    const std::string output = test::ReadFile(dir / "out.txt");
    EXPECT_NE(status, 0);
    EXPECT_NE(output.find("bad.site:17: a roster record has 7 fields"), std::string::npos) << output;
    // An empty or absent settings file shows that parsing came before start-up's first write.
    EXPECT_FALSE(test::ReadFile(dir / "Fendrel.ini").size());  // stopped before start-up wrote anything
}

}  // namespace
}  // namespace fendrel::app
