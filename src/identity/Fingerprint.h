#pragma once
// Reads the workstation fingerprint: CPU ID, disk serials, processor ID and computer name.
#include <string>
#include <vector>

#include "identity/Roster.h"
#include "platform/Workstation.h"

namespace fendrel::identity {

/// "%08X%08X" of leaf 1's EDX then EAX; the empty text where the instruction does not exist.
std::string ReadCpuId(const platform::IWorkstation& workstation);

/// Each serial trimmed, empty ones skipped, joined by "." without doubling a point that a
/// serial already ends with.
std::string JoinDiskSerials(const std::vector<std::string>& serials);

struct ManagementIds {
    std::string diskSerials;
    std::string processorId;
};

/// Disk serials and processor ID; the values stay empty where the system cannot tell.
ManagementIds ReadManagementIds(const platform::IWorkstation& workstation);

/// The fingerprint as read, untrimmed, as the roster lookup wants it.
Fingerprint ReadFingerprint(const platform::IWorkstation& workstation, const std::string& computerName);

/// The fingerprint as the window shows and records it once the roster lookup is done: each value
/// trimmed of surrounding white space and upper-cased.
Fingerprint ShownFingerprint(const Fingerprint& asRead);

/// "CPU:" + CPU ID + "←→HD:" + disk serials + "←→ID:" + computer name, of the shown form of the
/// fingerprint: the text a user sends when applying for rights. The window and `--print-id` both
/// build it here, so the text a user copies is the same wherever it came from.
std::string MakeIdText(const Fingerprint& fingerprint);

}  // namespace fendrel::identity
