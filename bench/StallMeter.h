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

    // Starts ticking; the first stretch begins now.
    void start();
    // Begins a new stretch now: forgets the longest interval so far.
    void restart();
    // The longest interval between two ticks in this stretch, in milliseconds (up to now).
    double longestMs() const;

private:
    void tick();

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastTick = 0;
    qint64 m_longest = 0;
};
