/*
 * Finds a layer among those used this frame, then among those kept from the last one, and calls
 * make only when both miss; endFrame() turns the used set into the kept one.
 */
#include "chart/SunburstGlowCache.h"

// The reference lasts until the next insertion at most, since QHash may move its values.
const SunburstGlowCache::Layer& SunburstGlowCache::layer(const Key& key, const std::function<Layer()>& make)
{
    auto used = m_used.constFind(key);
    if (used != m_used.constEnd())
        return *used;
    auto kept = m_kept.find(key);
    if (kept != m_kept.end()) {
        Layer layer = std::move(*kept);
        m_kept.erase(kept);
        return *m_used.insert(key, std::move(layer));
    }
    return *m_used.insert(key, make());
}

void SunburstGlowCache::endFrame()
{
    m_kept = std::move(m_used);
    m_used.clear();
}

size_t qHash(const SunburstGlowCache::Key& key, size_t seed) noexcept
{
    return qHashMulti(seed, key.center.x(), key.center.y(), key.innerRadius, key.outerRadius, key.start,
                      key.end, key.color);
}
