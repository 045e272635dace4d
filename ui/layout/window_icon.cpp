// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/layout/window_icon.h"

#include "ui/layout/layout.h"
#include "ui/layout/pictures.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

namespace quintor {

namespace {

class DrawnIcon final : public QIconEngine {
  public:
    // The picture is square, and keeps its proportions in any box.
    QSize actualSize(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override
    {
        const int side = qMin(size.width(), size.height());
        return {side, side};
    }

    // One picture for every mode and state: a window icon is always shown as it is.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const QSize actual = actualSize(size, mode, state);
        if (actual.isEmpty()) {
            return {};
        }
        const qreal scale = qreal(actual.width()) / layout::picture(layout::Picture::Icon).width;
        return QPixmap::fromImage(pictureImage(layout::Picture::Icon, scale));
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPixmap drawn = pixmap(rect.size(), mode, state);
        QRect box(QPoint(), drawn.size());
        box.moveCenter(rect.center());
        painter->drawPixmap(box, drawn);
    }

    [[nodiscard]] QIconEngine* clone() const override { return new DrawnIcon; }
    [[nodiscard]] QString key() const override { return QStringLiteral("DrawnIcon"); }
};

} // namespace

QIcon windowIcon()
{
    return QIcon(new DrawnIcon); // the icon owns its engine
}

} // namespace quintor
