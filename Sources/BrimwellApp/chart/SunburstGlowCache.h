#pragma once

#include <QHash>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QRgb>

#include <functional>

// The blurred glow layers of one chart's frames, kept from one frame to the next: a sector drawn with
// the same geometry and colour as in the frame before reuses its layer, so a frame that changes only
// the hovered sector blurs only that one. A layer not used in a frame is dropped after it.
class SunburstGlowCache
{
public:
    // What a glow layer is made from: the sector's ring geometry in points and its fill colour.
    struct Key
    {
        QPointF center;
        double innerRadius = 0;
        double outerRadius = 0;
        double start = 0;
        double end = 0;
        QRgb color = 0;

        bool operator==(const Key&) const = default;
    };
    // A blurred layer and the area (points) it covers.
    struct Layer
    {
        QRectF area;
        QImage image;
    };

    // The layer of `key`: the kept one, or the one `make` makes now.
    const Layer& layer(const Key& key, const std::function<Layer()>& make);
    // Ends a frame: layers not used since the last call are dropped.
    void endFrame();
    // The layers held: those of the last frame, and those used in the frame under way.
    qsizetype size() const { return m_used.size() + m_kept.size(); }

private:
    QHash<Key, Layer> m_used;
    QHash<Key, Layer> m_kept;
};

size_t qHash(const SunburstGlowCache::Key& key, size_t seed = 0) noexcept;
