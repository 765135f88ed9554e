/*
 * Checks the application's counted texts through appText, which takes a key and its arguments as
 * strings, the count first. A table pairs the keys with the English wording for 0, 1 and 2, and
 * the same rows are then read in Chinese, where the filled key itself is expected. Further tests
 * cover counts outside the small range and the callers that build titles, badges and warnings from
 * a real count. The language is global state: the tests set it themselves before reading a text,
 * and cleanup puts it back.
 */
#include "TestSupport.h"
#include "panels/BottomBarText.h"
#include "panels/WorktreeBadge.h"
#include "panels/WorktreeRowText.h"
#include "strings/AppText.h"
#include "text/Localization.h"

#include <QtTest>

// The application's texts that carry a count, in English: each reads in the form for its count.
class TestAppText : public QObject
{
    Q_OBJECT

    TestSupport::TemporaryHome m_home;

private slots:
    // A failure here makes Qt Test skip the test functions, so none of them runs without a valid
    // home.
    void initTestCase() { QVERIFY(m_home.isValid()); }
    // Qt Test calls this after each data row as well, and also when a comparison has returned
    // early, so a language set in one row does not leak into the next.
    void cleanup() { Localization::setLanguage(AppLanguage::system); }

    void countedEnglish_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("rest");    // the arguments after the count
        QTest::addColumn<QStringList>("english"); // for the counts 0, 1 and 2

        // Holds the texts as plain UTF-8 literals; they become QStrings only when the rows are
        // built.
        struct Key
        {
            const char* key;
            QStringList rest;
            const char* zero;
            const char* one;
            const char* two;
        };
        const QList<Key> keys{
            {"%lld 个 · %@", {"1 GB"}, "0 items · 1 GB", "1 item · 1 GB", "2 items · 1 GB"},
            {"%lld 个只存在于这里的提交(不在任何分支上)",
             {},
             "0 commits that exist only here (on no branch)",
             "1 commit that exists only here (on no branch)",
             "2 commits that exist only here (on no branch)"},
            {"%lld 个提交只在这里", {}, "0 orphan commits", "1 orphan commit", "2 orphan commits"},
            {"%lld 个改了还没提交的文件",
             {},
             "0 changed files not yet committed",
             "1 changed file not yet committed",
             "2 changed files not yet committed"},
            {"%lld 个改动没提交",
             {},
             "0 uncommitted changes",
             "1 uncommitted change",
             "2 uncommitted changes"},
            {"删除所选 %lld 个会话,共 %@?",
             {"3 MB"},
             "Delete the 0 selected sessions, 3 MB in total?",
             "Delete the 1 selected session, 3 MB?",
             "Delete the 2 selected sessions, 3 MB in total?"},
            {"可安全删除 %lld 个 · %@",
             {"1 GB"},
             "0 safe to delete · 1 GB",
             "1 safe to delete · 1 GB",
             "2 safe to delete · 1 GB"},
            {"有丢失风险 %lld 个 · %@", {"1 GB"}, "0 at risk · 1 GB", "1 at risk · 1 GB", "2 at risk · 1 GB"},
            {"已选 %lld/%lld 项 · %@",
             {"4", "1 GB"},
             "0 of 4 selected · 1 GB",
             "1 of 4 selected · 1 GB",
             "2 of 4 selected · 1 GB"},
            {"其余 %lld 项共 %@(单个 < 100 MB),可用上方「全选」整组勾选",
             {"90 MB"},
             "0 more items totalling 90 MB (each under 100 MB); use “Select All” above to select the whole "
             "group",
             "1 more item, 90 MB (under 100 MB); use “Select All” above to select the whole group",
             "2 more items totalling 90 MB (each under 100 MB); use “Select All” above to select the whole "
             "group"},
            {"展开其余 %lld 项 · %@",
             {"1 GB"},
             "Show 0 more items · 1 GB",
             "Show 1 more item · 1 GB",
             "Show 2 more items · 1 GB"},
            {"%lld 项", {}, "0 items", "1 item", "2 items"},
            {"已选 %lld 项 · 清理后剩余 %@",
             {"5 GB"},
             "0 selected · 5 GB free after cleaning",
             "1 selected · 5 GB free after cleaning",
             "2 selected · 5 GB free after cleaning"},
            {"已选 %lld 项", {}, "0 selected", "1 selected", "2 selected"},
            {"清理选中的 %lld 项,共 %@?",
             {"2 GB"},
             "Clean the 0 selected items, 2 GB in total?",
             "Clean the 1 selected item, 2 GB?",
             "Clean the 2 selected items, 2 GB in total?"},
            {"其他 %lld 项", {}, "0 other items", "1 other item", "2 other items"},
            {"其余 %lld 项", {}, "0 more", "1 more", "2 more"},
            {",%lld 项失败", {}, ", 0 failed", ", 1 failed", ", 2 failed"},
        };
        // The key doubles as the row's name, so a failure points at the text concerned. The three
        // forms go into one list whose index is the count: english.at(1) is the singular.
        for (const Key& key : keys)
            QTest::newRow(key.key) << QString::fromUtf8(key.key) << key.rest
                                   << QStringList{QString::fromUtf8(key.zero), QString::fromUtf8(key.one),
                                                  QString::fromUtf8(key.two)};
    }
    void countedEnglish()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, rest);
        QFETCH(QStringList, english);
        Localization::setLanguage(AppLanguage::english);
        // The count is put in front of the other arguments. For "已选 %lld/%lld 项 · %@" and count 1
        // the arguments are "1", "4", "1 GB", which must give "1 of 4 selected · 1 GB": the first
        // number chooses the form, not the second.
        for (int count = 0; count < 3; ++count)
            QCOMPARE(appText(key, QStringList{QString::number(count)} + rest), english.at(count));

        // Chinese shows its key, filled, whatever the count.
        Localization::setLanguage(AppLanguage::chinese);
        // The expected text comes from fill alone, so a Chinese text that went through a plural
        // form of its own would differ here.
        for (int count = 0; count < 3; ++count)
            QCOMPARE(appText(key, QStringList{QString::number(count)} + rest),
                     Localization::fill(key, QStringList{QString::number(count)} + rest));
    }

    // Counts beyond the translator's range, and below 0, still read in the plural.
    void countsOutOfRange_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("expected");
        // Nine thousand million does not fit a 32-bit int, whose largest value is 2147483647. The
        // text must still show all its digits and must not take the form of a truncated number.
        QTest::newRow("large") << "9000000000"
                               << "9000000000 items";
        // The sign matters: choosing the form by the absolute value would turn -1 into 1 and give
        // "-1 item".
        QTest::newRow("negative") << "-1"
                                  << "-1 items";
    }
    void countsOutOfRange()
    {
        QFETCH(QString, count);
        QFETCH(QString, expected);
        Localization::setLanguage(AppLanguage::english);
        QCOMPARE(appText(QStringLiteral("%lld 项"), {count}), expected);
    }

    // The count decides the form where the texts are built, not only in the table.
    void callersPassTheirCount()
    {
        Localization::setLanguage(AppLanguage::english);
        // The bytes are counted in decimal units, so 2'000'000'000 reads "2 GB". The singular also
        // drops "in total", which shows that the whole sentence is chosen by the count and not
        // just the noun.
        QCOMPARE(BottomBarText::confirmationTitle(1, 2'000'000'000),
                 QStringLiteral("Clean the 1 selected item, 2 GB?"));
        QCOMPARE(BottomBarText::confirmationTitle(2, 2'000'000'000),
                 QStringLiteral("Clean the 2 selected items, 2 GB in total?"));
        // One dirty file and two orphan commits put a singular and a plural into the same result,
        // so a caller that passed one count for both texts would be noticed.
        WorktreeInfo worktree;
        worktree.repoName = QStringLiteral("w");
        worktree.dirtyFiles = 1;
        worktree.orphanCommits = 2;
        worktree.hasRemote = true;
        const QList<WorktreeBadge> badges = worktreeBadges(worktree);
        // The size is compared first because at() must not be called beyond the end of the list; a
        // failed QCOMPARE leaves the function here.
        QCOMPARE(badges.size(), 2);
        QCOMPARE(badges.at(0).text, QStringLiteral("1 uncommitted change"));
        QCOMPARE(badges.at(1).text, QStringLiteral("2 orphan commits"));
        QCOMPARE(
            WorktreeRowText::deleteWarning(worktree),
            QStringLiteral("Once it is removed, these cannot be recovered: 1 changed file not yet committed, "
                           "2 commits that exist only here (on no branch)."));
    }
};

QTEST_MAIN(TestAppText)
#include "tst_apptext.moc"
