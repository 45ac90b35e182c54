// The command table and the in-memory transfer stream.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ftp/Command.h"
#include "ftp/OutputStream.h"

namespace {

using nsFTP::CCommand;
using nsFTP::DataConnection;

// Walks every command number from 0 up to kCount and pairs it with the name at the same position
// in names, so names must list exactly kCount entries in the order of CCommand::Id. The assertion
// above checks only that the table itself has kCount rows.
TEST(CommandTable, EveryRowNamesItsCommandAndItsDataDirection) {
    const char* names[] = {"ABOR", "ACCT", "ALLO", "APPE", "CDUP", "CWD",  "DELE", "HELP", "LIST",
                           "MDTM", "MKD",  "MODE", "NLST", "NOOP", "OPEN", "PASS", "PASV", "PORT",
                           "PWD",  "QUIT", "REIN", "REST", "RETR", "RMD",  "RNFR", "RNTO", "SITE",
                           "SIZE", "SMNT", "STAT", "STOR", "STOU", "STRU", "SYST", "TYPE", "USER", "EPSV"};
    const std::set<std::string> fromServer = {"LIST", "NLST", "RETR"};
    const std::set<std::string> toServer = {"APPE", "STOR", "STOU"};
    ASSERT_EQ(CCommand::Commands().size(), static_cast<std::size_t>(CCommand::kCount));
    for (int number = 0; number < CCommand::kCount; ++number) {
        const std::string name = names[number];
        SCOPED_TRACE(name);
        const nsFTP::IExtendedInfo& info = CCommand::Info(static_cast<CCommand::Id>(number));
        EXPECT_EQ(info.Name(), name);
        // rfind(name, 0) returns 0 only when the syntax text starts with the name, so the CWD
        // row's syntax must open with "CWD".
        EXPECT_EQ(info.Syntax().rfind(name, 0), 0u);
        EXPECT_LE(info.OptionalArguments(), info.MaxArguments());
        // Only LIST, NLST and RETR expect data from the server, and only APPE, STOR and STOU send
        // data to it; every other row must say there is no data connection.
        const DataConnection expected = fromServer.count(name) ? DataConnection::FromServer
                                        : toServer.count(name) ? DataConnection::ToServer
                                                               : DataConnection::None;
        EXPECT_EQ(info.DataKind(), expected);
        // The expected families: OPEN alone is 0, SIZE and MDTM are 2, EPSV is 3, and every other
        // command is 1.
        EXPECT_EQ(info.Family(), name == "OPEN"                      ? 0
                                 : (name == "SIZE" || name == "MDTM") ? 2
                                 : name == "EPSV"                     ? 3
                                                                      : 1);
    }
}

TEST(OutputStream, LinesSendingAndSharedData) {
    nsFTP::COutputStream stream("\r\n", "LIST");
    const std::string data = "one\r\ntwo\r\n\r\nlast";
    // The data is 16 bytes, "one\r\n" 5, "two\r\n" 5, "\r\n" 2 and "last" 4, and StreamSize counts
    // all of them.
    stream.ConsumeReceived(reinterpret_cast<const unsigned char*>(data.data()), data.size());
    EXPECT_EQ(stream.StreamSize(), static_cast<std::int64_t>(data.size()));

    std::string line;
    std::vector<std::string> lines;
    while (stream.NextLine(line)) lines.push_back(line);
    // The pair of line ends with nothing between them yields the empty third line.
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", ""})) << "a last line without a line end is never returned";

    // Offset 5 skips "one\r\n", so sending starts at "two".
    stream.SeekTo(5);
    unsigned char buffer[4];
    std::size_t count = 0;
    // Each FillForSend call gives at most 4 bytes. The 11 bytes from offset 5 arrive as 4, 4 and
    // 3, and the loop ends when a call fails or yields 0 bytes.
    std::string sent;
    while (stream.FillForSend(buffer, sizeof buffer, count) && count != 0) sent.append(reinterpret_cast<char*>(buffer), count);
    EXPECT_EQ(sent, data.substr(5));

    // The copy is taken after the reads and the seek and still reports all 16 bytes.
    const nsFTP::COutputStream copy = stream;
    EXPECT_EQ(copy.Data(), data) << "copies share one buffer";
    EXPECT_EQ(copy.StreamName(), "LIST");
}

}  // namespace
