/*
 * Reads leaf 1 of the processor identification instruction on x86 builds, keeping its EAX and EDX
 * words; other processors give nothing.
 */
#include "platform/ProcessorId.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace fendrel::platform {

std::optional<CpuIdLeaf1> ReadProcessorCpuIdLeaf1() {
#if defined(__x86_64__) || defined(__i386__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    // Leaf 1 is asked for only when the highest supported leaf reaches it.
    if (__get_cpuid_max(0, nullptr) < 1) return std::nullopt;
    __cpuid(1, a, b, c, d);
    return CpuIdLeaf1{a, d};
#else
    return std::nullopt;
#endif
}

}  // namespace fendrel::platform
