#pragma once

// A fixture home for driving AppModel with the real core: cache folders of chosen sizes, a stand-in
// docker behind an OrbStack socket file, and helpers that wait for the model's background work.

#include "DockerStandIn.h"
#include "TestSupport.h"
#include "model/AppModel.h"
#include "text/Localization.h"

#include <QSignalSpy>
#include <QThreadPool>
#include <QtTest>

namespace AppModelFixture {

// Waits for every background task of the global pool when it goes out of scope. Declare it after the
// home and before the model, so the model goes first and the home outlives every task.
struct PoolDrain
{
    ~PoolDrain()
    {
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }
};

// Writes a file of `bytes` bytes below the home folder.
inline void makeFile(const TestSupport::TemporaryHome& home, const QString& relative, qsizetype bytes)
{
    TestSupport::writeFile(home.filePath(relative), QByteArray(bytes, 'x'));
}

// Runs a full scan and waits for its end (callers check QTest::currentTestFailed()).
inline void scanAndWait(AppModel& model)
{
    model.scan();
    QVERIFY(model.isBusy());
    QTRY_VERIFY_WITH_TIMEOUT(!model.isBusy(), 60000);
}

// Asks for a rescan and waits until it has ended (its end prunes the selection, which always notifies).
inline void rescanAndWait(AppModel& model, const QSet<QString>& ids)
{
    QSignalSpy pruned(&model, &AppModel::selectedEntryIDsChanged);
    model.rescanRules(ids);
    QTRY_VERIFY_WITH_TIMEOUT(pruned.count() >= 1, 60000);
}

inline RuleScanResult resultOf(const AppModel& model, const QString& id)
{
    return model.result(id).value_or(RuleScanResult{});
}

// The stand-in docker: answers "system df" with `report` and fails while ~/.orbstack/fail exists.
// The socket file makes the daemon count as available.
inline void installDocker(const TestSupport::TemporaryHome& home, const QByteArray& report)
{
    const DockerStandIn docker(home);
    docker.createSocket();
    docker.install({{.pattern = "'system df'|'system df '*", .output = report}},
                   QStringLiteral(".orbstack/fail"));
}

inline QByteArray imagesReport(const QByteArray& size)
{
    return "{\"Type\":\"Images\",\"TotalCount\":\"3\",\"Size\":\"" + size +
           "\",\"Reclaimable\":\"1GB (50%)\"}\n";
}

inline bool isBrokenDown(const RuleScanResult& result)
{
    if (result.entries.isEmpty())
        return false;
    for (const ScanEntry& entry : result.entries) {
        if (!entry.url.contains(QStringLiteral("/docker/")))
            return false;
    }
    return true;
}

} // namespace AppModelFixture
