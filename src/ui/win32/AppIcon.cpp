/*
 * Draws the program's icon with GDI into a 32-bit top-down bitmap, then fills in the alpha channel
 * that GDI leaves at zero, and wraps the result in an icon. SetAppIcon draws a big and a small
 * size on its first call, keeps both in function-local statics and sends them to each window it is
 * given.
 */
#include "ui/win32/AppIcon.h"

#include <cstdint>

namespace fendrel::ui::win32 {
namespace {

// A blue rounded square with a white bold "F", `size` pixels wide.
HICON DrawIcon(int size) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP color = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!color) return nullptr;

    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldBitmap = SelectObject(dc, color);
    RECT all{0, 0, size, size};
    // Pure black is the transparency key: the alpha pass below clears every pixel whose colour is
    // 0x000000, so nothing visible may be drawn pure black.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    HBRUSH blue = CreateSolidBrush(RGB(0x1F, 0x5F, 0xA8));
    HGDIOBJ oldBrush = SelectObject(dc, blue);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    // Right and bottom are exclusive, hence +1; the corner rounding is size/3, e.g. 10 pixels on a
    // 32-pixel icon.
    RoundRect(dc, 0, 0, size + 1, size + 1, size / 3, size / 3);
    // A negative height asks for that character height: 24 pixels on a 32-pixel icon.
    HFONT font = CreateFontW(-size * 3 / 4, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, L"Arial");
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0xFF, 0xFF, 0xFF));
    DrawTextW(dc, L"F", 1, &all, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // Finishes the queued drawing so the pixel loop below reads it.
    GdiFlush();
    SelectObject(dc, oldFont);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldBitmap);
    DeleteObject(font);
    DeleteObject(blue);
    DeleteDC(dc);

    // GDI leaves the alpha bytes at zero; what was drawn is opaque, the black corners clear.
    auto* pixel = static_cast<std::uint32_t*>(pixels);
    // E.g. 0x001F5FA8 becomes 0xFF1F5FA8 and 0x00000000 stays 0, so anti-aliased edge pixels
    // become fully opaque too.
    for (int i = 0; i < size * size; ++i) pixel[i] = (pixel[i] & 0x00FFFFFF) == 0 ? 0 : (pixel[i] | 0xFF000000u);

    HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);
    ICONINFO icon{};
    icon.fIcon = TRUE;
    icon.hbmColor = color;
    icon.hbmMask = mask;
    HICON handle = CreateIconIndirect(&icon);
    // CreateIconIndirect copies both bitmaps, so they are freed here.
    DeleteObject(mask);
    DeleteObject(color);
    return handle;
}

}  // namespace

void SetAppIcon(HWND window) {
    // A size whose drawing failed stays nullptr and is skipped below.
    static HICON bigIcon = DrawIcon(GetSystemMetrics(SM_CXICON));
    static HICON smallIcon = DrawIcon(GetSystemMetrics(SM_CXSMICON));
    if (bigIcon) SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon));
    if (smallIcon) SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
}

}  // namespace fendrel::ui::win32
