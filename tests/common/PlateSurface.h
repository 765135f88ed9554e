#pragma once

// Whether a plate (a tooltip's surface) hides what lies under it, from the pixels of a grabbed
// window: around the plate's own texts only its opaque surface shows.

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace TestSupport {

struct PlateSurface
{
    // The pixels compared with the surface.
    int checked = 0;
    // The first pixel that is not the surface (its colour, place and the surface's colour), or
    // empty where every pixel is.
    QString mismatch;
};

// The pixels of `image` (grabbed at `ratio`) inside `area`, clear of the texts of `plate`: each is
// `surface` within 3 in the sum of its channels. `area` and the texts are in `frame`'s coordinates,
// which are the grab's before `ratio`.
inline PlateSurface plateSurface(const QImage& image, qreal ratio, QQuickItem* plate, QQuickItem* frame,
                                 const QRectF& area, const QColor& surface)
{
    QList<QRectF> texts;
    for (QQuickItem* text : plate->findChildren<QQuickItem*>()) {
        // Each text as far as its lines reach.
        if (text->property("text").isValid())
            texts.append(
                QRectF(
                    text->mapRectToItem(frame, QRectF(0, 0, text->width(), text->height())).topLeft(),
                    QSizeF(text->property("contentWidth").toReal(), text->property("contentHeight").toReal()))
                    .adjusted(-1, -1, 1, 1));
    }
    PlateSurface result;
    for (int y = int(std::ceil(area.top())); y < int(area.bottom()); ++y) {
        for (int x = int(std::ceil(area.left())); x < int(area.right()); ++x) {
            const QPointF spot(x + 0.5, y + 0.5);
            if (std::any_of(texts.cbegin(), texts.cend(),
                            [&](const QRectF& box) { return box.contains(spot); }))
                continue;
            const QColor pixel = image.pixelColor((QPointF(x, y) * ratio).toPoint());
            const int distance = std::abs(pixel.red() - surface.red()) +
                                 std::abs(pixel.green() - surface.green()) +
                                 std::abs(pixel.blue() - surface.blue());
            if (distance > 3) {
                result.mismatch = QStringLiteral("%1 at %2,%3 instead of %4")
                                      .arg(pixel.name())
                                      .arg(x)
                                      .arg(y)
                                      .arg(surface.name());
                return result;
            }
            ++result.checked;
        }
    }
    return result;
}

} // namespace TestSupport
