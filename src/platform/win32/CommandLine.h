#pragma once
// Building a command line that the C run-time of the started program splits back into the
// arguments it was given.
#include <string>

namespace fendrel::platform::win32 {

/// One argument in quotes, a quote escaped with a backslash, and backslashes doubled only where
/// a quote follows them.
std::wstring QuotedArgument(const std::wstring& argument);

}  // namespace fendrel::platform::win32
