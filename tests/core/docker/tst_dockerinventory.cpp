#include "DockerStandIn.h"
#include "TestSupport.h"
#include "docker/DockerInventoryLister.h"
#include "docker/DockerItemRemover.h"
#include "docker/DockerPruneTarget.h"
#include "docker/DockerPruner.h"
#include "text/AppLanguage.h"
#include "text/Localization.h"

#include <QtTest>

#include <memory>

namespace {

// "<name>|<detail>|<size>|<ref>"
QStringList describe(const QList<DockerItem>& items)
{
    // Turning items into lines lets one comparison cover their number, order and four fields. The
    // kind is not part of the line, so parse() checks it separately.
    QStringList lines;
    for (const DockerItem& item : items)
        lines.append(
            QStringList{item.name, item.detail, QString::number(item.size), item.ref}.join(QLatin1Char('|')));
    return lines;
}

// Items built with the defaults read "n|d|1|<ref>" in describe(), which explains the short
// expected lines in removing_data().
DockerItem item(DockerItem::Kind kind, const QString& ref, qint64 size = 1,
                const QString& name = QStringLiteral("n"))
{
    return DockerItem{kind, name, QStringLiteral("d"), size, ref};
}

} // namespace

class TestDockerInventory : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, unlike init(), so home and language are shared by the
    // class.
    void initTestCase()
    {
        m_home = std::make_unique<TestSupport::TemporaryHome>();
        Localization::setLanguage(AppLanguage::chinese);
    }
    void cleanupTestCase()
    {
        // Puts the process-wide language back to the system setting before the home goes away.
        Localization::setLanguage(AppLanguage::system);
        m_home.reset();
    }

    void parse_data()
    {
        // A valid report may still give three empty lists; `valid` is false only when the text as
        // a whole cannot be used.
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QStringList>("images");
        QTest::addColumn<QStringList>("containers");
        QTest::addColumn<QStringList>("volumes");

        // Covers three rules at once. Rows are sorted by size, largest first. Ids lose "sha256:"
        // and are cut to 12 characters. An image counts as dangling when it has no repository, so
        // nginx without a tag keeps its name. Units are decimal, and 4.1GB becomes 4099999999
        // because 4.1 times 10^9 falls just below 4100000000 in floating point and the fraction is
        // dropped. The build cache appears in none of the lists.
        QTest::newRow("dangling and tagged images")
            << QByteArray(R"j({"Images":[
                {"Repository":"<none>","Tag":"<none>","ID":"sha256:0123456789abcdef0123","Containers":"0","Size":"1.5kB"},
                {"Repository":"nginx","Tag":"<none>","ID":"fedcba987654321","Containers":"2","Size":"2MB"},
                {"Repository":"redis","Tag":"7","ID":"sha256:aaaabbbbccccdddd","Containers":"1","Size":"4.1GB"}],
                "BuildCache":[{"ID":"x","Size":"9GB"}]})j")
            << true
            << QStringList{"redis:7|被 1 个容器使用|4099999999|aaaabbbbcccc",
                           "nginx:<none>|被 2 个容器使用|2000000|fedcba987654",
                           "悬空镜像 0123456789ab|未被容器使用|1500|0123456789ab"}
            << QStringList{} << QStringList{};
        QTest::newRow("image ids and missing members")
            << QByteArray(R"j({"Images":[
                {"Repository":"short","Tag":"1","ID":"abc","Size":"3kB"},
                {"Repository":"noid","Size":"2kB"},
                {"Tag":"x","ID":"sha256:sha256:0011223344556677","Size":"1kB"},
                {"Repository":7,"Tag":true,"ID":5,"Containers":"1","Size":1}]})j")
            << true
            << QStringList{"short:1|未被容器使用|3000|abc", "noid:<none>|未被容器使用|2000|",
                           "悬空镜像 001122334455|未被容器使用|1000|001122334455",
                           "悬空镜像 |被 1 个容器使用|0|"}
            << QStringList{} << QStringList{};
        // The count is used only when it is text holding a positive whole number. The number 3,
        // "1.5", " 2" and "-1" read as not in use, while "12" is accepted. The falling sizes keep
        // the rows in their written order.
        QTest::newRow("container counts of images")
            << QByteArray(R"j({"Images":[
                {"Repository":"a","Tag":"1","ID":"1","Containers":"0","Size":"6B"},
                {"Repository":"b","Tag":"1","ID":"2","Containers":3,"Size":"5B"},
                {"Repository":"c","Tag":"1","ID":"3","Containers":"1.5","Size":"4B"},
                {"Repository":"d","Tag":"1","ID":"4","Containers":" 2","Size":"3B"},
                {"Repository":"e","Tag":"1","ID":"5","Containers":"-1","Size":"2B"},
                {"Repository":"f","Tag":"1","ID":"6","Containers":"12","Size":"1B"}]})j")
            << true << QStringList{"a:1|未被容器使用|6|1", "b:1|未被容器使用|5|2", "c:1|未被容器使用|4|3",
                                   "d:1|未被容器使用|3|4", "e:1|未被容器使用|2|5", "f:1|被 12 个容器使用|1|6"}
            << QStringList{} << QStringList{};
        // Only the part before "(virtual" counts, so web takes 1,200,000 bytes and not 187 MB.
        // Image and status are joined with " · " when an image text is present, even an empty one,
        // which explains "? | · Created" for c5. A missing or non-text image leaves just the
        // status. Missing names read "?", and a blank size counts 0.
        QTest::newRow("containers") << QByteArray(R"j({"Containers":[
                {"ID":"0123456789abcdef","Names":"web","Image":"nginx","Status":"Up 2 hours","Size":"1.2MB (virtual 187MB)"},
                {"ID":"short","Names":"job","Status":"Exited (0) 3 days ago","Size":"  2kB   (virtual 5MB)"},
                {"ID":"c3","Names":"bare","Size":"0B"},
                {"ID":"c4","Names":"imageonly","Image":"alpine","Size":"   "},
                {"ID":"c5","Image":"","Status":"Created"},
                {"Names":5,"Image":3,"Status":"Up","Size":7}]})j")
                                    << true << QStringList{}
                                    << QStringList{"web|nginx · Up 2 hours|1200000|0123456789ab",
                                                   "job|Exited (0) 3 days ago|2000|short",
                                                   "bare||0|c3",
                                                   "imageonly|alpine|0|c4",
                                                   "?| · Created|0|c5",
                                                   "?|Up|0|"}
                                    << QStringList{};
        // The ref of a volume is its full name, without shortening, since docker addresses volumes
        // by name. A volume without a name gets "?" for both. "12 GB" with a space is not a
        // recognised size and counts 0, which puts it last.
        QTest::newRow("volumes") << QByteArray(R"j({"Volumes":[
                {"Name":"pgdata","Links":"1","Size":"3GB"},
                {"Name":"cache","Links":"0","Size":"2GB"},
                {"Name":"orphan","Size":"1GB"},
                {"Name":"shared","Links":"4","Size":"1GB"},
                {"Name":"numeric","Links":2,"Size":"1MB"},
                {"Name":"negative","Links":"-3","Size":"1kB"},
                {"Links":"1","Size":"12 GB"}]})j")
                                 << true << QStringList{} << QStringList{}
                                 << QStringList{"pgdata|被 1 个容器挂载|3000000000|pgdata",
                                                "cache|未被容器挂载|2000000000|cache",
                                                "orphan|未被容器挂载|1000000000|orphan",
                                                "shared|被 4 个容器挂载|1000000000|shared",
                                                "numeric|未被容器挂载|1000000|numeric",
                                                "negative|未被容器挂载|1000|negative",
                                                "?|被 1 个容器挂载|0|?"};
        // Only the larger volume moves. The three of 1000 bytes stay in the order b, a, c, which
        // needs a stable sort.
        QTest::newRow("equal sizes keep docker's order")
            << QByteArray(R"j({"Volumes":[{"Name":"b","Size":"1kB"},{"Name":"a","Size":"1kB"},
                {"Name":"big","Size":"2kB"},{"Name":"c","Size":"1kB"}]})j")
            << true << QStringList{} << QStringList{}
            << QStringList{"big|未被容器挂载|2000|big", "b|未被容器挂载|1000|b", "a|未被容器挂载|1000|a",
                           "c|未被容器挂载|1000|c"};
        // One wrong element empties the volume list, and an object in place of a list empties the
        // images. Neither affects the containers, and the report stays valid.
        QTest::newRow("list with a non-object element gives nothing")
            << QByteArray(R"j({"Volumes":[{"Name":"a","Size":"1kB"},"b"],"Images":{"Repository":"x"},
                "Containers":[{"Names":"kept","ID":"1","Size":"1B"}]})j")
            << true << QStringList{} << QStringList{"kept||1|1"} << QStringList{};
        // Missing lists count as empty, which is different from a report that cannot be read.
        QTest::newRow("empty object")
            << QByteArray("{}") << true << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("trailing newline")
            << QByteArray("{\"Volumes\":[{\"Name\":\"v\",\"Size\":\"1B\"}]}\n") << true << QStringList{}
            << QStringList{} << QStringList{"v|未被容器挂载|1|v"};
        QTest::newRow("top level a list")
            << QByteArray(R"j([{"Images":[]}])j") << false << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("not JSON") << QByteArray("Cannot connect to the Docker daemon") << false
                                  << QStringList{} << QStringList{} << QStringList{};
        // One object per line is not a single JSON document, so the text is refused and the first
        // object is not used.
        QTest::newRow("two objects") << QByteArray("{}\n{}\n") << false << QStringList{} << QStringList{}
                                     << QStringList{};
        QTest::newRow("empty text") << QByteArray() << false << QStringList{} << QStringList{}
                                    << QStringList{};
    }
    void parse()
    {
        QFETCH(QByteArray, report);
        QFETCH(bool, valid);
        QFETCH(QStringList, images);
        QFETCH(QStringList, containers);
        QFETCH(QStringList, volumes);
        const std::optional<DockerInventory> inventory =
            DockerInventoryLister::parse(QString::fromUtf8(report));
        QCOMPARE(inventory.has_value(), valid);
        // The rows that expect no inventory end here; the lines below read through the optional.
        if (!inventory)
            return;
        QCOMPARE(describe(inventory->images), images);
        QCOMPARE(describe(inventory->containers), containers);
        QCOMPARE(describe(inventory->volumes), volumes);
        // Images, containers and volumes share one type, so a wrong kind would go unnoticed in the
        // text lines and would later select the wrong docker command.
        for (const DockerItem& image : inventory->images)
            QCOMPARE(image.kind, DockerItem::Kind::image);
        for (const DockerItem& container : inventory->containers)
            QCOMPARE(container.kind, DockerItem::Kind::container);
        for (const DockerItem& volume : inventory->volumes)
            QCOMPARE(volume.kind, DockerItem::Kind::volume);
    }

    // Ids are cut by characters: one outside the Basic Multilingual Plane (two UTF-16 units) counts
    // once and is never split.
    void shortIdCountsCharacters_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("expected");
        const QString emoji = QString::fromUtf8("\xF0\x9F\x90\xB3"); // U+1F433, two UTF-16 units
        QTest::newRow("ascii") << "sha256:0123456789abcdef"
                               << "0123456789ab";
        // The emoji counts as the first character and eleven digits follow, so the result has 12
        // characters but 13 UTF-16 units.
        QTest::newRow("emoji first") << emoji + "0123456789abcdef" << emoji + "0123456789a";
        // Eleven characters and the emoji make twelve. A cut after 12 UTF-16 units would keep just
        // the first half of the emoji.
        QTest::newRow("emoji as the twelfth") << "0123456789a" + emoji + "bc"
                                              << "0123456789a" + emoji;
        QTest::newRow("emoji as the thirteenth") << "0123456789ab" + emoji << "0123456789ab";
        // Twelve emoji take 24 UTF-16 units, twice what a cut by units would allow.
        QTest::newRow("only emoji") << emoji.repeated(13) << emoji.repeated(12);
        // The prefix is removed before counting, and the three remaining characters are below the
        // limit.
        QTest::newRow("emoji after the prefix")
            << "sha256:" + emoji.repeated(2) + "x" << emoji.repeated(2) + "x";
        // A high surrogate followed by an ordinary digit has no partner. It must count as one
        // character and must not swallow the digit after it.
        QTest::newRow("lone high surrogate counts once")
            << QString(QChar(0xD83D)) + "0123456789abc" << QString(QChar(0xD83D)) + "0123456789a";
    }
    void shortIdCountsCharacters()
    {
        QFETCH(QString, id);
        QFETCH(QString, expected);
        QCOMPARE(DockerInventoryLister::shortId(id), expected);
    }

    // The ref, the dangling image's name and the item's id all carry whole characters.
    void emojiIdsStayWhole()
    {
        const QString emoji = QString::fromUtf8("\xF0\x9F\x90\xB3");
        // The emoji is the twelfth character once the prefix is gone, the place where a cut by
        // units would split it.
        const QString id = "sha256:0123456789a" + emoji + "tail";
        const QString expected = "0123456789a" + emoji;
        // arg() replaces both occurrences of %1, so the image and the container carry the same id.
        const QByteArray report =
            QStringLiteral(R"j({"Images":[{"Repository":"<none>","Tag":"<none>","ID":"%1","Size":"1kB"}],
            "Containers":[{"ID":"%1","Names":"web","Size":"1kB"}]})j")
                .arg(id)
                .toUtf8();
        const std::optional<DockerInventory> inventory =
            DockerInventoryLister::parse(QString::fromUtf8(report));
        QVERIFY(inventory);
        QCOMPARE(inventory->images.size(), 1);
        QCOMPARE(inventory->containers.size(), 1);
        const DockerItem& image = inventory->images.first();
        const DockerItem& container = inventory->containers.first();
        QCOMPARE(image.ref, expected);
        QCOMPARE(image.name, QString::fromUtf8("悬空镜像 ") + expected);
        // The id joins the kind and the ref with a colon. That keeps this image and this container
        // apart although their refs are equal.
        QCOMPARE(image.id(), "image:" + expected);
        QCOMPARE(container.ref, expected);
        QCOMPARE(container.id(), "container:" + expected);
        // A string that ends in half of a surrogate pair is not valid UTF-16, so a split emoji
        // would be caught here in any of the four texts.
        for (const QString& text : {image.ref, image.name, image.id(), container.id()})
            QVERIFY2(text.isValidUtf16(), qPrintable(text));
    }

    void itemIdentity()
    {
        const DockerItem image = item(DockerItem::Kind::image, QStringLiteral("0123456789ab"));
        QCOMPARE(image.id(), QStringLiteral("image:0123456789ab"));
        QCOMPARE(item(DockerItem::Kind::volume, QStringLiteral("pgdata")).id(),
                 QStringLiteral("volume:pgdata"));
        // Raw values are matched with exact case, as the capitalised spelling on the next line
        // shows.
        QCOMPARE(dockerItemKindFromRawValue(QStringLiteral("container")), DockerItem::Kind::container);
        QVERIFY(!dockerItemKindFromRawValue(QStringLiteral("Container")).has_value());
        // Equality looks at the other fields too: the copy has the same id but a different detail
        // and must be unequal.
        DockerItem other = image;
        other.detail = QStringLiteral("changed");
        QVERIFY(other != image);
        // Equal items must have equal hashes, or lookups in a QHash or QSet would miss them.
        QCOMPARE(qHash(image), qHash(DockerItem(image)));
    }

    void removing_data()
    {
        QTest::addColumn<DockerItem>("removed");
        QTest::addColumn<QStringList>("images");
        QTest::addColumn<QStringList>("containers");
        QTest::addColumn<QStringList>("volumes");
        using Kind = DockerItem::Kind;
        // Image x goes, but container x stays, because the ids compared are "image:x" and
        // "container:x".
        QTest::newRow("one image") << item(Kind::image, "x") << QStringList{"n|d|1|y"}
                                   << QStringList{"n|d|1|x"}
                                   << QStringList{"n|d|3|data", "n|d|1|data", "n|d|2|logs"};
        QTest::newRow("same ref of another kind stays")
            << item(Kind::container, "x") << QStringList{"n|d|5|x", "n|d|1|y"} << QStringList{}
            << QStringList{"n|d|3|data", "n|d|1|data", "n|d|2|logs"};
        // Size 99 and the other name match nothing in the inventory, yet both volumes called
        // "data" go, since the id "volume:data" is all that counts.
        QTest::newRow("every item with the id, matched by id alone")
            << item(Kind::volume, "data", 99, "other name") << QStringList{"n|d|5|x", "n|d|1|y"}
            << QStringList{"n|d|1|x"} << QStringList{"n|d|2|logs"};
        QTest::newRow("item not in the inventory")
            << item(Kind::image, "missing") << QStringList{"n|d|5|x", "n|d|1|y"} << QStringList{"n|d|1|x"}
            << QStringList{"n|d|3|data", "n|d|1|data", "n|d|2|logs"};
    }
    void removing()
    {
        QFETCH(DockerItem, removed);
        QFETCH(QStringList, images);
        QFETCH(QStringList, containers);
        QFETCH(QStringList, volumes);
        using Kind = DockerItem::Kind;
        // The lists as they are; removing only leaves items out, it never sorts again.
        const DockerInventory inventory{
            {item(Kind::image, "x", 5), item(Kind::image, "y", 1)},
            {item(Kind::container, "x", 1)},
            {item(Kind::volume, "data", 3), item(Kind::volume, "data", 1), item(Kind::volume, "logs", 2)}};
        // removing() returns a new inventory and leaves the one it is called on unchanged, so the
        // original can be compared with the result below. Its volumes have sizes 3, 1, 2; sorting
        // again would give 3, 2, 1.
        const DockerInventory result = inventory.removing(removed);
        QCOMPARE(describe(result.images), images);
        QCOMPARE(describe(result.containers), containers);
        QCOMPARE(describe(result.volumes), volumes);
        // When nothing matches, the result equals the original as a whole, not just in the fields
        // describe() prints.
        if (removed.ref == QLatin1String("missing"))
            QVERIFY(result == inventory);
    }

    void fetchRunsVerboseReport_data()
    {
        QTest::addColumn<bool>("socket");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("valid");
        QTest::newRow("report") << true
                                << QByteArray(R"j({"Volumes":[{"Name":"v","Links":"1","Size":"1kB"}]})j") << 0
                                << true;
        // "{}" would parse as a valid empty inventory, so the nullopt here has to come from the
        // exit status.
        QTest::newRow("docker failing") << true << QByteArray("{}") << 1 << false;
        QTest::newRow("output not an object") << true << QByteArray("[]") << 0 << false;
        QTest::newRow("no socket") << false << QByteArray("{}") << 0 << false;
    }
    void fetchRunsVerboseReport()
    {
        QFETCH(bool, socket);
        QFETCH(QByteArray, output);
        QFETCH(int, status);
        QFETCH(bool, valid);
        TestSupport::TemporaryHome home;
        DockerStandIn docker(home);
        if (socket)
            docker.createSocket();
        docker.install(output, status);
        const std::optional<DockerInventory> inventory = DockerInventoryLister::fetch();
        QCOMPARE(inventory.has_value(), valid);
        if (inventory)
            QCOMPARE(describe(inventory->volumes), QStringList{"v|被 1 个容器挂载|1000|v"});
        // The command line is checked for the failing rows as well. "{{json .}}" must arrive as a
        // single argument, and the extra parentheses keep the commas of the list inside one macro
        // argument.
        if (socket)
            QCOMPARE(docker.lastArguments(), (QStringList{"system", "df", "-v", "--format", "{{json .}}"}));
        else
            QVERIFY(!docker.ran());
    }

    void remove_data()
    {
        QTest::addColumn<DockerItem>("target");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("removed");
        using Kind = DockerItem::Kind;
        // Each kind has its own command: rmi for images, rm for containers and volume rm for
        // volumes. No force option is passed, so docker can still refuse an item that is in use.
        QTest::newRow("image") << item(Kind::image, "0123456789ab") << 0 << QStringList{"rmi", "0123456789ab"}
                               << true;
        QTest::newRow("container") << item(Kind::container, "fedcba987654") << 0
                                   << QStringList{"rm", "fedcba987654"} << true;
        // The space in the name shows that the ref is passed as one argument and does not go
        // through a shell that would split it.
        QTest::newRow("volume") << item(Kind::volume, "pg data") << 0
                                << QStringList{"volume", "rm", "pg data"} << true;
        QTest::newRow("refused because in use")
            << item(Kind::image, "0123456789ab") << 1 << QStringList{"rmi", "0123456789ab"} << false;
    }
    void remove()
    {
        QFETCH(DockerItem, target);
        QFETCH(int, status);
        QFETCH(QStringList, arguments);
        QFETCH(bool, removed);
        TestSupport::TemporaryHome home;
        DockerStandIn docker(home);
        docker.createSocket();
        docker.install(status == 0 ? target.ref.toUtf8() + "\n" : QByteArray(), status);
        QCOMPARE(DockerItemRemover::remove(target), removed);
        QCOMPARE(docker.lastArguments(), arguments);
    }

    void removeWithoutSocketRunsNothing()
    {
        TestSupport::TemporaryHome home;
        DockerStandIn docker(home);
        docker.install("x\n");
        QVERIFY(!DockerItemRemover::remove(item(DockerItem::Kind::volume, "v")));
        QVERIFY(!docker.ran());
    }

    void reclaimedSpace_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("expected");
        // The function always has a text to return: without a matching line it is "0B", not an
        // empty string.
        QTest::newRow("no output") << ""
                                   << "0B";
        QTest::newRow("no reclaimed line") << "Deleted Containers:\nabc\n"
                                           << "0B";
        QTest::newRow("one line") << "Deleted build cache objects:\nx1\n\nTotal reclaimed space: 1.2GB\n"
                                  << "1.2GB";
        // The amounts are not added up. The last matching line counts, so 5MB is passed over for
        // 1.2GB.
        QTest::newRow("two lines, the last wins")
            << "Deleted Volumes:\nv1\nTotal reclaimed space: 5MB\nDeleted "
               "Images:\nTotal reclaimed space: 1.2GB\n\n"
            << "1.2GB";
        QTest::newRow("nothing freed") << "Total reclaimed space: 0B"
                                       << "0B";
        QTest::newRow("spaces and tabs trimmed") << "Total reclaimed space:\t 3.4kB \t\n"
                                                 << "3.4kB";
        // "Reclaimed Space" in capitals does not match, so the 9GB are ignored.
        QTest::newRow("case-sensitive") << "Total Reclaimed Space: 9GB\n"
                                        << "0B";
        // The line matches without "Total", and the text after its last colon is taken, so
        // "12:30GB" becomes "30GB". The colon in the line before plays no part.
        QTest::newRow("last colon-separated field") << "deleted: a\nreclaimed space: 12:30GB\n"
                                                    << "30GB";
    }
    void reclaimedSpace()
    {
        QFETCH(QString, output);
        QFETCH(QString, expected);
        QCOMPARE(DockerPruner::reclaimedSpace(output), expected);
    }

    void prune_data()
    {
        // `freed` holds the amount as docker words it, or nullopt when the command fails.
        QTest::addColumn<DockerPruneTarget>("target");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<std::optional<QString>>("freed");
        QTest::newRow("build cache") << DockerPruneTarget::buildCache << 0
                                     << QStringList{"builder", "prune", "-f"}
                                     << std::optional<QString>("1.2GB");
        // For images and volumes -a widens the command to all unused ones, beyond dangling images
        // or anonymous volumes. -f skips docker's question, which nobody could answer here.
        QTest::newRow("images") << DockerPruneTarget::images << 0 << QStringList{"image", "prune", "-af"}
                                << std::optional<QString>("1.2GB");
        QTest::newRow("containers") << DockerPruneTarget::containers << 0
                                    << QStringList{"container", "prune", "-f"}
                                    << std::optional<QString>("1.2GB");
        QTest::newRow("volumes") << DockerPruneTarget::volumes << 0 << QStringList{"volume", "prune", "-af"}
                                 << std::optional<QString>("1.2GB");
        // The output still contains a reclaimed line, but with exit status 1 it must not be
        // reported as freed space.
        QTest::newRow("failing") << DockerPruneTarget::images << 1 << QStringList{"image", "prune", "-af"}
                                 << std::optional<QString>();
    }
    void prune()
    {
        QFETCH(DockerPruneTarget, target);
        QFETCH(int, status);
        QFETCH(QStringList, arguments);
        QFETCH(std::optional<QString>, freed);
        TestSupport::TemporaryHome home;
        DockerStandIn docker(home);
        docker.createSocket();
        // The same output serves every row, so the results can differ only through the target's
        // arguments and the status.
        docker.install("Deleted Images:\nuntagged: nginx:latest\n\nTotal reclaimed space: 1.2GB\n", status);
        QCOMPARE(DockerPruner::prune(target), freed);
        QCOMPARE(docker.lastArguments(), arguments);
    }

    void pruneTargets_data()
    {
        QTest::addColumn<DockerPruneTarget>("target");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("destructive");
        QTest::addColumn<DockerUsageKind>("kind");
        // The raw value is "build-cache" with a hyphen, unlike the enumerator. Volumes are the one
        // target marked destructive, since pruning them deletes the data they hold.
        QTest::newRow("build cache") << DockerPruneTarget::buildCache << "build-cache" << false
                                     << DockerUsageKind::buildCache;
        QTest::newRow("images") << DockerPruneTarget::images << "images" << false << DockerUsageKind::images;
        QTest::newRow("containers") << DockerPruneTarget::containers << "containers" << false
                                    << DockerUsageKind::containers;
        QTest::newRow("volumes") << DockerPruneTarget::volumes << "volumes" << true
                                 << DockerUsageKind::volumes;
    }
    void pruneTargets()
    {
        QFETCH(DockerPruneTarget, target);
        QFETCH(QString, id);
        QFETCH(bool, destructive);
        QFETCH(DockerUsageKind, kind);
        // The "::" is needed because the fetched variable `id` hides the function of the same
        // name.
        QCOMPARE(::id(target), id);
        QCOMPARE(rawValue(target), id);
        // Raw value and target must convert both ways, so that a stored value leads back to the
        // same target.
        QCOMPARE(dockerPruneTargetFromRawValue(id), target);
        QCOMPARE(isDestructive(target), destructive);
        QCOMPARE(usageKind(target), kind);
    }

    void pruneTargetOrderAndUnknownValue()
    {
        // The order is part of the check, so a new or moved target has to be entered here too.
        QCOMPARE(allDockerPruneTargets(),
                 (QList<DockerPruneTarget>{DockerPruneTarget::buildCache, DockerPruneTarget::images,
                                           DockerPruneTarget::containers, DockerPruneTarget::volumes}));
        // The spelling of the enumerator is not accepted in place of the raw value "build-cache".
        QVERIFY(!dockerPruneTargetFromRawValue(QStringLiteral("buildCache")).has_value());
    }

    void pruneTextsFollowLanguage()
    {
        // The texts are looked up at the moment of the call, so a change of language takes effect
        // at once and no target needs to be created again.
        Localization::setLanguage(AppLanguage::english);
        QCOMPARE(title(DockerPruneTarget::images), QStringLiteral("Unused Images"));
        QCOMPARE(detail(DockerPruneTarget::containers),
                 QStringLiteral("Removes every container that has exited"));
        Localization::setLanguage(AppLanguage::chinese);
        QCOMPARE(title(DockerPruneTarget::images), QStringLiteral("未使用镜像"));
        QCOMPARE(title(DockerPruneTarget::buildCache), QStringLiteral("构建缓存"));
        QCOMPARE(detail(DockerPruneTarget::volumes),
                 QStringLiteral("删除未被容器挂载的数据卷,卷内数据(如数据库)永久丢失"));
        // Compares title and detail together for every target, which catches one whose texts are
        // the same in both languages. Each pass ends in Chinese, the language the other tests
        // expect.
        for (const DockerPruneTarget target : allDockerPruneTargets()) {
            Localization::setLanguage(AppLanguage::english);
            const QString english = title(target) + detail(target);
            Localization::setLanguage(AppLanguage::chinese);
            QVERIFY2(english != title(target) + detail(target), qPrintable(rawValue(target)));
        }
    }

private:
    // Lives from initTestCase() to cleanupTestCase(). The tests that run docker create a further
    // home of their own while this one exists.
    std::unique_ptr<TestSupport::TemporaryHome> m_home;
};

QTEST_GUILESS_MAIN(TestDockerInventory)
#include "tst_dockerinventory.moc"
