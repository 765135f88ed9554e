/*
 * Checks the text shown for a scan entry, which is worked out from the entry's label, its device
 * name and its path. A table of cases feeds one comparison, and separate tests cover a device
 * folder with a property list, a trailing slash and the English wording. The tests share one
 * temporary home and the global language setting, which is Chinese from the start, so a test that
 * changes the language has to put it back before it can fail.
 */
#include "TestSupport.h"
#include "entries/EntryLabel.h"
#include "model/ScanEntryDisplayName.h"
#include "text/Localization.h"

#include <QtTest>

#include <optional>

class TestDisplayName : public QObject
{
    Q_OBJECT

private:
    // Created with the test object and kept until it is destroyed, so every slot builds its paths
    // under the same folder.
    TestSupport::TemporaryHome m_home;

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // The expected disk image note in the table is Chinese, so the language must be set before
        // the first row runs.
        Localization::setLanguage(AppLanguage::chinese);
    }

    // Qt Test pairs this slot with displayName() by the _data suffix and runs that test once for
    // each row. Values in a row must follow the order and exact types of the columns.
    void displayName_data()
    {
        QTest::addColumn<QString>("relativePath");
        QTest::addColumn<std::optional<QString>>("deviceName"); // as the scan kept it
        QTest::addColumn<bool>("labelled");
        QTest::addColumn<QString>("expected");

        const QString device =
            QStringLiteral("Library/Developer/CoreSimulator/Devices/5A3F2C1B-9D8E-4F7A-B6C5-0123456789AB");
        const QString deviceId = QStringLiteral("5A3F2C1B-9D8E-4F7A-B6C5-0123456789AB");
        const std::optional<QString> iPhone(QStringLiteral("iPhone 15 Pro · iOS 17.2"));
        // A typed empty optional: streaming std::nullopt itself would not match the column's type.
        const std::optional<QString> none;

        QTest::newRow("label wins under a simulator folder")
            << device << iPhone << true << QStringLiteral("标签");
        QTest::newRow("simulator device")
            << device << iPhone << false << QStringLiteral("iPhone 15 Pro · iOS 17.2");
        QTest::newRow("XCTest device") << QStringLiteral("Library/Developer/XCTestDevices/ABC")
                                       << std::optional<QString>(QStringLiteral("iPad Air · iOS 16.4.1"))
                                       << false << QStringLiteral("iPad Air · iOS 16.4.1");
        QTest::newRow("preview device")
            << QStringLiteral("Library/Developer/Xcode/UserData/Previews/Simulator Devices/XYZ")
            << std::optional<QString>(QStringLiteral("Watch · watchOS 10")) << false
            << QStringLiteral("Watch · watchOS 10");
        // The folder name survives whole because only 12 characters follow its last dash, too few
        // to be cut as a hash.
        QTest::newRow("no device name falls through") << device << none << false << deviceId;
        // The path after manifests reads registry, namespace, model, tag. The default registry and
        // the library namespace are dropped, which leaves llama3:8b; the next two rows show each
        // part kept when it differs.
        QTest::newRow("ollama manifest")
            << QStringLiteral(".ollama/models/manifests/registry.ollama.ai/library/llama3/8b") << none
            << false << QStringLiteral("llama3:8b");
        QTest::newRow("ollama model of another namespace")
            << QStringLiteral(".ollama/models/manifests/registry.ollama.ai/alice/llama3/latest") << none
            << false << QStringLiteral("alice/llama3:latest");
        QTest::newRow("ollama model of another registry")
            << QStringLiteral(".ollama/models/manifests/hf.co/org/qwen/q4_K_M") << none << false
            << QStringLiteral("hf.co/org/qwen:q4_K_M");
        // Six parts follow manifests instead of four, so just the last two are used: d and tag
        // give d:tag.
        QTest::newRow("ollama manifest outside the tool's layout")
            << QStringLiteral(".ollama/models/manifests/deep/a/b/c/d/tag") << none << false
            << QStringLiteral("d:tag");
        // Blobs get no model name. The 20 characters after the dash are cut like any other long
        // suffix.
        QTest::newRow("ollama outside manifests")
            << QStringLiteral(".ollama/models/blobs/sha256-0123456789abcdef0123") << none << false
            << QStringLiteral("sha256");
        QTest::newRow("OrbStack disk image")
            << QStringLiteral("Library/Group Containers/HUAQ24HBR6.dev.orbstack/data/data.img.raw") << none
            << false << QStringLiteral("虚拟磁盘镜像 · 启动 OrbStack 后重扫可细分");
        // The day folder 14 is put before the file name.
        QTest::newRow("codex session")
            << QStringLiteral(".codex/sessions/2025/05/14/rollout-2025-05-14.jsonl") << none << false
            << QStringLiteral("14-rollout-2025-05-14.jsonl");
        QTest::newRow("19-character suffix stays") << QStringLiteral("Caches/pkg-abcdefghij012345678") << none
                                                   << false << QStringLiteral("pkg-abcdefghij012345678");
        // Together with the row above this pins the limit: 19 lowercase letters and digits after
        // the last dash stay, 20 go along with the dash.
        QTest::newRow("20-character suffix is cut")
            << QStringLiteral("Caches/pkg-abcdefghij0123456789") << none << false << QStringLiteral("pkg");
        QTest::newRow("only the last dash counts") << QStringLiteral("Caches/my-app-abcdefghij0123456789xyz")
                                                   << none << false << QStringLiteral("my-app");
        QTest::newRow("uppercase in suffix stays")
            << QStringLiteral("Caches/pkg-abcdefghiJ0123456789") << none << false
            << QStringLiteral("pkg-abcdefghiJ0123456789");
        QTest::newRow("dot in suffix stays") << QStringLiteral("Caches/pkg-abcdefghij012345.6789") << none
                                             << false << QStringLiteral("pkg-abcdefghij012345.6789");
        QTest::newRow("plain file name") << QStringLiteral("Library/Caches/com.example.app") << none << false
                                         << QStringLiteral("com.example.app");
    }

    void displayName()
    {
        QFETCH(QString, relativePath);
        QFETCH(std::optional<QString>, deviceName);
        QFETCH(bool, labelled);
        QFETCH(QString, expected);

        // The row's tag becomes a folder of its own, so the known folders sit one level below the
        // home and must be recognised there too. No file is created; the name has to come from the
        // path and the entry's fields.
        const QString path = m_home.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_') +
                                             "/" + relativePath);
        ScanEntry entry{path, 1, std::nullopt};
        entry.deviceName = deviceName;
        if (labelled)
            entry.label = EntryLabel::literal(QStringLiteral("标签"));
        // The leading :: is needed because this slot has the same name and would hide the free
        // function.
        QCOMPARE(::displayName(entry), expected);
    }

    void readsNoDevicePlist()
    {
        // The name comes from the scan alone: a device folder whose property list would give a name
        // still shows its folder name when the entry carries none.
        const QString path = m_home.filePath(QStringLiteral("unread/CoreSimulator/Devices/DEVICE-ID"));
        TestSupport::writeFile(path + QStringLiteral("/device.plist"),
                               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                               "<key>name</key><string>iPhone 15</string></dict></plist>\n");
        QCOMPARE(::displayName(ScanEntry{path, 0, std::nullopt}), QStringLiteral("DEVICE-ID"));
    }

    void trailingSlashUsesLastComponent()
    {
        // The empty piece after the final slash must not become the name.
        QCOMPARE(::displayName(ScanEntry{QStringLiteral("/var/tmp/none/Caches/thing/"), 0, std::nullopt}),
                 QStringLiteral("thing"));
    }

    void englishDiskImageNote()
    {
        Localization::setLanguage(AppLanguage::english);
        const QString name = ::displayName(ScanEntry{QStringLiteral("/x/data.img.raw"), 0, std::nullopt});
        // Restored before the check, since a failing QVERIFY returns at once and would leave
        // English set for later tests.
        Localization::setLanguage(AppLanguage::chinese);
        // Tests just that the Chinese wording is gone, so the English text can be reworded freely.
        QVERIFY(!name.contains(QStringLiteral("虚拟")));
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc include below is required because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestDisplayName)
#include "tst_displayname.moc"
