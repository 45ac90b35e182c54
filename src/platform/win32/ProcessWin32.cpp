#include "platform/Process.h"

#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <thread>

#include "platform/win32/CommandLine.h"
#include "platform/win32/SystemError.h"
#include "platform/win32/WideText.h"

namespace fendrel::platform {
namespace {

using win32::LastWin32Error;
using win32::QuotedArgument;

constexpr auto kPollStep = std::chrono::milliseconds(20);
// TerminateProcess returns before the process is torn down; this bounds the wait for that.
constexpr auto kKillWait = std::chrono::seconds(2);

class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    ~Handle() {
        if (handle_) CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    explicit operator bool() const { return handle_ != nullptr; }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool SamePathIgnoringCase(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// The folder as the file system names it, links resolved and its own spelling of the case, so
// two spellings of one folder compare equal; the full path where the folder cannot be opened.
std::wstring CanonicalFolder(const std::wstring& folder) {
    HANDLE opened = CreateFileW(folder.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    std::wstring path;
    if (opened != INVALID_HANDLE_VALUE) {
        const DWORD needed = GetFinalPathNameByHandleW(opened, nullptr, 0, FILE_NAME_NORMALIZED);
        if (needed > 0) {
            path.assign(needed, L'\0');
            const DWORD written = GetFinalPathNameByHandleW(opened, path.data(), needed, FILE_NAME_NORMALIZED);
            path.resize(written < needed ? written : 0);
        }
        CloseHandle(opened);
    }
    if (path.empty()) {
        const DWORD needed = GetFullPathNameW(folder.c_str(), 0, nullptr, nullptr);
        path.assign(needed, L'\0');
        const DWORD written = needed ? GetFullPathNameW(folder.c_str(), needed, path.data(), nullptr) : 0;
        path.resize(written < needed ? written : 0);
    }
    if (path.rfind(L"\\\\?\\", 0) == 0) path.erase(0, 4);
    while (path.size() > 3 && path.back() == L'\\') path.pop_back();
    return path;
}

// The folder of a process's executable; empty when it has ended or may not be asked.
std::wstring ExecutableFolderOf(ProcessId process) {
    Handle handle(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process)));
    if (!handle) return {};
    std::wstring path(32768, L'\0');
    DWORD size = static_cast<DWORD>(path.size());
    if (!QueryFullProcessImageNameW(handle.get(), 0, path.data(), &size)) return {};
    path.resize(size);
    const auto separator = path.find_last_of(L"\\/");
    if (separator == std::wstring::npos) return {};
    return path.substr(0, separator == 2 ? 3 : separator);
}

void WaitUntilGone(const std::vector<ProcessId>& processes, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        bool anyRunning = false;
        for (ProcessId p : processes) anyRunning = anyRunning || IsProcessRunning(p);
        if (!anyRunning || std::chrono::steady_clock::now() >= deadline) return;
        std::this_thread::sleep_for(kPollStep);
    }
}

bool Terminate(ProcessId process) {
    Handle handle(OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(process)));
    return handle && TerminateProcess(handle.get(), 1);
}

// A Windows program is asked to close through its windows, as the user would close them.
// Returns how many windows were asked.
int AskToClose(const std::vector<ProcessId>& processes) {
    struct Request {
        const std::vector<ProcessId>* processes;
        int asked = 0;
    } request{&processes};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& r = *reinterpret_cast<Request*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (std::find(r.processes->begin(), r.processes->end(), static_cast<ProcessId>(owner)) != r.processes->end() &&
                PostMessageW(window, WM_CLOSE, 0, 0))
                ++r.asked;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&request));
    return request.asked;
}

BOOL WINAPI KeepCloseRequestPending(DWORD) { return TRUE; }

}  // namespace

std::vector<ProcessId> FindProcessesByName(std::string_view name, std::string_view folder) {
    std::vector<ProcessId> found;
    Handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return found;
    const std::wstring wantedFolder = folder.empty() ? std::wstring() : CanonicalFolder(win32::WidePath(folder));
    const DWORD self = GetCurrentProcessId();
    PROCESSENTRY32W entry {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
        if (entry.th32ProcessID == self || entry.th32ProcessID == 0) continue;
        if (!SameTextIgnoringCase(win32::Narrow(entry.szExeFile), name)) continue;
        const auto process = static_cast<ProcessId>(entry.th32ProcessID);
        if (!wantedFolder.empty()) {
            const std::wstring executableFolder = ExecutableFolderOf(process);
            if (executableFolder.empty() || !SamePathIgnoringCase(CanonicalFolder(executableFolder), wantedFolder))
                continue;
        }
        if (IsProcessRunning(process)) found.push_back(process);
    }
    return found;
}

bool IsProcessRunning(ProcessId process) {
    if (process <= 0) return false;
    Handle handle(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process)));
    // A process of another user cannot be opened, yet it runs; a number of no process is refused
    // as an invalid parameter.
    if (!handle) return GetLastError() == ERROR_ACCESS_DENIED;
    return WaitForSingleObject(handle.get(), 0) == WAIT_TIMEOUT;
}

int EndProcessesByName(std::string_view name, std::string_view folder) {
    std::vector<ProcessId> processes = FindProcessesByName(name, folder);
    int ended = 0;
    for (ProcessId p : processes)
        if (Terminate(p)) ++ended;
    WaitUntilGone(processes, kKillWait);
    return ended;
}

bool CloseProgramByName(std::string_view name, std::string_view folder, std::chrono::milliseconds grace) {
    std::vector<ProcessId> processes = FindProcessesByName(name, folder);
    if (processes.empty()) return true;
    // A program without a window cannot be asked, so waiting for it would only cost the grace.
    if (AskToClose(processes) > 0) WaitUntilGone(processes, grace);
    for (ProcessId p : processes)
        if (IsProcessRunning(p)) Terminate(p);
    WaitUntilGone(processes, kKillWait);
    return std::none_of(processes.begin(), processes.end(), IsProcessRunning);
}

bool CloseProcess(ProcessId process, std::chrono::milliseconds grace) {
    if (!IsProcessRunning(process)) return true;
    if (AskToClose({process}) > 0) WaitUntilGone({process}, grace);
    if (IsProcessRunning(process)) Terminate(process);
    WaitUntilGone({process}, kKillWait);
    return !IsProcessRunning(process);
}

StartedProgram StartProgram(std::string_view folder, std::string_view name, const std::vector<std::string>& arguments) {
    StartedProgram result;
    std::string path(folder);
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
    path += name;
    const std::wstring program = win32::WidePath(path);
    std::wstring commandLine = L"\"" + win32::Widen(path) + L"\"";
    for (const std::string& argument : arguments) commandLine += L" " + QuotedArgument(win32::Widen(argument));
    const std::wstring workingFolder = win32::WidePath(folder.empty() ? std::string_view(".") : folder);
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started {};
    // No console, no inherited handles, a process group of its own (Ctrl+C here does not reach
    // it): the program outlives this one, as the updater must when it ends its starter.
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                        DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP, nullptr, workingFolder.c_str(), &startup,
                        &started)) {
        result.error = LastWin32Error();
        return result;
    }
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    result.process = static_cast<ProcessId>(started.dwProcessId);
    return result;
}

void DeferCloseRequests() {
    // Ctrl+C and Ctrl+Break at the console no longer end this process. A handler routine, unlike
    // the ignore flag, is not passed on to the programs it starts.
    SetConsoleCtrlHandler(KeepCloseRequestPending, TRUE);
}

std::error_code MarkExecutable(std::string_view path) {
    // Windows runs a program by its name; there is no permission to give, only the file to find.
    if (GetFileAttributesW(win32::WidePath(path).c_str()) == INVALID_FILE_ATTRIBUTES) return LastWin32Error();
    return {};
}

}  // namespace fendrel::platform
