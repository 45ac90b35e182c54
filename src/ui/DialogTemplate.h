#pragma once
// The main window's layout as data: every control with its kind, initial text, place in dialog
// units (the window is 462 x 348 units) and whether it is shown. A view builds its widgets from
// this table and then follows the model; the model uses it to give every control its initial
// state.
#include <span>

namespace fendrel::ui {

enum class ControlKind {
    GroupBox,
    Button,
    DefaultButton,
    Static,          ///< left-aligned text
    StaticRight,     ///< right-aligned text
    Edit,            ///< single line, editable
    EditReadOnly,    ///< single line, read-only
    EditDigits,      ///< single line, digits only
    EditMultiLine,   ///< editable, accepts Enter, vertical scroll bar
    EditMultiLineReadOnly,
    ListBox,         ///< single selection, notifies selection changes and double-clicks
    DropDownList,
};

struct ControlTemplate {
    int id;               ///< -1 for the vertical caption, which has no id
    ControlKind kind;
    const char* initialText;
    int x, y, width, height;
    bool visible = true;  ///< false for the controls the template keeps hidden
};

inline constexpr int kDialogWidth = 462;
inline constexpr int kDialogHeight = 348;
inline constexpr const char* kDialogCaption = "Fendrel";

/// The controls in template (tab) order, the hidden ones last.
std::span<const ControlTemplate> DialogTemplate();

}  // namespace fendrel::ui
