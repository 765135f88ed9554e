/*
 * Draws the mark from the fractions in the header, scaled by the mark size and centred in the
 * item. The ring is drawn in a moved and rotated coordinate system, the motes in the item's own.
 * The attached theme picks the light or dark gradient, and its change signal triggers a repaint.
 */
#include "theme/BrandMark.h"

#include "theme/Theme.h"
#include "theme/ThemeAttached.h"

#include <QPainter>
#include <QPainterPath>
#include <QtQml/qqml.h>

BrandMark::BrandMark(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitWidth(m_size);
    setImplicitHeight(m_size);
    // Passing true creates the attached theme object if this item has none yet.
    m_theme = qobject_cast<ThemeAttached*>(qmlAttachedPropertiesObject<Theme>(this, true));
    if (m_theme)
        connect(m_theme, &ThemeAttached::changed, this, [this] { update(); });
}

void BrandMark::setMarkSize(qreal size)
{
    if (qFuzzyCompare(size, m_size))
        return;
    m_size = size;
    setImplicitWidth(size);
    setImplicitHeight(size);
    update();
    emit sizeChanged();
}

void BrandMark::paint(QPainter* painter)
{
    // Without an attached theme the light gradient is used.
    const bool dark = m_theme && m_theme->dark();
    const double size = m_size;
    const QPointF centre(width() / 2, height() / 2);
    painter->setRenderHint(QPainter::Antialiasing);

    // The ring: the outline runs clockwise from its rightmost point; the first 0.111 of it is left out.
    painter->save();
    painter->translate(centre);
    // A negative angle turns counter-clockwise, moving the gap from just below the rightmost point
    // to the upper right, between about 55 and 15 degrees above the horizontal.
    painter->rotate(ringRotationDegrees);
    const double diameter = size * ringDiameter;
    const QRectF ringFrame(-diameter / 2, -diameter / 2, diameter, diameter);
    // Flat caps end exactly at the trim; other caps would reach into the gap.
    QPen pen(QBrush(Theme::accentGradient(dark, ringFrame)), size * ringLineWidth, Qt::SolidLine, Qt::FlatCap,
             Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // drawArc counts counter-clockwise on screen, in 1/16 degrees.
    const int start = -int(std::lround(ringTrimStart * 360 * 16));
    // With a trim of 0.111 the start is -639 and the span -5121, together one full turn of 5760.
    const int span = -int(std::lround((1 - ringTrimStart) * 360 * 16));
    painter->drawArc(ringFrame, start, span);
    painter->restore();

    painter->setPen(Qt::NoPen);
    // The offsets are not rotated, so this must come after the restore above. Each mote gets the
    // whole gradient across its own frame.
    for (const Mote& mote : motes) {
        const double moteDiameter = mote.diameter * size;
        const QPointF moteCentre = centre + QPointF(mote.x * size, mote.y * size);
        const QRectF frame(moteCentre.x() - moteDiameter / 2, moteCentre.y() - moteDiameter / 2, moteDiameter,
                           moteDiameter);
        painter->setOpacity(mote.opacity);
        painter->setBrush(QBrush(Theme::accentGradient(dark, frame)));
        painter->drawEllipse(frame);
    }
    painter->setOpacity(1);
}
