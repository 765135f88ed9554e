/*
 * Tests the AnimatedBytes QML item, which shows a byte count as a row of character cells. Each
 * test creates the item from a snippet of QML, sets its bytes and reads back the children: their
 * characters joined give the text shown, and a cell with an offset other than 0 counts as rolling.
 */
#include "text/Formatting.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

// Pulls the statically linked QML module into the test program; "import Brimwell" in the snippet
// below depends on it.
Q_IMPORT_QML_PLUGIN(BrimwellPlugin)

class TestAnimatedBytes : public QObject
{
    Q_OBJECT

    QQmlEngine m_engine;

    // Returns null after printing the QML errors if the item cannot be created, so callers check
    // the result before using it. The count is set after creation, as a change of the property.
    std::unique_ptr<QQuickItem> make(double bytes)
    {
        QQmlComponent component(&m_engine);
        component.setData("import QtQuick\nimport Brimwell\nAnimatedBytes { size: 22; weight: Font.Bold }",
                          QUrl());
        std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem*>(component.create()));
        if (!item)
            qWarning().noquote() << component.errorString();
        else
            item->setProperty("bytes", bytes);
        return item;
    }

    // The character cells in order and whether each one is rolling.
    static QList<QPair<QString, bool>> cells(QQuickItem* root)
    {
        QList<QPair<QString, bool>> result;
        for (QQuickItem* child : root->childItems()) {
            // Children without a "character" property are not cells and are passed over.
            if (!child->property("character").isValid())
                continue;
            result.append(
                {child->property("character").toString(), child->property("offset").toDouble() != 0});
        }
        return result;
    }

private slots:
    void initTestCase() { m_engine.addImportPath(QStringLiteral("qrc:/qt/qml")); }

    void showsTheFormattedCount_data()
    {
        QTest::addColumn<double>("bytes");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("kilobytes") << 999000.0;
        QTest::newRow("gigabytes") << 1234567890.0;
    }

    void showsTheFormattedCount()
    {
        QFETCH(double, bytes);
        const auto item = make(bytes);
        QVERIFY(item);
        QCOMPARE(item->property("text").toString(), Formatting::bytes(qint64(bytes)));
        QString shown;
        for (const auto& [character, rolling] : cells(item.get()))
            shown += character;
        QCOMPARE(shown, Formatting::bytes(qint64(bytes)));
    }

    void rollsOnlyTheChangedDigits()
    {
        const auto item = make(1230000000.0); // "1.23 GB"
        QVERIFY(item);
        // The cells are read without returning to the event loop, so the roll has not advanced
        // yet. From "1.23 GB" to "1.28 GB" only the last digit changes, and its cell already
        // carries the new character.
        item->setProperty("bytes", 1280000000.0); // "1.28 GB"
        const auto after = cells(item.get());
        QString shown;
        QStringList rolling;
        for (const auto& [character, isRolling] : after) {
            shown += character;
            if (isRolling)
                rolling << character;
        }
        QCOMPARE(shown, QStringLiteral("1.28 GB"));
        QCOMPARE(rolling, QStringList{QStringLiteral("8")});
    }

    void digitsShareOneWidth()
    {
        const auto ones = make(1110000000.0);
        const auto eights = make(8880000000.0);
        QVERIFY(ones && eights);
        // "1.11 GB" and "8.88 GB" have equally many characters, so a difference in width could
        // only come from the digits' own widths.
        QCOMPARE(ones->implicitWidth(), eights->implicitWidth());
    }
};

QTEST_MAIN(TestAnimatedBytes)
#include "tst_animatedbytes.moc"
