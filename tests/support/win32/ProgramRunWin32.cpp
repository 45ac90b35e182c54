/*
 * Runs programs for tests on Windows. RunProgram builds a quoted wide command line, hands the
 * child inheritable files as its standard output and error, waits, and returns the exit code or
 * -1. Without forking, RunInForkedChild has no result, and EndedProcessId gets a pid by running
 * the built program to its end.
 */
#include "support/ProgramRun.h"

#include <windows.h>

#include <filesystem>

#include "platform/win32/CommandLine.h"

namespace fendrel::test {
namespace {

// Reads the bytes as UTF-8 through std::u8string.
std::wstring Widen(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end())).wstring();
}


HANDLE OpenForChild(const std::string& path) {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    // An empty path sends the stream to the NUL device. CREATE_ALWAYS empties an existing file.
    const std::wstring name = path.empty() ? std::wstring(L"NUL") : Widen(path);
    return ::CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

int RunProgram(const std::string& program, const std::vector<std::string>& arguments, const ProgramOutputs& outputs) {
    std::wstring commandLine = platform::win32::QuotedArgument(Widen(program));
    for (const std::string& argument : arguments) commandLine += L" " + platform::win32::QuotedArgument(Widen(argument));

    const HANDLE output = OpenForChild(outputs.output);
    // Equal paths share one handle, so both streams write through the same file position into one
    // file.
    const HANDLE errors = outputs.errors == outputs.output ? output : OpenForChild(outputs.errors);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = INVALID_HANDLE_VALUE;
    startup.hStdOutput = output;
    startup.hStdError = errors;
    PROCESS_INFORMATION process{};
    const BOOL started = ::CreateProcessW(Widen(program).c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                          nullptr, &startup, &process);
    ::CloseHandle(output);
    if (errors != output) ::CloseHandle(errors);
    if (!started) return -1;
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    const BOOL known = ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    // Also -1 when the exit code cannot be read.
    return known ? static_cast<int>(status) : -1;
}

std::optional<int> RunInForkedChild(const std::function<void()>&, const std::function<void()>&) {
    return std::nullopt;
}

int CurrentProcessId() { return static_cast<int>(::GetCurrentProcessId()); }

int EndedProcessId() {
    // Windows cannot copy a process; the built program, asked for its usage, ends at once.
    std::wstring commandLine = platform::win32::QuotedArgument(Widen(FENDREL_BINARY)) + L" --help";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(Widen(FENDREL_BINARY).c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &startup, &process))
        return -1;
    ::WaitForSingleObject(process.hProcess, INFINITE);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    // The pid of a process that has already exited and been waited for.
    return static_cast<int>(process.dwProcessId);
}

}  // namespace fendrel::test
