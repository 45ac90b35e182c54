/*
 * Draws the window icon at 16, 32, 48 and 64 pixels and adds each pixmap to one QIcon, so the
 * system can pick the size that fits where it shows the icon.
 */
#include "ui/qt/AppIcon.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace fendrel::ui::qt {

QIcon MakeAppIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0x1F, 0x5F, 0xA8));
        painter.setPen(Qt::NoPen);
        // The corner radius is a sixth of the side, so the 48-pixel icon gets 8-pixel corners; the
        // letter below is three quarters of the side tall.
        painter.drawRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
        QFont font;
        font.setBold(true);
        font.setPixelSize(size * 3 / 4);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("F"));
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace fendrel::ui::qt
