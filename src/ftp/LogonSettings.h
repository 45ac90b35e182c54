#pragma once
// Everything one logon needs: the server, the account, an optional proxy, and the character
// set in which the server names its files.
#include <cstdint>
#include <string>

namespace nsFTP {

/// The logon sequence to run; 0 is a direct logon, the others pass through a proxy.
enum class ProxyKind : int {
    None = 0,                   ///< USER, PASS, ACCT
    SiteAfterProxyLogon = 1,    ///< proxy USER/PASS, SITE host, then USER, PASS, ACCT
    UserAtHostAfterProxyLogon = 2,  ///< proxy USER/PASS, then USER user@host, PASS, ACCT
    OpenHost = 3,               ///< OPEN host, then USER, PASS, ACCT
    UserAfterProxyLogon = 4,    ///< proxy USER/PASS, then USER, PASS, ACCT
    UserAtHost = 5,             ///< USER user@host, PASS, ACCT
    ProxyUserAtHost = 6,        ///< USER proxyuser@host, proxy PASS, then USER, PASS, ACCT
    UserAtHostProxyUser = 7,    ///< USER "user@host proxyuser", PASS, ACCT
    UserAtProxyUserAtHost = 8,  ///< USER user@proxyuser@host, PASS pass@proxypass, ACCT
};

/// The character set of command arguments and listings on the server. The client's own text is
/// UTF-8; the company's servers name their files in GBK.
enum class ServerCharset : int { Gbk, Utf8 };

/// Who opens the data connection of a transfer. Active: the server connects to a port the
/// client listens on (PORT). Passive: the client connects to a port the server names (EPSV,
/// or PASV when the server refuses EPSV), for workstations behind a firewall or NAT that
/// blocks incoming connections.
enum class DataConnectionMode : int { Active, Passive };

struct LogonSettings {
    std::string host;
    std::uint16_t port = 21;
    std::string user = "anonymous";
    std::string password;
    std::string account;
    std::string proxyHost;
    std::string proxyUser;
    std::string proxyPassword;
    std::uint16_t proxyPort = 21;
    ProxyKind proxyKind = ProxyKind::None;
    ServerCharset serverCharset = ServerCharset::Gbk;
    DataConnectionMode dataConnectionMode = DataConnectionMode::Active;
};

}  // namespace nsFTP
