/*
 * Builds the process-wide command table from a fixed list of rows and hands out shared, read-only
 * descriptions of each command. Each row gives a command number, its name, its syntax text, its
 * argument counts, its family and its data direction. Commands builds the table on its first call
 * and returns the same map from then on. Info looks up one command's description in that map.
 */
#include "ftp/Command.h"

#include <memory>
#include <utility>

namespace nsFTP {

// Only stores the values from its row; no checking is done here.
CCommand::CExtendedInfo::CExtendedInfo(std::string name, std::string syntax, unsigned maxArguments,
                                       unsigned optionalArguments, int family, DataConnection dataKind)
    : name_(std::move(name)),
      syntax_(std::move(syntax)),
      maxArguments_(maxArguments),
      optionalArguments_(optionalArguments),
      family_(family),
      dataKind_(dataKind) {}

namespace {

// Each row becomes one const CExtendedInfo keyed by its Id. Since emplace keeps an existing key, a
// second row with the same Id would be ignored.
CCommand::Table BuildTable() {
    using Id = CCommand::Id;
    // Short names for the data-direction column keep each row on one line.
    constexpr auto From = DataConnection::FromServer;
    constexpr auto To = DataConnection::ToServer;
    constexpr auto None = DataConnection::None;
    struct Row {
        Id id;
        const char* name;
        const char* syntax;
        unsigned maxArguments;
        unsigned optionalArguments;
        int family;
        DataConnection data;
    };
    // maxArguments counts all of a command's arguments, and optionalArguments counts how many may
    // be left out. ALLO takes up to 3, and 2 of them are optional. Data flows From the server for
    // LIST, NLST and RETR, and To it for APPE, STOR and STOU.
    static const Row rows[] = {
        {Id::ABOR, "ABOR", "ABOR <CRLF>", 0, 0, 1, None},
        {Id::ACCT, "ACCT", "ACCT <SP> <account-information> <CRLF>", 1, 0, 1, None},
        {Id::ALLO, "ALLO", "ALLO <SP> <decimal-integer> [<SP> R <SP> <decimal-integer>] <CRLF>", 3, 2, 1, None},
        {Id::APPE, "APPE", "APPE <SP> <pathname> <CRLF>", 1, 0, 1, To},
        {Id::CDUP, "CDUP", "CDUP <CRLF>", 0, 0, 1, None},
        {Id::CWD, "CWD", "CWD <SP> <pathname> <CRLF>", 1, 0, 1, None},
        {Id::DELE, "DELE", "DELE <SP> <pathname> <CRLF>", 1, 0, 1, None},
        {Id::HELP, "HELP", "HELP [<SP> <string>] <CRLF>", 1, 1, 1, None},
        {Id::LIST, "LIST", "LIST [<SP> <pathname>] <CRLF>", 1, 1, 1, From},
        {Id::MDTM, "MDTM", "MDTM <SP> <pathname> <CRLF>", 1, 0, 2, None},
        {Id::MKD, "MKD", "MKD <SP> <pathname> <CRLF>", 1, 0, 1, None},
        {Id::MODE, "MODE", "MODE <SP> <mode-code> <CRLF>", 1, 0, 1, None},
        {Id::NLST, "NLST", "NLST [<SP> <pathname>] <CRLF>", 1, 1, 1, From},
        {Id::NOOP, "NOOP", "NOOP <CRLF>", 0, 0, 1, None},
        {Id::OPEN, "OPEN", "OPEN <SP> <string> <CRLF>", 1, 0, 0, None},
        {Id::PASS, "PASS", "PASS <SP> <password> <CRLF>", 1, 0, 1, None},
        {Id::PASV, "PASV", "PASV <CRLF>", 0, 0, 1, None},
        {Id::PORT, "PORT", "PORT <SP> <host-port> <CRLF>", 1, 0, 1, None},
        {Id::PWD, "PWD", "PWD <CRLF>", 0, 0, 1, None},
        {Id::QUIT, "QUIT", "QUIT <CRLF>", 0, 0, 1, None},
        {Id::REIN, "REIN", "REIN <CRLF>", 0, 0, 1, None},
        {Id::REST, "REST", "REST <SP> <marker> <CRLF>", 1, 0, 1, None},
        {Id::RETR, "RETR", "RETR <SP> <pathname> <CRLF>", 1, 0, 1, From},
        {Id::RMD, "RMD", "RMD <SP> <pathname> <CRLF>", 1, 0, 1, None},
        {Id::RNFR, "RNFR", "RNFR <SP> <pathname> <CRLF>", 1, 0, 1, None},
        {Id::RNTO, "RNTO", "RNTO <SP> <pathname> <CRLF>", 1, 0, 1, None},
        {Id::SITE, "SITE", "SITE <SP> <string> <CRLF>", 1, 0, 1, None},
        {Id::SIZE, "SIZE", "SIZE <SP> <pathname> <CRLF>", 1, 0, 2, None},
        {Id::SMNT, "SMNT", "SMNT <SP> <pathname> <CRLF>", 1, 0, 1, None},
        {Id::STAT, "STAT", "STAT [<SP> <pathname>] <CRLF>", 1, 1, 1, None},
        {Id::STOR, "STOR", "STOR <SP> <pathname> <CRLF>", 1, 0, 1, To},
        {Id::STOU, "STOU", "STOU <CRLF>", 0, 0, 1, To},
        {Id::STRU, "STRU", "STRU <SP> <structure-code> <CRLF>", 1, 0, 1, None},
        {Id::SYST, "SYST", "SYST <CRLF>", 0, 0, 1, None},
        {Id::TYPE, "TYPE", "TYPE <SP> <type-code> <CRLF>", 1, 0, 1, None},
        {Id::USER, "USER", "USER <SP> <username> <CRLF>", 1, 0, 1, None},
        {Id::EPSV, "EPSV", "EPSV <CRLF>", 0, 0, 3, None},
    };
    // The map is ordered by Id, so walking it follows the enum's order.
    CCommand::Table table;
    for (const Row& row : rows) {
        // Each description is made once here and shared by every later lookup.
        table.emplace(row.id, std::make_shared<const CCommand::CExtendedInfo>(
                                  row.name, row.syntax, row.maxArguments, row.optionalArguments, row.family, row.data));
    }
    return table;
}

}  // namespace

const CCommand::Table& CCommand::Commands() {
    // A function-local static is built exactly once even when several workers start together.
    static const Table table = BuildTable();
    return table;
}

// Every enumerator has a row, so at throws std::out_of_range only for an Id cast from a number
// outside the enum.
const IExtendedInfo& CCommand::Info(Id id) { return *Commands().at(id); }

}  // namespace nsFTP
