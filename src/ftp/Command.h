#pragma once
// The FTP commands the client can send, as one process-wide table from command number to its
// description. The client reads a command's name (to build the line) and its data-connection
// kind (to know which way a transfer flows); the other fields describe the command.
#include <map>
#include <string>

#include "ftp/Interface.h"
#include "ftp/SmartPointer.h"

namespace nsFTP {

/// Which way the data of a command flows.
enum class DataConnection : int { FromServer = 0, ToServer = 1, None = 2 };

class IExtendedInfo : public IInterface {
public:
    virtual const std::string& Name() const = 0;
    virtual const std::string& Syntax() const = 0;
    virtual unsigned MaxArguments() const = 0;
    virtual unsigned OptionalArguments() const = 0;
    /// 1 = base command set, 2 = the MDTM/SIZE extension, 3 = EPSV (IPv6 and NAT extension),
    /// 0 = OPEN (proxies).
    virtual int Family() const = 0;
    virtual DataConnection DataKind() const = 0;
};

class CCommand {
public:
    /// The command numbers, in table order.
    enum class Id : int {
        ABOR, ACCT, ALLO, APPE, CDUP, CWD, DELE, HELP, LIST, MDTM, MKD, MODE, NLST, NOOP, OPEN, PASS,
        PASV, PORT, PWD, QUIT, REIN, REST, RETR, RMD, RNFR, RNTO, SITE, SIZE, SMNT, STAT, STOR, STOU,
        STRU, SYST, TYPE, USER,
        EPSV,  ///< after the base table, so the numbers of the others stay as they were
    };
    static constexpr int kCount = static_cast<int>(Id::EPSV) + 1;

    class CExtendedInfo : public IExtendedInfo {
    public:
        CExtendedInfo(std::string name, std::string syntax, unsigned maxArguments, unsigned optionalArguments,
                      int family, DataConnection dataKind);
        const std::string& Name() const override { return name_; }
        const std::string& Syntax() const override { return syntax_; }
        unsigned MaxArguments() const override { return maxArguments_; }
        unsigned OptionalArguments() const override { return optionalArguments_; }
        int Family() const override { return family_; }
        DataConnection DataKind() const override { return dataKind_; }

    private:
        std::string name_;
        std::string syntax_;
        unsigned maxArguments_;
        unsigned optionalArguments_;
        int family_;
        DataConnection dataKind_;
    };

    using Table = std::map<Id, nsSmartPointer::RCIPtr<const IExtendedInfo>>;

    /// The table, built on first use; safe to call from several threads at once.
    static const Table& Commands();
    static const IExtendedInfo& Info(Id id);
};

}  // namespace nsFTP
