/*
 * Paints a named symbol in the accent gradient by using the rendered symbol as a mask. Each setter
 * ignores an unchanged value, otherwise schedules a repaint and then signals. The point size only
 * sets the implicit size; painting follows the item's actual size.
 */
#include "theme/AccentSymbol.h"

#include "theme/SymbolImage.h"
#include "theme/Theme.h"

#include <QPainter>
#include <QQuickWindow>

#include <cmath>

namespace {

// The same square per point as a tinted symbol.
constexpr double boxPerPoint = 1.2;

} // namespace

AccentSymbol::AccentSymbol(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // At the default 13 points the box is 15.6 wide and high.
    setImplicitWidth(m_pointSize * boxPerPoint);
    setImplicitHeight(m_pointSize * boxPerPoint);
}

void AccentSymbol::setName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    update();
    emit nameChanged();
}

void AccentSymbol::setPointSize(qreal size)
{
    if (qFuzzyCompare(size, m_pointSize))
        return;
    m_pointSize = size;
    setImplicitWidth(m_pointSize * boxPerPoint);
    setImplicitHeight(m_pointSize * boxPerPoint);
    update();
    emit pointSizeChanged();
}

void AccentSymbol::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    update();
    emit darkChanged();
}

void AccentSymbol::paint(QPainter* painter)
{
    const qreal side = std::min(width(), height());
    if (side <= 0)
        return;
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Rendered in device pixels to stay sharp: a side of 15.6 at ratio 2 is 31.2, rounded up to
    // 32.
    const QSize pixels(int(std::ceil(side * ratio)), int(std::ceil(side * ratio)));
    QImage image = SymbolImage::render(m_name, false, Qt::black, pixels);
    if (image.isNull())
        return;
    {
        QPainter fill(&image);
        // SourceIn keeps the image's alpha and replaces its colour, so the black passed to render
        // never shows. The block ends this painter before the image is drawn.
        fill.setCompositionMode(QPainter::CompositionMode_SourceIn);
        fill.fillRect(image.rect(), Theme::accentGradient(m_dark, QRectF(image.rect())));
    }
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF((width() - side) / 2, (height() - side) / 2, side, side), image);
}
