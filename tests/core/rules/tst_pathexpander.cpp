#include "RawNames.h"
#include "TestSupport.h"
#include "Unprivileged.h"
#include "clean/Cleaner.h"
#include "rules/PathExpander.h"
#include "scan/CacheScanner.h"

#include <QDirIterator>
#include <QtTest>

#include <algorithm>

namespace {

// The entries of `directory` in the order the file system lists them, hidden ones included.
QStringList listingOrder(const QString& directory)
{
    QStringList names;
    QDirIterator it(directory, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        names << it.fileName();
    }
    return names;
}

QStringList relativeTo(const QString& root, const QList<QString>& paths)
{
    QStringList result;
    for (const QString& path : paths)
        result << (path.startsWith(root + QLatin1Char('/')) ? path.mid(root.size() + 1) : path);
    return result;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

void makeLink(const QString& target, const QString& link)
{
    QDir().mkpath(QFileInfo(link).absolutePath());
    QVERIFY(QFile::link(target, link));
}

} // namespace

class TestPathExpander : public QObject
{
    Q_OBJECT

private slots:
    void resolve_data()
    {
        // In "expected", <home> and <tmp> stand for the home folder and the temporary folder.
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("home alone") << "~"
                                    << "<home>";
        QTest::newRow("home prefix") << "~/.npm/_cacache"
                                     << "<home>/.npm/_cacache";
        QTest::newRow("temporary folder keeps its slash") << "$TMPDIR/*"
                                                          << "<tmp>//*";
        QTest::newRow("temporary folder alone") << "$TMPDIR"
                                                << "<tmp>/";
        QTest::newRow("cache sibling") << "$DARWIN_CACHE/*"
                                       << "<home>/var/folders/zz/C/*";
        QTest::newRow("cache sibling alone") << "$DARWIN_CACHE"
                                             << "<home>/var/folders/zz/C";
        QTest::newRow("placeholder not at start") << "/x/$TMPDIR"
                                                  << "/x/$TMPDIR";
        QTest::newRow("tilde not at start") << "/x/~/y"
                                            << "/x/~/y";
        QTest::newRow("absolute unchanged") << "/var/log/*"
                                            << "/var/log/*";
    }
    void resolve()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        TestSupport::TemporaryHome home;
        expected.replace(QLatin1String("<home>"), home.path()).replace(QLatin1String("<tmp>"), home.tmpDir());
        QCOMPARE(PathExpander::resolve(pattern), expected);
    }

    void expand_data()
    {
        QTest::addColumn<QStringList>("files"); // relative to home; a trailing "/" makes a folder
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("expected"); // relative to home, compared sorted
        QTest::newRow("literal present")
            << QStringList{".npm/_cacache/index"} << "~/.npm/_cacache" << QStringList{".npm/_cacache"};
        QTest::newRow("literal missing") << QStringList{".npm/other"} << "~/.npm/_cacache" << QStringList{};
        QTest::newRow("star skips hidden")
            << QStringList{"d/.hidden", "d/visible", "d/.dir/"} << "~/d/*" << QStringList{"d/visible"};
        QTest::newRow("leading dot matches hidden") << QStringList{"d/.hidden", "d/visible", "d/.dir/"}
                                                    << "~/d/.*" << QStringList{"d/.dir", "d/.hidden"};
        QTest::newRow("question mark")
            << QStringList{"d/abc", "d/ac", "d/abbc", "d/a.c"} << "~/d/a?c" << QStringList{"d/a.c", "d/abc"};
        QTest::newRow("brackets") << QStringList{"d/apple", "d/banana", "d/cherry", "d/.ab"} << "~/d/[ab]*"
                                  << QStringList{"d/apple", "d/banana"};
        // "?" before "-" is escaped so that "??-" is not read as a trigraph.
        QTest::newRow("device identifiers")
            << QStringList{"Devices/0A1B2C3D-1111-2222-3333-444455556666/",
                           "Devices/ZZZZZZZZ-ZZZZ-ZZZZ-ZZZZ-ZZZZZZZZZZZZ/",
                           "Devices/0A1B2C3D-1111-2222-3333-44445555666/",
                           "Devices/.A1B2C3D-1111-2222-3333-444455556666/", "Devices/device_set.plist"}
            << "~/Devices/???????\?-?\?\?\?-?\?\?\?-?\?\?\?-????????????"
            << QStringList{"Devices/0A1B2C3D-1111-2222-3333-444455556666",
                           "Devices/ZZZZZZZZ-ZZZZ-ZZZZ-ZZZZ-ZZZZZZZZZZZZ"};
        QTest::newRow("two levels") << QStringList{"A/x/1", "A/x/2", "A/y/3", "A/z"} << "~/A/*/*"
                                    << QStringList{"A/x/1", "A/x/2", "A/y/3"};
        QTest::newRow("literal after wildcard") << QStringList{"A/p/cache/f", "A/q/f", "A/r/cache"}
                                                << "~/A/*/cache" << QStringList{"A/p/cache", "A/r/cache"};
        QTest::newRow("first level matches nothing") << QStringList{"A/"} << "~/A/*/*" << QStringList{};
        QTest::newRow("listing a file gives nothing") << QStringList{"A"} << "~/A/*" << QStringList{};
        QTest::newRow("doubled and trailing slashes")
            << QStringList{"d/visible"} << "~//d///visible/" << QStringList{"d/visible"};
        QTest::newRow("extension") << QStringList{"Downloads/a.dmg", "Downloads/b.pkg", "Downloads/.c.dmg"}
                                   << "~/Downloads/*.dmg" << QStringList{"Downloads/a.dmg"};
        QTest::newRow("name with a space") << QStringList{"Library/Group Containers/x.orbstack/data/a.raw",
                                                          "Library/Group Containers/x.orbstack/data/swap.img"}
                                           << "~/Library/Group Containers/x.orbstack/data/*.raw"
                                           << QStringList{"Library/Group Containers/x.orbstack/data/a.raw"};
    }
    void expand()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, pattern);
        QFETCH(QStringList, expected);
        TestSupport::TemporaryHome home;
        for (const QString& file : files) {
            if (file.endsWith(QLatin1Char('/')))
                QVERIFY(QDir().mkpath(home.filePath(file)));
            else
                TestSupport::writeFile(home.filePath(file), "x");
        }
        const QList<QString> found = PathExpander::expand(pattern);
        for (const QString& path : found)
            QVERIFY2(QDir::isAbsolutePath(path), qPrintable(path));
        QCOMPARE(sorted(relativeTo(home.path(), found)), expected);
    }

    // Results follow each directory's listing order, nested by the order of the parents.
    void keepsListingOrder()
    {
        TestSupport::TemporaryHome home;
        const QString archives = home.filePath(QStringLiteral("Library/Developer/Xcode/Archives"));
        for (const char* day : {"2024-03-01", "2023-11-20", "2024-01-15", "2022-07-04"}) {
            for (const char* name : {"Zeta.xcarchive", "alpha.xcarchive", "Mid.xcarchive"})
                TestSupport::writeFile(archives + QLatin1Char('/') + QLatin1String(day) + QLatin1Char('/') +
                                       QLatin1String(name) + QStringLiteral("/Info.plist"));
        }
        QList<QString> expected;
        for (const QString& day : listingOrder(archives)) {
            for (const QString& name : listingOrder(archives + QLatin1Char('/') + day))
                expected << archives + QLatin1Char('/') + day + QLatin1Char('/') + name;
        }
        QCOMPARE(PathExpander::expand(QStringLiteral("~/Library/Developer/Xcode/Archives/*/*")), expected);
    }

    void temporaryFolders_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("folder"); // relative to home
        QTest::newRow("TMPDIR") << "$TMPDIR/*"
                                << "var/folders/zz/T";
        QTest::newRow("DARWIN_CACHE") << "$DARWIN_CACHE/*"
                                      << "var/folders/zz/C";
    }
    void temporaryFolders()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, folder);
        TestSupport::TemporaryHome home;
        const QString root = home.filePath(folder);
        TestSupport::writeFile(root + QStringLiteral("/item.log"));
        TestSupport::writeFile(root + QStringLiteral("/.hidden"));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/com.example.app")));
        // Something in the other folder must not show up.
        TestSupport::writeFile(home.filePath(QStringLiteral("var/folders/zz/X/other")));
        QStringList names;
        for (const QString& path : PathExpander::expand(pattern)) {
            QCOMPARE(QFileInfo(path).absolutePath(), root);
            names << QFileInfo(path).fileName();
        }
        QCOMPARE(sorted(names), (QStringList{"com.example.app", "item.log"}));
    }

    void symbolicLinks_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("live kept, dangling left out")
            << "~/d/*" << QStringList{"d/file", "d/live", "d/to-folder"};
        QTest::newRow("through a linked folder") << "~/d/*/inner" << QStringList{"d/to-folder/inner"};
        QTest::newRow("dangling literal") << "~/d/dangling" << QStringList{};
        QTest::newRow("live literal") << "~/d/live" << QStringList{"d/live"};
    }
    void symbolicLinks()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, expected);
        TestSupport::TemporaryHome home;
        TestSupport::writeFile(home.filePath(QStringLiteral("d/file")));
        TestSupport::writeFile(home.filePath(QStringLiteral("target/inner")));
        makeLink(home.filePath(QStringLiteral("d/file")), home.filePath(QStringLiteral("d/live")));
        makeLink(home.filePath(QStringLiteral("gone")), home.filePath(QStringLiteral("d/dangling")));
        makeLink(home.filePath(QStringLiteral("target")), home.filePath(QStringLiteral("d/to-folder")));
        QCOMPARE(sorted(relativeTo(home.path(), PathExpander::expand(pattern))), expected);
    }

    // As root, permissions do not apply: the expansion then runs in a child process as "nobody". The
    // fixture has a folder of its own, apart from the temporary folder the home holds.
    void unreadableFolderYieldsNothing()
    {
        TestSupport::TemporaryHome home;
        TestSupport::writeFile(home.filePath(QStringLiteral("tree/locked/a")));
        TestSupport::writeFile(home.filePath(QStringLiteral("tree/open/b")));
        const bool asRoot = ::geteuid() == 0;
        if (asRoot) {
            for (const char* relative :
                 {"", "tree", "tree/locked", "tree/locked/a", "tree/open", "tree/open/b"})
                QVERIFY(Unprivileged::giveToNobody(home.filePath(QString::fromLatin1(relative))));
        }
        QFile::setPermissions(home.filePath(QStringLiteral("tree/locked")), QFileDevice::WriteOwner);
        const auto expand = [&home] {
            return relativeTo(home.path(), PathExpander::expand(QStringLiteral("~/tree/*/*")));
        };
        QStringList found;
        if (asRoot) {
            const std::optional<QByteArray> produced =
                Unprivileged::run([&expand] { return expand().join(QLatin1Char('\n')).toUtf8(); });
            QVERIFY2(produced, "could not run the expansion as nobody");
            found = QString::fromUtf8(*produced).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        } else {
            found = expand();
        }
        QFile::setPermissions(home.filePath(QStringLiteral("tree/locked")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(found, QStringList{"tree/open/b"});
    }

    // A name that is not UTF-8 ("pkg" and the byte 0xFF) decodes to the text of another name ("pkg"
    // and U+FFFD). Such a name is never matched, so that the item really named by the text is listed
    // once and a clean of it removes that item alone. Items are given relative to the home folder,
    // "<bad>" standing for the byte 0xFF and "<fffd>" for U+FFFD.
    void namesThatAreNotText_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("listed");

        QTest::newRow("the entry's own name")
            << "~/cache/pkg*" << QStringList{"cache/pkg<bad>", "cache/pkg<fffd>"}
            << QStringList{"cache/pkg<fffd>"};
        QTest::newRow("a folder above the entry")
            << "~/cache/*/data" << QStringList{"cache/v<bad>/data", "cache/v<fffd>/data"}
            << QStringList{"cache/v<fffd>/data"};
        QTest::newRow("one wildcard character")
            << "~/cache/pkg?" << QStringList{"cache/pkg<bad>", "cache/pkg<fffd>"}
            << QStringList{"cache/pkg<fffd>"};
        QTest::newRow("only the name that is not text")
            << "~/cache/*" << QStringList{"cache/pkg<bad>"} << QStringList{};
    }
    void namesThatAreNotText()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, items);
        QFETCH(QStringList, listed);
        TestSupport::TemporaryHome home;
        const auto text = [&home](QString relative) {
            return home.filePath(relative.replace(QStringLiteral("<fffd>"), QString(QChar(0xFFFD))));
        };
        const auto raw = [&text](const QString& relative) {
            return RawNames::bytes(text(relative)).replace("<bad>", RawNames::invalid);
        };
        for (const QString& item : items)
            QVERIFY(RawNames::writeFile(raw(item) + "/keep", item.toUtf8()));

        const CleanRule rule(QStringLiteral("test.names"), QStringLiteral("测试"), CleanRule::Category::tool,
                             {pattern}, SafetyLevel::safe, QString());
        const RuleScanResult result = CacheScanner::scanRule(rule);
        QStringList found;
        for (const ScanEntry& entry : result.entries)
            found.append(entry.url);
        QStringList expected;
        for (const QString& item : listed)
            expected.append(text(item));
        QCOMPARE(found, expected);

        const CleanResult cleaned = Cleaner::clean(result.entries, CleanMethod::delete_);
        QCOMPARE(cleaned.failures.size(), 0);
        for (const QString& item : items) {
            const bool removed = listed.contains(item);
            QVERIFY2(RawNames::exists(raw(item)) != removed, qPrintable(item));
            if (!removed)
                QCOMPARE(RawNames::read(raw(item) + "/keep"), item.toUtf8());
        }
    }
};

QTEST_GUILESS_MAIN(TestPathExpander)
#include "tst_pathexpander.moc"
