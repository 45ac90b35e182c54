// The site data reader: a file either gives complete, usable site data or is refused with its
// name, never half read. Input: the site file's text.
#include "FuzzCheck.h"
#include "app/SiteData.h"
#include "identity/Roster.h"
#include "text/Gbk.h"
#include "text/StringHelpers.h"

namespace {

using fendrel::app::ParseSiteData;
using fendrel::app::SiteData;
using fendrel::app::SiteDataError;

// Turns a refusal into an empty result, so callers test the optional instead of catching. The
// refusal's text is copied only when a place for it is given. The CRLF parse further down gives
// none, so a refusal there shows only as its failed check.
std::optional<SiteData> Parse(std::string_view text, std::string* error = nullptr) {
    try {
        return ParseSiteData(text, "fuzz.site");
    } catch (const SiteDataError& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

bool SameProfile(const fendrel::app::ServerProfile& a, const fendrel::app::ServerProfile& b) {
    return a.host == b.host && a.port == b.port && a.user == b.user && a.password == b.password;
}

// Rosters must match record by record in the same order, so the same records in another order
// count as different site data.
bool SameSite(const SiteData& a, const SiteData& b) {
    if (!SameProfile(a.documentServer, b.documentServer) || !SameProfile(a.laserStation, b.laserStation)) return false;
    if (a.helpLink != b.helpLink || a.rightsRequestLink != b.rightsRequestLink || a.roster.size() != b.roster.size())
        return false;
    for (std::size_t i = 0; i < a.roster.size(); ++i) {
        const auto &x = a.roster[i], &y = b.roster[i];
        if (x.rights != y.rights || x.cpuId != y.cpuId || x.diskSerials != y.diskSerials ||
            x.computerName != y.computerName || x.uid != y.uid || x.userName != y.userName || x.department != y.department)
            return false;
    }
    return true;
}

// Each accepted profile needs a non-empty host and user and a port from 1 to 65535. Host, user and
// password must each be a single line.
void CheckProfile(const fendrel::app::ServerProfile& p) {
    FUZZ_CHECK(!p.host.empty() && !p.user.empty(), "a server profile has its host and user");
    FUZZ_CHECK(p.port >= 1 && p.port <= 65535, "a port is a port");
    for (const std::string* value : {&p.host, &p.user, &p.password})
        FUZZ_CHECK(value->find('\n') == std::string::npos, "a value is one line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fendrel::fuzz::AsText(data, size);
    std::string error;
    const std::optional<SiteData> site = Parse(text, &error);
    if (!site) {
        // The message must begin with "fuzz.site", the name Parse hands to ParseSiteData, so a
        // user can tell which file was refused.
        FUZZ_CHECK(error.starts_with("fuzz.site"), "a refused site file is named in the message");
        return 0;
    }
    CheckProfile(site->documentServer);
    CheckProfile(site->laserStation);
    FUZZ_CHECK(!site->roster.empty(), "the roster has its administrator");
    FUZZ_CHECK(site->roster.size() <= fendrel::identity::kMaxRosterRecords, "the roster keeps its limit");
    for (const auto& record : site->roster) {
        // find_first_not_of returns npos for an empty string as well, so an empty UID passes this
        // check.
        FUZZ_CHECK(record.uid.find_first_not_of("0123456789") == std::string::npos, "a UID is decimal");
        for (const std::string* field : {&record.cpuId, &record.diskSerials, &record.computerName, &record.uid,
                                         &record.userName, &record.department}) {
            FUZZ_CHECK(fendrel::text::Utf8ToGbk(*field).has_value(), "every roster field has a GBK form");
            FUZZ_CHECK(field->find('|') == std::string::npos, "a roster field holds no separator");
            FUZZ_CHECK(fendrel::text::Trim(*field) == *field, "a roster field is trimmed");
        }
    }

    // A file written on Windows reads the same.
    std::string crlf;
    // Puts a '\r' before every '\n': "a\nb" becomes "a\r\nb". A "\r\n" already in the input
    // becomes "\r\r\n", and that must still read the same.
    for (char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    const std::optional<SiteData> again = Parse(crlf);
    // `again` must exist: an accepted file must stay accepted once its line ends change.
    FUZZ_CHECK(again && SameSite(*site, *again), "line ends do not change the site data");
    return 0;
}
