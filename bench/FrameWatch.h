#pragma once

#include <QElapsedTimer>
#include <QObject>

#include <atomic>
#include <functional>

class QQuickWindow;

// Watches the frames of one window: the time of the first frame that shows content (the condition
// `hasContent`, checked on the UI thread after each frame's animations and before its
// synchronisation), and the longest interval between two swapped frames since the last `restart`.
// Times are nanoseconds on `clock`.
class FrameWatch : public QObject
{
public:
    FrameWatch(QQuickWindow* window, const QElapsedTimer& clock, std::function<bool()> hasContent,
               QObject* parent = nullptr);

    // Nanoseconds on the clock at the first swapped frame with content; -1 while there was none.
    qint64 firstContentFrame() const { return m_firstContentFrame.load(); }
    // The longest interval between two swapped frames in this stretch, in milliseconds.
    double longestFrameGapMs() const { return double(m_longestGap.load()) / 1e6; }
    void restart() { m_longestGap.store(0); }

private:
    const QElapsedTimer& m_clock;
    std::function<bool()> m_hasContent;
    // Written on the UI thread, read on the render thread.
    std::atomic<bool> m_contentAnimated{false};
    // Written on the render thread.
    std::atomic<bool> m_contentSynced{false};
    std::atomic<qint64> m_firstContentFrame{-1};
    std::atomic<qint64> m_lastSwap{-1};
    std::atomic<qint64> m_longestGap{0};
};
