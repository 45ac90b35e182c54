/*
 * Wraps NTSTATUS values in std::error_code, with messages that print the raw value in hex.
 */
#include "platform/win32/NtStatus.h"

#include <fmt/printf.h>

#include <string>

namespace fendrel::platform::win32 {
namespace {

class NtStatusCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "ntstatus"; }
    std::string message(int code) const override {
        // Casting back through ULONG restores the unsigned bits, so a negative status prints as
        // 0xC000A000 rather than with a minus sign.
        return fmt::sprintf("CNG status 0x%08X", static_cast<unsigned long>(static_cast<ULONG>(code)));
    }
};

}  // namespace

std::error_code FromStatus(NTSTATUS status) {
    static const NtStatusCategory category;
    return {static_cast<int>(status), category};
}

}  // namespace fendrel::platform::win32
