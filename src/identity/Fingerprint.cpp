/*
 * Turns what the workstation reports into fingerprint values: the CPU ID from leaf 1, the disk
 * serials joined into one string, and the computer name the caller passes in. ReadFingerprint
 * keeps the values as read for the roster lookup. ShownFingerprint and MakeIdText trim and
 * upper-case them for display and for the ID text.
 */
#include "identity/Fingerprint.h"

#include <fmt/printf.h>

#include "text/StringHelpers.h"

namespace fendrel::identity {

std::string ReadCpuId(const platform::IWorkstation& workstation) {
    auto leaf = workstation.ReadCpuIdLeaf1();
    if (!leaf) return {};
    // Each register becomes eight upper-case hex digits, EDX first; for example, EDX 0x1F and EAX
    // 0x2 give "0000001F00000002".
    return fmt::sprintf("%08X%08X", leaf->edx, leaf->eax);
}

std::string JoinDiskSerials(const std::vector<std::string>& serials) {
    std::string joined;
    for (const auto& raw : serials) {
        std::string serial = text::Trim(raw);
        if (serial.empty()) continue;
        // For example, serials "A." and "B" join as "A.B", not "A..B", and "A" and "B" also give
        // "A.B"; an empty joined text never gets a leading point.
        if (!joined.empty() && joined.back() != '.') joined.push_back('.');
        joined += serial;
    }
    return joined;
}

ManagementIds ReadManagementIds(const platform::IWorkstation& workstation) {
    ManagementIds ids;
    if (auto serials = workstation.ReadDiskSerials()) ids.diskSerials = JoinDiskSerials(*serials);
    if (auto processor = workstation.ReadProcessorId()) ids.processorId = text::Trim(*processor);
    return ids;
}

Fingerprint ReadFingerprint(const platform::IWorkstation& workstation, const std::string& computerName) {
    return Fingerprint{ReadCpuId(workstation), ReadManagementIds(workstation).diskSerials, computerName};
}

Fingerprint ShownFingerprint(const Fingerprint& asRead) {
    return Fingerprint{text::AsciiUpper(text::Trim(asRead.cpuId)), text::AsciiUpper(text::Trim(asRead.diskSerials)),
                       text::AsciiUpper(text::Trim(asRead.computerName))};
}

std::string MakeIdText(const Fingerprint& fingerprint) {
    Fingerprint shown = ShownFingerprint(fingerprint);
    return "CPU:" + shown.cpuId + "←→HD:" + shown.diskSerials + "←→ID:" + shown.computerName;
}

}  // namespace fendrel::identity
