/*
 * Checks with tables of numbers how a disk's used space is divided into cleanable, report-only and
 * other bytes, and how a byte count becomes a width. Used space is the total less the available
 * bytes, but at least zero. Cleanable bytes are served first, report-only bytes get what is left,
 * and the remainder is other. Each data function supplies the rows for the check of the same name,
 * and no state passes between rows.
 */
#include "model/DiskBreakdown.h"

#include <QtTest>

#include <limits>

class TestDiskBreakdown : public QObject
{
    Q_OBJECT

private slots:
    void split_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("available");
        QTest::addColumn<qint64>("cleanable");
        QTest::addColumn<qint64>("reportOnly");
        QTest::addColumn<qint64>("expectedCleanable");
        QTest::addColumn<qint64>("expectedReportOnly");
        QTest::addColumn<qint64>("expectedOther");

        QTest::newRow("room for both") << 100LL << 40LL << 20LL << 10LL << 20LL << 10LL << 30LL;
        // Used is 100 - 90 = 10, so cleanable is cut from 50 to 10 and nothing is left for
        // report-only.
        QTest::newRow("cleanable above used") << 100LL << 90LL << 50LL << 5LL << 10LL << 0LL << 0LL;
        QTest::newRow("cleanable exactly used") << 100LL << 70LL << 30LL << 9LL << 30LL << 0LL << 0LL;
        // Used is 40: cleanable takes 30, and report-only gets 10 of its 50.
        QTest::newRow("report-only gets the rest") << 100LL << 60LL << 30LL << 50LL << 30LL << 10LL << 0LL;
        QTest::newRow("nothing found") << 100LL << 25LL << 0LL << 0LL << 0LL << 0LL << 75LL;
        QTest::newRow("available above total") << 100LL << 150LL << 20LL << 10LL << 0LL << 0LL << 0LL;
        QTest::newRow("zero total") << 0LL << 0LL << 5LL << 5LL << 0LL << 0LL << 0LL;
        const qint64 big = std::numeric_limits<qint64>::max();
        // Adding the two inputs would overflow qint64, so the limits must be applied without
        // summing them first.
        QTest::newRow("largest counts") << big << 0LL << big << big << big << 0LL << 0LL;
    }

    void split()
    {
        QFETCH(qint64, total);
        QFETCH(qint64, available);
        QFETCH(qint64, cleanable);
        QFETCH(qint64, reportOnly);
        QFETCH(qint64, expectedCleanable);
        QFETCH(qint64, expectedReportOnly);
        QFETCH(qint64, expectedOther);

        const DiskSpace disk{QStringLiteral("Macintosh HD"), total, available};
        const DiskBreakdown breakdown(disk, cleanable, reportOnly);
        QCOMPARE(breakdown.cleanable, expectedCleanable);
        QCOMPARE(breakdown.reportOnly, expectedReportOnly);
        QCOMPARE(breakdown.otherUsed, expectedOther);
        QCOMPARE(breakdown.disk, disk);

        // The three used parts make up the used space, and with the free space the total.
        const qint64 used = std::max<qint64>(total - available, 0);
        QCOMPARE(breakdown.cleanable + breakdown.reportOnly + breakdown.otherUsed, used);
        // With 150 available of 100, used is held at 0 and the parts can't add up to the total, so
        // that row is left out.
        if (available <= total)
            QCOMPARE(breakdown.cleanable + breakdown.reportOnly + breakdown.otherUsed + available, total);
    }

    void segmentWidth_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<double>("fullWidth");
        QTest::addColumn<double>("expected");

        // 50 / 200 * 150 = 37.5.
        QTest::newRow("share of the total") << 200LL << 50LL << 150.0 << 37.5;
        QTest::newRow("all of it") << 200LL << 200LL << 150.0 << 150.0;
        // The divisor is raised to 1, giving 3 / 1 * 10 = 30 instead of a division by zero.
        QTest::newRow("zero total divides by one") << 0LL << 3LL << 10.0 << 30.0;
        QTest::newRow("negative bytes give no width") << 200LL << -50LL << 150.0 << 0.0;
        QTest::newRow("no width offered") << 200LL << 50LL << 0.0 << 0.0;
    }

    void segmentWidth()
    {
        QFETCH(qint64, total);
        QFETCH(qint64, bytes);
        QFETCH(double, fullWidth);
        QFETCH(double, expected);

        const DiskBreakdown breakdown(DiskSpace{QStringLiteral("Disk"), total, 0}, 0, 0);
        QCOMPARE(breakdown.segmentWidth(bytes, fullWidth), expected);
    }
};

// No application object is created, as plain arithmetic needs no event loop.
QTEST_APPLESS_MAIN(TestDiskBreakdown)
#include "tst_diskbreakdown.moc"
