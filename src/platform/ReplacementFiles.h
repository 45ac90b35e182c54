#pragma once
// The temporaries that ReplaceFileAtomically writes beside a file: their names, and the clean-up
// of those that a process ended part way through a write (killed, a power cut) left behind.
#include <string>
#include <string_view>

#include "platform/Process.h"

namespace fendrel::platform {

/// `path` + ".tmp-<process>-<serial>": a name no other process and no other write of this one
/// uses while the write runs.
std::string ReplacementTemporaryName(std::string_view path, ProcessId process, unsigned serial);

/// Removes the temporaries of `path` whose process no longer runs. Only names of exactly that
/// shape, in the folder of `path`, that are not folders; the temporaries of running processes
/// (another instance writing now) stay. Returns how many were removed.
int RemoveAbandonedReplacements(std::string_view path);

}  // namespace fendrel::platform
