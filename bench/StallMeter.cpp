/*
 * Measures stalls by how late a repeating timer fires: a blocked event loop delays the tick, so
 * the time since the previous one grows. `start` must come before `restart` and `longestMs`, which
 * read the clock it stores.
 */
#include "StallMeter.h"

#include <algorithm>
#include <cstdio>

StallMeter::StallMeter(QObject* parent) : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(tickMs);
    connect(&m_timer, &QTimer::timeout, this, &StallMeter::tick);
}

void StallMeter::start(const QElapsedTimer& clock)
{
    // Only the address is kept, so the clock must outlive its use here.
    m_clock = &clock;
    m_lastTick = clock.nsecsElapsed();
    m_longest = 0;
    m_timer.start();
}

void StallMeter::restart()
{
    m_lastTick = m_clock->nsecsElapsed();
    m_longest = 0;
}

double StallMeter::longestMs() const
{
    // An interval still open counts as far as it has come.
    const qint64 open = m_clock->nsecsElapsed() - m_lastTick;
    // With a longest of 12 ms and a last tick 30 ms ago, this gives 30.
    return double(std::max(m_longest, open)) / 1e6;
}

void StallMeter::tick()
{
    const qint64 now = m_clock->nsecsElapsed();
    m_longest = std::max(m_longest, now - m_lastTick);
    if (m_traceThreshold > 0 && now - m_lastTick > m_traceThreshold)
        std::fprintf(stderr, "stall: %.1f ms, ending at %.1f ms\n", double(now - m_lastTick) / 1e6,
                     double(now) / 1e6);
    m_lastTick = now;
}
