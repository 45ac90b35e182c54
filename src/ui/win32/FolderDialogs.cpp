/*
 * Opens the system's folder pickers at the nearest folder of a path that still exists, and returns
 * the chosen folder as UTF-8. PickFolderDialog tries the common item dialog and falls back to
 * BrowseForFolderDialog when that COM class cannot be created. Both return nullopt on cancel and
 * an empty string for a choice with no file-system path. A small wrapper releases each COM
 * interface on every return.
 */
#include "ui/win32/FolderDialogs.h"

#include <shlobj.h>
#include <shobjidl.h>

#include "ui/win32/WideText.h"

namespace fendrel::ui::win32 {
namespace {

// A failed lookup (missing path, no access) gives INVALID_FILE_ATTRIBUTES and counts as no folder,
// as an existing file does.
bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Once the browser is ready, this selects the start folder. `data` is the wide path from
// BROWSEINFOW::lParam, and TRUE marks it as a path rather than an item list; 0 means no start
// folder.
int CALLBACK SelectStartFolder(HWND dialog, UINT message, LPARAM, LPARAM data) {
    if (message == BFFM_INITIALIZED && data != 0) SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, data);
    return 0;
}

// Releases a COM interface on every path.
template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() {
        if (p_) p_->Release();
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    // Hands out the raw slot for a COM out-parameter. Whatever lands there is released by the
    // destructor, so it is used only on an empty pointer.
    T** Out() { return &p_; }
    T* operator->() const { return p_; }
    T* Get() const { return p_; }

private:
    T* p_ = nullptr;
};

}  // namespace

std::wstring NearestExistingFolder(const std::wstring& shown) {
    std::wstring path = shown;
    // Example: "C:\proj\gone\" loses its trailing separator, is no folder, and is cut to
    // "C:\proj", which is returned if it exists. A path with no separator left, or a root of three
    // characters or fewer that does not exist, ends the search empty.
    while (!path.empty()) {
        while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
        if (IsFolder(path)) return path;
        const std::size_t cut = path.find_last_of(L"\\/");
        if (cut == std::wstring::npos) break;
        // "C:\x" goes up to "C:\", not to "C:" (the drive's current folder).
        path.erase(cut == 2 && path[1] == L':' ? cut + 1 : cut);
        if (path.size() <= 3 && !IsFolder(path)) break;
    }
    return {};
}

std::optional<std::string> BrowseForFolderDialog(HWND owner, const std::string& title, const std::string& startFolder) {
    const std::wstring wideTitle = Widen(title);
    const std::wstring start = NearestExistingFolder(Widen(startFolder));
    BROWSEINFOW info{};
    info.hwndOwner = owner;
    info.lpszTitle = wideTitle.c_str();
    info.ulFlags = BIF_NEWDIALOGSTYLE | BIF_RETURNONLYFSDIRS;
    info.lpfn = SelectStartFolder;
    // `start` outlives the modal SHBrowseForFolderW call, so the pointer stays valid while the
    // callback uses it.
    info.lParam = start.empty() ? 0 : reinterpret_cast<LPARAM>(start.c_str());
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
    if (!chosen) return std::nullopt;
    wchar_t path[MAX_PATH] = {};
    const bool resolved = SHGetPathFromIDListW(chosen, path) != FALSE;
    CoTaskMemFree(chosen);
    // A chosen virtual folder has no file-system path, so it gives the empty text rather than
    // nullopt.
    return resolved ? Narrow(path) : std::string();
}

std::optional<std::string> PickFolderDialog(HWND owner, const std::string& title, const std::string& startFolder) {
    ComPtr<IFileOpenDialog> dialog;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                reinterpret_cast<void**>(dialog.Out()))))
        return BrowseForFolderDialog(owner, title, startFolder);
    FILEOPENDIALOGOPTIONS options = 0;
    // Reads the default options first, so the folder flags are added to them rather than replacing
    // them.
    dialog->GetOptions(&options);
    dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
    dialog->SetTitle(Widen(title).c_str());
    if (const std::wstring start = NearestExistingFolder(Widen(startFolder)); !start.empty()) {
        ComPtr<IShellItem> folder;
        if (SUCCEEDED(SHCreateItemFromParsingName(start.c_str(), nullptr, IID_IShellItem,
                                                  reinterpret_cast<void**>(folder.Out()))))
            dialog->SetFolder(folder.Get());
    }
    if (FAILED(dialog->Show(owner))) return std::nullopt;  // cancelled, or the dialog could not open
    ComPtr<IShellItem> result;
    if (FAILED(dialog->GetResult(result.Out()))) return std::string();
    wchar_t* path = nullptr;
    if (FAILED(result->GetDisplayName(SIGDN_FILESYSPATH, &path)) || !path) return std::string();
    std::string chosen = Narrow(path);
    CoTaskMemFree(path);
    return chosen;
}

}  // namespace fendrel::ui::win32
