#pragma once
// The workstation roster: who sits at which computer and what they may do.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fendrel::identity {

inline constexpr std::size_t kMaxRosterRecords = 400;

struct RosterRecord {
    std::uint32_t rights = 0;
    std::string cpuId;
    std::string diskSerials;
    std::string computerName;
    std::string uid;
    std::string userName;
    std::string department;
};

/// The workstation as it identifies itself: the values of the fingerprint, as read.
struct Fingerprint {
    std::string cpuId;
    std::string diskSerials;
    std::string computerName;
};

/// What the roster lookup found, held by the window for the life of the program.
struct Identity {
    std::string uid;          ///< empty when the workstation is not in the roster
    std::string userName;
    std::string department;
    std::uint32_t rights = 0;
    bool administratorWorkstation = false;
};

// Rights bits of the roster.
namespace rights {
inline constexpr std::uint32_t kBidUpload = 0x02;
inline constexpr std::uint32_t kHarnessDesigner = 0x04;
inline constexpr std::uint32_t kPcbDownload = 0x08;
inline constexpr std::uint32_t kPcbDesigner = 0x10;
inline constexpr std::uint32_t kCertificateDownload = 0x20;
inline constexpr std::uint32_t kCertificateUpload = 0x40;
inline constexpr std::uint32_t kInterviewDownload = 0x80;
inline constexpr std::uint32_t kInterviewUpload = 0x100;
inline constexpr std::uint32_t kSpecSheetDownload = 0x200;
inline constexpr std::uint32_t kSpecSheetUpload = 0x400;
inline constexpr std::uint32_t kSoftwareDownload = 0x800;
inline constexpr std::uint32_t kSoftwareUpload = 0x1000;
inline constexpr std::uint32_t kDrawingUpload = 0x2000;
inline constexpr std::uint32_t kDrawingDownload = 0x4000;
inline constexpr std::uint32_t kUiUploadA = 0x8000;
inline constexpr std::uint32_t kUiUploadB = 0x10000;
inline constexpr std::uint32_t kAcceptanceType6 = 0x40000;
}  // namespace rights

// Department names that the rules test.
namespace departments {
inline constexpr const char* kArchiveRoom = "档案室";
inline constexpr const char* kLaserGroup = "激光组";
inline constexpr const char* kMechanical = "机械部";
inline constexpr const char* kProduct = "产品部";
inline constexpr const char* kElectronics = "电子部";
inline constexpr const char* kIntegrationTest = "集成测试";
}  // namespace departments

/// Case-insensitive equality; failing that, equality once every space (0x20) is removed.
bool LooseEqual(std::string_view a, std::string_view b);

/// Case-insensitive equality; failing that, equality of the first 20 bytes of the GBK forms.
bool PrefixEqual(std::string_view a, std::string_view b);

/// 0 on a match, otherwise the reason: 1 record without CPU ID, 2 mismatch with disk serials on
/// both sides, 11 a CPU ID empty, 12 a computer name empty, 13 mismatch without disk serials.
int CompareFingerprint(std::string_view actualCpu, std::string_view recordCpu,
                       std::string_view actualDisks, std::string_view recordDisks,
                       std::string_view actualName, std::string_view recordName);

/// The first record (lowest index) that matches; an empty identity when none does. The
/// administrator flag is set by comparing with the first record's CPU ID and computer name.
Identity FindRosterRecord(const std::vector<RosterRecord>& roster, const Fingerprint& workstation);

/// CPU ID and computer name against the roster's first record, disk serials left out.
bool IsAdministratorWorkstation(const std::vector<RosterRecord>& roster, const Fingerprint& workstation);

enum class Quiet { No, Yes };

/// Electronics department with the harness bit; otherwise, unless quiet, the administrator
/// workstation. `notice` receives "非线束设计人员-%02X" for an electronics user without the bit;
/// callers log a notice that is not empty.
bool IsHarnessDesigner(const Identity& identity, Quiet quiet, std::string& notice);

/// Electronics department with the PCB bit, or the administrator workstation.
bool IsPcbDesigner(const Identity& identity);

}  // namespace fendrel::identity
