/*
 * Starts the listed test programs one by one as child processes, with HOME set to a fresh empty
 * folder, and then walks that folder. A row passes when the child ended normally with exit code 0
 * and the folder still has no entry. The exit is checked before the folder, because a program that
 * died early would leave it empty without proving anything.
 */
#include "TestSupport.h"

#include <QDirIterator>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

// Test programs that store settings (the language and the appearance, inside a temporary home and
// outside one) are run with HOME pointing at a stand-in for the real home of whoever runs the suite:
// afterwards that folder must hold nothing at all.
class TestHomeIsolation : public QObject
{
    Q_OBJECT

private slots:
    void realHomeStaysUntouched_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("language set before any temporary home") << QStringLiteral("app_tst_appmodel");
        QTest::newRow("language set in initTestCase") << QStringLiteral("app_tst_rulepage");
        QTest::newRow("appearance stored") << QStringLiteral("app_tst_theme");
        QTest::newRow("core language setting") << QStringLiteral("core_tst_localization");
    }

    void realHomeStaysUntouched()
    {
        QFETCH(QString, program);
        const QString executable = QStringLiteral(BRIMWELL_TEST_BINARY_DIR "/") + program;
        if (!QFileInfo(executable).isExecutable())
            QSKIP(qPrintable(program + QStringLiteral(" is not built")));

        QDir().mkpath(TestSupport::fixtureRoot());
        QTemporaryDir realHome(TestSupport::fixtureRoot() + QStringLiteral("/real-home-XXXXXX"));
        QVERIFY(realHome.isValid());

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), realHome.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // On Unix, Qt prefers the XDG variables to HOME for its standard folders. Inherited values
        // would send the child's files elsewhere, where the walk below does not look.
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "TMPDIR"})
            environment.remove(QString::fromLatin1(name));

        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(realHome.path());
        // Merged so that the failure text below, the last 2000 bytes of output, holds the error
        // stream too.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(executable, {});
        QVERIFY2(process.waitForFinished(120000), qPrintable(program));
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
                 process.readAll().right(2000).constData());

        QStringList left;
        // Hidden entries must be asked for, as settings usually land in dot folders such as
        // .config. System entries add dangling links and named pipes.
        QDirIterator it(realHome.path(),
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            left.append(it.next());
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestHomeIsolation)
#include "tst_homeisolation.moc"
