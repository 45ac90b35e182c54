#pragma once
// The processor's identification (leaf 1 of the identification instruction), the same on every
// system the program is built for: the instruction is the processor's, not the system's.
#include <optional>

#include "platform/Workstation.h"

namespace fendrel::platform {

/// Leaf 1 as this processor answers it; nothing on a processor without the instruction.
std::optional<CpuIdLeaf1> ReadProcessorCpuIdLeaf1();

}  // namespace fendrel::platform
