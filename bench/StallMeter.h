#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// How long the UI thread goes without turning its event loop: a precise 5 ms timer on the thread
// that owns the meter, whose intervals are recorded. The longest interval since the last `restart`
// is the longest stall of that stretch (a loop that never stalls shows about 5 ms).
class StallMeter : public QObject
{
public:
    static constexpr int tickMs = 5;

    explicit StallMeter(QObject* parent = nullptr);

    // Starts ticking on `clock` (started by the caller); the first stretch begins now.
    void start(const QElapsedTimer& clock);
    // Begins a new stretch now: forgets the longest interval so far.
    void restart();
    // The longest interval between two ticks in this stretch, in milliseconds (up to now).
    double longestMs() const;
    // With a threshold, every interval longer than it goes to standard error with its end time.
    void setTraceThresholdMs(double threshold) { m_traceThreshold = qint64(threshold * 1e6); }

private:
    void tick();

    QTimer m_timer;
    const QElapsedTimer* m_clock = nullptr;
    qint64 m_lastTick = 0;
    qint64 m_longest = 0;
    qint64 m_traceThreshold = 0;
};
