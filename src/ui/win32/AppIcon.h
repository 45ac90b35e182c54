#pragma once
// The program's icon, drawn at run time: the same blue "F" as the other views and the desktop
// entry, so the program needs no resource file.
#include <windows.h>

namespace fendrel::ui::win32 {

/// Gives `window` its big and small icon. The icons live as long as the program.
void SetAppIcon(HWND window);

}  // namespace fendrel::ui::win32
