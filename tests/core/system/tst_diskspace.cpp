/*
 * Checks how raw volume figures become a DiskSpace value and how that value is shown. Table rows
 * feed a name, a total and an important amount to DiskSpace::make, and the result is compared as a
 * struct, through used() and through displayName(). The fallback name depends on the language set
 * in Localization, which the tests share, so those that compare names set it themselves and
 * cleanup() puts it back. The last two tests take a live reading through DiskSpace::current, one
 * on the fixture folder and one on a path that does not exist in it.
 */
#include "TestSupport.h"
#include "system/DiskSpace.h"
#include "text/Localization.h"

#include <QtTest>

using OptionalText = std::optional<QString>;
using OptionalCount = std::optional<qint64>;

class TestDiskSpace : public QObject
{
    Q_OBJECT

    // Keeps the settings file of this process inside a fixture folder.
    TestSupport::TemporaryHome m_home;

private slots:
    // Qt Test calls this after each data row as well, so a language chosen by one row does not
    // reach the next, even when a failed QCOMPARE left the test early.
    void cleanup() { Localization::setLanguage(AppLanguage::system); }

    // The expected available amount is the important amount capped at the total, and used is the
    // total minus that. With total 1000 and important 5000, available is 1000 and used is 0. Where
    // present is false, the last three columns only fill the row, as make() returns before it
    // compares them.
    void make_data()
    {
        QTest::addColumn<OptionalText>("name");
        QTest::addColumn<OptionalCount>("total");
        QTest::addColumn<OptionalCount>("important");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("volumeName");
        QTest::addColumn<qint64>("available");
        QTest::addColumn<qint64>("used");
        const OptionalText named(QStringLiteral("Data"));
        QTest::newRow("plain") << named << OptionalCount(1000) << OptionalCount(300) << true << "Data"
                               << qint64(300) << qint64(700);
        QTest::newRow("important above total") << named << OptionalCount(1000) << OptionalCount(5000) << true
                                               << "Data" << qint64(1000) << qint64(0);
        QTest::newRow("nothing free") << named << OptionalCount(1000) << OptionalCount(0) << true << "Data"
                                      << qint64(0) << qint64(1000);
        // The smallest total that is accepted, next to the zero total below that is not.
        QTest::newRow("one byte volume")
            << named << OptionalCount(1) << OptionalCount(1) << true << "Data" << qint64(1) << qint64(0);
        // A volume without a name keeps the empty name it was read with; it is shown as "启动磁盘".
        QTest::newRow("empty name") << OptionalText(QString()) << OptionalCount(1000) << OptionalCount(1)
                                    << true << QString() << qint64(1) << qint64(999);
        QTest::newRow("no name") << OptionalText() << OptionalCount(1000) << OptionalCount(1) << true
                                 << QString() << qint64(1) << qint64(999);
        // From here on no value may come back: the total is zero, negative or missing, or the
        // important amount is missing. An important amount of 0 is no reason by itself, as the
        // "nothing free" row shows.
        QTest::newRow("total zero") << named << OptionalCount(0) << OptionalCount(0) << false << ""
                                    << qint64(0) << qint64(0);
        QTest::newRow("total negative")
            << named << OptionalCount(-1) << OptionalCount(10) << false << "" << qint64(0) << qint64(0);
        QTest::newRow("total missing")
            << named << OptionalCount() << OptionalCount(10) << false << "" << qint64(0) << qint64(0);
        QTest::newRow("important missing")
            << named << OptionalCount(1000) << OptionalCount() << false << "" << qint64(0) << qint64(0);
    }
    void make()
    {
        QFETCH(OptionalText, name);
        QFETCH(OptionalCount, total);
        QFETCH(OptionalCount, important);
        QFETCH(bool, present);
        QFETCH(QString, volumeName);
        QFETCH(qint64, available);
        QFETCH(qint64, used);
        // Set before the comparison of displayName(), because the fallback text expected there is
        // the Chinese one.
        Localization::setLanguage(AppLanguage::chinese);
        const std::optional<DiskSpace> space = DiskSpace::make(name, total, important);
        QCOMPARE(space.has_value(), present);
        if (!space)
            return;
        // Dereferencing total holds here because each row that expects a value also supplies a
        // total.
        QCOMPARE(*space, (DiskSpace{volumeName, *total, available}));
        QCOMPARE(space->used(), used);
        QCOMPARE(space->displayName(), volumeName.isEmpty() ? QString::fromUtf8("启动磁盘") : volumeName);
    }

    void shownNameFollowsTheLanguage_data()
    {
        QTest::addColumn<OptionalText>("name");
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<QString>("english");
        QTest::newRow("no name") << OptionalText() << QString::fromUtf8("启动磁盘") << "Startup Disk";
        QTest::newRow("empty name") << OptionalText(QString()) << QString::fromUtf8("启动磁盘")
                                    << "Startup Disk";
        // A volume's own name is never looked up, even one that reads like the fallback.
        QTest::newRow("named") << OptionalText(QStringLiteral("Data")) << QStringLiteral("Data")
                               << QStringLiteral("Data");
        QTest::newRow("named like the fallback")
            << OptionalText(QString::fromUtf8("启动磁盘")) << QString::fromUtf8("启动磁盘")
            << QString::fromUtf8("启动磁盘");
    }

    // One reading, made in one language, is named in whichever language is in effect when shown.
    void shownNameFollowsTheLanguage()
    {
        QFETCH(OptionalText, name);
        QFETCH(QString, chinese);
        QFETCH(QString, english);
        // Reading under both languages shows that the fallback text is not fixed at reading time:
        // a value made under Chinese must still show "Startup Disk" after the switch to English.
        for (const AppLanguage readIn : {AppLanguage::chinese, AppLanguage::english}) {
            Localization::setLanguage(readIn);
            const DiskSpace space = *DiskSpace::make(name, 10, 5);
            Localization::setLanguage(AppLanguage::english);
            QCOMPARE(space.displayName(), english);
            Localization::setLanguage(AppLanguage::chinese);
            QCOMPARE(space.displayName(), chinese);
        }
    }

    // Builds the struct directly, without the cap that make applies, so available can exceed the
    // total: 10 - 25 would be -15, and used() must give 0. The second case keeps the plain
    // difference, 10 - 4 = 6.
    void usedNeverBelowZero()
    {
        QCOMPARE((DiskSpace{QStringLiteral("x"), 10, 25}).used(), qint64(0));
        QCOMPARE((DiskSpace{QStringLiteral("x"), 10, 4}).used(), qint64(6));
    }

    // The figures differ from machine to machine, so only the relations between them are checked.
    void currentVolume()
    {
        const std::optional<DiskSpace> space = DiskSpace::current(m_home.path());
        QVERIFY(space.has_value());
        QVERIFY(space->total > 0);
        QVERIFY(space->available >= 0 && space->available <= space->total);
        QVERIFY(!space->displayName().isEmpty());
    }

    void missingPathIsAbsent()
    {
        QVERIFY(!DiskSpace::current(m_home.filePath(QStringLiteral("no/such/folder"))).has_value());
    }
};

QTEST_GUILESS_MAIN(TestDiskSpace)
#include "tst_diskspace.moc"
