/*
 * Holds the inputs of the sunburst drawing and passes them to SunburstDraw at each paint. A setter
 * ignores an equal value; otherwise it stores the new one, emits its signal and schedules a
 * repaint. The variant list setters convert first and then use the typed ones, so the same check
 * applies to them.
 */
#include "MorphCanvas.h"

#include "SunburstDraw.h"

#include <QPainter>

MorphCanvas::MorphCanvas(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // Keeps what lies behind the item visible wherever the drawing leaves pixels untouched.
    setOpaquePainting(false);
}

void MorphCanvas::setProgress(double progress)
{
    if (progress == m_progress)
        return;
    m_progress = progress;
    emit progressChanged();
    update();
}

void MorphCanvas::setFrom(const QList<Segment>& segments)
{
    if (segments == m_from)
        return;
    m_from = segments;
    emit fromChanged();
    update();
}

void MorphCanvas::setTo(const QList<Segment>& segments)
{
    if (segments == m_to)
        return;
    m_to = segments;
    emit toChanged();
    update();
}

void MorphCanvas::setFromValue(const QVariantList& value)
{
    setFrom(segmentsFromVariants(value));
}

void MorphCanvas::setToValue(const QVariantList& value)
{
    setTo(segmentsFromVariants(value));
}

QList<Segment> MorphCanvas::segmentsFromVariants(const QVariantList& values)
{
    QList<Segment> segments;
    segments.reserve(values.size());
    for (const QVariant& value : values) {
        // Elements that cannot become a Segment are skipped, so the result may be shorter than the
        // input: three values of which one fails give two segments.
        if (value.canConvert<Segment>())
            segments.append(value.value<Segment>());
    }
    return segments;
}

QVariantList MorphCanvas::variantsFromSegments(const QList<Segment>& segments)
{
    QVariantList values;
    values.reserve(segments.size());
    for (const Segment& segment : segments)
        values.append(QVariant::fromValue(segment));
    return values;
}

void MorphCanvas::setHoverID(const QString& id)
{
    if (id == m_hoverID)
        return;
    m_hoverID = id;
    emit hoverIDChanged();
    update();
}

void MorphCanvas::setLight(bool light)
{
    if (light == m_light)
        return;
    m_light = light;
    emit lightChanged();
    update();
}

void MorphCanvas::paint(QPainter* painter)
{
    // The property uses an empty text for no hover, while the drawing expects an absent value.
    const std::optional<QString> hover =
        m_hoverID.isEmpty() ? std::nullopt : std::optional<QString>(m_hoverID);
    SunburstDraw::paint(*painter, size(), m_from, m_to, m_progress, hover, m_light);
}
