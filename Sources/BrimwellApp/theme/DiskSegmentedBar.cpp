/*
 * Paints disk usage as coloured segments side by side in a capsule. The setters store byte counts
 * as doubles and, on a change, schedule a repaint and signal. Painting rounds them to whole bytes
 * and lets DiskBreakdown turn each into a width, given the total.
 */
#include "theme/DiskSegmentedBar.h"

#include "model/DiskBreakdown.h"
#include "theme/SystemColor.h"
#include "theme/Theme.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr double gap = 1;
constexpr double reportOnlyOpacity = 0.55;

qint64 bytesOf(double value)
{
    return qint64(std::llround(value));
}

} // namespace

DiskSegmentedBar::DiskSegmentedBar(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

// Shared by the byte setters. The exact comparison lets even a one-byte change through.
void DiskSegmentedBar::set(double& field, double value)
{
    if (field == value)
        return;
    field = value;
    update();
    emit partsChanged();
}

void DiskSegmentedBar::setOtherUsed(double bytes)
{
    set(m_otherUsed, bytes);
}

void DiskSegmentedBar::setReportOnly(double bytes)
{
    set(m_reportOnly, bytes);
}

void DiskSegmentedBar::setCleanable(double bytes)
{
    set(m_cleanable, bytes);
}

void DiskSegmentedBar::setAvailable(double bytes)
{
    set(m_available, bytes);
}

void DiskSegmentedBar::setTotal(double bytes)
{
    set(m_total, bytes);
}

void DiskSegmentedBar::setDark(bool dark)
{
    if (m_dark == dark)
        return;
    m_dark = dark;
    update();
    emit partsChanged();
}

void DiskSegmentedBar::paint(QPainter* painter)
{
    const double w = width();
    const double h = height();
    if (w <= 0 || h <= 0)
        return;
    DiskBreakdown bar;
    // Only the total is filled in; the segment sizes are passed to segmentWidth one by one.
    bar.disk.total = bytesOf(m_total);

    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    capsule.addRoundedRect(QRectF(0, 0, w, h), h / 2, h / 2);
    // The clip rounds the bar's outer ends, while the segments themselves are plain rectangles.
    painter->setClipPath(capsule);
    painter->setPen(Qt::NoPen);

    QColor orange = systemColor(SystemColor::orange).resolved(m_dark);
    // Multiplies the colour's own alpha instead of replacing it.
    orange.setAlphaF(float(orange.alphaF() * reportOnlyOpacity));

    double x = 0;
    // Captures x by reference and moves it past the segment and the gap, so the order of the calls
    // is the order from left to right: a segment 40 wide at 0 puts the next at 41.
    const auto part = [&](double bytes, const QBrush& brush) {
        const double partWidth = bar.segmentWidth(bytesOf(bytes), w);
        if (partWidth > 0)
            painter->fillRect(QRectF(x, 0, partWidth, h), brush);
        x += partWidth + gap;
    };
    part(m_otherUsed, Theme::barUsed().resolved(m_dark));
    part(m_reportOnly, orange);
    // Computed ahead of the call because the gradient needs the segment's frame. At this point x
    // is already the left edge of this segment, so the gradient spans exactly its width.
    const double cleanableWidth = bar.segmentWidth(bytesOf(m_cleanable), w);
    part(m_cleanable, QBrush(Theme::accentGradient(m_dark, QRectF(x, 0, cleanableWidth, h))));
    part(m_available, Theme::barFree().resolved(m_dark));
}
