/*
 * Paints sunburst frames sector by sector. `paintFrame` limits the progress, prepares the painter
 * and runs through the draw list in order, so later sectors cover earlier ones. `paintSector`
 * turns fractions into points, narrows the sector by its gaps, and paints the glow if it is
 * raised, then the fill, then the separator rings. A glow is the sector's shape drawn small,
 * blurred and enlarged again; with a cache, layers are requested from it and `endFrame` must
 * follow the last sector.
 */
#include "chart/SunburstDraw.h"

#include "chart/SunburstInteraction.h"
#include "chart/SunburstMorph.h"

#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double degreesPerRadian = 180.0 / std::numbers::pi;

// The blurred layer is computed at a quarter pixel per point, whatever the screen: a blur of
// 8 points keeps no detail that a finer layer would show, and the layer stays cheap every frame.
constexpr double glowScale = 0.25;

// One horizontal and one vertical running-average pass of half-width `r` over premultiplied ARGB.
void boxBlur(QImage& image, int r)
{
    if (r < 1)
        return;
    const int w = image.width();
    const int h = image.height();
    // Each row or column is copied here first, because the pass writes its averages back over the
    // pixels it still has to read. The longer side is enough for both passes.
    std::vector<std::array<int, 4>> line(std::max(w, h));
    auto pass = [&](int count, int length, auto pixelAt) {
        for (int i = 0; i < count; ++i) {
            for (int j = 0; j < length; ++j) {
                const QRgb px = *pixelAt(i, j);
                line[j] = {qAlpha(px), qRed(px), qGreen(px), qBlue(px)};
            }
            std::array<int, 4> sum{0, 0, 0, 0};
            const int window = 2 * r + 1;
            // Starts with the window centred on -1, so the first step below only has to add one
            // pixel and drop one. Pixels outside the image count as transparent but the divisor
            // stays the full width, which fades the edges. With r = 1, the values 0 0 90 0 0
            // become 0 30 30 30 0.
            for (int j = -r - 1; j < r; ++j) {
                if (j >= 0 && j < length)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += line[j][c];
            }
            for (int j = 0; j < length; ++j) {
                const int add = j + r;
                const int drop = j - r - 1;
                if (add < length)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += line[add][c];
                if (drop >= 0)
                    for (int c = 0; c < 4; ++c)
                        sum[c] -= line[drop][c];
                *pixelAt(i, j) = qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window);
            }
        }
    };
    pass(h, w, [&](int y, int x) { return reinterpret_cast<QRgb*>(image.scanLine(y)) + x; });
    pass(w, h, [&](int x, int y) { return reinterpret_cast<QRgb*>(image.scanLine(y)) + x; });
}

// Three box passes approximate a Gaussian of standard deviation `sigma` (pixels).
void gaussianBlur(QImage& image, double sigma)
{
    constexpr int passes = 3;
    // Finds the two neighbouring odd widths around the ideal one, odd so that a window has a
    // centre pixel, and how many passes take the smaller. For sigma 2 the ideal is about 4.12,
    // giving widths 3 and 5 and m = 2, so the half-widths are 1, 1 and 2.
    const double ideal = std::sqrt(12 * sigma * sigma / passes + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double m = std::round(
        (12 * sigma * sigma - passes * lower * lower - 4 * passes * lower - 3 * passes) / (-4 * lower - 4));
    for (int i = 0; i < passes; ++i)
        boxBlur(image, ((i < m ? lower : upper) - 1) / 2);
}

SunburstGlowCache::Layer glowLayer(const QPainterPath& path, const QColor& color)
{
    // Leaves 24 points on each side for the blur to spread into. At sigma 2 the three passes reach
    // 1 + 1 + 2 = 4 pixels, which is 16 points, so the glow is not cut off.
    const double margin = 3 * SunburstDraw::glowRadius;
    const QRectF area = path.boundingRect().adjusted(-margin, -margin, margin, margin);
    const double scale = glowScale;
    const QSize pixels(std::max(1, int(std::ceil(area.width() * scale))),
                       std::max(1, int(std::ceil(area.height() * scale))));
    QImage layer(pixels, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the blur touches the pixels directly.
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        p.translate(-area.topLeft());
        QColor half = color;
        half.setAlphaF(0.5f);
        p.fillPath(path, half);
    }
    gaussianBlur(layer, SunburstDraw::glowRadius * scale);
    return {area, layer};
}

void paintGlow(QPainter& painter, const SunburstGlowCache::Layer& layer)
{
    painter.save();
    // Smooths the fourfold enlargement, which would otherwise show the coarse pixels as blocks.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(layer.area, layer.image);
    painter.restore();
}

} // namespace

namespace SunburstDraw {

QColor fillColor(const Segment& segment, bool hovered, bool light)
{
    if (!segment.hue) {
        // Without a hue, selection does not alter the grey; hovering darkens it in the light
        // scheme and brightens it in the dark one.
        const double white = light ? (hovered ? 0.55 : 0.68) : (hovered ? 0.62 : 0.42);
        return QColor::fromRgbF(float(white), float(white), float(white));
    }
    double saturation = 0;
    double brightness = 0;
    // Keeps the index inside the three-entry tables: a depth of 3 takes the colours of 2.
    const int depth = std::clamp(segment.depth, 0, 2);
    if (light) {
        constexpr std::array<double, 3> s{0.60, 0.52, 0.46};
        constexpr std::array<double, 3> b{0.80, 0.84, 0.88};
        if (segment.active) {
            saturation = 0.85;
            brightness = 0.72;
        } else if (hovered) {
            saturation = 0.72;
            brightness = 0.8;
        } else {
            saturation = s[depth];
            brightness = b[depth];
        }
    } else {
        constexpr std::array<double, 3> s{0.52, 0.46, 0.40};
        constexpr std::array<double, 3> b{0.94, 0.97, 1.0};
        if (segment.active) {
            saturation = 0.78;
            brightness = 1;
        } else if (hovered) {
            saturation = 0.62;
            brightness = 1;
        } else {
            saturation = s[depth];
            brightness = b[depth];
        }
    }
    return QColor::fromHsvF(float(*segment.hue), float(saturation), float(brightness));
}

double gap(double start, double end)
{
    // A sweep of 0.02 gets gaps of 0.005, and from 0.04 on the gap stays at 0.01. Both ends
    // together take at most half the sweep, so the narrowed sector never turns inside out.
    return std::min((end - start) * 0.25, maximumGap);
}

QList<double> separatorRadii(int depth, double inner, double outer)
{
    QList<double> radii;
    if (depth != 2 || outer - inner <= 0.15)
        return radii;
    // From 0.5 to 0.9 this gives 0.64 and 0.78; 0.92 is no longer below 0.87. The negated test
    // also ends the loop when a radius is NaN.
    for (int k = 1;; ++k) {
        const double r = inner + 0.14 * k;
        if (!(r < outer - 0.03))
            break;
        radii.append(r);
    }
    return radii;
}

QColor separatorColor(bool light)
{
    return light ? QColor::fromRgbF(0.91f, 0.93f, 0.96f) : QColor::fromRgbF(0.1f, 0.1f, 0.11f);
}

QPainterPath sectorPath(const QPointF& center, double innerRadius, double outerRadius, double start,
                        double end)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    const QRectF outerRect(center.x() - outerRadius, center.y() - outerRadius, 2 * outerRadius,
                           2 * outerRadius);
    const QRectF innerRect(center.x() - innerRadius, center.y() - innerRadius, 2 * innerRadius,
                           2 * innerRadius);
    // Negating the angles converts between the two directions: a sector from -pi/2 to 0 starts at
    // Qt's 90 degrees, the top, and sweeps -90 to the right. The inner arc runs back from the end
    // angle, and `arcTo` adds the straight edge that leads to it.
    const double sweep = (end - start) * degreesPerRadian;
    // Qt's angles grow counter-clockwise on screen, ours clockwise.
    path.arcMoveTo(outerRect, -start * degreesPerRadian);
    path.arcTo(outerRect, -start * degreesPerRadian, -sweep);
    // An empty rectangle adds no arc: a sector reaching the centre closes there.
    if (innerRadius > 0)
        path.arcTo(innerRect, -end * degreesPerRadian, sweep);
    else
        path.lineTo(center);
    path.closeSubpath();
    return path;
}

void paintSector(QPainter& painter, const QSizeF& size, const SectorDraw& sector, double progress,
                 const std::optional<QString>& hoverID, bool light, SunburstGlowCache* glows)
{
    const double s = sector.start;
    const double e = sector.end;
    if (e - s <= minimumSweep)
        return;
    const double radius = SunburstInteraction::chartRadius(size);
    if (radius <= 0)
        return;
    const QPointF center(size.width() / 2, size.height() / 2);
    const Segment& segment = sector.segment;
    // Until the morph is nearly over, neither hover nor selection raises a sector.
    const bool live = progress > SunburstMorph::liveThreshold;
    const bool hovered = live && hoverID && *hoverID == segment.id;
    const bool raised = live && (segment.active || hovered);
    // The lift is in points, so it is the same at every chart size, and only the outer edge moves.
    const double outerRadius = radius * sector.outer + (raised ? liftPoints : 0);
    const double innerRadius = radius * sector.inner;
    const double g = gap(s, e);
    const QPainterPath path = sectorPath(center, innerRadius, outerRadius, s + g, e - g);
    const QColor color = fillColor(segment, hovered, light);

    if (raised) {
        if (glows) {
            // The key holds everything `glowLayer` draws from, the path's geometry and the colour;
            // a new input there must be added here, or a stale layer could match.
            const SunburstGlowCache::Key key{center, innerRadius, outerRadius, s + g, e - g, color.rgba()};
            paintGlow(painter, glows->layer(key, [&] { return glowLayer(path, color); }));
        } else {
            paintGlow(painter, glowLayer(path, color));
        }
    }

    // Set after the glow, which is therefore not faded with the sector, and put back to 1 at the
    // end for the next sector's glow.
    painter.setOpacity(sector.opacity);
    painter.fillPath(path, color);
    const QList<double> separators = separatorRadii(segment.depth, sector.inner, sector.outer);
    if (!separators.isEmpty()) {
        QPen pen(separatorColor(light), separatorWidth);
        // A flat cap stops the line at the gap; a square or round one would stick out by half the
        // pen width.
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // Same span as the fill, from s + g to e - g. The rings use the unlifted radii, so they
        // stay put when the sector is raised.
        const double sweep = (e - 2 * g - s) * degreesPerRadian;
        for (const double r : separators) {
            const double rr = radius * r;
            const QRectF rect(center.x() - rr, center.y() - rr, 2 * rr, 2 * rr);
            QPainterPath arc;
            arc.arcMoveTo(rect, -(s + g) * degreesPerRadian);
            arc.arcTo(rect, -(s + g) * degreesPerRadian, -sweep);
            painter.drawPath(arc);
        }
        painter.setPen(Qt::NoPen);
    }
    painter.setOpacity(1);
}

void paintFrame(QPainter& painter, const QSizeF& size, const QList<SectorDraw>& sectors, double progress,
                const std::optional<QString>& hoverID, bool light, SunburstGlowCache* glows)
{
    const double p = std::clamp(progress, 0.0, 1.0);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const SectorDraw& sector : sectors)
        paintSector(painter, size, sector, p, hoverID, light, glows);
    painter.restore();
    if (glows)
        glows->endFrame();
}

void paint(QPainter& painter, const QSizeF& size, const QList<Segment>& from, const QList<Segment>& to,
           double progress, const std::optional<QString>& hoverID, bool light)
{
    // Limited here as well because the draw list is built before `paintFrame` applies its own
    // limit. No cache is passed, so glows are made anew on each call.
    const double p = std::clamp(progress, 0.0, 1.0);
    paintFrame(painter, size, SunburstMorph::drawList(from, to, p), p, hoverID, light);
}

} // namespace SunburstDraw
