#pragma once
// Turns the window's DialogTemplate into the in-memory extended dialog template that
// CreateDialogIndirectParamW reads: the header (caption, size in dialog units, font SimSun 9 pt),
// then one item per control in template order, which is also the tab order. Every item starts
// on a DWORD boundary, as the format asks.
#include <cstdint>
#include <span>
#include <vector>

#include "ui/DialogTemplate.h"

namespace fendrel::ui::win32 {

inline constexpr const wchar_t* kDialogFontName = L"SimSun";
inline constexpr int kDialogFontPoints = 9;

/// The window class and styles one control kind is created with.
struct ControlStyle {
    std::uint16_t classAtom;  ///< the predefined class: 0x80 button ... 0x85 combo box
    std::uint32_t style;      ///< without WS_CHILD and WS_VISIBLE, which the writer adds
    std::uint32_t exStyle;
};
ControlStyle StyleOf(const ControlTemplate& control);

/// The template's bytes; the buffer is DWORD-aligned where CreateDialogIndirectParamW needs it
/// to be (its start), so callers pass `data()` as is.
class DialogTemplateBytes {
public:
    const void* data() const { return words_.data(); }
    std::size_t size() const { return words_.size() * sizeof(std::uint32_t); }

private:
    friend DialogTemplateBytes WriteDialogTemplate(std::span<const ControlTemplate> controls);
    std::vector<std::uint32_t> words_;
};

DialogTemplateBytes WriteDialogTemplate(std::span<const ControlTemplate> controls);

}  // namespace fendrel::ui::win32
