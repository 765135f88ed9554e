/*
 * Checks the lookup from rule ids to maintenance commands and the running of such a command
 * through a shell. A lookup is compared by id, command line and detail text, and an id without a
 * command must give an empty optional. A run is reduced to one bool, which is true only if the
 * shell could be started and its line ended with success.
 */
#include "system/MaintenanceCommands.h"
#include "text/CoreText.h"

#include "TestSupport.h"

#include <QtTest>

#include <optional>

using namespace TestSupport;

class TestMaintenance : public QObject
{
    Q_OBJECT

private slots:
    void commandForRule_data()
    {
        QTest::addColumn<QString>("ruleId");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("detailKey"); // empty when the rule has no command

        QTest::newRow("pnpm") << QStringLiteral("pm.pnpm") << QStringLiteral("pnpm store prune")
                              << QStringLiteral(
                                     "删除 store 中不再被任何项目引用的包(官方推荐,只作用于现用版本)");
        QTest::newRow("homebrew") << QStringLiteral("pm.homebrew")
                                  << QStringLiteral("brew cleanup --prune=all")
                                  << QStringLiteral("清理所有旧版本安装包与过期下载");
        QTest::newRow("go build") << QStringLiteral("pm.go-build") << QStringLiteral("go clean -cache")
                                  << QStringLiteral("官方方式清空 Go 构建缓存");
        QTest::newRow("simulators") << QStringLiteral("xcode.simulator-devices")
                                    << QStringLiteral("xcrun simctl delete unavailable")
                                    << QStringLiteral(
                                           "删除已失效/系统版本过时的模拟器设备,现役模拟器不受影响");
        QTest::newRow("npm has none") << QStringLiteral("pm.npm") << QString() << QString();
        QTest::newRow("empty id") << QString() << QString() << QString();
        QTest::newRow("case matters") << QStringLiteral("PM.PNPM") << QString() << QString();
    }
    void commandForRule()
    {
        QFETCH(QString, ruleId);
        QFETCH(QString, command);
        QFETCH(QString, detailKey);
        const std::optional<MaintenanceCommand> found = MaintenanceCommands::command(ruleId);
        // An empty key marks the rows that expect no command, and they must leave before found is
        // dereferenced.
        if (detailKey.isEmpty()) {
            QVERIFY(!found);
            return;
        }
        QVERIFY(found);
        QCOMPARE(found->id, ruleId);
        QCOMPARE(found->command, command);
        QCOMPARE(found->detail, coreText(detailKey));
        // Without this, an empty text on both sides would pass the comparison above.
        QVERIFY(!found->detail.isEmpty());
    }

    void run_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<bool>("expected");

        QTest::newRow("succeeds") << QStringLiteral("true") << true;
        QTest::newRow("succeeds with output") << QStringLiteral("echo cleaned") << true;
        // The shell itself starts, but it cannot find the program and ends with a non-zero status.
        QTest::newRow("program not installed")
            << QStringLiteral("brimwell-no-such-program-7f3a --flag") << false;
        // Output does not count as success: the echo works, yet the line ends with status 3.
        QTest::newRow("fails") << QStringLiteral("echo half; exit 3") << false;
        // Passes only if a shell interprets the line: the substitution gives "a b", the double
        // quotes keep it one word, and && depends on the result of test.
        QTest::newRow("runs as a shell line")
            << QStringLiteral("test \"$(echo a b)\" = 'a b' && echo yes") << true;
    }
    void run()
    {
        QFETCH(QString, commandLine);
        QFETCH(bool, expected);
        // A login shell reads start-up files from the home folder, so a fresh one keeps the user's
        // own profile out of the result.
        TemporaryHome home;
        QVERIFY(home.isValid());
        // A stand-in login shell that takes the same "-l -c LINE" arguments.
        const MaintenanceCommand command{QStringLiteral("pm.test"), commandLine, QString()};
        QCOMPARE(MaintenanceCommands::run(command, QStringLiteral("/bin/sh")), expected);
    }

    void missingShellGivesFalse()
    {
        const MaintenanceCommand command{QStringLiteral("pm.test"), QStringLiteral("true"), QString()};
        QVERIFY(!MaintenanceCommands::run(command, QStringLiteral("/var/tmp/brimwell-no-such-shell")));
        // The default shell may or may not exist on the machine, so the call that relies on it is
        // checked only where it is absent and the answer is known to be false.
        if (!QFileInfo::exists(QString::fromLatin1(MaintenanceCommands::defaultShell)))
            QVERIFY(!MaintenanceCommands::run(command));
    }
};

QTEST_GUILESS_MAIN(TestMaintenance)
#include "tst_maintenance.moc"
