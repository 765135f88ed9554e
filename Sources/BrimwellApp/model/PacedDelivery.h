#pragma once

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

// Hands the values of a stream read by a `QFutureWatcher` to the UI thread's handler in order, but a
// slice at a time: the watcher's notifications only queue the values, and a zero timer applies them
// for at most `sliceBudget` per turn of the event loop (always at least one). However fast the
// values come, frames are drawn and timers run between two slices, so the window keeps repainting
// while a scan streams in. `onFinished` runs once, after the last value, and the watcher is then
// deleted; when the watcher goes first (its owner is destroyed), nothing more runs.
template <typename T> class PacedDelivery : public std::enable_shared_from_this<PacedDelivery<T>>
{
public:
    static constexpr std::chrono::milliseconds sliceBudget{8};

    static void attach(QFutureWatcher<T>* watcher, std::function<void(const T&)> onValue,
                       std::function<void()> onFinished)
    {
        auto delivery = std::shared_ptr<PacedDelivery>(new PacedDelivery(watcher));
        delivery->m_onValue = std::move(onValue);
        delivery->m_onFinished = std::move(onFinished);
        QObject::connect(watcher, &QFutureWatcherBase::resultReadyAt, watcher, [delivery](int index) {
            delivery->m_pending.append(delivery->m_watcher->resultAt(index));
            delivery->schedule();
        });
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [delivery] {
            delivery->m_finished = true;
            delivery->schedule();
        });
    }

private:
    explicit PacedDelivery(QFutureWatcher<T>* watcher) : m_watcher(watcher) {}

    void schedule()
    {
        if (m_scheduled)
            return;
        m_scheduled = true;
        QTimer::singleShot(0, m_watcher, [self = this->shared_from_this()] {
            self->m_scheduled = false;
            self->drain();
        });
    }

    void drain()
    {
        QElapsedTimer clock;
        clock.start();
        while (!m_pending.isEmpty()) {
            const T value = m_pending.takeFirst();
            m_onValue(value);
            if (!m_pending.isEmpty() && clock.elapsed() >= sliceBudget.count()) {
                schedule();
                return;
            }
        }
        if (m_finished && !m_finishDelivered) {
            m_finishDelivered = true;
            m_watcher->deleteLater();
            m_onFinished();
        }
    }

    QFutureWatcher<T>* m_watcher;
    std::function<void(const T&)> m_onValue;
    std::function<void()> m_onFinished;
    QList<T> m_pending;
    bool m_scheduled = false;
    bool m_finished = false;
    bool m_finishDelivered = false;
};
