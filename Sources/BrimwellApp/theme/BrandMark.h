#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <array>

class ThemeAttached;

// The logo of the top bar: a ring with a gap at the upper right and three motes in the gap, all
// filled with the accent gradient of the window's appearance, in a square of side `size`.
class BrandMark : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal size READ markSize WRITE setMarkSize NOTIFY sizeChanged)

public:
    // One dot: centre offset and diameter as fractions of the size (y grows downwards), opacity.
    struct Mote
    {
        double x;
        double y;
        double diameter;
        double opacity;
    };
    static constexpr std::array<Mote, 3> motes = {{
        {0.355, -0.277, 0.085, 0.95},
        {0.468, -0.249, 0.06, 0.6},
        {0.36, -0.429, 0.045, 0.42},
    }};
    // Ring geometry as fractions of the size, and its trim (fractions of the outline) and turn.
    static constexpr double ringDiameter = 0.64;
    static constexpr double ringLineWidth = 0.17;
    static constexpr double ringTrimStart = 0.111;
    static constexpr double ringRotationDegrees = -55;

    explicit BrandMark(QQuickItem* parent = nullptr);

    qreal markSize() const { return m_size; }
    void setMarkSize(qreal size);

    void paint(QPainter* painter) override;

signals:
    void sizeChanged();

private:
    ThemeAttached* m_theme = nullptr;
    qreal m_size = 26;
};
