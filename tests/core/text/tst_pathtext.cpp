/*
 * Checks how a path is shortened for display, purely as text: each row gives a path, a home folder
 * and the expected result, and one body compares them all. The rows cover paths in, at, beside and
 * outside home, and unusual forms of home itself.
 */
#include "text/PathText.h"

#include <QtTest>

class TestPathText : public QObject
{
    Q_OBJECT

private slots:
    // The home folder becomes "~" only as a whole folder: the whole path or a leading part followed
    // by "/", never a folder that merely starts with the same text, nor one further along the path.
    void abbreviatingHome_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("shown");

        QTest::newRow("inside home") << "/Users/ann/src/alpha"
                                     << "/Users/ann"
                                     << "~/src/alpha";
        QTest::newRow("home itself") << "/Users/ann"
                                     << "/Users/ann"
                                     << "~";
        // Only the home part is replaced, so the path's own trailing slash stays.
        QTest::newRow("home with a trailing slash") << "/Users/ann/"
                                                    << "/Users/ann"
                                                    << "~/";
        // The text matches up to the end of home, but the next character is "2" and not "/", so
        // this is another folder.
        QTest::newRow("a sibling named like home") << "/Users/ann2/app"
                                                   << "/Users/ann"
                                                   << "/Users/ann2/app";
        QTest::newRow("a sibling with an extension") << "/var/tmp/x.demo/code"
                                                     << "/var/tmp/x"
                                                     << "/var/tmp/x.demo/code";
        QTest::newRow("below a home in /var/tmp") << "/var/tmp/x/code"
                                                  << "/var/tmp/x"
                                                  << "~/code";
        // Replacing every occurrence would give "~/wt~/x"; only the leading one may change.
        QTest::newRow("home text further along") << "/Users/ann/wt/Users/ann/x"
                                                 << "/Users/ann"
                                                 << "~/wt/Users/ann/x";
        QTest::newRow("home only further along") << "/mnt/Users/ann/x"
                                                 << "/Users/ann"
                                                 << "/mnt/Users/ann/x";
        // The slash ending home must not be swallowed with it, or the result would be "~app".
        QTest::newRow("home given with a trailing slash") << "/Users/ann/app"
                                                          << "/Users/ann/"
                                                          << "~/app";
        QTest::newRow("outside home") << "/opt/src/alpha"
                                      << "/Users/ann"
                                      << "/opt/src/alpha";
        // The path ends before home does, so there is no character after the prefix to look at.
        QTest::newRow("shorter than home") << "/Users"
                                           << "/Users/ann"
                                           << "/Users";
        QTest::newRow("no home folder") << "/Users/ann/x"
                                        << ""
                                        << "/Users/ann/x";
        // Every absolute path starts with "/", so treating the root as a home would put "~" in
        // front of all of them. The path is expected back unchanged.
        QTest::newRow("home is the root") << "/Users/ann/x"
                                          << "/"
                                          << "/Users/ann/x";
    }
    void abbreviatingHome()
    {
        // QFETCH finds a column by the variable's name, so these three names must match those
        // given to addColumn.
        QFETCH(QString, path);
        QFETCH(QString, home);
        QFETCH(QString, shown);
        QCOMPARE(PathText::abbreviatingHome(path, home), shown);
    }
};

QTEST_GUILESS_MAIN(TestPathText)
#include "tst_pathtext.moc"
