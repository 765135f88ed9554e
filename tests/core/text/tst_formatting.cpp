/*
 * Checks the exact wording that byte counts and ages are turned into, in Chinese and in English.
 * Each test is a pair: a data function fills a table, and Qt Test runs the body once per row. The
 * body sets the row's language before it formats, because that setting outlives the call and
 * decides the wording. Many rows sit just below or on a threshold, so a changed limit or rounding
 * fails under the name of the row it breaks.
 */
#include "TestSupport.h"
#include "text/Formatting.h"
#include "text/Localization.h"

#include <QtTest>

#include <limits>

class TestFormatting : public QObject
{
    Q_OBJECT

    // Keeps the settings file of this process inside a fixture folder.
    TestSupport::TemporaryHome m_home;

private slots:
    // Qt Test calls this after each row, even when a failed comparison has left the body early, so
    // the language of one row cannot reach the next.
    void cleanup() { Localization::setLanguage(AppLanguage::system); }

    void bytes_data()
    {
        QTest::addColumn<AppLanguage>("language");
        // Qt Test requires a streamed value to have exactly its column's type, hence the casts in
        // the rows: a bare 0 would be an int.
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("expected");
        const AppLanguage zh = AppLanguage::chinese;
        const AppLanguage en = AppLanguage::english;
        // Zero is worded, so it reads in the window's language; every other count is the same in both.
        QTest::newRow("zero") << zh << qint64(0) << QString::fromUtf8("零 KB");
        QTest::newRow("one") << zh << qint64(1) << "1 byte";
        QTest::newRow("two") << zh << qint64(2) << "2 bytes";
        QTest::newRow("999") << zh << qint64(999) << "999 bytes";
        QTest::newRow("1000") << zh << qint64(1000) << "1 KB";
        // Kilobytes are shown whole: 1499 is 1.499 KB and gives 1, while 1500 is 1.5 KB and gives
        // 2.
        QTest::newRow("1499 rounds down") << zh << qint64(1499) << "1 KB";
        QTest::newRow("1500 rounds up") << zh << qint64(1500) << "2 KB";
        QTest::newRow("999 499") << zh << qint64(999'499) << "999 KB";
        // The unit has to follow the rounded value: 999.5 KB rounds to 1000 KB, which must read as
        // 1 MB.
        QTest::newRow("999 500 moves to MB") << zh << qint64(999'500) << "1 MB";
        QTest::newRow("1 000 000") << zh << qint64(1'000'000) << "1 MB";
        QTest::newRow("1 500 000") << zh << qint64(1'500'000) << "1.5 MB";
        // Megabytes have one decimal, and a zero there is dropped: 1.049999 rounds to 1.0 and is
        // shown as 1.
        QTest::newRow("1 049 999") << zh << qint64(1'049'999) << "1 MB";
        // The same step up with one decimal: 999.95 MB rounds to 1000.0 MB, so it becomes 1 GB.
        QTest::newRow("999 950 000 moves to GB") << zh << qint64(999'950'000) << "1 GB";
        QTest::newRow("1 000 000 000") << zh << qint64(1'000'000'000) << "1 GB";
        QTest::newRow("1 100 000 000") << zh << qint64(1'100'000'000) << "1.1 GB";
        QTest::newRow("1 234 567 890") << zh << qint64(1'234'567'890) << "1.23 GB";
        // Gigabytes have two decimals. A double holds 1.005 as slightly less than that, so simply
        // printing it with two decimals could give 1.00.
        QTest::newRow("1 005 000 000 half up") << zh << qint64(1'005'000'000) << "1.01 GB";
        QTest::newRow("2.5 TB") << zh << qint64(2'500'000'000'000) << "2.5 TB";
        QTest::newRow("1 PB") << zh << qint64(1'000'000'000'000'000) << "1 PB";
        QTest::newRow("largest") << zh << std::numeric_limits<qint64>::max() << "9.22 EB";
        QTest::newRow("minus one") << zh << qint64(-1) << "-1 byte";
        QTest::newRow("minus 1 500 000") << zh << qint64(-1'500'000) << "-1.5 MB";
        // The smallest qint64 has no positive counterpart in its type, so negating it to get a
        // magnitude would overflow.
        QTest::newRow("smallest") << zh << std::numeric_limits<qint64>::min() << "-9.22 EB";
        QTest::newRow("en zero") << en << qint64(0) << "Zero KB";
        QTest::newRow("en one") << en << qint64(1) << "1 byte";
        QTest::newRow("en 999") << en << qint64(999) << "999 bytes";
        QTest::newRow("en 1 500 000") << en << qint64(1'500'000) << "1.5 MB";
        QTest::newRow("en minus one") << en << qint64(-1) << "-1 byte";
    }
    void bytes()
    {
        QFETCH(AppLanguage, language);
        QFETCH(qint64, count);
        QFETCH(QString, expected);
        Localization::setLanguage(language);
        QCOMPARE(Formatting::bytes(count), expected);
    }

    void age_data()
    {
        QTest::addColumn<AppLanguage>("language");
        QTest::addColumn<qint64>("secondsAgo"); // how long before `now` lies `since`
        QTest::addColumn<QString>("expected");
        constexpr qint64 hour = 3600;
        constexpr qint64 day = 24 * hour;
        const AppLanguage zh = AppLanguage::chinese;
        const AppLanguage en = AppLanguage::english;
        // Negative values put `since` after `now`. A full day or more ahead reads differently from
        // 23 hours ahead, which still counts as zero whole days.
        QTest::newRow("25 hours ahead") << zh << -25 * hour << QString::fromUtf8("刚刚");
        QTest::newRow("23 hours ahead") << zh << -23 * hour << QString::fromUtf8("今天");
        QTest::newRow("same instant") << zh << qint64(0) << QString::fromUtf8("今天");
        // Elapsed time counts, not the calendar: 23 hours before noon is the previous date, yet it
        // reads as today.
        QTest::newRow("23 hours ago") << zh << 23 * hour << QString::fromUtf8("今天");
        QTest::newRow("one day") << zh << day << QString::fromUtf8("昨天");
        QTest::newRow("1.9 days") << zh << day + 22 * hour << QString::fromUtf8("昨天");
        QTest::newRow("2 days") << zh << 2 * day << QString::fromUtf8("2 天前");
        QTest::newRow("29.9 days") << zh << 29 * day + 21 * hour << QString::fromUtf8("29 天前");
        QTest::newRow("30 days") << zh << 30 * day << QString::fromUtf8("1 个月前");
        // Months are whole blocks of 30 days: 59 / 30 gives 1 and 60 / 30 gives 2. That is why 364
        // days reads as 12 months.
        QTest::newRow("59 days") << zh << 59 * day << QString::fromUtf8("1 个月前");
        QTest::newRow("60 days") << zh << 60 * day << QString::fromUtf8("2 个月前");
        QTest::newRow("364 days") << zh << 364 * day << QString::fromUtf8("12 个月前");
        QTest::newRow("365 days") << zh << 365 * day << QString::fromUtf8("1 年多前");
        QTest::newRow("729 days") << zh << 729 * day << QString::fromUtf8("1 年多前");
        QTest::newRow("730 days") << zh << 730 * day << QString::fromUtf8("2 年前");
        QTest::newRow("1095 days") << zh << 1095 * day << QString::fromUtf8("3 年前");
        // Years are whole blocks of 365 days: 12000 / 365 is 32.9, cut to 32.
        QTest::newRow("12000 days") << zh << 12000 * day << QString::fromUtf8("32 年前");
        // Fixed texts have English entries; texts built from a number are looked up whole and stay Chinese.
        QTest::newRow("en ahead") << en << -2 * day << "Just now";
        QTest::newRow("en today") << en << hour << "Today";
        QTest::newRow("en yesterday") << en << day << "Yesterday";
        QTest::newRow("en over a year") << en << 400 * day << "Over a year ago";
        QTest::newRow("en days") << en << 3 * day << QString::fromUtf8("3 天前");
        QTest::newRow("en months") << en << 90 * day << QString::fromUtf8("3 个月前");
        QTest::newRow("en years") << en << 800 * day << QString::fromUtf8("2 年前");
    }
    void age()
    {
        QFETCH(AppLanguage, language);
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, expected);
        Localization::setLanguage(language);
        // A fixed UTC instant keeps the rows independent of the clock and of daylight saving
        // changes.
        const QDateTime now(QDate(2024, 6, 15), QTime(12, 0), Qt::UTC);
        QCOMPARE(Formatting::age(now.addSecs(-secondsAgo), now), expected);
    }
};

QTEST_GUILESS_MAIN(TestFormatting)
#include "tst_formatting.moc"
