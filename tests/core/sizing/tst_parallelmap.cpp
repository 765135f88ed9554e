/*
 * Checks that the parallel map keeps results in input order, reports them one at a time, runs
 * nested maps in sequence on their own thread and finishes even when its pool has no free thread.
 * Observations made on other threads are stored in shared variables and judged after the map has
 * returned. Some tests reach into the map's internals: one sets the nesting flag that chooses
 * between the parallel and the sequential path, another fills the map's own pool.
 */
#include "sizing/ParallelMap.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QtTest>

#include <atomic>
#include <mutex>
#include <random>
#include <set>
#include <thread>

class TestParallelMap : public QObject
{
    Q_OBJECT

private slots:
    // Results stay in input order and every result is reported exactly once, one call at a time,
    // however the transforms finish.
    void resultsInInputOrder_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("two") << 2;
        QTest::newRow("thousand in random order") << 1000;
    }
    void resultsInInputOrder()
    {
        QFETCH(int, count);
        QList<int> items;
        // A fixed seed gives the same delays in each run; how the threads interleave still varies.
        std::mt19937 random(7);
        QList<int> delays;
        for (int index = 0; index < count; ++index) {
            // The value differs from the position, so a result stored under the wrong index shows.
            // Dividing by 3 in the transform leads back to the position: item 21 uses delay 7.
            items.append(index * 3);
            delays.append(int(random() % 200));
        }

        std::atomic<int> transforms{0};
        std::atomic<int> insideCallback{0};
        std::atomic<bool> overlapped{false};
        // A multiset keeps duplicates, so an index reported twice raises its size above the count.
        std::multiset<qsizetype> reported;
        QList<QString> reportedValues(count);
        const QList<QString> results = ParallelMap::run(
            items,
            [&](qsizetype index, const QString& result) {
                // fetch_add returns the value before the addition; anything but 0 means another
                // call has not left the callback yet.
                if (insideCallback.fetch_add(1) != 0)
                    overlapped = true;
                reported.insert(index);
                reportedValues[index] = result;
                // Gives other threads a chance to run while this call is still inside, which makes
                // an overlap easier to catch.
                std::this_thread::yield();
                insideCallback.fetch_sub(1);
            },
            [&](const int& item) {
                ++transforms;
                // Uneven work so that items finish out of order.
                std::this_thread::sleep_for(std::chrono::microseconds(delays.at(item / 3)));
                return QString::number(item);
            });

        QCOMPARE(results.size(), count);
        QCOMPARE(transforms.load(), count);
        for (int index = 0; index < count; ++index)
            QCOMPARE(results.at(index), QString::number(index * 3));
        QVERIFY(!overlapped);
        QCOMPARE(qsizetype(reported.size()), qsizetype(count));
        // As many distinct indexes as reports: together with the line above, each index was
        // reported exactly once.
        QCOMPARE(qsizetype(std::set<qsizetype>(reported.begin(), reported.end()).size()), qsizetype(count));
        QCOMPARE(reportedValues, results);
    }

    void withoutCallback()
    {
        QList<int> items;
        for (int index = 0; index < 100; ++index)
            items.append(index);
        const QList<qint64> results =
            ParallelMap::run(items, nullptr, [](const int& item) { return qint64(item) * item; });
        QCOMPARE(results.size(), 100);
        for (int index = 0; index < 100; ++index)
            QCOMPARE(results.at(index), qint64(index) * index);
    }

    // A single item runs on the calling thread, outside the parallel path.
    void singleItemOnCallingThread()
    {
        const Qt::HANDLE caller = QThread::currentThreadId();
        Qt::HANDLE transformThread = nullptr;
        Qt::HANDLE callbackThread = nullptr;
        // Starts as true so that the check below fails if the transform never runs.
        bool nestedInTransform = true;
        const QList<int> results = ParallelMap::run(
            QList<int>{5},
            [&](qsizetype index, const int& result) {
                QCOMPARE(index, qsizetype(0));
                QCOMPARE(result, 6);
                callbackThread = QThread::currentThreadId();
            },
            [&](const int& item) {
                transformThread = QThread::currentThreadId();
                nestedInTransform = ParallelMap::isNested();
                return item + 1;
            });
        QCOMPARE(results, QList<int>{6});
        QCOMPARE(transformThread, caller);
        QCOMPARE(callbackThread, caller);
        QVERIFY(!nestedInTransform);
        QVERIFY(!ParallelMap::isNested());
    }

    // A map inside a transform of a parallel map runs sequentially on that thread, and the thread's
    // flag is back to its previous state once the outer iteration is over.
    void nestedMapRunsSequentially()
    {
        QList<int> outer;
        for (int index = 0; index < 64; ++index)
            outer.append(index);
        // Guards the four result flags, which transforms and callbacks set from several threads.
        // They are read without it only once the map has returned.
        std::mutex lock;
        bool innerLeftItsThread = false;
        bool innerNotNested = false;
        bool flagLeftSet = false;
        bool innerCallbackOutOfOrder = false;

        const QList<int> results = ParallelMap::run(
            outer,
            [&](qsizetype, const int&) {
                // Runs on the thread that just finished the iteration, after the flag was put back.
                if (ParallelMap::isNested()) {
                    std::lock_guard guard(lock);
                    flagLeftSet = true;
                }
            },
            [&](const int& item) {
                const Qt::HANDLE worker = QThread::currentThreadId();
                if (!ParallelMap::isNested()) {
                    std::lock_guard guard(lock);
                    innerNotNested = true;
                }
                // Belongs to this one transform and is changed without a lock, since the inner
                // callbacks are expected on the same thread.
                qsizetype expectedIndex = 0;
                const QList<int> inner = ParallelMap::run(
                    QList<int>{1, 2, 3, 4, 5, 6, 7, 8},
                    [&](qsizetype index, const int&) {
                        // The index is compared first, so the counter moves on at every call,
                        // whatever the thread check says. Inner results must therefore arrive as
                        // 0, 1, 2 up to 7.
                        if (index != expectedIndex++ || QThread::currentThreadId() != worker) {
                            std::lock_guard guard(lock);
                            innerCallbackOutOfOrder = true;
                        }
                    },
                    [&](const int& value) {
                        if (QThread::currentThreadId() != worker) {
                            std::lock_guard guard(lock);
                            innerLeftItsThread = true;
                        }
                        return value * item;
                    });
                int sum = 0;
                for (int value : inner)
                    sum += value;
                return sum;
            });

        QVERIFY(!innerLeftItsThread);
        QVERIFY(!innerNotNested);
        QVERIFY(!innerCallbackOutOfOrder);
        QVERIFY(!flagLeftSet);
        QVERIFY(!ParallelMap::isNested());
        // The inner items 1 to 8 add up to 36, each multiplied by the outer item: outer item 2
        // gives 72.
        for (int index = 0; index < 64; ++index)
            QCOMPARE(results.at(index), 36 * index);
    }

    // The calling thread's flag decides the path and is left as it was found.
    void flagLeftAsFound_data()
    {
        QTest::addColumn<bool>("markedBefore");
        QTest::newRow("not nested: parallel path") << false;
        QTest::newRow("nested: sequential path") << true;
    }
    void flagLeftAsFound()
    {
        QFETCH(bool, markedBefore);
        QList<int> items;
        for (int index = 0; index < 100; ++index)
            items.append(index);
        const Qt::HANDLE caller = QThread::currentThreadId();
        std::atomic<bool> ranElsewhere{false};
        std::atomic<bool> transformUnmarked{false};
        // Written directly on the calling thread to imitate a call from inside a transform; true
        // must lead to the sequential path.
        ParallelMap::detail::parallelDepth = markedBefore;
        ParallelMap::run(items, nullptr, [&](const int& item) {
            if (QThread::currentThreadId() != caller)
                ranElsewhere = true;
            if (!ParallelMap::isNested())
                transformUnmarked = true;
            return item;
        });
        const bool markedAfter = ParallelMap::isNested();
        // Cleared before the first check, because a failing check returns at once and a flag still
        // set would push later tests onto the sequential path.
        ParallelMap::detail::parallelDepth = false;
        QCOMPARE(markedAfter, markedBefore);
        // Every transform sees the flag set: set by the parallel path, or already set by the caller.
        QVERIFY(!transformUnmarked);
        // Asserted only for the sequential path. On the parallel one the caller may well finish
        // the items before a pool thread joins in, so finding them all on its own thread is no
        // error.
        if (markedBefore)
            QVERIFY(!ranElsewhere);
    }

    // Every thread of the map's pool is blocked until the map is done: the caller does the work alone.
    void callerFinishesWhenPoolIsBusy()
    {
        // This is the pool the map itself draws on, so its threads have to be given back before
        // the test ends.
        QThreadPool& pool = ParallelMap::detail::pool();
        const int threads = pool.maxThreadCount();
        QSemaphore started;
        QSemaphore release;
        for (int index = 0; index < threads; ++index) {
            pool.start([&] {
                started.release();
                release.acquire();
            });
        }
        // Waits until each blocking task is really running. Otherwise a thread might still be free
        // when the map starts, and the test would prove nothing.
        started.acquire(threads);

        QList<int> items;
        for (int index = 0; index < 200; ++index)
            items.append(index);
        const QList<int> results = ParallelMap::run(items, nullptr, [](const int& item) { return item + 1; });
        release.release(threads);
        // The tasks use the two semaphores by reference, so they must have ended before those go
        // out of scope.
        pool.waitForDone();
        for (int index = 0; index < 200; ++index)
            QCOMPARE(results.at(index), index + 1);
    }

    // Many maps at once, each called from a thread of a busy pool, all finish.
    void manyConcurrentMapsFromBusyPool()
    {
        QThreadPool jobs;
        jobs.setMaxThreadCount(8);
        // More jobs than the 8 threads, so some wait in the queue while others run their maps.
        constexpr int jobCount = 37;
        std::atomic<int> correct{0};
        for (int job = 0; job < jobCount; ++job) {
            // The job number is copied because the loop variable changes while jobs are still
            // queued; the counter is shared and outlives them, as waitForDone() comes first.
            jobs.start([job, &correct] {
                QList<int> items;
                for (int index = 0; index < 50; ++index)
                    items.append(index);
                // Added to without a lock, which relies on the callbacks of one map not
                // overlapping. Each job has its own sum.
                qint64 reportedSum = 0;
                const QList<qint64> results = ParallelMap::run(
                    items, [&](qsizetype, const qint64& value) { reportedSum += value; },
                    [job](const int& item) {
                        // Each item fans out again: nested, so sequential.
                        const QList<int> inner = ParallelMap::run(QList<int>{item, job}, nullptr,
                                                                  [](const int& value) { return value; });
                        return qint64(inner.at(0) + inner.at(1));
                    });
                qint64 sum = 0;
                for (qint64 value : results)
                    sum += value;
                // The items 0 to 49 add up to 1225 and the job number is added 50 times: job 2
                // must reach 1325. Counting correct jobs keeps the test macros off the pool
                // threads.
                if (sum == reportedSum && sum == 50 * 49 / 2 + 50 * job)
                    ++correct;
            });
        }
        jobs.waitForDone();
        QCOMPARE(correct.load(), jobCount);
    }
};

QTEST_GUILESS_MAIN(TestParallelMap)
#include "tst_parallelmap.moc"
