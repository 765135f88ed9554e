/*
 * Drives parseDockerSize with a table of size texts and the byte count wanted for each. QtTest
 * calls parse() once for every row that parse_data() adds, so a new case needs only a new row.
 * Text that cannot be read gives 0, the same result as a true "0B", so the number alone cannot
 * tell the two apart.
 */
#include "docker/DockerSize.h"

#include <QtTest>

#include <limits>

class TestDockerSize : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("kilo with fraction") << "1.5kB" << qint64(1'500);
        QTest::newRow("upper-case kilo") << "512KB" << qint64(512'000);
        QTest::newRow("mega") << "2MB" << qint64(2'000'000);
        // 4.1 has no exact double, and its product with 1e9 falls just short of 4100000000.
        // Dropping the fraction then leaves 4099999999, so rounding to nearest would break this
        // row.
        QTest::newRow("giga truncated toward zero") << "4.1GB" << qint64(4'099'999'999);
        QTest::newRow("tera") << "1.5TB" << qint64(1'500'000'000'000);
        QTest::newRow("bytes") << "123B" << qint64(123);
        QTest::newRow("zero bytes") << "0B" << qint64(0);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("unit alone") << "B" << qint64(0);
        QTest::newRow("space before unit") << "12 GB" << qint64(0);
        QTest::newRow("space before number") << " 12GB" << qint64(0);
        QTest::newRow("trailing space") << "12GB " << qint64(0);
        QTest::newRow("binary unit") << "1.2GiB" << qint64(0);
        QTest::newRow("no unit") << "12" << qint64(0);
        QTest::newRow("exponent") << "1e3kB" << qint64(1'000'000);
        QTest::newRow("plus sign") << "+2kB" << qint64(2'000);
        QTest::newRow("negative") << "-1kB" << qint64(-1'000);
        QTest::newRow("fraction of a byte") << "0.9B" << qint64(0);
        QTest::newRow("not a number") << "nan" << qint64(0);
        QTest::newRow("nan with unit") << "nanGB" << qint64(0);
        QTest::newRow("infinity") << "infGB" << qint64(0);
        QTest::newRow("product beyond range") << "1e30TB" << qint64(0);
        QTest::newRow("negative product beyond range") << "-1e30TB" << qint64(0);
        QTest::newRow("exponent beyond double") << "1e400B" << qint64(0);
        // The largest qint64 is about 9.223e18, so 9.2e18 still fits, while 9.3e18 in the next row
        // does not and gives 0 instead of a clamped value.
        QTest::newRow("just below the limit") << "9.2e18B" << qint64(9'200'000'000'000'000'000);
        QTest::newRow("at the limit") << "9.3e18B" << qint64(0);
        QTest::newRow("lower-case mega") << "2mB" << qint64(0);
        QTest::newRow("comma decimal") << "1,5kB" << qint64(0);
        QTest::newRow("hexadecimal") << "0x10B" << qint64(0);
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(qint64, expected);
        QCOMPARE(parseDockerSize(text), expected);
    }
};

QTEST_GUILESS_MAIN(TestDockerSize)
#include "tst_dockersize.moc"
