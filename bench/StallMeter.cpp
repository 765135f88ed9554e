#include "StallMeter.h"

#include <algorithm>

StallMeter::StallMeter(QObject* parent) : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(tickMs);
    connect(&m_timer, &QTimer::timeout, this, &StallMeter::tick);
}

void StallMeter::start()
{
    m_clock.start();
    m_lastTick = 0;
    m_longest = 0;
    m_timer.start();
}

void StallMeter::restart()
{
    m_lastTick = m_clock.nsecsElapsed();
    m_longest = 0;
}

double StallMeter::longestMs() const
{
    // An interval still open counts as far as it has come.
    const qint64 open = m_clock.nsecsElapsed() - m_lastTick;
    return double(std::max(m_longest, open)) / 1e6;
}

void StallMeter::tick()
{
    const qint64 now = m_clock.nsecsElapsed();
    m_longest = std::max(m_longest, now - m_lastTick);
    m_lastTick = now;
}
