// A stand-in for the program the updater replaces: it runs until asked to close. It notes its
// start and its end in "standin.log" beside itself, named by the last line of its own file, so
// a test tells the old program from the new one by appending a different line to each copy
// (Windows runs a program with bytes after its image as it is). Tagged "HUNG", it ignores the
// request, as a program that has stopped answering would.
//
// Windows asks a program to close through its windows, so the stand-in has one: a hidden
// top-level window, which the close request reaches as WM_CLOSE.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::filesystem::path OwnPath() {
    wchar_t buffer[32768];
    DWORD n = GetModuleFileNameW(nullptr, buffer, static_cast<DWORD>(std::size(buffer)));
    return std::filesystem::path(std::wstring(buffer, n));
}

std::string TagOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string text = bytes.str();
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text.substr(text.rfind('\n') + 1);
}

std::filesystem::path logPath;
std::string tag;

void Note(const std::string& line) { std::ofstream(logPath, std::ios::app | std::ios::binary) << line << '\n'; }

LRESULT CALLBACK StandInWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        if (tag == "HUNG") return 0;
        Note("stopped " + tag);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    const std::filesystem::path self = OwnPath();
    logPath = self.parent_path() / L"standin.log";
    tag = TagOf(self);

    WNDCLASSW windowClass {};
    windowClass.lpfnWndProc = StandInWindow;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"FendrelUpdaterStandIn";
    RegisterClassW(&windowClass);
    if (!CreateWindowW(windowClass.lpszClassName, L"stand-in", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                       instance, nullptr))
        return 1;
    Note("started " + tag);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}
