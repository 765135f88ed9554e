/*
 * Tests how Ollama models are sized, listed, named and removed, and how simulator devices are
 * removed by their id. Listing tests write manifests below a temporary home and compare the
 * resulting rows; removal tests put a shell script in the tool's place, let it record its
 * arguments in $HOME/args and read that file back. This works because the home held in m_home is
 * also the $HOME the scripts see. Functions ending in _data supply rows to the test of the same
 * name, and init() and cleanup() run around every row, so a row starts with a home of its own.
 */
#include "devices/OllamaModelLister.h"
#include "devices/OllamaModelRemover.h"
#include "devices/SimulatorDeviceRemover.h"

#include "TestSupport.h"

#include <QDirIterator>
#include <QtTest>

#include <optional>

using namespace TestSupport;

class TestOllama : public QObject
{
    Q_OBJECT

private:
    // Null except between init() and cleanup(). Qt Test calls a _data function before init(), so
    // those functions must not use m_home, models() or manifest(); they give fixed or relative
    // paths instead.
    std::unique_ptr<TemporaryHome> m_home;

    QString models() const { return m_home->filePath(QStringLiteral(".ollama/models")); }
    // Places the file under the default registry and its "library" namespace, the two parts that
    // modelName() leaves out. "big/7b" therefore belongs to the model big:7b.
    QString manifest(const QString& relative) const
    {
        return models() + QStringLiteral("/manifests/registry.ollama.ai/library/") + relative;
    }

private slots:
    void init()
    {
        // If this check fails, Qt Test skips the test function, so no test writes below an
        // unusable home.
        m_home = std::make_unique<TemporaryHome>();
        QVERIFY(m_home->isValid());
    }
    // Destroys the home before the next init(). Without this, the assignment there would construct
    // the new home while the old one still existed.
    void cleanup() { m_home.reset(); }

    void declaredSize_data()
    {
        // The expected value is the sum of the layer sizes and the config size, or nullopt when
        // the text gives no usable total. For the first row that is 100 + 250 + 7 = 357.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<qint64>>("expected");

        QTest::newRow("layers and config")
            << QByteArray(R"({"layers":[{"size":100},{"size":250}],"config":{"size":7}})")
            << std::optional<qint64>(357);
        // Zero is a valid total here and differs from nullopt. Leaving such manifests out is the
        // work of entries().
        QTest::newRow("zero total") << QByteArray(R"({"layers":[{"size":0}],"config":{"size":0}})")
                                    << std::optional<qint64>(0);
        QTest::newRow("config only") << QByteArray(R"({"config":{"size":42}})") << std::optional<qint64>(42);
        // One element of the wrong type discards the whole list, including the valid 100 before
        // it, but the config still counts, which leaves 9.
        QTest::newRow("non-object layer drops every layer")
            << QByteArray(R"({"layers":[{"size":100},5],"config":{"size":9}})") << std::optional<qint64>(9);
        QTest::newRow("layers not a list")
            << QByteArray(R"({"layers":{"size":100},"config":{"size":3}})") << std::optional<qint64>(3);
        QTest::newRow("config not an object")
            << QByteArray(R"({"layers":[{"size":10}],"config":[{"size":3}]})") << std::optional<qint64>(10);
        // A size given as text adds nothing and does not spoil the rest: 0 + 5 + 0 = 5.
        QTest::newRow("size as text counts 0")
            << QByteArray(R"({"layers":[{"size":"100"},{"size":5}],"config":{"size":"7"}})")
            << std::optional<qint64>(5);
        QTest::newRow("missing and null sizes")
            << QByteArray(R"({"layers":[{},{"size":null}],"config":{}})") << std::optional<qint64>(0);
        QTest::newRow("fraction dropped")
            << QByteArray(R"({"config":{"size":12.9}})") << std::optional<qint64>(12);
        // The sizes are 2^62 and 2^62 - 1, and their sum is exactly the largest qint64. A double
        // cannot hold the second one exactly, so this also shows that integers are read without
        // rounding.
        QTest::newRow("large but in range")
            << QByteArray(R"({"layers":[{"size":4611686018427387904},{"size":4611686018427387903}]})")
            << std::optional<qint64>(Q_INT64_C(9223372036854775807));
        // The total would be one above the largest qint64. The result has to be nullopt, not a
        // wrapped negative number.
        QTest::newRow("sum overflows")
            << QByteArray(R"({"layers":[{"size":9223372036854775807},{"size":1}]})")
            << std::optional<qint64>();
        QTest::newRow("huge number") << QByteArray(R"({"config":{"size":1e30}})") << std::optional<qint64>();
        // A negative size rejects the manifest, although the sum would be a plausible 95.
        QTest::newRow("negative size")
            << QByteArray(R"({"layers":[{"size":-5},{"size":100}]})") << std::optional<qint64>();
        // The length is given because the data starts with a zero byte, at which a plain C string
        // would end and leave an empty array.
        QTest::newRow("not JSON") << QByteArray("\x00\x05Bud1binary", 11) << std::optional<qint64>();
        // The object inside the list would be valid by itself, but a manifest must have an object
        // at the top level.
        QTest::newRow("top level list")
            << QByteArray(R"([{"config":{"size":5}}])") << std::optional<qint64>();
        QTest::newRow("empty file") << QByteArray() << std::optional<qint64>();
    }
    void declaredSize()
    {
        QFETCH(QByteArray, json);
        QFETCH(std::optional<qint64>, expected);
        // Comparing the optionals as a whole keeps an unreadable manifest (nullopt) apart from one
        // that declares 0 bytes.
        QCOMPARE(OllamaModelLister::declaredSize(json), expected);
    }

    void listsManifestsLargestFirst()
    {
        // The smallest manifest is written first, so the expected order cannot come from the order
        // of writing.
        writeFile(manifest(QStringLiteral("small/latest")), R"({"config":{"size":10}})");
        writeFile(manifest(QStringLiteral("big/7b")), R"({"layers":[{"size":5000}],"config":{"size":1}})");
        // Its total is 0, and a model without any size gets no row.
        writeFile(manifest(QStringLiteral("empty/latest")), R"({"layers":[],"config":{"size":0}})");
        writeFile(manifest(QStringLiteral("big/.DS_Store")), QByteArray("\x00\x00\x00\x01Bud1", 8));
        // Shows that the walk goes down to any depth given here. This path is too deep for
        // modelName(), so a row can exist for which no model name can be formed.
        writeFile(models() + QStringLiteral("/manifests/deep/a/b/c/d/tag"), R"({"config":{"size":300}})");
        // Blobs are never measured.
        writeFile(models() + QStringLiteral("/blobs/sha256-aaa"), QByteArray(100000, 'x'));
        // A link to a manifest is not a regular file.
        QVERIFY(QFile::link(manifest(QStringLiteral("big/7b")), manifest(QStringLiteral("small/linked"))));

        // entries() returns an optional, so it must be checked before *rows is read. Three rows
        // remain: 5000 + 1 = 5001, then 300, then 10.
        const std::optional<QList<ScanEntry>> rows = OllamaModelLister::entries(models());
        QVERIFY(rows);
        const QList<ScanEntry> expected = {
            {manifest(QStringLiteral("big/7b")), 5001, std::nullopt},
            {models() + QStringLiteral("/manifests/deep/a/b/c/d/tag"), 300, std::nullopt},
            {manifest(QStringLiteral("small/latest")), 10, std::nullopt},
        };
        QCOMPARE(*rows, expected);
    }

    void equalTotalsKeepWalkOrder()
    {
        // Four manifests of equal size must come out in the order in which the folder walk meets
        // them, which needs a stable sort.
        const QStringList names = {QStringLiteral("m/a"), QStringLiteral("m/b"), QStringLiteral("m/c"),
                                   QStringLiteral("m/d")};
        for (const QString& name : names)
            writeFile(manifest(name), R"({"config":{"size":64}})");
        // One byte more than the others puts this manifest first and proves that sorting took
        // place.
        writeFile(manifest(QStringLiteral("m/e")), R"({"config":{"size":65}})");

        QStringList walkOrder;
        // A directory walk promises no particular order, so the test does not assume a, b, c, d.
        // It walks the same unchanged folder and takes that order as the expected one.
        QDirIterator walk(manifest(QStringLiteral("m")), QDir::Files | QDir::Hidden);
        while (walk.hasNext()) {
            const QString path = walk.next();
            // m/e is left out because its size moves it to the front, away from its place in the
            // walk.
            if (!path.endsWith(QLatin1String("/e")))
                walkOrder.append(path);
        }
        const std::optional<QList<ScanEntry>> rows = OllamaModelLister::entries(models());
        QVERIFY(rows);
        // Checked before first() and at() are used, which need the rows to exist.
        QCOMPARE(rows->size(), 5);
        QCOMPARE(rows->first().url, manifest(QStringLiteral("m/e")));
        QStringList order;
        for (qsizetype index = 1; index < rows->size(); ++index)
            order.append(rows->at(index).url);
        QCOMPARE(order, walkOrder);
    }

    void nothingUsable_data()
    {
        QTest::addColumn<QStringList>("files"); // below the models folder
        QTest::newRow("no models folder") << QStringList();
        QTest::newRow("no manifests folder") << QStringList{QStringLiteral("blobs/sha256-a")};
        // The first file is valid but totals 0, the second does not parse. Both are dropped, for
        // different reasons.
        QTest::newRow("only unusable manifests")
            << QStringList{QStringLiteral("manifests/x/zero"), QStringLiteral("manifests/x/.hidden")};
    }
    void nothingUsable()
    {
        QFETCH(QStringList, files);
        // Names ending in "zero" get a manifest that totals 0 bytes, other names get text that is
        // not JSON. With an empty list nothing is written, so the models folder itself is missing.
        for (const QString& file : files)
            writeFile(models() + QLatin1Char('/') + file,
                      file.endsWith(QLatin1String("zero")) ? QByteArray(R"({"config":{"size":0}})") : "junk");
        // Nothing usable must give nullopt. An optional holding an empty list would not compare
        // equal to it.
        QCOMPARE(OllamaModelLister::entries(models()), std::optional<QList<ScanEntry>>());
    }

    // The names `ollama list` shows, so that each row removes its own model.
    void modelName_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<std::optional<QString>>("expected");
        // modelName() works on the text of the path, so none of these files has to exist. Below
        // "manifests" it expects exactly four parts: registry, namespace, model and tag.
        const QString root = QStringLiteral("/Users/me/.ollama/models/manifests/");
        QTest::newRow("default namespace of the default registry")
            << root + QStringLiteral("registry.ollama.ai/library/mymodel/latest")
            << std::optional<QString>(QStringLiteral("mymodel:latest"));
        // Only the registry is left out here, since "library" is the one namespace that goes
        // unmentioned.
        QTest::newRow("another namespace") << root + QStringLiteral("registry.ollama.ai/alice/llama3/latest")
                                           << std::optional<QString>(QStringLiteral("alice/llama3:latest"));
        QTest::newRow("another registry") << root + QStringLiteral("hf.co/org/qwen/q4_K_M")
                                          << std::optional<QString>(QStringLiteral("hf.co/org/qwen:q4_K_M"));
        // With another registry "library" has to stay. The colon of the port is kept too, and the
        // tag follows the last colon.
        QTest::newRow("namespace library of another registry")
            << root + QStringLiteral("example.com:5000/library/m/7b")
            << std::optional<QString>(QStringLiteral("example.com:5000/library/m:7b"));
        // "manifests" occurs three times. The first one has to be taken as the root, which leaves
        // registry.ollama.ai, manifests, manifests and v1; starting from the last would leave just
        // v1.
        QTest::newRow("a model named like the folders")
            << QStringLiteral("/h/.ollama/models/manifests/registry.ollama.ai/manifests/manifests/v1")
            << std::optional<QString>(QStringLiteral("manifests/manifests:v1"));
        // Three parts follow "manifests" instead of four, so the namespace is missing and no name
        // is guessed.
        QTest::newRow("too shallow for a model")
            << root + QStringLiteral("registry.ollama.ai/llama3/latest") << std::optional<QString>();
        QTest::newRow("too deep for a model")
            << root + QStringLiteral("deep/a/b/c/d/tag") << std::optional<QString>();
        QTest::newRow("models folder itself")
            << QStringLiteral("/h/.ollama/models") << std::optional<QString>();
        QTest::newRow("case matters")
            << QStringLiteral("/h/.ollama/models/Manifests/r/lib/m/latest") << std::optional<QString>();
    }
    void modelName()
    {
        QFETCH(QString, url);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(OllamaModelRemover::modelName(url), expected);
    }

    // Two namespaces holding a model of the same name and tag: each row has a name of its own, and
    // removing alice's row asks the tool for alice's model.
    void namespacesDoNotCollide()
    {
        const QString library = manifest(QStringLiteral("llama3/latest"));
        const QString alice = models() + QStringLiteral("/manifests/registry.ollama.ai/alice/llama3/latest");
        // The sizes fix the order of the rows: 20 bytes puts the library model at index 0 and 10
        // bytes puts alice's at index 1, as the lookups below assume.
        writeFile(library, R"({"config":{"size":20}})");
        writeFile(alice, R"({"config":{"size":10}})");
        const std::optional<QList<ScanEntry>> rows = OllamaModelLister::entries(models());
        QVERIFY(rows);
        QCOMPARE(rows->size(), 2);
        QCOMPARE(OllamaModelRemover::modelName(rows->at(0).url), std::optional<QString>("llama3:latest"));
        const std::optional<QString> aliceName = OllamaModelRemover::modelName(rows->at(1).url);
        QCOMPARE(aliceName, std::optional<QString>("alice/llama3:latest"));

        // printf repeats its format for every argument, so the file shows where each one ends. A
        // name split in two would show an extra bar.
        writeScript(m_home->filePath(QStringLiteral("bin/ollama")), "printf '%s|' \"$@\" > \"$HOME/args\"\n");
        // Reading *aliceName is valid because the comparison above leaves the test when the
        // optional is empty.
        QVERIFY(OllamaModelRemover::remove(*aliceName, {m_home->filePath(QStringLiteral("bin/ollama"))}));
        QFile args(m_home->filePath(QStringLiteral("args")));
        QVERIFY(args.open(QIODevice::ReadOnly));
        QCOMPARE(args.readAll(), QByteArray("rm|alice/llama3:latest|"));
    }

    void removeModel_data()
    {
        QTest::addColumn<QByteArray>("body"); // empty: no tool anywhere
        QTest::addColumn<bool>("expected");
        // With an empty body no script is written, none of the candidates exists and remove() must
        // return false.
        QTest::newRow("no tool") << QByteArray() << false;
        QTest::newRow("succeeds") << QByteArray("printf '%s|' \"$@\" > \"$HOME/args\"\necho deleted\n")
                                  << true;
        // Success depends on the exit status, so a tool that prints nothing counts as much as one
        // that reports the deletion.
        QTest::newRow("succeeds silently") << QByteArray("printf '%s|' \"$@\" > \"$HOME/args\"\n") << true;
        // The arguments are recorded before the script exits with 1, so they can be checked for
        // the failing row as well.
        QTest::newRow("fails") << QByteArray("printf '%s|' \"$@\" > \"$HOME/args\"\necho no >&2\nexit 1\n")
                               << false;
    }
    void removeModel()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, expected);
        // The first candidate never exists, so the search must go on to the second. That one is
        // found only if "~" is expanded to the temporary home.
        const QStringList candidates = {QStringLiteral("~/missing/ollama"), QStringLiteral("~/bin/ollama"),
                                        m_home->filePath(QStringLiteral("other/ollama"))};
        if (!body.isEmpty())
            writeScript(m_home->filePath(QStringLiteral("bin/ollama")), body);
        // The space in the name shows that it travels as one argument. Split at the space, the
        // record would read "rm|my|model:latest|".
        QCOMPARE(OllamaModelRemover::remove(QStringLiteral("my model:latest"), candidates), expected);
        if (!body.isEmpty()) {
            QFile args(m_home->filePath(QStringLiteral("args")));
            QVERIFY(args.open(QIODevice::ReadOnly));
            QCOMPARE(args.readAll(), QByteArray("rm|my model:latest|"));
        }
    }

    void defaultToolPaths()
    {
        // The comparison also covers the order of the candidates. The parentheses around the list
        // keep its commas from being read as further macro arguments.
        QCOMPARE(
            OllamaModelRemover::defaultCandidates(),
            (QStringList{QStringLiteral("/usr/local/bin/ollama"), QStringLiteral("/opt/homebrew/bin/ollama"),
                         QStringLiteral("/Applications/Ollama.app/Contents/Resources/ollama")}));
        QCOMPARE(QString::fromLatin1(SimulatorDeviceRemover::defaultTool), QStringLiteral("/usr/bin/xcrun"));
    }

    void udid_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<std::optional<QString>>("expected");
        // An id must be the last part of the path, with hexadecimal digits in groups of 8, 4, 4, 4
        // and 12 joined by dashes. Upper and lower case come back as written.
        const QString devices = QStringLiteral("/h/Library/Developer/CoreSimulator/Devices/");
        QTest::newRow("upper case") << devices + QStringLiteral("0A1B2C3D-4E5F-6789-ABCD-EF0123456789")
                                    << std::optional<QString>(
                                           QStringLiteral("0A1B2C3D-4E5F-6789-ABCD-EF0123456789"));
        QTest::newRow("lower case stays lower")
            << devices + QStringLiteral("0a1b2c3d-4e5f-6789-abcd-ef0123456789")
            << std::optional<QString>(QStringLiteral("0a1b2c3d-4e5f-6789-abcd-ef0123456789"));
        QTest::newRow("mixed case") << devices + QStringLiteral("0a1B2c3D-4e5f-6789-AbCd-ef0123456789")
                                    << std::optional<QString>(
                                           QStringLiteral("0a1B2c3D-4e5f-6789-AbCd-ef0123456789"));
        QTest::newRow("not a uuid") << devices + QStringLiteral("device_set.plist")
                                    << std::optional<QString>();
        // QUuid can parse a text in braces, so parsing alone would not be a strict enough test for
        // a device folder.
        QTest::newRow("braces") << devices + QStringLiteral("{0A1B2C3D-4E5F-6789-ABCD-EF0123456789}")
                                << std::optional<QString>();
        QTest::newRow("no dashes") << devices + QStringLiteral("0A1B2C3D4E5F6789ABCDEF0123456789")
                                   << std::optional<QString>();
        // Only the final character is wrong, so the check has to reach the end of the id.
        QTest::newRow("not hexadecimal")
            << devices + QStringLiteral("0A1B2C3D-4E5F-6789-ABCD-EF012345678G") << std::optional<QString>();
        // A path inside a device does not stand for the device. Taking the id from a parent would
        // turn a request about "data" into one that deletes the whole device.
        QTest::newRow("uuid only in a parent")
            << devices + QStringLiteral("0A1B2C3D-4E5F-6789-ABCD-EF0123456789/data")
            << std::optional<QString>();
    }
    void udid()
    {
        QFETCH(QString, url);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(SimulatorDeviceRemover::udid(url), expected);
    }

    void removeDevice_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("expected");
        QTest::newRow("succeeds") << QByteArray("printf '%s|' \"$@\" > \"$HOME/args\"\n") << true;
        QTest::newRow("fails") << QByteArray("printf '%s|' \"$@\" > \"$HOME/args\"\nexit 2\n") << false;
    }
    void removeDevice()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, expected);
        const QString tool = m_home->filePath(QStringLiteral("bin/xcrun"));
        writeScript(tool, body);
        const QString id = QStringLiteral("0a1b2c3d-4e5f-6789-abcd-ef0123456789");
        // The lower-case id must reach the tool unchanged, as the recorded arguments confirm for
        // success and failure alike.
        QCOMPARE(SimulatorDeviceRemover::remove(id, tool), expected);
        QFile args(m_home->filePath(QStringLiteral("args")));
        QVERIFY(args.open(QIODevice::ReadOnly));
        QCOMPARE(args.readAll(), QByteArray("simctl|delete|") + id.toLatin1() + '|');
    }

    void removeDeviceWithoutTool()
    {
        // A tool that cannot be started gives false, the same answer as a tool that fails.
        QVERIFY(!SimulatorDeviceRemover::remove(QStringLiteral("0A1B2C3D-4E5F-6789-ABCD-EF0123456789"),
                                                m_home->filePath(QStringLiteral("bin/none"))));
        // Without a second argument remove() uses the default tool. The call is made only where
        // that tool is absent; elsewhere it would run the real one on the machine.
        if (!QFileInfo::exists(QString::fromLatin1(SimulatorDeviceRemover::defaultTool)))
            QVERIFY(!SimulatorDeviceRemover::remove(QStringLiteral("0A1B2C3D-4E5F-6789-ABCD-EF0123456789")));
    }
};

// Supplies main() with a QCoreApplication, so no display is needed. The .moc file is included
// after it because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestOllama)
#include "tst_ollama.moc"
