/*
 * Matches a workstation's fingerprint against the roster and derives the rights tests from the
 * result. CompareFingerprint chooses between two rules. When both sides have disk serials, the
 * disks must agree up to their first 20 GBK bytes and the CPU ID and name must agree loosely.
 * Otherwise the CPU ID and name alone decide. FindRosterRecord takes the first matching record
 * among at most kMaxRosterRecords. The administrator flag comes from the first record and feeds
 * IsHarnessDesigner and IsPcbDesigner.
 */
#include "identity/Roster.h"

#include <algorithm>

#include <fmt/printf.h>

#include "text/Gbk.h"
#include "text/StringHelpers.h"

namespace fendrel::identity {
namespace {
std::string WithoutSpaces(std::string_view s) { return text::ReplaceAll(s, " ", ""); }
}  // namespace

bool LooseEqual(std::string_view a, std::string_view b) {
    std::string ua = text::AsciiUpper(a), ub = text::AsciiUpper(b);
    if (ua == ub) return true;
    return WithoutSpaces(ua) == WithoutSpaces(ub);
}

bool PrefixEqual(std::string_view a, std::string_view b) {
    std::string ua = text::AsciiUpper(a), ub = text::AsciiUpper(b);
    if (ua == ub) return true;
    // Both sides are upper-cased before the cut, so a case difference within the first 20 bytes
    // never breaks the prefix match.
    return text::GbkBytePrefix(ua, 20) == text::GbkBytePrefix(ub, 20);
}

int CompareFingerprint(std::string_view actualCpu, std::string_view recordCpu, std::string_view actualDisks,
                       std::string_view recordDisks, std::string_view actualName, std::string_view recordName) {
    // The disk rule applies only when both sides have serials; with either side empty, the
    // CPU-and-name rule below decides.
    if (!actualDisks.empty() && !recordDisks.empty()) {
        if (recordCpu.empty()) return 1;
        bool match = PrefixEqual(actualDisks, recordDisks) && LooseEqual(actualCpu, recordCpu) &&
                     LooseEqual(actualName, recordName);
        return match ? 0 : 2;
    }
    if (actualCpu.empty() || recordCpu.empty()) return 11;
    if (actualName.empty() || recordName.empty()) return 12;
    return LooseEqual(actualCpu, recordCpu) && LooseEqual(actualName, recordName) ? 0 : 13;
}

bool IsAdministratorWorkstation(const std::vector<RosterRecord>& roster, const Fingerprint& workstation) {
    if (roster.empty()) return false;
    const RosterRecord& admin = roster.front();
    // The empty disk strings force CompareFingerprint down its CPU-and-name branch, so a record's
    // disk serials never affect this flag.
    return CompareFingerprint(workstation.cpuId, admin.cpuId, "", "", workstation.computerName,
                              admin.computerName) == 0;
}

Identity FindRosterRecord(const std::vector<RosterRecord>& roster, const Fingerprint& workstation) {
    Identity identity;
    // Records past index 399 are never compared, however long the roster is.
    std::size_t limit = std::min(roster.size(), kMaxRosterRecords);
    for (std::size_t i = 0; i < limit; ++i) {
        const RosterRecord& r = roster[i];
        if (CompareFingerprint(workstation.cpuId, r.cpuId, workstation.diskSerials, r.diskSerials,
                               workstation.computerName, r.computerName) != 0)
            continue;
        identity.uid = r.uid;
        identity.userName = r.userName;
        identity.department = r.department;
        identity.rights = r.rights;
        break;
    }
    // This is set whether or not a record matched, so a workstation missing from the roster can
    // still be the administrator workstation.
    identity.administratorWorkstation = IsAdministratorWorkstation(roster, workstation);
    return identity;
}

bool IsHarnessDesigner(const Identity& identity, Quiet quiet, std::string& notice) {
    if (identity.department == departments::kElectronics) {
        if (identity.rights & rights::kHarnessDesigner) return true;
        // For example, rights 0x1A give "非线束设计人员-1A"; on every other path the notice is left
        // untouched.
        notice = fmt::sprintf("非线束设计人员-%02X", identity.rights);
    }
    // Quiet::Yes removes the administrator fallback, so only an electronics user with the harness
    // bit returns true.
    return quiet == Quiet::No ? identity.administratorWorkstation : false;
}

bool IsPcbDesigner(const Identity& identity) {
    // Both the department and the PCB bit are needed; either alone falls through to the
    // administrator flag.
    if (identity.department == departments::kElectronics && (identity.rights & rights::kPcbDesigner)) return true;
    return identity.administratorWorkstation;
}

}  // namespace fendrel::identity
