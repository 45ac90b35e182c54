#include "support/RealFtpServer.h"

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fendrel::test {
namespace {

// The fixture is a Linux program; a test process under Wine starts it with CreateProcess, which
// Wine hands to the host system. Wine's own exports translate between its paths and the host's.
using ToUnixName = char*(__cdecl*)(const wchar_t*);
using ToDosName = wchar_t*(__cdecl*)(const char*);

std::wstring Widen(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end())).wstring();
}

// The host's path of a path of this process; empty when not running under Wine.
std::string HostPath(const std::string& path) {
    const auto convert = reinterpret_cast<ToUnixName>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (convert == nullptr) return {};
    char* unixName = convert(Widen(path).c_str());
    if (unixName == nullptr) return {};
    std::string result(unixName);
    ::HeapFree(::GetProcessHeap(), 0, unixName);
    return result;
}

std::wstring ProgramPath(const std::string& hostPath) {
    const auto convert = reinterpret_cast<ToDosName>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
    if (convert == nullptr) return {};
    wchar_t* dosName = convert(hostPath.c_str());
    if (dosName == nullptr) return {};
    std::wstring result(dosName);
    ::HeapFree(::GetProcessHeap(), 0, dosName);
    return result;
}

std::wstring Quoted(const std::string& argument) { return L"\"" + Widen(argument) + L"\""; }

}  // namespace

RealFtpServer::RealFtpServer(std::vector<Account> accounts, double startSeconds, RealFtpServerOptions options)
    : root_(dir_ / "root"), accounts_(std::move(accounts)), options_(options) {
    std::filesystem::create_directories(Widen(root_));
    const std::string portFile = dir_ / "port";
    const std::string hostRoot = HostPath(root_);
    const std::string hostPortFile = HostPath(portFile);
    const std::wstring python = ProgramPath(FENDREL_PYTHON);
    if (hostRoot.empty() || hostPortFile.empty() || python.empty()) {
        error_ = "the real FTP server is a Linux program; Windows tests start it only under Wine";
        return;
    }

    // The fixture cannot see when this process ends, so it watches its port file instead, which
    // the destructor removes (with the whole folder when the test is cut short).
    std::vector<std::string> arguments = {"-X", "utf8", std::string(FENDREL_FIXTURES_DIR) + "/ftp_server.py",
                                          "--root", hostRoot, "--port-file", hostPortFile, "--end-with-port-file"};
    for (const Account& account : accounts_) {
        arguments.push_back("--user");
        arguments.push_back(account.user + ":" + account.password + ":" + account.home);
    }
    if (options_.refuseEpsv) arguments.emplace_back("--refuse-epsv");
    if (options_.bytesPerSecond != 0) {
        arguments.emplace_back("--bytes-per-second");
        arguments.push_back(std::to_string(options_.bytesPerSecond));
    }
    std::wstring commandLine = L"\"" + python + L"\"";
    for (const std::string& argument : arguments) commandLine += L" " + Quoted(argument);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(python.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                          nullptr, &startup, &process)) {
        error_ = std::string("cannot start ") + FENDREL_PYTHON;
        return;
    }
    // Wine gives no handle that could wait for or end a host program.
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    pid_ = static_cast<pid_t>(process.dwProcessId);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(startSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(std::filesystem::path(Widen(portFile)));
        unsigned port = 0;
        if (in >> port && port > 0 && port < 65536) {
            port_ = static_cast<std::uint16_t>(port);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    error_ = "ftp_server.py did not report its port in time (is python3-pyftpdlib installed?)";
}

bool RealFtpServer::CanSignal() { return false; }
void RealFtpServer::Kill() const {}
void RealFtpServer::Freeze() const {}
void RealFtpServer::Thaw() const {}
// Without Kill there is nothing to start again.
bool RealFtpServer::Restart(std::vector<Account>) {
    error_ = "the server cannot be ended from here, so it cannot be restarted";
    return false;
}
bool RealFtpServer::StandBy(std::vector<Account>) {
    error_ = "the server cannot be ended from here, so no successor can take over";
    return false;
}
bool RealFtpServer::TakeOver() { return false; }
void RealFtpServer::Start(std::uint16_t, double) {}
pid_t RealFtpServer::Spawn(std::uint16_t, bool) { return -1; }
std::uint16_t RealFtpServer::WaitForPort(pid_t, double) { return 0; }

RealFtpServer::~RealFtpServer() {
    if (pid_ <= 0) return;
    std::error_code ignored;
    std::filesystem::remove(Widen(dir_ / "port"), ignored);
    // The fixture looks for its port file five times a second; a test that starts the next
    // server at once must not meet this one still listening.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

}  // namespace fendrel::test
