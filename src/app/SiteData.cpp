/*
 * Turns site data text into a SiteData value one line at a time, and throws SiteDataError at the
 * first error, naming the source and the line. A Parser holds the state of one parse: the current
 * section, the line counter, what each server profile has shown so far, and whether an update key
 * has come. ParseLine sends each line to the handler of its section. Parse then checks the roster
 * and both profiles once the text ends. LoadSiteFile and BuiltInSiteData both parse through
 * ParseSiteData, and the value is returned only after every check has passed.
 */
#include "app/SiteData.h"

#include <fmt/printf.h>

#include <optional>

#include "app/EmbeddedSite.h"
#include "platform/File.h"
#include "platform/Signature.h"
#include "text/Base64.h"
#include "text/Gbk.h"
#include "text/Numbers.h"
#include "text/StringHelpers.h"

namespace fendrel::app {
namespace {

// None is the state before the first header, and a value line met in it fails.
enum class Section { None, DocumentServer, LaserStation, Links, Roster, Logging, Update };

class Parser {
public:
    // Only a view of the source name is kept, so the name must outlive the parse; ParseSiteData's
    // parameter does for the whole call.
    explicit Parser(std::string_view source) : source_(source) {}

    SiteData Parse(std::string_view text) {
        text = text::WithoutByteOrderMark(text);
        std::size_t pos = 0;
        // Running while pos equals the size also visits the text after a final line break. For
        // "a\n" the lines are "a" and "", line_ ends at 2, and pos becomes 3, which stops the
        // loop.
        while (pos <= text.size()) {
            std::size_t end = text.find('\n', pos);
            if (end == std::string_view::npos) end = text.size();
            ++line_;
            std::string_view raw = text.substr(pos, end - pos);
            // A line break never occurs inside a UTF-8 character, so each line can be checked alone.
            if (!text::IsValidUtf8(raw)) Fail(line_, "the line is not UTF-8 text");
            // Lines are trimmed before parsing, so indentation never counts, and an indented '#'
            // line is still a comment.
            ParseLine(text::Trim(raw));
            pos = end + 1;
        }
        if (data_.roster.empty()) Fail(0, "the roster has no records; the first must be the administrator's");
        RequireProfile(documentServer_, "document-server");
        RequireProfile(laserStation_, "laser-station");
        return data_;
    }

private:
    // What the file said about one server profile, so that a missing value can be named.
    struct ProfileSeen {
        // Only the first header is recorded, because a section may be opened again later; the
        // missing-key message points at this line.
        int headerLine = 0;  ///< line of the first section header, 0 when there is none
        bool host = false, user = false, port = false;
    };

    // A profile without host, user or port would only fail later, at the first logon of an
    // operation, far from the file that caused it. An empty password is a valid account.
    void RequireProfile(const ProfileSeen& seen, const char* name) const {
        if (seen.headerLine == 0) Fail(0, fmt::sprintf("no [%s] section", name));
        // Only the first missing value is named, in the order host, user, port; a profile without
        // host and port reports "has no host".
        const char* missing = !seen.host ? "host" : !seen.user ? "user" : !seen.port ? "port" : nullptr;
        if (missing) Fail(seen.headerLine, fmt::sprintf("[%s] has no %s", name, missing));
    }

    [[noreturn]] void Fail(int line, const std::string& what) const {
        // Produces "name:12: empty host" for a line, or "name: what" when the line is 0.
        if (line > 0) throw SiteDataError(fmt::sprintf("%s:%d: %s", std::string(source_), line, what));
        throw SiteDataError(fmt::sprintf("%s: %s", std::string(source_), what));
    }

    void ParseLine(const std::string& line) {
        // A '#' counts only at the start of the trimmed line; a '#' after a value becomes part of
        // that value.
        if (line.empty() || line[0] == '#') return;
        if (line.front() == '[') {
            if (line.back() != ']') Fail(line_, "a section header must end with ']'");
            // The name inside the brackets is trimmed, so "[ links ]" matches, but the match is
            // case-sensitive.
            std::string name = text::Trim(std::string_view(line).substr(1, line.size() - 2));
            if (name == "document-server") section_ = Section::DocumentServer;
            else if (name == "laser-station") section_ = Section::LaserStation;
            else if (name == "links") section_ = Section::Links;
            else if (name == "roster") section_ = Section::Roster;
            else if (name == "logging") section_ = Section::Logging;
            else if (name == "update") section_ = Section::Update;
            else Fail(line_, fmt::sprintf("unknown section [%s]", name));
            // Only the two profile sections track their headers. A repeated header just re-enters
            // its section: later profile keys overwrite earlier ones, and roster rows keep
            // appending.
            ProfileSeen* seen = section_ == Section::DocumentServer ? &documentServer_
                                : section_ == Section::LaserStation ? &laserStation_
                                                                     : nullptr;
            if (seen && seen->headerLine == 0) seen->headerLine = line_;
            return;
        }
        switch (section_) {
            // Fail never returns, so this case cannot fall through into the next one.
            case Section::None: Fail(line_, "a value outside of any section");
            case Section::DocumentServer: return ProfileValue(data_.documentServer, documentServer_, line);
            case Section::LaserStation: return ProfileValue(data_.laserStation, laserStation_, line);
            case Section::Links: return LinkValue(line);
            case Section::Roster: return RosterRow(line);
            case Section::Logging: return LoggingValue(line);
            case Section::Update: return UpdateValue(line);
        }
    }

    // The split is at the first '=', so a value may contain '='; "password = a=b" gives the key
    // "password" and the value "a=b".
    std::pair<std::string, std::string> KeyValue(const std::string& line) const {
        auto eq = line.find('=');
        if (eq == std::string::npos) Fail(line_, "expected key = value");
        return {text::Trim(std::string_view(line).substr(0, eq)), text::Trim(std::string_view(line).substr(eq + 1))};
    }

    void ProfileValue(ServerProfile& profile, ProfileSeen& seen, const std::string& line) {
        auto [key, value] = KeyValue(line);
        // Only host and user reject an empty value. An empty password is kept, and port goes
        // through Number.
        if ((key == "host" || key == "user") && value.empty()) Fail(line_, fmt::sprintf("empty %s", key));
        if (key == "host") {
            profile.host = value;
            seen.host = true;
        } else if (key == "user") {
            profile.user = value;
            seen.user = true;
        } else if (key == "password") {
            profile.password = value;
        } else if (key == "port") {
            // Number also accepts hexadecimal, so "0x15" sets port 21; "0" or "65536" fails as out
            // of range.
            profile.port = static_cast<int>(Number(value, 1, 65535, "port"));
            seen.port = true;
        } else if (key == "mode") {
            if (value != "active" && value != "passive") Fail(line_, fmt::sprintf("mode '%s' is not active or passive", value));
            // A mode given twice keeps the last value, like every profile key.
            profile.passive = value == "passive";
        } else if (key == "reconnect") {
            // Only 0 or 1 is accepted, so "2" fails; "0x1" reads as 1.
            profile.reconnect = Number(value, 0, 1, "reconnect") == 1;
        } else {
            Fail(line_, fmt::sprintf("unknown key '%s'", key));
        }
    }

    void LinkValue(const std::string& line) {
        auto [key, value] = KeyValue(line);
        if (key == "help") data_.helpLink = value;
        else if (key == "rights-request") data_.rightsRequestLink = value;
        else Fail(line_, fmt::sprintf("unknown key '%s'", key));
    }

    void LoggingValue(const std::string& line) {
        auto [key, value] = KeyValue(line);
        if (key != "log-file") Fail(line_, fmt::sprintf("unknown key '%s'", key));
        // The same 0-or-1 rule as reconnect applies to log-file.
        data_.logFile = Number(value, 0, 1, "log-file") == 1;
    }

    // A key that is not usable stops the program here, at its line, rather than refusing every
    // update later; so does an empty one, which would leave the site trusting its server unawares.
    void UpdateValue(const std::string& line) {
        auto [key, value] = KeyValue(line);
        if (key != "key") Fail(line_, fmt::sprintf("unknown key '%s'", key));
        if (value.empty()) Fail(line_, "empty key; leave the line out for a site without one");
        if (updateKeySeen_) Fail(line_, "a second key; a site has one publisher");
        // The base64 text becomes DER bytes, and platform::CheckPublicKey must accept them before
        // they are stored.
        std::optional<std::string> der = text::DecodeBase64(value);
        if (!der) Fail(line_, "the key is not base64 on one line");
        if (std::error_code error = platform::CheckPublicKey(*der))
            Fail(line_, fmt::sprintf("the key is not usable: %s", error.message()));
        data_.updateKey = std::move(*der);
        updateKeySeen_ = true;
    }

    // A decimal number, or a hexadecimal one after "0x", and nothing else on the value.
    std::uint64_t Number(const std::string& value, std::uint64_t min, std::uint64_t max, const char* what) const {
        // The length test needs at least one character after "0x". A bare "0x" is read as decimal:
        // "0" is read, end is 1 rather than 2, and the value fails as bad.
        const bool hex = value.size() > 2 && (value.compare(0, 2, "0x") == 0 || value.compare(0, 2, "0X") == 0);
        const std::string_view digits = std::string_view(value).substr(hex ? 2 : 0);
        const text::NumberReading n = text::ReadNumber(digits, hex ? 16 : 10, text::Lead::Digits);
        // No digits at all, or anything after them, fails; "21a" stops with end 2 of 3.
        if (n.digits == 0 || n.end != digits.size()) Fail(line_, fmt::sprintf("bad %s '%s'", what, value));
        // Overflow and range are checked only after the form is accepted, so
        // "99999999999999999999" reports out of range, not bad.
        if (n.overflow || n.value < min || n.value > max) Fail(line_, fmt::sprintf("%s '%s' is out of range", what, value));
        return n.value;
    }

    // rights | CPU ID | disk serials | computer name | UID | user name | department
    void RosterRow(const std::string& line) {
        std::vector<std::string> fields;
        std::size_t pos = 0;
        // Every '|' ends a field, so n bars give n+1 fields and no field can contain '|'; "a|b"
        // gives 2 fields and fails the count of 7.
        while (true) {
            std::size_t bar = line.find('|', pos);
            fields.push_back(text::Trim(std::string_view(line).substr(pos, bar == std::string::npos ? std::string::npos : bar - pos)));
            if (bar == std::string::npos) break;
            pos = bar + 1;
        }
        if (fields.size() != 7)
            Fail(line_, fmt::sprintf("a roster record has 7 fields separated by '|', this one has %d", static_cast<int>(fields.size())));
        // The check runs before the push, so exactly kMaxRosterRecords rows fit, and the next row
        // fails at its own line.
        if (data_.roster.size() == identity::kMaxRosterRecords)
            Fail(line_, fmt::sprintf("the roster holds at most %d records", static_cast<int>(identity::kMaxRosterRecords)));
        // Each field only has to have a GBK form; the converted text is dropped here.
        for (const auto& f : fields)
            if (!text::Utf8ToGbk(f)) Fail(line_, fmt::sprintf("'%s' has no GBK form", f));
        // The UID enters remote file names and is read back as a decimal number.
        if (fields[4].find_first_not_of("0123456789") != std::string::npos)
            Fail(line_, fmt::sprintf("UID '%s' is not a decimal number", fields[4]));
        identity::RosterRecord r;
        // "-1" is shorthand for every bit set. Otherwise the word is read by Number, so "0x10"
        // gives 16 and "4294967296" is out of range.
        r.rights = fields[0] == "-1" ? 0xFFFFFFFFu : static_cast<std::uint32_t>(Number(fields[0], 0, 0xFFFFFFFFu, "rights word"));
        r.cpuId = fields[1];
        r.diskSerials = fields[2];
        r.computerName = fields[3];
        r.uid = fields[4];
        r.userName = fields[5];
        r.department = fields[6];
        data_.roster.push_back(std::move(r));
    }

    std::string_view source_;
    SiteData data_;
    ProfileSeen documentServer_, laserStation_;
    Section section_ = Section::None;
    bool updateKeySeen_ = false;
    // The counter is raised before each line is handled, so the first line is 1 and 0 stays free
    // to mean "no line".
    int line_ = 0;
};

}  // namespace

// A fresh Parser for each call means no section or seen state carries over from one parse to the
// next.
SiteData ParseSiteData(std::string_view text, std::string_view sourceName) {
    return Parser(sourceName).Parse(text);
}

// A read error names the path and the system's message, and parse errors use the same path as the
// source name.
SiteData LoadSiteFile(const std::string& path) {
    std::string bytes;
    if (std::error_code error = platform::ReadWholeFile(path, bytes))
        throw SiteDataError(fmt::sprintf("%s: cannot be read (%s)", path, error.message()));
    return ParseSiteData(bytes, path);
}

// The embedded text passes through the same checks, so broken built-in data throws here like a
// site file would.
SiteData BuiltInSiteData() { return ParseSiteData(EmbeddedSiteText(), EmbeddedSiteName()); }

// FENDREL_SITE_OVERRIDE is a build-time value; anything other than 0 allows a site file to replace
// the built-in data.
bool SiteOverrideAllowed() { return FENDREL_SITE_OVERRIDE != 0; }

}  // namespace fendrel::app
