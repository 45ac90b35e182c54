#pragma once
// Geometry of the main dialog's visible controls, in dialog units, as the dialog template lays
// them out (462 x 348 units, "MS Shell Dlg" 9 pt). The view converts units to pixels from the
// window's font, so the layout keeps its proportions at any scale.
#include <span>

#include <QRect>

class QFontMetrics;

namespace fendrel::ui::qt {

enum class ControlKind {
    GroupBox,
    Button,
    DefaultButton,
    Edit,           ///< single line
    MultiLineEdit,
    ListBox,
    DropDownList,
    Static,
};

enum ControlStyle : unsigned {
    kNoStyle = 0,
    kReadOnly = 1u << 0,
    kDigitsOnly = 1u << 1,
    kRightAligned = 1u << 2,
    kAcceptsEnter = 1u << 3,
};

struct ControlGeometry {
    int id;                 ///< 0 for the vertical caption, which has no id
    ControlKind kind;
    QRect units;            ///< x, y, width, height in dialog units
    unsigned style;
    const char* initialText;  ///< template text; the model replaces what it owns
};

/// Every visible control of the template, in tab order.
std::span<const ControlGeometry> DialogControls();

/// Size of the dialog's client area in dialog units.
inline constexpr QSize kDialogUnits{462, 348};

/// Dialog units to pixels: horizontal units are a quarter of the font's average character
/// width, vertical units an eighth of its height.
QRect DialogUnitsToPixels(const QRect& units, const QFontMetrics& metrics);
QSize DialogUnitsToPixels(const QSize& units, const QFontMetrics& metrics);

}  // namespace fendrel::ui::qt
