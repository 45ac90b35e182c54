#pragma once
// Dialog units to pixels. Horizontal units are a quarter of the font's average character width,
// vertical units an eighth of its height, so a layout in dialog units keeps its proportions at
// any font size and screen scale.
#include <QRect>
#include <QSize>

class QFontMetrics;

namespace fendrel::ui::qt {

QRect DialogUnitsToPixels(const QRect& units, const QFontMetrics& metrics);
QSize DialogUnitsToPixels(const QSize& units, const QFontMetrics& metrics);

}  // namespace fendrel::ui::qt
