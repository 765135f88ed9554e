/*
 * Checks the value records behind a scan: entry labels, Docker usage kinds, entry identity, the
 * total size of a rule's entries and the raw names of clean methods. Table-driven checks come in
 * pairs: the slot ending in _data fills the rows, and Qt Test runs the slot of the same name once
 * per row, where QFETCH reads the columns by name and type, so both halves must agree. Checks of
 * translated text change the shared language setting inside a temporary home. They set it back to
 * system before comparing, because a failing QCOMPARE returns from the slot at once.
 */
#include "TestSupport.h"
#include "clean/CleanMethod.h"
#include "entries/DockerUsageKind.h"
#include "entries/EntryLabel.h"
#include "entries/RuleScanResult.h"
#include "entries/ScanEntry.h"
#include "text/Localization.h"

#include <QtTest>

#include <limits>

// Qt Test stores column values through the meta-type system, so the types used with addColumn and
// QFETCH must be known to it. The macro has to stand at global scope, outside the test class.
Q_DECLARE_METATYPE(EntryLabel)
Q_DECLARE_METATYPE(std::optional<DockerUsageKind>)

class TestScanRecords : public QObject
{
    Q_OBJECT

private slots:
    void labelText_data()
    {
        QTest::addColumn<EntryLabel>("label");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("expected");
        const EntryLabel withReclaimable =
            EntryLabel::dockerUsage(DockerUsageKind::images, "12", QString("1.2GB"));
        // Leaving out the third argument makes a label without a reclaimable part, so the text
        // ends after the count and has no separator.
        const EntryLabel withoutReclaimable = EntryLabel::dockerUsage(DockerUsageKind::images, "12");
        QTest::newRow("usage, chinese") << withReclaimable << false << "镜像 12 个 · 可回收 1.2GB";
        QTest::newRow("usage without reclaimable, chinese") << withoutReclaimable << false << "镜像 12 个";
        // Only the name of the kind follows the language here: "镜像" becomes "Images", while the
        // counter and the reclaimable wording stay as they are in both languages.
        QTest::newRow("usage, english") << withReclaimable << true << "Images 12 个 · 可回收 1.2GB";
        QTest::newRow("usage without reclaimable, english") << withoutReclaimable << true << "Images 12 个";
        QTest::newRow("build cache, english")
            << EntryLabel::dockerUsage(DockerUsageKind::buildCache, "3", QString("0B")) << true
            << "Build Cache 3 个 · 可回收 0B";
        // A literal is never looked up, even when it equals a key of the table.
        QTest::newRow("literal, english") << EntryLabel::literal("镜像") << true << "镜像";
        QTest::newRow("literal, chinese") << EntryLabel::literal("my-project") << false << "my-project";
        QTest::newRow("other, chinese") << EntryLabel::dockerOther() << false << "系统与其他";
        QTest::newRow("other, english") << EntryLabel::dockerOther() << true << "System & Other";
    }
    void labelText()
    {
        QFETCH(EntryLabel, label);
        QFETCH(bool, english);
        QFETCH(QString, expected);
        TestSupport::TemporaryHome home;
        Localization::setLanguage(english ? AppLanguage::english : AppLanguage::chinese);
        // The text is built while the row's language is in force and kept in a local, so that the
        // setting can be restored before the comparison, which may leave the slot early.
        const QString text = label.text();
        Localization::setLanguage(AppLanguage::system);
        QCOMPARE(text, expected);
    }

    void dockerUsageKindFromDfType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<std::optional<DockerUsageKind>>("expected");
        QTest::newRow("Images") << "Images" << std::optional(DockerUsageKind::images);
        QTest::newRow("Containers") << "Containers" << std::optional(DockerUsageKind::containers);
        QTest::newRow("Local Volumes") << "Local Volumes" << std::optional(DockerUsageKind::volumes);
        QTest::newRow("Build Cache") << "Build Cache" << std::optional(DockerUsageKind::buildCache);
        // The match is exact: a change of case, a shortened name, the raw value of the enum or an
        // empty string gives an empty optional rather than a nearest kind.
        QTest::newRow("lower case") << "local volumes" << std::optional<DockerUsageKind>();
        QTest::newRow("short") << "Volumes" << std::optional<DockerUsageKind>();
        QTest::newRow("raw value") << "buildCache" << std::optional<DockerUsageKind>();
        QTest::newRow("empty") << "" << std::optional<DockerUsageKind>();
    }
    void dockerUsageKindFromDfType()
    {
        QFETCH(QString, type);
        QFETCH(std::optional<DockerUsageKind>, expected);
        // The leading :: is needed because this slot has the same name as the function under test;
        // without it the call would find the slot, which takes no arguments.
        QCOMPARE(::dockerUsageKindFromDfType(type), expected);
    }

    void dockerUsageKindValues()
    {
        const QList<DockerUsageKind> all = allDockerUsageKinds();
        // The order matters as well as the content, since the raw values and display names below
        // are compared as lists in this same order.
        QCOMPARE(all, (QList<DockerUsageKind>{DockerUsageKind::images, DockerUsageKind::containers,
                                              DockerUsageKind::volumes, DockerUsageKind::buildCache}));
        QStringList raw;
        for (DockerUsageKind kind : all) {
            raw.append(rawValue(kind));
            // Each raw value must lead back to the kind it came from, so no two kinds can share
            // one.
            QCOMPARE(dockerUsageKindFromRawValue(rawValue(kind)), std::optional(kind));
        }
        QCOMPARE(raw, (QStringList{"images", "containers", "volumes", "buildCache"}));
        TestSupport::TemporaryHome home;
        Localization::setLanguage(AppLanguage::chinese);
        QStringList names;
        for (DockerUsageKind kind : all)
            names.append(displayName(kind));
        Localization::setLanguage(AppLanguage::system);
        QCOMPARE(names, (QStringList{"镜像", "容器", "数据卷", "构建缓存"}));
    }

    // Equality and hashing take every field and the case into account.
    void entryIdentity_data()
    {
        QTest::addColumn<ScanEntry>("left");
        QTest::addColumn<ScanEntry>("right");
        QTest::addColumn<bool>("equal");
        const ScanEntry plain{"/a/b", 10, std::nullopt};
        QTest::newRow("same") << plain << ScanEntry{"/a/b", 10, std::nullopt} << true;
        QTest::newRow("other size") << plain << ScanEntry{"/a/b", 11, std::nullopt} << false;
        QTest::newRow("other path") << plain << ScanEntry{"/a/c", 10, std::nullopt} << false;
        // A label with empty text is still a label, so it differs from an entry that has none.
        QTest::newRow("label present") << plain << ScanEntry{"/a/b", 10, EntryLabel::literal("")} << false;
        QTest::newRow("same usage")
            << ScanEntry{"/d", 1, EntryLabel::dockerUsage(DockerUsageKind::volumes, "2", QString("1MB"))}
            << ScanEntry{"/d", 1, EntryLabel::dockerUsage(DockerUsageKind::volumes, "2", QString("1MB"))}
            << true;
        // A null QString passed as the reclaimable size counts as present. The left entry was
        // given none, so the two must not be equal even though neither has any text to show.
        QTest::newRow("reclaimable absent vs present")
            << ScanEntry{"/d", 1, EntryLabel::dockerUsage(DockerUsageKind::volumes, "2")}
            << ScanEntry{"/d", 1, EntryLabel::dockerUsage(DockerUsageKind::volumes, "2", QString())} << false;
        QTest::newRow("other kind") << ScanEntry{"/d", 1,
                                                 EntryLabel::dockerUsage(DockerUsageKind::volumes, "2")}
                                    << ScanEntry{"/d", 1,
                                                 EntryLabel::dockerUsage(DockerUsageKind::images, "2")}
                                    << false;
        // The sort of label counts, not just its text: an empty literal is not the label for other
        // Docker usage.
        QTest::newRow("literal vs other") << ScanEntry{"/d", 1, EntryLabel::literal("")}
                                          << ScanEntry{"/d", 1, EntryLabel::dockerOther()} << false;
    }
    void entryIdentity()
    {
        QFETCH(ScanEntry, left);
        QFETCH(ScanEntry, right);
        QFETCH(bool, equal);
        QCOMPARE(left == right, equal);
        QCOMPARE(left.id(), left.url);
        // Hashes are compared only for equal pairs, with the same seed 5 on both sides, because
        // unequal values are allowed to collide.
        if (equal)
            QCOMPARE(qHash(left, 5), qHash(right, 5));
        // The set uses hash and equality together: equal entries collapse to one element, unequal
        // ones stay two even if their hashes collide.
        QSet<ScanEntry> set{left, right};
        QCOMPARE(set.size(), equal ? 1 : 2);
    }

    void totalSize_data()
    {
        QTest::addColumn<QList<qint64>>("sizes");
        QTest::addColumn<qint64>("expected");
        constexpr qint64 largest = std::numeric_limits<qint64>::max();
        QTest::newRow("no entries") << QList<qint64>{} << qint64(0);
        QTest::newRow("sum") << QList<qint64>{10, 20, 30} << qint64(60);
        // Adding 1 to the largest qint64 would overflow, which is undefined for signed integers.
        // The total has to stop at the maximum and stay there when 5 follows.
        QTest::newRow("saturates") << QList<qint64>{largest, 1, 5} << largest;
    }
    void totalSize()
    {
        QFETCH(QList<qint64>, sizes);
        QFETCH(qint64, expected);
        RuleScanResult result;
        result.rule.id = QStringLiteral("pm.npm");
        // The list's size before each append numbers the paths, so sizes 10, 20, 30 become /e0,
        // /e1 and /e2.
        for (qint64 size : sizes)
            result.entries.append(
                ScanEntry{QStringLiteral("/e%1").arg(result.entries.size()), size, std::nullopt});
        QCOMPARE(result.totalSize(), expected);
        QCOMPARE(result.id(), QStringLiteral("pm.npm"));
    }

    void cleanMethodValues()
    {
        QCOMPARE(rawValue(CleanMethod::trash), QStringLiteral("trash"));
        // The enumerator ends in an underscore because delete is a keyword; the raw text has none.
        QCOMPARE(rawValue(CleanMethod::delete_), QStringLiteral("delete"));
        QCOMPARE(cleanMethodFromRawValue("delete"), std::optional(CleanMethod::delete_));
        // Raw values are case-sensitive, so "Trash" gives an empty optional although "trash" is
        // valid.
        QCOMPARE(cleanMethodFromRawValue("Trash"), std::optional<CleanMethod>());
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestScanRecords)
#include "tst_scanrecords.moc"
