#pragma once
// Runs a program of the build (the headless host, the updater) as a child process without a
// shell, the same way on POSIX and on Windows, and waits for it to end.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fendrel::test {

struct ProgramOutputs {
    std::string output;  ///< file for standard output; empty = the null device
    std::string errors;  ///< file for standard error; empty = the null device; may equal output
};

/// The exit status of `program` run with `arguments`, or -1 when it could not be started or
/// did not end normally.
int RunProgram(const std::string& program, const std::vector<std::string>& arguments, const ProgramOutputs& outputs);

/// Splits an argument text as a POSIX shell would for plain words and '...' or "..." quoting
/// (no variables, no escapes but \" inside double quotes): for tests that keep their argument
/// lists as one readable text.
std::vector<std::string> SplitArguments(std::string_view text);

/// Runs `work` in a child process that is a copy of this one (fork) while this process runs
/// `meanwhile`, then waits for the child; its exit status, or nullopt (and neither runs) where
/// the platform cannot copy a process (Windows).
std::optional<int> RunInForkedChild(const std::function<void()>& work, const std::function<void()>& meanwhile);

}  // namespace fendrel::test
