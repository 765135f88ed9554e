/*
 * Draws a named SVG icon in a single colour. The name and weight lead through Symbols to a
 * resource path, a cached renderer draws that file into a transparent image, and the colour then
 * replaces whatever was drawn. The item's paint() renders at the screen's pixel density and scales
 * the result into its square, while other code can call render() directly.
 */
#include "theme/SymbolImage.h"

#include "theme/Symbols.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QQuickWindow>
#include <QSvgRenderer>

#include <memory>

namespace {

// A symbol occupies a square a little taller than the text of its point size.
constexpr double boxPerPoint = 1.2;

// Each path is loaded once, and a file that fails to load is remembered too, so it is not tried
// again. The cache keeps ownership of the returned pointer.
QSvgRenderer* renderer(const QString& path)
{
    // Views are drawn on the UI thread only.
    static QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
    auto found = renderers.find(path);
    if (found == renderers.end())
        found = renderers.insert(path, std::make_shared<QSvgRenderer>(path));
    return found.value()->isValid() ? found.value().get() : nullptr;
}

} // namespace

SymbolImage::SymbolImage(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    updateImplicitSize();
}

void SymbolImage::setName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    update();
    emit nameChanged();
}

void SymbolImage::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
    emit colorChanged();
}

void SymbolImage::setPointSize(qreal size)
{
    if (qFuzzyCompare(size, m_pointSize))
        return;
    m_pointSize = size;
    updateImplicitSize();
    update();
    emit pointSizeChanged();
}

void SymbolImage::setWeight(int weight)
{
    if (weight == m_weight)
        return;
    m_weight = weight;
    update();
    emit weightChanged();
}

// Looks only at the name table; the icon's file is not loaded for this.
bool SymbolImage::valid() const
{
    return Symbols::resourcePath(m_name).has_value();
}

void SymbolImage::updateImplicitSize()
{
    // The default of 13 points gives a square of 15.6.
    setImplicitWidth(m_pointSize * boxPerPoint);
    setImplicitHeight(m_pointSize * boxPerPoint);
}

QImage SymbolImage::render(const QString& name, bool bold, const QColor& color, const QSize& pixelSize)
{
    const std::optional<QString> path = Symbols::resourcePath(name, bold);
    QSvgRenderer* svg = path ? renderer(*path) : nullptr;
    // An unknown name, an unreadable icon and an empty size all end in a null image, which callers
    // must check for.
    if (!svg || pixelSize.isEmpty())
        return QImage();
    QImage image(pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg->render(&painter, QRectF(QPointF(0, 0), QSizeF(pixelSize)));
    // Tint: keep the icon's coverage, replace its colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    return image;
}

void SymbolImage::paint(QPainter* painter)
{
    const qreal side = std::min(width(), height());
    if (side <= 0)
        return;
    // Without a window there is no screen density to ask for, so 1 is used.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Rounded up to whole pixels: a side of 15.6 at ratio 2 gives 32.
    const QSize pixels(int(std::ceil(side * ratio)), int(std::ceil(side * ratio)));
    const QImage image = render(m_name, m_weight >= QFont::DemiBold, m_color, pixels);
    if (image.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF((width() - side) / 2, (height() - side) / 2, side, side), image);
}
