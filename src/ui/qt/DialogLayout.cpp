/*
 * Holds the main dialog's control table in dialog units and converts units to pixels for a given
 * font. DialogControls hands out the whole table as a span over static storage, so the span stays
 * valid for the program's life. A view passes each entry's units, with the metrics of the window's
 * font, to DialogUnitsToPixels to place the widget. Each conversion measures the font afresh, so a
 * new font gives a new layout.
 */
#include "ui/qt/DialogLayout.h"

#include <cmath>

#include <QFontMetrics>

namespace fendrel::ui::qt {
namespace {

using K = ControlKind;

// Each entry holds the control id, kind, rectangle in units, style bits and template text;
// controls that share a row share a y, and most neighbours' x values meet edge to edge.
const ControlGeometry kControls[] = {
    {1020, K::GroupBox, {5, 4, 452, 341}, kNoStyle, "版本1.00.001"},
    {1009, K::Button, {8, 16, 52, 14}, kNoStyle, "选文件夹→"},
    {1011, K::Edit, {60, 16, 293, 14}, kReadOnly, ""},
    {1016, K::Button, {353, 16, 46, 14}, kNoStyle, "←选文件夹"},
    {1045, K::Button, {399, 16, 54, 14}, kNoStyle, "输入文件夹"},
    {1010, K::Button, {8, 30, 52, 14}, kNoStyle, "选文件夹→"},
    {1012, K::Edit, {60, 30, 293, 14}, kReadOnly, ""},
    {1017, K::Button, {353, 30, 46, 14}, kNoStyle, "←选文件夹"},
    {1044, K::Button, {399, 30, 54, 14}, kNoStyle, "输出文件夹"},
    {1001, K::DropDownList, {8, 45, 52, 96}, kNoStyle, ""},
    {1035, K::DropDownList, {60, 45, 75, 126}, kNoStyle, ""},
    {1033, K::Edit, {190, 45, 27, 12}, kDigitsOnly, ""},
    {1031, K::DropDownList, {218, 45, 48, 126}, kNoStyle, ""},
    {1029, K::Static, {266, 45, 44, 12}, kRightAligned, "项目编号"},
    {1007, K::Edit, {310, 45, 43, 12}, kNoStyle, ""},
    {1030, K::Static, {353, 45, 100, 12}, kNoStyle, "图号（或物料号）清单"},
    {1008, K::MultiLineEdit, {353, 57, 100, 57}, kAcceptsEnter, ""},
    {1002, K::ListBox, {8, 57, 345, 113}, kNoStyle, ""},
    {0, K::Static, {353, 114, 14, 212}, kNoStyle, "→\n可\n选\n执\n行\n列\n表\n→"},
    {1019, K::ListBox, {367, 114, 86, 212}, kNoStyle, ""},
    {1039, K::Edit, {8, 171, 223, 14}, kReadOnly, ""},
    {1042, K::Button, {231, 169, 61, 16}, kNoStyle, "★复制ＩＤ"},
    {1043, K::Button, {293, 169, 60, 16}, kNoStyle, "★强制更新"},
    {1018, K::ListBox, {8, 185, 223, 33}, kNoStyle, ""},
    {1022, K::ListBox, {231, 185, 122, 33}, kNoStyle, ""},
    {1013, K::MultiLineEdit, {8, 218, 223, 108}, kReadOnly, ""},
    {1006, K::MultiLineEdit, {231, 218, 122, 108}, kReadOnly, ""},
    {1021, K::Static, {8, 328, 23, 14}, kNoStyle, "＿＿"},
    {1023, K::Static, {31, 328, 29, 14}, kNoStyle, "＿＿＿"},
    {1036, K::Static, {60, 328, 16, 14}, kNoStyle, "＿＿＿"},
    {1024, K::Static, {76, 328, 42, 14}, kNoStyle, "＿＿＿＿＿"},
    {1025, K::Static, {118, 328, 148, 14}, kNoStyle, ""},
    {1038, K::Button, {266, 326, 40, 16}, kNoStyle, "帮助"},
    {1037, K::Button, {306, 326, 60, 16}, kNoStyle, "申请工具权限"},
    {1, K::Button, {366, 326, 44, 16}, kNoStyle, "关闭"},
    {1032, K::DefaultButton, {410, 326, 44, 16}, kNoStyle, "执行"},
};

// Pixels per dialog unit, horizontally and vertically, kept fractional so that rounding happens
// only once per edge.
struct BaseUnits {
    double x;
    double y;
};

BaseUnits BaseUnitsOf(const QFontMetrics& metrics) {
    // The average width of the 52 Latin letters, as the system computes a dialog font's base
    // unit; the font's average-width field is unreliable for CJK fonts.
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    double average = metrics.horizontalAdvance(letters) / 52.0;
    return {average / 4.0, metrics.height() / 8.0};
}

}  // namespace

std::span<const ControlGeometry> DialogControls() { return kControls; }

// Rounds the four edges separately and takes the size as their difference, so controls that touch
// in units still touch in pixels. With bases 1.5 and 2, {8, 16, 52, 14} becomes QRect(12, 32, 78,
// 28), and a neighbour starting at unit x 60 also starts at pixel 90.
QRect DialogUnitsToPixels(const QRect& units, const QFontMetrics& metrics) {
    BaseUnits b = BaseUnitsOf(metrics);
    int left = static_cast<int>(std::lround(units.x() * b.x));
    int top = static_cast<int>(std::lround(units.y() * b.y));
    int right = static_cast<int>(std::lround((units.x() + units.width()) * b.x));
    int bottom = static_cast<int>(std::lround((units.y() + units.height()) * b.y));
    return QRect(left, top, right - left, bottom - top);
}

// Converts the size as a rectangle at the origin, so 462 units at 1.5 pixels each become 693
// pixels wide.
QSize DialogUnitsToPixels(const QSize& units, const QFontMetrics& metrics) {
    return DialogUnitsToPixels(QRect(QPoint(0, 0), units), metrics).size();
}

}  // namespace fendrel::ui::qt
