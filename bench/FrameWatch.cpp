/*
 * Carries a content flag through a frame's stages, from animation to synchronisation to swap, so
 * that the recorded time belongs to a frame whose copied state already had content.
 */
#include "FrameWatch.h"

#include <QQuickWindow>

FrameWatch::FrameWatch(QQuickWindow* window, const QElapsedTimer& clock, std::function<bool()> hasContent,
                       QObject* parent)
    : QObject(parent), m_clock(clock), m_hasContent(std::move(hasContent))
{
    // afterAnimating runs on the UI thread after polishing, before the frame's state is copied.
    connect(window, &QQuickWindow::afterAnimating, this, [this] {
        if (!m_contentAnimated.load() && m_hasContent())
            m_contentAnimated.store(true);
    });
    // Direct, because a queued call would run later on the UI thread, out of step with the frame.
    connect(
        window, &QQuickWindow::afterSynchronizing, this,
        [this] {
            if (m_contentAnimated.load())
                m_contentSynced.store(true);
        },
        Qt::DirectConnection);
    connect(
        window, &QQuickWindow::frameSwapped, this,
        [this] {
            const qint64 now = m_clock.nsecsElapsed();
            const qint64 last = m_lastSwap.exchange(now);
            // The first swap has no predecessor and gives no interval; swaps at 10, 26 and 60 ms
            // leave 34 ms.
            if (last >= 0 && now - last > m_longestGap.load())
                m_longestGap.store(now - last);
            if (m_contentSynced.load() && m_firstContentFrame.load() < 0)
                m_firstContentFrame.store(now);
        },
        Qt::DirectConnection);
}
