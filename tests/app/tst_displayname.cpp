/*
 * Checks which readable name a scanned path gets: an explicit label, a simulator's name from its
 * device.plist, a form special to certain tools, or the last path component with a long hash-like
 * suffix removed. A table supplies path, plist bytes and expected text, and displayName()
 * recreates the folder on disk for each row before asking for the name. Expected texts are
 * Chinese, so the language is set once at the start and must be restored by a test that changes
 * it.
 */
#include "EntryLabel.h"
#include "Localization.h"
#include "ScanEntryDisplayName.h"
#include "TestSupport.h"

#include <QtTest>

#include <plist/plist.h>

namespace {

// Both encodings are produced so that the same device data can be read back from either.
enum class PlistFormat { binary, xml };

// A device.plist with the given string keys, written in the given format.
QByteArray devicePlist(const QList<QPair<QByteArray, QByteArray>>& keys, PlistFormat format)
{
    // The dictionary takes ownership of the strings added to it, so freeing the root at the end
    // releases them too.
    plist_t root = plist_new_dict();
    for (const auto& [key, value] : keys)
        plist_dict_set_item(root, key.constData(), plist_new_string(value.constData()));
    char* data = nullptr;
    uint32_t length = 0;
    if (format == PlistFormat::binary)
        plist_to_bin(root, &data, &length);
    else
        plist_to_xml(root, &data, &length);
    // Copies the bytes before the library's buffer is freed. The length is passed explicitly
    // because a binary plist can contain zero bytes, which would cut a C string short.
    QByteArray bytes(data, qsizetype(length));
    free(data);
    plist_free(root);
    return bytes;
}

const QByteArray iPhoneName = "iPhone 15 Pro";
// The text after the last dot is what shows: "iOS-17-2" becomes "iOS 17.2", the first piece as the
// system and the rest joined with dots.
const QByteArray iOS172 = "com.apple.CoreSimulator.SimRuntime.iOS-17-2";

} // namespace

class TestDisplayName : public QObject
{
    Q_OBJECT

private:
    TestSupport::TemporaryHome m_home;

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // The language is shared by the whole process, so this choice holds for the later slots as
        // well.
        Localization::setLanguage(AppLanguage::chinese);
    }

    void displayName_data()
    {
        QTest::addColumn<QString>("relativePath");
        QTest::addColumn<QByteArray>("plist");
        QTest::addColumn<bool>("labelled");
        QTest::addColumn<QString>("expected");

        const QString device =
            QStringLiteral("Library/Developer/CoreSimulator/Devices/5A3F2C1B-9D8E-4F7A-B6C5-0123456789AB");
        // The expected name when the plist gives none. Its last dash is followed by only 12
        // characters, some uppercase, so the suffix rule leaves it whole.
        const QString deviceId = QStringLiteral("5A3F2C1B-9D8E-4F7A-B6C5-0123456789AB");

        QTest::newRow("label wins under a simulator folder")
            << device << devicePlist({{"name", iPhoneName}, {"runtime", iOS172}}, PlistFormat::binary) << true
            << QStringLiteral("标签");
        QTest::newRow("simulator, binary plist with runtime")
            << device << devicePlist({{"name", iPhoneName}, {"runtime", iOS172}}, PlistFormat::binary)
            << false << QStringLiteral("iPhone 15 Pro · iOS 17.2");
        QTest::newRow("simulator, XML plist with runtime")
            << device << devicePlist({{"name", iPhoneName}, {"runtime", iOS172}}, PlistFormat::xml) << false
            << QStringLiteral("iPhone 15 Pro · iOS 17.2");
        QTest::newRow("XCTest device, three-part version")
            << QStringLiteral("Library/Developer/XCTestDevices/ABC")
            << devicePlist(
                   {{"name", "iPad Air"}, {"runtime", "com.apple.CoreSimulator.SimRuntime.iOS-16-4-1"}},
                   PlistFormat::xml)
            << false << QStringLiteral("iPad Air · iOS 16.4.1");
        // Splitting "watchOS--10-" at the dashes gives "watchOS", "", "10" and "". Keeping the
        // empty pieces would put stray dots into the version.
        QTest::newRow("preview device, empty pieces dropped")
            << QStringLiteral("Library/Developer/Xcode/UserData/Previews/Simulator Devices/XYZ")
            << devicePlist(
                   {{"name", "Watch"}, {"runtime", "com.apple.CoreSimulator.SimRuntime.watchOS--10-"}},
                   PlistFormat::binary)
            << false << QStringLiteral("Watch · watchOS 10");
        QTest::newRow("simulator without runtime")
            << device << devicePlist({{"name", iPhoneName}}, PlistFormat::xml) << false
            << QString::fromUtf8(iPhoneName);
        // With no dash there is no version to split off, so the runtime is left out and the device
        // name stands alone.
        QTest::newRow("runtime without a dash")
            << device
            << devicePlist({{"name", iPhoneName}, {"runtime", "com.apple.iOS17"}}, PlistFormat::binary)
            << false << QString::fromUtf8(iPhoneName);
        // A runtime alone is not enough; without a name the folder name is used.
        QTest::newRow("plist without a name falls through")
            << device << devicePlist({{"runtime", iOS172}}, PlistFormat::binary) << false << deviceId;
        QTest::newRow("malformed plist falls through")
            << device << QByteArray("<?xml version=\"1.0\"?><plist><dict><key>name") << false << deviceId;
        // Starts like a binary plist, so the parser has to reject the content, not just the
        // header.
        QTest::newRow("garbage plist falls through")
            << device << QByteArray("bplist00\x01\x02garbage") << false << deviceId;
        QTest::newRow("no plist falls through") << device << QByteArray() << false << deviceId;
        // The last two components, model and tag, are joined with a colon.
        QTest::newRow("ollama manifest")
            << QStringLiteral(".ollama/models/manifests/registry.ollama.ai/library/llama3/8b") << QByteArray()
            << false << QStringLiteral("llama3:8b");
        // Not under manifests, so the general rule applies: the part after the dash has exactly 20
        // lowercase letters and digits and is cut.
        QTest::newRow("ollama outside manifests")
            << QStringLiteral(".ollama/models/blobs/sha256-0123456789abcdef0123") << QByteArray() << false
            << QStringLiteral("sha256");
        QTest::newRow("OrbStack disk image")
            << QStringLiteral("Library/Group Containers/HUAQ24HBR6.dev.orbstack/data/data.img.raw")
            << QByteArray() << false << QStringLiteral("虚拟磁盘镜像 · 启动 OrbStack 后重扫可细分");
        // The parent folder, here the day 14, is put before the file name with a dash.
        QTest::newRow("codex session")
            << QStringLiteral(".codex/sessions/2025/05/14/rollout-2025-05-14.jsonl") << QByteArray() << false
            << QStringLiteral("14-rollout-2025-05-14.jsonl");
        QTest::newRow("19-character suffix stays")
            << QStringLiteral("Caches/pkg-abcdefghij012345678") << QByteArray() << false
            << QStringLiteral("pkg-abcdefghij012345678");
        QTest::newRow("20-character suffix is cut") << QStringLiteral("Caches/pkg-abcdefghij0123456789")
                                                    << QByteArray() << false << QStringLiteral("pkg");
        // The suffix has 23 characters, so 20 is a minimum and not an exact length. The earlier
        // dash in "my-app" stays.
        QTest::newRow("only the last dash counts") << QStringLiteral("Caches/my-app-abcdefghij0123456789xyz")
                                                   << QByteArray() << false << QStringLiteral("my-app");
        QTest::newRow("uppercase in suffix stays")
            << QStringLiteral("Caches/pkg-abcdefghiJ0123456789") << QByteArray() << false
            << QStringLiteral("pkg-abcdefghiJ0123456789");
        // The suffix is long enough at 21 characters, but the dot disqualifies it.
        QTest::newRow("dot in suffix stays")
            << QStringLiteral("Caches/pkg-abcdefghij012345.6789") << QByteArray() << false
            << QStringLiteral("pkg-abcdefghij012345.6789");
        QTest::newRow("plain file name") << QStringLiteral("Library/Caches/com.example.app") << QByteArray()
                                         << false << QStringLiteral("com.example.app");
    }

    void displayName()
    {
        QFETCH(QString, relativePath);
        QFETCH(QByteArray, plist);
        QFETCH(bool, labelled);
        QFETCH(QString, expected);

        // Each row gets its own folder named after its tag. Many rows share the same device path,
        // so in a common folder the row without a plist would find one written earlier.
        const QString path = m_home.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_') +
                                             "/" + relativePath);
        QDir().mkpath(path);
        // Empty bytes mean that no device.plist is created at all, which differs from a malformed
        // one.
        if (!plist.isEmpty())
            TestSupport::writeFile(path + QStringLiteral("/device.plist"), plist);

        ScanEntry entry{path, 1, std::nullopt};
        if (labelled)
            entry.label = EntryLabel::literal(QStringLiteral("标签"));
        // The leading :: is needed because the slot of the same name hides the free function being
        // tested.
        QCOMPARE(::displayName(entry), expected);
    }

    void unreadablePlistFallsThrough()
    {
        // A "device.plist" that is a folder cannot be read, whoever runs the test.
        const QString path = m_home.filePath(QStringLiteral("unreadable/CoreSimulator/Devices/DEVICE-ID"));
        QVERIFY(QDir().mkpath(path + QStringLiteral("/device.plist")));
        // Failure to read is reported as no value, not as an empty name, which lets displayName()
        // go on to the folder name.
        QCOMPARE(simulatorDeviceName(path), std::nullopt);
        QCOMPARE(::displayName(ScanEntry{path, 0, std::nullopt}), QStringLiteral("DEVICE-ID"));
    }

    void trailingSlashUsesLastComponent()
    {
        // The text after the final slash is empty, so taking it literally would give a blank name.
        // The test creates nothing at this path.
        QCOMPARE(::displayName(ScanEntry{QStringLiteral("/var/tmp/none/Caches/thing/"), 0, std::nullopt}),
                 QStringLiteral("thing"));
    }

    void englishDiskImageNote()
    {
        Localization::setLanguage(AppLanguage::english);
        const QString name = ::displayName(ScanEntry{QStringLiteral("/x/data.img.raw"), 0, std::nullopt});
        // Restored before the check, because a failing QVERIFY returns at once and would leave
        // later tests running in English.
        Localization::setLanguage(AppLanguage::chinese);
        QVERIFY(!name.contains(QStringLiteral("虚拟")));
    }
};

// Runs with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(TestDisplayName)
#include "tst_displayname.moc"
