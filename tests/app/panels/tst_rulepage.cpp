/*
 * Checks the decisions behind a rule's detail page without showing the page: which command a note
 * contains, which entries are listed or folded away, which sections appear, what a selection adds
 * up to and what a deletion message says. Most tests are table-driven: a _data function fills the
 * rows, and the test of the same name builds a scan result from a built-in rule and made-up
 * entries, then compares the answers of RuleDetailPanel. The remaining tests cover the paths
 * passed on for revealing a file, and the clipboard. The interface language is shared by the whole
 * run; it is set to Chinese before the first test, as the messages are compared word for word, and
 * set back to the system's at the end.
 */
#include "RowTables.h"
#include "panels/RuleDetailPanel.h"
#include "platform/Pasteboard.h"
#include "platform/RevealInFinder.h"
#include "rules/BuiltinRules.h"
#include "text/AppLanguage.h"
#include "text/Localization.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>

#include <limits>

namespace {

// Returns a copy of the built-in rule with this id, or a default CleanRule if there is none. A
// mistyped id therefore goes unnoticed here; sectionSlots guards against that by checking the id
// of the result.
CleanRule ruleWithID(const QString& id)
{
    for (const CleanRule& rule : BuiltinRules::all()) {
        if (rule.id == id)
            return rule;
    }
    return CleanRule();
}

// A result of `id` with one entry per size, largest first as the scanner gives them.
RuleScanResult resultWithSizes(const QString& id, const QList<qint64>& sizes)
{
    RuleScanResult result{ruleWithID(id), {}};
    // The sizes are taken in the order given and not sorted, so the caller has to pass them
    // largest first. The index in the path keeps entries of equal size apart, which matters where
    // entries are looked up by comparison or by id.
    for (qsizetype index = 0; index < sizes.size(); ++index)
        result.entries.append(
            ScanEntry{QStringLiteral("/var/tmp/fixture/entry-%1").arg(index), sizes.at(index), std::nullopt});
    return result;
}

// `count` sizes of `each` bytes.
QList<qint64> repeated(qsizetype count, qint64 each)
{
    // The parentheses matter: braces would make a list of two numbers, count and each, instead of
    // count copies.
    return QList<qint64>(count, each);
}

// 100 × 1024 × 1024 bytes, the size from which an entry of a crowded tmp folder is still listed.
constexpr qint64 mib100 = 104'857'600;

} // namespace

// The slots share no results; each test builds its own from the helpers above.
class TestRulePage : public QObject
{
    Q_OBJECT

private slots:
    // Runs before any _data function, so texts read while the tables are filled, such as the
    // docker note, already see this language.
    void initTestCase() { Localization::setLanguage(AppLanguage::chinese); }
    // QtTest calls this before each test function and again before each of its data rows.
    void init() { failOnRowTableMismatch(); }
    void cleanupTestCase() { Localization::setLanguage(AppLanguage::system); }

    // The rows agree with one rule: cut the note at its backticks, drop empty pieces and take the
    // second piece, if there is one.
    void embeddedCommand_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("command");

        // Uses the note of the real built-in rule, so rewording that note so that the command is
        // no longer its first quoted part fails here.
        QTest::newRow("docker note") << ruleWithID(QStringLiteral("tool.docker")).note() << true
                                     << QStringLiteral("docker system prune");
        QTest::newRow("no backtick") << QStringLiteral("Xcode 文档索引缓存") << false << QString();
        // A closing backtick isn't needed: the pieces are "before" and "after", and the second one
        // counts.
        QTest::newRow("single backtick") << QStringLiteral("before`after") << true << QStringLiteral("after");
        // Dropping the empty pieces leaves only "word", so there is no second piece and no
        // command.
        QTest::newRow("only a quoted word") << QStringLiteral("`word`") << false << QString();
        // With nothing before the first backtick, "cmd" is the first piece and the text after it
        // the second. Its leading space is kept.
        QTest::newRow("leading quote keeps the rest unchanged")
            << QStringLiteral("`cmd` rest") << true << QStringLiteral(" rest");
        // The empty piece between the doubled backticks is skipped, so the pieces are a, b and c.
        QTest::newRow("doubled backtick") << QStringLiteral("a``b`c") << true << QStringLiteral("b");
        QTest::newRow("empty") << QString() << false << QString();
    }

    void embeddedCommand()
    {
        QFETCH(QString, note);
        QFETCH(bool, present);
        QFETCH(QString, command);
        const std::optional<QString> found = RuleDetailPanel::embeddedCommand(note);
        QCOMPARE(found.has_value(), present);
        // The command is read only when one is expected; dereferencing an empty optional would be
        // undefined.
        if (present)
            QCOMPARE(*found, command);
    }

    // Visible counts the entries left after the tmp filter, shown the rows listed at first, rest
    // the entries behind the fold and hidden those the filter took out. Up to 15 visible entries
    // are listed in full; from 16 on, a list that isn't expanded shows ten.
    void entriesCard_data()
    {
        QTest::addColumn<QString>("ruleID");
        QTest::addColumn<QList<qint64>>("sizes");
        QTest::addColumn<bool>("expanded");
        // The column types are exact: QtTest checks the type of each value streamed into a row,
        // and a plain int would not match qsizetype or qint64. That is why the numbers below are
        // wrapped.
        QTest::addColumn<qsizetype>("visible");
        QTest::addColumn<qsizetype>("shown");
        QTest::addColumn<bool>("collapsed");
        QTest::addColumn<bool>("collapsible");
        QTest::addColumn<qsizetype>("restCount");
        QTest::addColumn<qint64>("restBytes");
        QTest::addColumn<qsizetype>("hiddenCount");
        QTest::addColumn<qint64>("hiddenBytes");
        QTest::addColumn<qint64>("rowScale");

        const QString derived = QStringLiteral("xcode.derived-data");
        const QString tmp = QStringLiteral("sys.tmp-folders");
        QList<qint64> sixteen;
        for (qint64 size = 16; size >= 1; --size)
            sixteen.append(size * 1000);
        // Entries 11 to 16 have 6000 … 1000 bytes. Rest bytes always sum the entries from the eleventh
        // on; only a collapsed list shows them.
        const qint64 tail = 6000 + 5000 + 4000 + 3000 + 2000 + 1000;

        // The longest list without a fold. The rest count is 0, yet the rest bytes still sum
        // entries 11 to 15: 5 × 10 = 50.
        QTest::newRow("15 entries, no expand row")
            << derived << repeated(15, 10) << false << qsizetype(15) << qsizetype(15) << false << false
            << qsizetype(0) << qint64(50) << qsizetype(0) << qint64(0) << qint64(10);
        // One entry more and the list folds: ten rows shown, six behind the fold with 21,000 bytes
        // together. Bars are scaled to the largest entry, 16,000.
        QTest::newRow("16 entries collapsed")
            << derived << sixteen << false << qsizetype(16) << qsizetype(10) << true << false << qsizetype(6)
            << tail << qsizetype(0) << qint64(0) << qint64(16000);
        // Expanding shows all 16 and makes the list collapsible; the rest count drops to 0 while
        // the rest bytes stay at 21,000.
        QTest::newRow("16 entries expanded")
            << derived << sixteen << true << qsizetype(16) << qsizetype(16) << false << true << qsizetype(0)
            << tail << qsizetype(0) << qint64(0) << qint64(16000);
        // The expanded flag has no effect on a list too short to fold, so no control for
        // collapsing it is offered.
        QTest::newRow("15 entries expanded stays plain")
            << derived << repeated(15, 10) << true << qsizetype(15) << qsizetype(15) << false << false
            << qsizetype(0) << qint64(50) << qsizetype(0) << qint64(0) << qint64(10);
        // Sixty entries is the most a tmp folder may have before small ones are hidden. The usual
        // fold still applies: 10 shown and 50 × 5 = 250 bytes behind it.
        QTest::newRow("tmp with 60 entries lists all")
            << tmp << repeated(60, 5) << false << qsizetype(60) << qsizetype(10) << true << false
            << qsizetype(50) << qint64(250) << qsizetype(0) << qint64(0) << qint64(5);

        // Three large and 58 small entries make 61, one over the limit, so only those of at least
        // 100 MiB stay. The others count as hidden, 58 × 7 = 406 bytes, and not as rest.
        QList<qint64> threeLarge{3 * mib100, 2 * mib100, mib100 + 1};
        threeLarge.append(repeated(58, 7));
        QTest::newRow("tmp with 61 entries keeps the large ones")
            << tmp << threeLarge << false << qsizetype(3) << qsizetype(3) << false << false << qsizetype(0)
            << qint64(0) << qsizetype(58) << qint64(58 * 7) << qint64(3 * mib100);
        // With nothing large enough the list is empty, but the scale is still 9: it comes from the
        // largest entry of the result, hidden or not.
        QTest::newRow("tmp with 61 small entries lists none")
            << tmp << repeated(61, 9) << false << qsizetype(0) << qsizetype(0) << false << false
            << qsizetype(0) << qint64(0) << qsizetype(61) << qint64(61 * 9) << qint64(9);

        // 1 + 1 + 59 entries again make 61. The limit is inclusive: exactly 100 MiB stays, one
        // byte less is hidden together with the 59 single bytes.
        QList<qint64> exact{mib100, mib100 - 1};
        exact.append(repeated(59, 1));
        QTest::newRow("exactly 100 MiB is visible")
            << tmp << exact << false << qsizetype(1) << qsizetype(1) << false << false << qsizetype(0)
            << qint64(0) << qsizetype(60) << qint64(mib100 - 1 + 59) << qint64(mib100);
        // The same number of entries under another rule hides nothing; it only folds, leaving 51 ×
        // 9 = 459 bytes behind.
        QTest::newRow("other rules are never filtered")
            << derived << repeated(61, 9) << false << qsizetype(61) << qsizetype(10) << true << false
            << qsizetype(51) << qint64(51 * 9) << qsizetype(0) << qint64(0) << qint64(9);
        // A largest size of 0 gives a scale of 0, the case for which barFraction has its own
        // answer.
        QTest::newRow("largest entry of 0 bytes")
            << derived << repeated(3, 0) << false << qsizetype(3) << qsizetype(3) << false << false
            << qsizetype(0) << qint64(0) << qsizetype(0) << qint64(0) << qint64(0);
        QTest::newRow("no entries") << derived << QList<qint64>{} << false << qsizetype(0) << qsizetype(0)
                                    << false << false << qsizetype(0) << qint64(0) << qsizetype(0)
                                    << qint64(0) << qint64(0);
    }

    void entriesCard()
    {
        QFETCH(QString, ruleID);
        QFETCH(QList<qint64>, sizes);
        QFETCH(bool, expanded);
        const RuleScanResult result = resultWithSizes(ruleID, sizes);
        const RuleDetailPanel::EntriesCard card = RuleDetailPanel::entriesCard(result, expanded);
        // QTEST compares with the column of the given name in the current data row, so these
        // strings must match the names in entriesCard_data.
        QTEST(card.visible.size(), "visible");
        QTEST(card.shownCount, "shown");
        QTEST(card.collapsed, "collapsed");
        QTEST(card.collapsible, "collapsible");
        QTEST(card.restCount, "restCount");
        QTEST(card.restBytes, "restBytes");
        QTEST(card.hiddenCount, "hiddenCount");
        QTEST(card.hiddenBytes, "hiddenBytes");
        QTEST(card.rowScale, "rowScale");
        // The visible entries keep the result's order.
        QList<ScanEntry> expected;
        // Walking the result and picking what the card contains gives the visible entries in the
        // result's order. A card that reorders, repeats or invents an entry differs from this
        // list.
        for (const ScanEntry& entry : result.entries) {
            if (card.visible.contains(entry))
                expected.append(entry);
        }
        QCOMPARE(card.visible, expected);
        // The filter is also available by itself and has to agree with the card.
        QCOMPARE(RuleDetailPanel::visibleEntries(result), card.visible);
    }

    // The fraction is size divided by scale. A scale of 0 or below gives 0.0 instead of a
    // division, which covers an empty result and one whose entries are all 0 bytes.
    void barFraction_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("maxSize");
        QTest::addColumn<double>("fraction");
        QTest::newRow("half") << qint64(50) << qint64(100) << 0.5;
        QTest::newRow("largest") << qint64(100) << qint64(100) << 1.0;
        QTest::newRow("scale of 0 draws nothing") << qint64(0) << qint64(0) << 0.0;
        QTest::newRow("negative scale draws nothing") << qint64(10) << qint64(-1) << 0.0;
        QTest::newRow("scale of 1") << qint64(1) << qint64(1) << 1.0;
    }

    void barFraction()
    {
        QFETCH(qint64, size);
        QFETCH(qint64, maxSize);
        QTEST(RuleDetailPanel::barFraction(size, maxSize), "fraction");
    }

    // The expected slots are written as the raw values of the enums. QtTest stores a plain string
    // literal as a QString, so the literals fit the QString columns.
    void sectionSlots_data()
    {
        QTest::addColumn<QString>("ruleID");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<bool>("refining");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("main");
        QTest::addColumn<bool>("selectionBar");
        QTest::addColumn<bool>("sessions");

        const QStringList disk{QStringLiteral("/home/u/.orbstack/data")};
        // Two paths below docker/ stand for a disk already broken down into its parts, in contrast
        // to the single data folder above.
        const QStringList breakdown{QStringLiteral("/home/u/.orbstack/data/docker/images"),
                                    QStringLiteral("/home/u/.orbstack/data/docker/volumes")};
        const QStringList one{QStringLiteral("/home/u/x")};
        const QStringList none;

        // With one unbroken disk entry, the refining flag alone decides between the loading notice
        // and the one for off.
        QTest::newRow("orbstack refining") << "tool.orbstack" << disk << true << "orbStackLoading"
                                           << "entries" << false << false;
        QTest::newRow("orbstack off") << "tool.orbstack" << disk << false << "orbStackOff"
                                      << "entries" << false << false;
        // Once broken down, the docker section replaces the plain entries and the notice goes
        // away, even with refining still true.
        QTest::newRow("orbstack broken down") << "tool.orbstack" << breakdown << true << "none"
                                              << "docker" << false << false;
        // The same change applies to the docker rule, whose unbroken disk has the report-only
        // notice whatever the state of refining in OrbStack.
        QTest::newRow("docker desktop disk") << "tool.docker" << one << false << "reportOnly"
                                             << "entries" << false << false;
        QTest::newRow("docker desktop broken down") << "tool.docker" << breakdown << false << "none"
                                                    << "docker" << false << false;
        QTest::newRow("ollama has no note") << "tool.ollama" << one << false << "none"
                                            << "entries" << false << false;
        QTest::newRow("report-only with a command") << "xcode.simulator-devices" << one << false << "none"
                                                    << "entries" << false << false;
        // Here the lack of entries leads to the worktrees section and not to the empty one that
        // the session rules and derived data get.
        QTest::newRow("worktrees without entries") << "tool.codex-worktrees" << none << false << "none"
                                                   << "worktrees" << false << false;
        // The two session rules differ in one point: both show sessions, but only codex has the
        // selection bar. Without entries neither part is shown.
        QTest::newRow("claude sessions") << "code.claude-sessions" << one << false << "none"
                                         << "entries" << false << true;
        QTest::newRow("codex sessions") << "code.codex-sessions" << one << false << "none"
                                        << "entries" << true << true;
        QTest::newRow("codex sessions empty") << "code.codex-sessions" << none << false << "none"
                                              << "empty" << false << false;
        QTest::newRow("claude sessions empty") << "code.claude-sessions" << none << false << "none"
                                               << "empty" << false << false;
        QTest::newRow("empty safe rule") << "xcode.derived-data" << none << false << "none"
                                         << "empty" << false << false;
        // Refining is true here to show that it brings up no notice for a rule it doesn't concern.
        QTest::newRow("safe rule") << "xcode.derived-data" << one << true << "none"
                                   << "entries" << true << false;
    }

    void sectionSlots()
    {
        QFETCH(QString, ruleID);
        QFETCH(QStringList, paths);
        QFETCH(bool, refining);
        RuleScanResult result{ruleWithID(ruleID), {}};
        // Stops at an id that isn't built in; a default rule would otherwise be tested in its
        // place.
        QVERIFY(!result.rule.id.isEmpty());
        for (const QString& path : paths)
            result.entries.append(ScanEntry{path, 100, std::nullopt});
        QTEST(rawValue(RuleDetailPanel::notice(result, refining)), "notice");
        QTEST(rawValue(RuleDetailPanel::mainSlot(result)), "main");
        QTEST(RuleDetailPanel::showsSelectionBar(result), "selectionBar");
        QTEST(RuleDetailPanel::showsSessions(result), "sessions");
    }

    // The ticked column holds indexes into sizes: 0 and 2 of 5, 4, 3 select two entries with 5 + 3
    // = 8 bytes.
    void selectedSums_data()
    {
        QTest::addColumn<QList<qint64>>("sizes");
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("bytes");
        QTest::newRow("none") << QList<qint64>{5, 4} << QList<int>{} << qint64(0) << qint64(0);
        QTest::newRow("some") << QList<qint64>{5, 4, 3} << QList<int>{0, 2} << qint64(2) << qint64(8);
        // Adding the two sizes would overflow a qint64. The sum has to stop at the largest value,
        // while the count still says 2.
        const qint64 max = std::numeric_limits<qint64>::max();
        QTest::newRow("beyond the range stops at the largest value")
            << QList<qint64>{max, max} << QList<int>{0, 1} << qint64(2) << max;
    }

    void selectedSums()
    {
        QFETCH(QList<qint64>, sizes);
        QFETCH(QList<int>, ticked);
        const RuleScanResult result = resultWithSizes(QStringLiteral("xcode.derived-data"), sizes);
        // The selection starts with a path that belongs to no entry. Counting the set itself would
        // give 1 in the "none" row, where 0 is expected, so only ids found in the result may
        // count.
        QSet<QString> selected{QStringLiteral("/not/an/entry")};
        for (const int index : ticked)
            selected.insert(result.entries.at(index).id());
        QTEST(RuleDetailPanel::selectedCount(result, selected), "count");
        QTEST(RuleDetailPanel::selectedBytes(result, selected), "bytes");
    }

    void entryDeletion_data()
    {
        QTest::addColumn<QString>("ruleID");
        QTest::addColumn<bool>("deletes");
        QTest::addColumn<QString>("message");
        // The simulator text doubles as the answer for rules whose entries can't be deleted one by
        // one, so the last two rows expect it together with false. The message alone doesn't tell
        // whether deletion is offered.
        const QString simulator =
            QStringLiteral("将执行 xcrun simctl delete,删除该模拟器及其全部数据(App、设置、照片等)。");
        QTest::newRow("ollama") << "tool.ollama" << true << "将执行 ollama rm,需要时须重新下载模型。";
        QTest::newRow("claude")
            << "code.claude-sessions" << true
            << "将该项目的会话 jsonl 移到废纸篓;memory/ 记忆保留。删除后无法在 Claude Code 里 "
               "resume 这些对话。";
        QTest::newRow("simulators") << "xcode.simulator-devices" << true << simulator;
        QTest::newRow("codex sessions") << "code.codex-sessions" << false << simulator;
        QTest::newRow("derived data") << "xcode.derived-data" << false << simulator;
    }

    void entryDeletion()
    {
        QFETCH(QString, ruleID);
        // The id is enough for both answers; no scan result is needed.
        QTEST(RuleDetailPanel::deletesEntries(ruleID), "deletes");
        QTEST(RuleDetailPanel::entryDeleteMessage(ruleID), "message");
    }

    // The line joins the patterns with three spaces, the tool tip with line breaks. ~ and $TMPDIR
    // are shown as written, not expanded, and an empty list gives an empty line.
    void patterns()
    {
        const QStringList paths{QStringLiteral("~/a"), QStringLiteral("$TMPDIR/*")};
        QCOMPARE(RuleDetailPanel::patternsLine(paths), QStringLiteral("~/a   $TMPDIR/*"));
        QCOMPARE(RuleDetailPanel::patternsToolTip(paths), QStringLiteral("~/a\n$TMPDIR/*"));
        QCOMPARE(RuleDetailPanel::patternsLine({}), QString());
    }

    // openPath is the plain path passed after -R; uri and folder are the encoded forms for the
    // item and for the folder that holds it.
    void reveal_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("openPath");
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("folder");
        QTest::newRow("file") << "/Users/u/Library/Caches/a.dmg"
                              << "/Users/u/Library/Caches/a.dmg"
                              << "file:///Users/u/Library/Caches/a.dmg"
                              << "file:///Users/u/Library/Caches";
        // The trailing slash has to go first. Otherwise the containing folder would come out as
        // the folder itself instead of /Users/u.
        QTest::newRow("folder with trailing slash") << "/Users/u/Derived Data/"
                                                    << "/Users/u/Derived Data"
                                                    << "file:///Users/u/Derived%20Data"
                                                    << "file:///Users/u";
        // In a URL a bare # would start the fragment and % an escape, so both are encoded there.
        // The open argument is a plain path and keeps them.
        QTest::newRow("hash and percent are escaped") << "/v/a#b%c"
                                                      << "/v/a#b%c"
                                                      << "file:///v/a%23b%25c"
                                                      << "file:///v";
        // Each character becomes its three UTF-8 bytes, percent-encoded; the plain path stays
        // readable.
        QTest::newRow("non-ASCII name") << "/v/模型"
                                        << "/v/模型"
                                        << "file:///v/%E6%A8%A1%E5%9E%8B"
                                        << "file:///v";
        // The root has no parent, so it is its own containing folder, and its only slash must not
        // be cut as a trailing one.
        QTest::newRow("root") << "/"
                              << "/"
                              << "file:///"
                              << "file:///";
        // The .. is resolved before anything is derived: x drops out, and the folder is /v, not
        // /v/x/..
        QTest::newRow("dot segments") << "/v/x/../y"
                                      << "/v/y"
                                      << "file:///v/y"
                                      << "file:///v";
    }

    void reveal()
    {
        QFETCH(QString, path);
        QFETCH(QString, openPath);
        QCOMPARE(FinderReveal::openArguments(path), (QStringList{QStringLiteral("-R"), openPath}));
        QFETCH(QString, uri);
        QCOMPARE(FinderReveal::showItemsUris(path), QStringList{uri});
        // FullyEncoded keeps escapes such as %20 in the string; the default form of toString may
        // decode them and would not match the column.
        QTEST(FinderReveal::containingFolder(path).toString(QUrl::FullyEncoded), "folder");
    }

    void revealGoesToTheHandler()
    {
        QStringList revealed;
        // The handler takes the place of the real reveal, so no window opens during the test.
        FinderReveal::setHandlerForTesting([&](const QString& path) { revealed.append(path); });
        revealInFinder(QStringLiteral("/var/tmp/gone/item"));
        // Taken out before the comparison: a failing QCOMPARE returns at once and would leave a
        // handler that refers to the local list after it is gone.
        FinderReveal::setHandlerForTesting({});
        QCOMPARE(revealed, QStringList{QStringLiteral("/var/tmp/gone/item")});
    }

    void copyReplacesTheClipboard()
    {
        QClipboard* clipboard = QGuiApplication::clipboard();
        // Gives the clipboard a known other text first, so a copy that does nothing can't pass on
        // what was there before.
        clipboard->setText(QStringLiteral("before"));
        Pasteboard::copyText(QStringLiteral("docker system prune"));
        QCOMPARE(clipboard->text(), QStringLiteral("docker system prune"));
    }
};

// The clipboard test needs a QGuiApplication, which this macro creates in a build with Qt Gui
// before it runs the slots.
QTEST_MAIN(TestRulePage)
#include "tst_rulepage.moc"
