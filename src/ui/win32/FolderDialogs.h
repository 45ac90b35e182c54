#pragma once
// The system's folder dialogs, opened at the folder a field shows.
#include <optional>
#include <string>

#include <windows.h>

namespace fendrel::ui::win32 {

/// The folder a dialog opens at: `shown` itself, or the nearest folder above it that still
/// exists (a removed project folder); empty when there is none (the dialog picks its own place).
std::wstring NearestExistingFolder(const std::wstring& shown);

/// The shell's folder browser (new dialog style, file-system folders only). nullopt when
/// cancelled; a choice that is no file-system path gives the empty text.
std::optional<std::string> BrowseForFolderDialog(HWND owner, const std::string& title, const std::string& startFolder);

/// The common item dialog in its folder mode; falls back to the folder browser where the system
/// has no such dialog. nullopt when cancelled.
std::optional<std::string> PickFolderDialog(HWND owner, const std::string& title, const std::string& startFolder);

}  // namespace fendrel::ui::win32
