/*
 * Checks placeholder filling and the lookup of core texts in both languages, including the
 * fallbacks for an unknown key and for a bundle without a string table. The language is shared by
 * the process, so tests that change it set it back to system at their end.
 */
#include "CoreText.h"
#include "Localization.h"
#include "TestSupport.h"

#include <QtTest>

class TestLocalization : public QObject
{
    Q_OBJECT

private slots:
    void fill_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");
        QTest::newRow("integer") << "%lld 项" << QStringList{"5"} << "5 项";
        QTest::newRow("object") << "已删除 %@" << QStringList{"a"} << "已删除 a";
        QTest::newRow("in order") << "%@ 与 %lld" << QStringList{"x", "2"} << "x 与 2";
        // Only as many placeholders are filled as there are arguments: "x" takes the first "%@"
        // and the second stays in the text.
        QTest::newRow("missing argument stays") << "%@ %@" << QStringList{"x"} << "x %@";
        QTest::newRow("plain percent") << "50%" << QStringList{} << "50%";
    }
    void fill()
    {
        QFETCH(QString, format);
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        QCOMPARE(Localization::fill(format, arguments), expected);
    }

    void lookupFollowsLanguage()
    {
        TestSupport::TemporaryHome home;
        Localization::setLanguage(AppLanguage::english);
        QCOMPARE(coreText(QStringLiteral("跟随系统")), QStringLiteral("System"));
        QCOMPARE(coreText(QStringLiteral("没有这个键")), QStringLiteral("没有这个键"));
        Localization::setLanguage(AppLanguage::chinese);
        // The Chinese text serves as the key, so in Chinese the lookup gives back what it was
        // asked for.
        QCOMPARE(coreText(QStringLiteral("跟随系统")), QStringLiteral("跟随系统"));
        Localization::setLanguage(AppLanguage::system);
    }

    void bundleWithoutTableFallsBack()
    {
        TestSupport::TemporaryHome home;
        Localization::setLanguage(AppLanguage::english);
        const StringBundle empty{home.path(), QStringLiteral("CleanerCore"), QString()};
        // With no table to switch to, the bundle must come back unchanged even in English.
        QCOMPARE(Localization::bundle(empty), empty);
        QCOMPARE(Localization::lookup(Localization::bundle(empty), QStringLiteral("跟随系统")),
                 QStringLiteral("跟随系统"));
        Localization::setLanguage(AppLanguage::system);
    }
};

// Defines main(), so these tests form a program of their own, with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestLocalization)
#include "tst_localization.moc"
