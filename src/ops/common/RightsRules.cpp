/*
 * The rules an operation's permission check calls: each reads the identity and the type index and
 * answers yes or no. Only DrawingUpload, DrawingDownload (through HarnessDesignerNoting) and
 * PcbDownload ever add notices. The others leave the list untouched, including SingleFile, whose
 * helpers add none.
 */
#include "ops/common/RightsRules.h"

namespace fendrel::ops {

using identity::Identity;
namespace dept = identity::departments;
namespace bits = identity::rights;

bool HarnessDesignerNoting(const Identity& who, Notices& notices) {
    std::string notice;
    // Quiet::No lets the harness check explain itself through `notice`; an empty notice is not
    // pushed, so the list only gets text.
    bool yes = identity::IsHarnessDesigner(who, identity::Quiet::No, notice);
    if (!notice.empty()) notices.push_back(notice);
    return yes;
}

namespace rules {

bool Always(const Identity&, int, Notices&) { return true; }

bool UidGiven(const Identity& who, int, Notices&) { return !who.uid.empty(); }

bool UidValid(const Identity& who, int, Notices&) { return !who.uid.empty() && who.uid != "0"; }

bool ArchiveRoomOrAdministrator(const Identity& who, int, Notices&) {
    return who.department == dept::kArchiveRoom || who.administratorWorkstation;
}

bool LaserGroupOrAdministrator(const Identity& who, int, Notices&) {
    return who.department == dept::kLaserGroup || who.administratorWorkstation;
}

// The terms are tested in order and the first that holds decides, so the harness test (and its
// notice) only happens when the ones before it fail.
bool DrawingUpload(const Identity& who, int, Notices& notices) {
    // The rights bit counts only with a non-empty UID. Because the terms stop at the first that
    // holds, a mechanical or administrator identity never reaches the harness test. An
    // archive-room identity does reach it, and may get its notice before the last term admits it
    // anyway.
    return ((who.rights & bits::kDrawingUpload) && !who.uid.empty()) || who.department == dept::kMechanical ||
           who.administratorWorkstation || HarnessDesignerNoting(who, notices) ||
           who.department == dept::kArchiveRoom;
}

bool DrawingDownload(const Identity& who, int, Notices& notices) {
    // Here the archive room and mechanical come before the harness test, so those departments
    // never get the harness notice on download, unlike on upload.
    return ((who.rights & bits::kDrawingDownload) && !who.uid.empty()) || who.department == dept::kArchiveRoom ||
           who.administratorWorkstation || who.department == dept::kMechanical || HarnessDesignerNoting(who, notices);
}

bool PcbDesigner(const Identity& who, int, Notices&) { return identity::IsPcbDesigner(who); }

bool PcbDownload(const Identity& who, int typeIndex, Notices& notices) {
    // This is checked before the type index, so a missing bit or an empty UID refuses every type
    // with the same notice.
    if (!(who.rights & bits::kPcbDownload) || who.uid.empty()) {
        notices.push_back("未开放权限");
        return false;
    }
    // Design files (type 0) are for PCB designers only; the administrator is one of them.
    if (typeIndex == 0 && !identity::IsPcbDesigner(who) && !who.administratorWorkstation) {
        notices.push_back("设计文件不能下载");
        return false;
    }
    // Any type index other than 0 passes once the bit and the UID are there.
    return true;
}

bool UiUpload(const Identity& who, int, Notices&) {
    // Either of the two UI bits is enough, and no UID is needed, unlike the drawing rules.
    return who.department == dept::kMechanical || who.administratorWorkstation || who.department == dept::kProduct ||
           (who.rights & (bits::kUiUploadA | bits::kUiUploadB)) != 0;
}

bool BidUpload(const Identity& who, int, Notices&) { return (who.rights & bits::kBidUpload) != 0; }

bool HasDepartment(const Identity& who, int, Notices&) { return !who.department.empty(); }

bool SingleFile(const Identity& who, int typeIndex, Notices& notices) {
    // For example, type 14 needs the drawing-download bit and a UID, while type 7 needs only the
    // integration-test department. Any index not listed, including negative ones, is refused.
    switch (typeIndex) {
    case 0: case 1: case 2: case 3: case 4: case 14:
        return BitAndUidGiven<bits::kDrawingDownload>(who, typeIndex, notices);
    case 6:
        return BitAndUidGiven<bits::kAcceptanceType6>(who, typeIndex, notices);
    case 7:
        return who.department == dept::kIntegrationTest;
    case 5: case 8: case 9: case 10: case 11: case 12: case 13: case 15: case 16: case 17: case 18:
        return UidGiven(who, typeIndex, notices);
    default:
        return false;
    }
}

}  // namespace rules
}  // namespace fendrel::ops
