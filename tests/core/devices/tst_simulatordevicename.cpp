/*
 * Checks how a simulator device gets a readable name, such as "iPhone 15 Pro · iOS 17.2", from the
 * device.plist in its folder. Helpers build the input: libplist writes the ordinary lists, while
 * deeply nested ones are put together by hand in XML and binary form. The tests write these below
 * a temporary home and call SimulatorDeviceName::read() through a helper that also detects
 * blocking. Later tests reach the same names through a rule scan and through attach(), which fills
 * in a list of entries in place.
 */
#include "devices/SimulatorDeviceName.h"
#include "entries/EntryLabel.h"
#include "rules/BuiltinRules.h"
#include "scan/CacheScanner.h"

#include "BlockingReads.h"
#include "TestSupport.h"

#include <QtTest>

#include <optional>
#include <plist/plist.h>

using namespace TestSupport;

namespace {

enum class PlistFormat { binary, xml };

// A device.plist with the given string keys, written in the given format.
QByteArray devicePlist(const QList<QPair<QByteArray, QByteArray>>& keys, PlistFormat format)
{
    plist_t root = plist_new_dict();
    // The dictionary takes over each new string node, so freeing the root below releases them all.
    for (const auto& [key, value] : keys)
        plist_dict_set_item(root, key.constData(), plist_new_string(value.constData()));
    char* data = nullptr;
    uint32_t length = 0;
    if (format == PlistFormat::binary)
        plist_to_bin(root, &data, &length);
    else
        plist_to_xml(root, &data, &length);
    // Copies the bytes, which has to happen before the buffer allocated by libplist is freed.
    QByteArray bytes(data, qsizetype(length));
    free(data);
    plist_free(root);
    return bytes;
}

// An XML list whose "name" is "Deep" and whose "deep" holds `levels` arrays inside each other, padded
// with spaces to at least `padTo` bytes.
QByteArray nestedXml(int levels, qsizetype padTo = 0)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                      "<key>name</key><string>Deep</string><key>deep</key>";
    // One level costs 15 bytes, 7 for the opening and 8 for the closing tag, so 200,000 levels
    // make 3,000,000 bytes. Building the text by repetition needs no recursion here.
    text += QByteArray("<array>").repeated(levels) + QByteArray("</array>").repeated(levels);
    text += "</dict>";
    // The 8 is the length of "</plist>", added last. A shorter text is thus filled to exactly
    // padTo bytes, which the rows at the byte limit and one past it depend on.
    if (text.size() + 8 < padTo)
        text += QByteArray(padTo - text.size() - 8, ' ');
    return text + "</plist>";
}

// Writes the lowest `width` bytes of the value, most significant first; higher bits are dropped.
// bigEndian(258, 3) gives 00 01 02.
QByteArray bigEndian(quint64 value, int width)
{
    QByteArray bytes;
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
        bytes.append(char((value >> shift) & 0xFF));
    return bytes;
}

// The same as a binary list, written by hand: a dictionary {name: "Deep", deep: [[[…]]]}.
QByteArray nestedBinary(int levels)
{
    // Three bytes per object reference leave ample room: 20,000 levels need 20,004 object numbers,
    // for the dictionary, three strings and the arrays.
    constexpr int referenceSize = 3;
    constexpr int offsetSize = 4;
    QByteArray data = "bplist00";
    QList<quint64> offsets;
    // An object's number is its position in `offsets`, so the order of the add() calls decides
    // what the references below point to. The offset is noted before the bytes are appended.
    auto add = [&](const QByteArray& object) {
        offsets.append(quint64(data.size()));
        data += object;
    };
    // 0xD2 marks a dictionary with two pairs, with the key references first and the values after
    // them. Keys 1 and 2 are "name" and "deep", values 3 and 4 are "Deep" and the outermost array.
    // Object 4 exists only if `levels` is at least 1.
    add(QByteArray(1, char(0xD2)) + bigEndian(1, referenceSize) + bigEndian(2, referenceSize) +
        bigEndian(3, referenceSize) + bigEndian(4, referenceSize));
    // 0x54 marks an ASCII string of four characters.
    add(QByteArray(1, char(0x54)) + "name");
    add(QByteArray(1, char(0x54)) + "deep");
    add(QByteArray(1, char(0x54)) + "Deep");
    for (int level = 0; level < levels; ++level) {
        const bool innermost = level == levels - 1;
        // 0xA0 is an empty array and 0xA1 an array with one element. The array being built is not
        // in `offsets` yet, hence the + 1: the outermost is object 4 and refers to object 5.
        add(innermost ? QByteArray(1, char(0xA0))
                      : QByteArray(1, char(0xA1)) + bigEndian(quint64(offsets.size() + 1), referenceSize));
    }
    // Taken before the table is appended, because the trailer must state where the table starts.
    const quint64 table = quint64(data.size());
    for (const quint64 offset : offsets)
        data += bigEndian(offset, offsetSize);
    // Begins the 32-byte trailer: six zero bytes, the two sizes, then three 8-byte numbers for the
    // object count, the top object (0, the dictionary) and the start of the offset table.
    data += QByteArray(6, '\0') + char(offsetSize) + char(referenceSize);
    data += bigEndian(quint64(offsets.size()), 8) + bigEndian(0, 8) + bigEndian(table, 8);
    return data;
}

// An unknown id gives a default-constructed rule instead of stopping the test.
CleanRule builtin(const QString& id)
{
    for (const CleanRule& rule : BuiltinRules::all()) {
        if (rule.id == id)
            return rule;
    }
    return {};
}

const QByteArray iPhoneName = "iPhone 15 Pro";
const QByteArray iOS172 = "com.apple.CoreSimulator.SimRuntime.iOS-17-2";
const QString deviceId = QStringLiteral("5A3F2C1B-9D8E-4F7A-B6C5-0123456789AB");

} // namespace

class TestSimulatorDeviceName : public QObject
{
    Q_OBJECT

private:
    // Set by init() for every row and still null while a _data function runs, so the rows hold
    // file contents or relative folders, not paths below the home.
    std::unique_ptr<TemporaryHome> m_home;

    // Only forms the path. The tests create the folder themselves, with mkpath() or by writing a
    // file into it.
    QString device(const QString& id = deviceId) const
    {
        return m_home->filePath(QStringLiteral("Library/Developer/CoreSimulator/Devices/") + id);
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        QVERIFY(m_home->isValid());
    }
    void cleanup() { m_home.reset(); }

    void read_data()
    {
        QTest::addColumn<QByteArray>("plist"); // empty: no file
        QTest::addColumn<std::optional<QString>>("expected");

        // Decodes UTF-8 because the separator "·" lies outside ASCII.
        const auto name = [](const char* text) { return std::optional<QString>(QString::fromUtf8(text)); };
        QTest::newRow("binary plist with runtime")
            << devicePlist({{"name", iPhoneName}, {"runtime", iOS172}}, PlistFormat::binary)
            << name("iPhone 15 Pro · iOS 17.2");
        QTest::newRow("XML plist with runtime")
            << devicePlist({{"name", iPhoneName}, {"runtime", iOS172}}, PlistFormat::xml)
            << name("iPhone 15 Pro · iOS 17.2");
        QTest::newRow("three-part version")
            << devicePlist(
                   {{"name", "iPad Air"}, {"runtime", "com.apple.CoreSimulator.SimRuntime.iOS-16-4-1"}},
                   PlistFormat::xml)
            << name("iPad Air · iOS 16.4.1");
        // The runtime splits at its dashes into "watchOS", "", "10" and "". The empty pieces must
        // not leave stray dots or spaces in the version.
        QTest::newRow("empty pieces dropped")
            << devicePlist(
                   {{"name", "Watch"}, {"runtime", "com.apple.CoreSimulator.SimRuntime.watchOS--10-"}},
                   PlistFormat::binary)
            << name("Watch · watchOS 10");
        QTest::newRow("without runtime")
            << devicePlist({{"name", iPhoneName}}, PlistFormat::xml) << name("iPhone 15 Pro");
        // "iOS17" has no dash that would divide platform and version, so the runtime is left out
        // and the name stands alone.
        QTest::newRow("runtime without a dash")
            << devicePlist({{"name", iPhoneName}, {"runtime", "com.apple.iOS17"}}, PlistFormat::binary)
            << name("iPhone 15 Pro");
        // A runtime alone is not enough; without a name there is no result.
        QTest::newRow("no name") << devicePlist({{"runtime", iOS172}}, PlistFormat::binary)
                                 << std::optional<QString>();
        QTest::newRow("malformed XML")
            << QByteArray("<?xml version=\"1.0\"?><plist><dict><key>name") << std::optional<QString>();
        QTest::newRow("garbage binary") << QByteArray("bplist00\x01\x02garbage") << std::optional<QString>();
        QTest::newRow("no plist") << QByteArray() << std::optional<QString>();
        // Nesting that real lists have is read; the hand-made lists below are sound.
        QTest::newRow("shallow nesting, XML") << nestedXml(10) << name("Deep");
        QTest::newRow("shallow nesting, binary") << nestedBinary(10) << name("Deep");
        // The limit is inclusive: a list of exactly plistByteLimit bytes is still read.
        QTest::newRow("at the byte limit")
            << nestedXml(3, SimulatorDeviceName::plistByteLimit) << name("Deep");
        // Refused before the parser sees them.
        QTest::newRow("one byte past the limit")
            << nestedXml(3, SimulatorDeviceName::plistByteLimit + 1) << std::optional<QString>();
        QTest::newRow("3 MB of 200,000 nested arrays") << nestedXml(200000) << std::optional<QString>();
        // 60,000 levels take about 900,000 bytes, which passes the size check, so the refusal has
        // to come from the nesting.
        QTest::newRow("60,000 nested arrays within the limit, XML")
            << nestedXml(60000) << std::optional<QString>();
        // An array takes 4 bytes plus 4 in the offset table, about 160,000 bytes in all. Here too
        // the depth decides, not the size.
        QTest::newRow("20,000 nested arrays, binary") << nestedBinary(20000) << std::optional<QString>();
        // The dictionary is one level, and in XML the "plist" element another.
        QTest::newRow("at the nesting limit, binary")
            << nestedBinary(SimulatorDeviceName::nestingLimit - 1) << name("Deep");
        QTest::newRow("just past the nesting limit, binary")
            << nestedBinary(SimulatorDeviceName::nestingLimit) << std::optional<QString>();
        // The arrays, the dictionary and the "plist" element add up to nestingLimit - 2 + 1 + 1,
        // exactly the limit. One more array is refused.
        QTest::newRow("at the nesting limit, XML")
            << nestedXml(SimulatorDeviceName::nestingLimit - 2) << name("Deep");
        QTest::newRow("just past the nesting limit, XML")
            << nestedXml(SimulatorDeviceName::nestingLimit - 1) << std::optional<QString>();
    }
    void read()
    {
        QFETCH(QByteArray, plist);
        QFETCH(std::optional<QString>, expected);
        // The folder exists in every row, so "no plist" tests a missing file inside a present
        // device folder.
        QVERIFY(QDir().mkpath(device()));
        if (!plist.isEmpty())
            writeFile(device() + QStringLiteral("/device.plist"), plist);

        // On a thread with a small stack, as the scan's jobs have on macOS: a parser that recursed once
        // per level would crash here.
        std::optional<QString> name = QStringLiteral("not read");
        // `name` starts with a text that no row expects. If the call never ran, the comparison
        // would fail instead of passing for the rows that expect nullopt.
        QVERIFY(BlockingReads::endsWithoutBlocking([&] { name = SimulatorDeviceName::read(device()); }));
        QCOMPARE(name, expected);
    }

    void notARegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("named pipe") << QStringLiteral("fifo");
        QTest::newRow("folder") << QStringLiteral("folder");
        QTest::newRow("link to a named pipe") << QStringLiteral("link");
    }
    void notARegularFile()
    {
        QFETCH(QString, kind);
        const QString plist = device() + QStringLiteral("/device.plist");
        QVERIFY(QDir().mkpath(device()));
        // Lies outside the device folder, so that in the link case device.plist is a link and not
        // the pipe itself.
        const QString fifo = m_home->filePath(QStringLiteral("pipe"));
        if (kind == QLatin1String("fifo")) {
            // Opening a pipe for reading normally waits for a writer, and none exists here. A
            // reader that opened it in the ordinary way would hang.
            QVERIFY(BlockingReads::makeFifo(plist));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(plist));
        } else {
            QVERIFY(BlockingReads::makeFifo(fifo));
            QVERIFY(QFile::link(fifo, plist));
        }
        std::optional<QString> name = QStringLiteral("not read");
        // The second argument is the path of the pipe itself, so the link case passes the link's
        // target.
        QVERIFY(BlockingReads::endsWithoutBlocking([&] { name = SimulatorDeviceName::read(device()); },
                                                   kind == QLatin1String("link") ? fifo : plist));
        QCOMPARE(name, std::optional<QString>());
    }

    // The scan reads the names, so that showing an entry needs no file.
    void scanKeepsTheName_data()
    {
        QTest::addColumn<QString>("ruleID");
        QTest::addColumn<QString>("folder"); // below the home folder
        QTest::addColumn<std::optional<QString>>("expected");
        const std::optional<QString> named(QStringLiteral("iPhone 15 Pro · iOS 17.2"));
        QTest::newRow("simulator device")
            << QStringLiteral("xcode.simulator-devices")
            << QStringLiteral("Library/Developer/CoreSimulator/Devices/") + deviceId << named;
        QTest::newRow("test device") << QStringLiteral("xcode.xctest-devices")
                                     << QStringLiteral("Library/Developer/XCTestDevices/") + deviceId
                                     << named;
        QTest::newRow("preview device")
            << QStringLiteral("xcode.previews")
            << QStringLiteral("Library/Developer/Xcode/UserData/Previews/Simulator Devices/") + deviceId
            << named;
        // The same device.plist is written for this row too. The missing name therefore comes from
        // the folder's place outside the simulator folders, not from a missing file.
        QTest::newRow("outside the simulator folders")
            << QStringLiteral("pm.npm") << QStringLiteral(".npm/_cacache") << std::optional<QString>();
    }
    void scanKeepsTheName()
    {
        QFETCH(QString, ruleID);
        QFETCH(QString, folder);
        QFETCH(std::optional<QString>, expected);
        writeFile(m_home->filePath(folder) + QStringLiteral("/device.plist"),
                  devicePlist({{"name", iPhoneName}, {"runtime", iOS172}}, PlistFormat::binary));

        const RuleScanResult result = CacheScanner::scanRule(builtin(ruleID));
        // Must hold before first() is used. It also shows that the device folder forms a single
        // entry.
        QCOMPARE(result.entries.size(), 1);
        // The entry stands for the device folder, not for the plist inside it.
        QCOMPARE(result.entries.first().url, m_home->filePath(folder));
        QCOMPARE(result.entries.first().deviceName, expected);
    }

    void attachLeavesLabelledEntries()
    {
        writeFile(device() + QStringLiteral("/device.plist"),
                  devicePlist({{"name", iPhoneName}}, PlistFormat::xml));
        // Both entries point to the same readable device, so the label is the only difference. The
        // labelled one must stay without a device name, the other gets one.
        QList<ScanEntry> entries{{device(), 1, EntryLabel::literal(QStringLiteral("标签"))},
                                 {device(), 1, std::nullopt}};
        SimulatorDeviceName::attach(entries);
        QCOMPARE(entries.at(0).deviceName, std::optional<QString>());
        QCOMPARE(entries.at(1).deviceName, std::optional<QString>(QStringLiteral("iPhone 15 Pro")));
    }
};

QTEST_GUILESS_MAIN(TestSimulatorDeviceName)
#include "tst_simulatordevicename.moc"
