/*
 * Gives the program its command line and environment as UTF-8 on Windows, and readies the standard
 * streams. Arguments are rebuilt from the wide command line instead of argv. Environment values
 * are read wide, converted, and kept in a map guarded by a mutex so a returned pointer outlives
 * the call. PrepareStandardStreams attaches the parent's console only for a stream that leads
 * nowhere, then puts both output streams in binary mode.
 */
#include "platform/ProcessEntry.h"

#include <windows.h>
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

namespace fendrel::platform {
namespace {

std::string ToUtf8(const wchar_t* wide) {
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    // With -1 the length counts the terminator, so 1 means an empty string and 0 a failed
    // conversion; both give an empty result.
    if (length <= 1) return std::string();
    std::string out(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, out.data(), length, nullptr, nullptr);
    // Drops the terminator that length counted, e.g. "ab" gives length 3 and a result of size 2.
    out.resize(static_cast<std::size_t>(length) - 1);
    return out;
}

std::wstring ToWide(const char* utf8) {
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    if (length <= 1) return std::wstring();
    std::wstring out(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8, -1, out.data(), length);
    out.resize(static_cast<std::size_t>(length) - 1);
    return out;
}

bool LeadsSomewhere(DWORD which) {
    const HANDLE handle = ::GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    // When the wide command line cannot be split, the narrow argv is used as it stands.
    if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) arguments.push_back(ToUtf8(wide[i]));
    ::LocalFree(wide);
    return arguments;
}

const char* EnvironmentValue(const char* name) {
    // The values live as long as the process; asking again refreshes the value in place.
    static std::mutex mutex;
    static std::map<std::string, std::string> values;
    const std::wstring wideName = ToWide(name);
    const DWORD size = ::GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (size == 0) return nullptr;
    std::wstring value(size, L'\0');
    const DWORD got = ::GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
    // A result of at least size means the variable grew between the two calls.
    if (got == 0 || got >= size) return nullptr;
    value.resize(got);
    const std::lock_guard lock(mutex);
    std::string& kept = values[name];
    kept = ToUtf8(value.c_str());
    return kept.c_str();
}

void PrepareStandardStreams() {
    const bool outputLeads = LeadsSomewhere(STD_OUTPUT_HANDLE);
    const bool errorLeads = LeadsSomewhere(STD_ERROR_HANDLE);
    // The parent console is only attached when at least one of the two streams has no usable
    // handle.
    if ((!outputLeads || !errorLeads) && ::AttachConsole(ATTACH_PARENT_PROCESS)) {
        // The console shows UTF-8 as the program writes it.
        ::SetConsoleOutputCP(CP_UTF8);
        if (!outputLeads) std::freopen("CONOUT$", "w", stdout);
        if (!errorLeads) std::freopen("CONOUT$", "w", stderr);
    }
    // Binary mode keeps the runtime from turning each "\n" into "\r\n" and passes UTF-8 bytes
    // through unchanged.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

bool IsTerminal(std::FILE* stream) {
    if (!stream) return false;
    const intptr_t handle = _get_osfhandle(_fileno(stream));
    if (handle == -1) return false;
    // _isatty is true for the NUL device as well; only a console has a console mode.
    DWORD mode = 0;
    return ::GetConsoleMode(reinterpret_cast<HANDLE>(handle), &mode) != 0;
}

}  // namespace fendrel::platform
