/*
 * Pins down the built-in catalogue of clean rules: its order, grouping, selected fields, wording
 * in both languages and the behaviour of the rule type itself. The expected values are written out
 * by hand, so adding, moving or renaming a rule means changing the id list, the group counts and
 * the numeric indexes used by several slots together. Those indexes count from 0 through the
 * groups in their joined order. Slots that read translated text hold a LanguageScope, which resets
 * the shared language setting however the slot ends. The last slot checks that threads asking for
 * the catalogue at once all get the same list.
 */
#include "TestSupport.h"
#include "rules/BuiltinRules.h"
#include "rules/CleanRule.h"
#include "rules/SafetyLevel.h"
#include "text/Localization.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <thread>
#include <vector>

namespace {

// Keeps the order of the rules, so that comparing the result checks the sequence as well as the
// membership.
QStringList ids(const QList<CleanRule>& rules)
{
    QStringList result;
    for (const CleanRule& rule : rules)
        result << rule.id;
    return result;
}

// True if at least one character belongs to the Han script. Ideographic punctuation such as "。"
// does not count, which is why punctuation has a check of its own below. The pattern is static, so
// it is built once.
bool hasChinese(const QString& text)
{
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    return text.contains(han);
}

// Restores the language choice when a test ends, whatever it set.
struct LanguageScope
{
    // Members are constructed before this body runs, so the temporary home is already in place
    // when the language is set.
    explicit LanguageScope(AppLanguage language) { Localization::setLanguage(language); }
    // The body of a destructor runs before members are destroyed, so the language is reset while
    // the temporary home still exists. This also covers a slot that a failing check leaves early.
    ~LanguageScope() { Localization::setLanguage(AppLanguage::system); }
    TestSupport::TemporaryHome home;
};

} // namespace

class TestRules : public QObject
{
    Q_OBJECT

private slots:
    void catalogueOrder()
    {
        // The prefix of an id does not decide its group: "tool.playwright" belongs to the runtime
        // downloads and "tool.codex-worktrees" to the code group.
        const QStringList expected{
            "xcode.derived-data",
            "xcode.device-support",
            "xcode.archives",
            "xcode.simulator-caches",
            "xcode.xcode-caches",
            "xcode.previews",
            "xcode.xctest-devices",
            "xcode.doc-cache",
            "xcode.simulator-devices",
            "pm.swiftpm",
            "pm.cocoapods",
            "pm.carthage",
            "pm.homebrew",
            "pm.npm",
            "pm.yarn",
            "pm.pnpm",
            "pm.bun",
            "pm.pip",
            "pm.uv",
            "pm.cargo",
            "pm.go-build",
            "pm.gradle",
            "pm.maven",
            "tool.docker",
            "tool.orbstack",
            "tool.ollama",
            "tool.playwright",
            "tool.puppeteer",
            "tool.electron",
            "rt.chrome-cache",
            "rt.arc-cache",
            "rt.edge-cache",
            "rt.firefox-cache",
            "tool.codex-worktrees",
            "code.claude-sessions",
            "code.codex-sessions",
            "sys.tmp-folders",
            "sys.downloads-installers",
        };
        QCOMPARE(ids(BuiltinRules::all()), expected);
        // Guards against a duplicate id: a repeated one would shrink the set below 38. Since the
        // catalogue equals this list, its ids are unique too.
        QCOMPARE(QSet<QString>(expected.begin(), expected.end()).size(), 38);
    }

    void groups_data()
    {
        // The group is an index into the list of groups built in the slot below, so the rows and
        // that list must keep the same order. Categories travel as int to keep the columns plain.
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("count");
        QTest::newRow("xcode") << 0 << int(CleanRule::Category::xcode) << 9;
        QTest::newRow("packageManagers") << 1 << int(CleanRule::Category::packageManager) << 14;
        QTest::newRow("tools") << 2 << int(CleanRule::Category::tool) << 3;
        QTest::newRow("runtimeDownloads") << 3 << int(CleanRule::Category::runtimeDownloads) << 7;
        QTest::newRow("code") << 4 << int(CleanRule::Category::code) << 3;
        QTest::newRow("system") << 5 << int(CleanRule::Category::system) << 2;
    }
    void groups()
    {
        QFETCH(int, group);
        QFETCH(int, category);
        QFETCH(int, count);
        // Holds pointers to the catalogue's own lists, so nothing is copied; the position of each
        // must match the group number in the table.
        const QList<const QList<CleanRule>*> lists{&BuiltinRules::xcode(), &BuiltinRules::packageManagers(),
                                                   &BuiltinRules::tools(), &BuiltinRules::runtimeDownloads(),
                                                   &BuiltinRules::code(),  &BuiltinRules::system()};
        const QList<CleanRule>& rules = *lists.at(group);
        QCOMPARE(rules.size(), count);
        for (const CleanRule& rule : rules)
            QCOMPARE(int(rule.category), category);
        // `all` is the groups joined in this order.
        qsizetype offset = 0;
        // Adds up the sizes of the groups before this one. For group 3 that is 9 + 14 + 3 = 26, so
        // the 7 rules from index 26 on, "tool.playwright" to "rt.firefox-cache", must equal the
        // runtime downloads.
        for (int i = 0; i < group; ++i)
            offset += lists.at(i)->size();
        QCOMPARE(BuiltinRules::all().mid(offset, count), rules);
    }

    void specialRules()
    {
        // Collects ids in catalogue order, so the comparisons below fail both when a rule gains or
        // loses a trait and when such rules change places.
        QStringList exclusive, withoutPaths, reportOnly;
        for (const CleanRule& rule : BuiltinRules::all()) {
            if (rule.exclusiveSizeOnly)
                exclusive << rule.id;
            if (rule.paths.isEmpty())
                withoutPaths << rule.id;
            if (rule.safety == SafetyLevel::reportOnly)
                reportOnly << rule.id;
        }
        QCOMPARE(exclusive, QStringList{"pm.pnpm"});
        // The extra parentheses keep the preprocessor from splitting the braced list at its comma
        // into further macro arguments. Both rules without path patterns also appear in the
        // report-only list below.
        QCOMPARE(withoutPaths, (QStringList{"tool.codex-worktrees", "code.claude-sessions"}));
        QCOMPARE(reportOnly, (QStringList{"xcode.simulator-devices", "tool.docker", "tool.orbstack",
                                          "tool.ollama", "tool.codex-worktrees", "code.claude-sessions"}));
    }

    void selectedFields()
    {
        const QList<CleanRule>& rules = BuiltinRules::all();
        // Index 8 is the last of the 9 Xcode rules, "xcode.simulator-devices".
        const CleanRule& devices = rules.at(8);
        QCOMPARE(devices.paths, QStringList{QString::fromUtf8(
                                    "~/Library/Developer/CoreSimulator/Devices/"
                                    "\x3f\x3f\x3f\x3f\x3f\x3f\x3f\x3f-\x3f\x3f\x3f\x3f-\x3f\x3f\x3f\x3f-"
                                    "\x3f\x3f\x3f\x3f-\x3f\x3f\x3f\x3f\x3f\x3f\x3f\x3f\x3f\x3f\x3f\x3f")});
        // Index 15 is "pm.pnpm": 9 Xcode rules come first, then 6 other package managers.
        const CleanRule& pnpm = rules.at(15);
        QCOMPARE(pnpm.safety, SafetyLevel::caution);
        QCOMPARE(pnpm.paths, (QStringList{"~/Library/pnpm/store/*", "~/.pnpm-store/*"}));
        // Index 36 is "sys.tmp-folders", the first system rule, after 9 + 14 + 3 + 7 + 3 rules.
        // Its paths keep their placeholders; they are not resolved in the catalogue.
        const CleanRule& tmp = rules.at(36);
        QCOMPARE(tmp.paths, (QStringList{"$TMPDIR/*", "$DARWIN_CACHE/*"}));
        // Index 23 is "tool.docker", the first rule after the 9 + 14 of the first two groups.
        QCOMPARE(rules.at(23).noteKey,
                 QString::fromUtf8("请用 `docker system prune` 清理镜像/容器,直接删会丢失全部数据"));
        // Rules 30 to 33 share one note.
        for (int i = 30; i <= 32; ++i)
            QCOMPARE(rules.at(i).noteKey, rules.at(29).noteKey);
    }

    // Names and notes use ASCII punctuation; the only other marks are the full stop of one note
    // and the corner brackets of another.
    void punctuation()
    {
        // Matches one character that is neither printable ASCII (0x20 to 0x7e) nor an ideograph
        // from U+4E00 to U+9FFF. A full-width comma, a tab or a line break in a name or note would
        // therefore be reported.
        const QRegularExpression other(QStringLiteral("[^\\x{20}-\\x{7e}\\x{4e00}-\\x{9fff}]"));
        QStringList found;
        for (const CleanRule& rule : BuiltinRules::all()) {
            for (const QString& text : {rule.nameKey, rule.noteKey}) {
                auto it = other.globalMatch(text);
                while (it.hasNext())
                    found << rule.id + QLatin1Char(' ') + it.next().captured();
            }
        }
        // The order follows the loops: rules as in the catalogue, the name before the note, and
        // marks from left to right within a text.
        QCOMPARE(found, (QStringList{QString::fromUtf8("code.claude-sessions 。"),
                                     QString::fromUtf8("sys.downloads-installers 「"),
                                     QString::fromUtf8("sys.downloads-installers 」")}));
    }

    void categoryRawValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected"); // -1: absent
        QTest::newRow("xcode") << "xcode" << int(CleanRule::Category::xcode);
        QTest::newRow("pm") << "pm" << int(CleanRule::Category::packageManager);
        QTest::newRow("tool") << "tool" << int(CleanRule::Category::tool);
        QTest::newRow("rt") << "rt" << int(CleanRule::Category::runtimeDownloads);
        // The code category is stored as "wt", so the text "code" must not be recognised; a row
        // below checks that.
        QTest::newRow("wt") << "wt" << int(CleanRule::Category::code);
        QTest::newRow("sys") << "sys" << int(CleanRule::Category::system);
        QTest::newRow("case name") << "packageManager" << -1;
        QTest::newRow("code") << "code" << -1;
        QTest::newRow("upper case") << "XCODE" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void categoryRawValues()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        const auto category = categoryFromRawValue(text);
        // The value -1 marks a text that must give no category, so a non-negative expectation
        // means one must be found.
        QCOMPARE(category.has_value(), expected >= 0);
        // Rows that expect nothing stop here, since an empty optional must not be dereferenced.
        // For the others the category has to turn back into the very text it was read from.
        if (category) {
            QCOMPARE(int(*category), expected);
            QCOMPARE(rawValue(*category), text);
        }
    }

    void safetyRawValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected"); // -1: absent
        QTest::newRow("safe") << "safe" << int(SafetyLevel::safe);
        QTest::newRow("caution") << "caution" << int(SafetyLevel::caution);
        QTest::newRow("report-only") << "report-only" << int(SafetyLevel::reportOnly);
        // The raw text is hyphenated, so the name of the enumerator is not accepted. The next row
        // shows that a trailing space is not trimmed.
        QTest::newRow("case name") << "reportOnly" << -1;
        QTest::newRow("padded") << "safe " << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void safetyRawValues()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        const auto level = safetyLevelFromRawValue(text);
        // Follows the same scheme as the categories: -1 means absent, and a level that is found
        // must give its own text back.
        QCOMPARE(level.has_value(), expected >= 0);
        if (level) {
            QCOMPARE(int(*level), expected);
            QCOMPARE(rawValue(*level), text);
        }
    }

    void allCategoriesInGroupOrder()
    {
        // The same order as the groups in the catalogue, so a caller walking the categories meets
        // them as the rules are listed.
        QCOMPARE(allCategories(),
                 (QList<CleanRule::Category>{CleanRule::Category::xcode, CleanRule::Category::packageManager,
                                             CleanRule::Category::tool, CleanRule::Category::runtimeDownloads,
                                             CleanRule::Category::code, CleanRule::Category::system}));
    }

    void displayNames_data()
    {
        QTest::addColumn<AppLanguage>("language");
        QTest::newRow("chinese") << AppLanguage::chinese;
        QTest::newRow("english") << AppLanguage::english;
    }
    void displayNames()
    {
        QFETCH(AppLanguage, language);
        // Must stay a named local: it keeps the language in force until the end of the slot and
        // resets it even when a comparison fails.
        LanguageScope scope(language);
        const bool english = language == AppLanguage::english;
        // This name is the same in both languages, which is why the loop below leaves the code
        // category out when it expects Chinese text.
        QCOMPARE(displayName(CleanRule::Category::code), QStringLiteral("Code & Worktrees"));
        // Comparing the equality with !english covers both rows with one line: the Chinese name
        // must appear under Chinese and must not appear under English.
        QCOMPARE(displayName(CleanRule::Category::xcode) == QString::fromUtf8("Xcode 与模拟器"), !english);
        QCOMPARE(displayName(SafetyLevel::reportOnly) == QString::fromUtf8("仅报告"), !english);
        for (CleanRule::Category category : allCategories())
            QCOMPARE(hasChinese(displayName(category)), !english && category != CleanRule::Category::code);
        for (SafetyLevel level : {SafetyLevel::safe, SafetyLevel::caution, SafetyLevel::reportOnly})
            QCOMPARE(hasChinese(displayName(level)), !english);
    }

    // Every rule's name and note has an English text; the Chinese texts are the keys themselves.
    void namesAndNotesFollowLanguage()
    {
        LanguageScope scope(AppLanguage::english);
        for (const CleanRule& rule : BuiltinRules::all()) {
            QVERIFY2(!hasChinese(rule.name()), qPrintable(rule.id));
            QVERIFY2(!hasChinese(rule.note()), qPrintable(rule.id));
            // An empty text contains no Chinese and would pass the two checks above, so emptiness
            // is ruled out separately.
            QVERIFY2(!rule.name().isEmpty() && !rule.note().isEmpty(), qPrintable(rule.id));
        }
        const CleanRule& docker = BuiltinRules::all().at(23);
        const CleanRule& orbstack = BuiltinRules::all().at(24);
        // The command is something the user types, so it has to come through translation
        // unchanged, backticks included.
        QVERIFY(docker.note().contains(QLatin1String("`docker system prune`")));
        QVERIFY(orbstack.note().contains(QLatin1String("`docker system prune`")));

        // Switches within the same scope, whose destructor still resets the language at the end.
        // Names and notes must follow the change although the rules were already read in English.
        Localization::setLanguage(AppLanguage::chinese);
        for (const CleanRule& rule : BuiltinRules::all()) {
            QCOMPARE(rule.name(), rule.nameKey);
            QCOMPARE(rule.note(), rule.noteKey);
        }
    }

    void equalityAndHash()
    {
        // The pnpm rule suits this check: it is the one rule with exclusiveSizeOnly set, so
        // clearing the flag really changes the copy, and it has two paths, so removing the last
        // leaves one.
        const CleanRule rule = BuiltinRules::all().at(15);
        CleanRule copy = rule;
        QCOMPARE(copy, rule);
        QCOMPARE(qHash(copy), qHash(rule));
        copy.exclusiveSizeOnly = false;
        QVERIFY(copy != rule);
        // Starts again from the original, so that the missing path is the only difference under
        // test.
        copy = rule;
        copy.paths.removeLast();
        QVERIFY(copy != rule);
        QSet<CleanRule> set(BuiltinRules::all().begin(), BuiltinRules::all().end());
        // A set drops equal elements, so a size of 38 shows that no two rules of the catalogue are
        // equal.
        QCOMPARE(set.size(), 38);
    }

    void initialiserStoresKeys()
    {
        const CleanRule rule(QStringLiteral("a.b"), QStringLiteral("名字"), CleanRule::Category::system,
                             {QStringLiteral("~/x")}, SafetyLevel::caution, QStringLiteral("说明"));
        QCOMPARE(rule.nameKey, QStringLiteral("名字"));
        QCOMPARE(rule.noteKey, QStringLiteral("说明"));
        // The constructor call above does not mention this flag, so this checks its default.
        QCOMPARE(rule.exclusiveSizeOnly, false);
        QCOMPARE(rule.name(), QStringLiteral("名字"));
    }

    void concurrentFirstUse()
    {
        std::vector<std::thread> threads;
        // Sized before the threads start, so the vector never reallocates and each thread writes
        // only its own element, which needs no lock.
        std::vector<const QList<CleanRule>*> seen(8);
        // The index is captured by value because the loop goes on changing i while the threads
        // run.
        for (int i = 0; i < 8; ++i)
            threads.emplace_back([&seen, i] { seen[i] = &BuiltinRules::all(); });
        // The results may be read only after every thread has finished; joining also makes their
        // writes visible here.
        for (std::thread& thread : threads)
            thread.join();
        // Compares addresses, not contents: a second list with equal rules would fail.
        for (const QList<CleanRule>* list : seen)
            QCOMPARE(list, &BuiltinRules::all());
    }
};

QTEST_GUILESS_MAIN(TestRules)
#include "tst_rules.moc"
