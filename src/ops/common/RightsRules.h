#pragma once
// The rules that decide, per operation, whether this workstation may run it. Each rule reads
// the identity of the roster match and the type selector's index, and may leave notices that
// the selection update writes to the activity log.
#include <cstdint>
#include <string>
#include <vector>

#include "identity/Roster.h"

namespace fendrel::ops {

using Notices = std::vector<std::string>;
using RightsRule = bool (*)(const identity::Identity& who, int typeIndex, Notices& notices);

namespace rules {
bool Always(const identity::Identity&, int, Notices&);
/// The UID is not the empty text ("0" counts as given).
bool UidGiven(const identity::Identity& who, int, Notices&);
/// The UID is neither empty nor "0".
bool UidValid(const identity::Identity& who, int, Notices&);
bool ArchiveRoomOrAdministrator(const identity::Identity& who, int, Notices&);
bool LaserGroupOrAdministrator(const identity::Identity& who, int, Notices&);
bool DrawingUpload(const identity::Identity& who, int, Notices& notices);     // operation 3
bool DrawingDownload(const identity::Identity& who, int, Notices& notices);   // operation 5
bool PcbDesigner(const identity::Identity& who, int, Notices&);               // operation 13
bool PcbDownload(const identity::Identity& who, int typeIndex, Notices& notices);  // operation 14
bool UiUpload(const identity::Identity& who, int, Notices&);                  // operation 19
bool BidUpload(const identity::Identity& who, int, Notices&);                 // operation 21
bool HasDepartment(const identity::Identity& who, int, Notices&);             // operation 23
bool SingleFile(const identity::Identity& who, int typeIndex, Notices&);      // operation 28

/// The rights bit is set and the UID is given.
template <std::uint32_t Bit>
bool BitAndUidGiven(const identity::Identity& who, int typeIndex, Notices& notices) {
    return (who.rights & Bit) != 0 && UidGiven(who, typeIndex, notices);
}
}  // namespace rules

/// `IsHarnessDesigner` with the administrator workstation admitted; its notice, if any, goes
/// into `notices`.
bool HarnessDesignerNoting(const identity::Identity& who, Notices& notices);

}  // namespace fendrel::ops
