#include "ui/qt/DialogUnits.h"

#include <cmath>

#include <QFontMetrics>
#include <QString>

namespace fendrel::ui::qt {
namespace {

struct BaseUnits {
    double x;
    double y;
};

BaseUnits BaseUnitsOf(const QFontMetrics& metrics) {
    // The average width of the 52 Latin letters is how the system measures a dialog font; the
    // font's own average-width field is unreliable for CJK fonts.
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return {metrics.horizontalAdvance(letters) / 52.0 / 4.0, metrics.height() / 8.0};
}

int Scale(int units, double base) { return static_cast<int>(std::lround(units * base)); }

}  // namespace

QRect DialogUnitsToPixels(const QRect& units, const QFontMetrics& metrics) {
    BaseUnits b = BaseUnitsOf(metrics);
    // Convert the edges, not the size, so neighbouring controls stay flush after rounding.
    int left = Scale(units.x(), b.x);
    int top = Scale(units.y(), b.y);
    int right = Scale(units.x() + units.width(), b.x);
    int bottom = Scale(units.y() + units.height(), b.y);
    return QRect(left, top, right - left, bottom - top);
}

QSize DialogUnitsToPixels(const QSize& units, const QFontMetrics& metrics) {
    return DialogUnitsToPixels(QRect(QPoint(0, 0), units), metrics).size();
}

}  // namespace fendrel::ui::qt
