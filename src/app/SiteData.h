#pragma once
// Site data: the two FTP server profiles, the two link targets, the workstation roster and the
// key that signs updates.
// Built into the program from site/default.site; a site file given at run time replaces it
// whole (unless the build seals it in).
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "identity/Roster.h"

namespace fendrel::app {

struct ServerProfile {
    std::string host;
    int port = 21;
    std::string user;
    std::string password;
    /// `mode = passive`: the workstation opens the data connections (for a firewall or NAT
    /// that blocks the server's); active, the default, has the server open them.
    bool passive = false;
    /// `reconnect = 0`: a run whose connection drops ends there, for a server that must not
    /// see a second logon.
    bool reconnect = true;
};

struct SiteData {
    ServerProfile documentServer;
    ServerProfile laserStation;
    std::string helpLink;            ///< help document page (F1, button 1038)
    std::string rightsRequestLink;   ///< approval process for tool rights (F2, button 1037)
    std::vector<identity::RosterRecord> roster;  ///< the first record is the administrator's
    /// [logging] log-file = 1: every workstation of the site keeps the day files of its lists
    /// (DailyLogFile), whatever its own settings say.
    bool logFile = false;
    /// The publisher's public key ([update] key): DER SubjectPublicKeyInfo of a P-256 key. With
    /// it an update installs only when the publisher signed it; empty, the site trusts its server.
    std::string updateKey;
};

/// A site file that cannot be used; the message names the file and the line.
class SiteDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Parses site data text (UTF-8). Throws SiteDataError on the first fault; never half applies.
SiteData ParseSiteData(std::string_view text, std::string_view sourceName);

/// Reads and parses a site file. Throws SiteDataError.
SiteData LoadSiteFile(const std::string& path);

/// The built-in site data.
SiteData BuiltInSiteData();

/// True when this build lets a site file given at run time replace the built-in data.
bool SiteOverrideAllowed();

}  // namespace fendrel::app
