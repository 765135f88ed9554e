#include "BlockingReads.h"
#include "TestSupport.h"
#include "Unprivileged.h"
#include "app/AppcastUpdateController.h"
#include "app/AppearanceMode.h"
#include "text/Localization.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

namespace {

// What is at the place of the settings file.
enum class Node { regularFile, namedPipe, folder, danglingLink, linkToNamedPipe, oversizedFile };

// A settings file that stores the light appearance, padded to `bytes` with a comment line.
QByteArray settingsText(qint64 bytes = 0)
{
    QByteArray text = "[General]\nappearanceMode=light\n";
    // The comment line adds 3 characters besides its filling, hence the 3 taken off. The text has
    // 31 bytes, so for 2097152 bytes the filling is 2097118 and the total comes out exact.
    if (bytes > text.size())
        text += "; " + QByteArray(bytes - text.size() - 3, 'x') + "\n";
    return text;
}

// Tells whether a node was left alone: a file replaced by renaming another over it shows a new
// inode, and a rewritten one usually a new size. A mode of 0 stands for "nothing there".
struct NodeIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;
    off_t size = 0;
    bool operator==(const NodeIdentity&) const = default;
};

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Uses lstat so that a link is judged itself and not its target; a dangling link would otherwise
// look absent. The size counts for regular files alone and is 0 for other nodes.
NodeIdentity identity(const QString& path)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {info.st_dev, info.st_ino, info.st_mode, S_ISREG(info.st_mode) ? info.st_size : 0};
}

} // namespace

// Lets the enum travel through the QVariant columns of the data table. The macro has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Node)

class TestSettingsFile : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSupport::TemporaryHome> m_home;
    QString m_settingsPath;

    // Puts `node` where the settings file is; returns the named pipe a reader could block on.
    QString place(Node node)
    {
        const QString pipe = m_home->filePath(QStringLiteral("settings-pipe"));
        switch (node) {
        case Node::regularFile:
            TestSupport::writeFile(m_settingsPath, settingsText());
            return QString();
        case Node::oversizedFile:
            TestSupport::writeFile(m_settingsPath, settingsText(2 * 1024 * 1024));
            return QString();
        case Node::namedPipe:
            // If the pipe cannot be made, the empty result means nothing to unblock, and the test
            // then stops at its check that a node exists.
            return BlockingReads::makeFifo(m_settingsPath) ? m_settingsPath : QString();
        case Node::folder:
            QDir().mkpath(m_settingsPath);
            return QString();
        case Node::danglingLink:
            QFile::link(m_home->filePath(QStringLiteral("nothing-here")), m_settingsPath);
            return QString();
        case Node::linkToNamedPipe:
            BlockingReads::makeFifo(pipe);
            QFile::link(pipe, m_settingsPath);
            return pipe;
        }
        return QString();
    }

    void removeNode()
    {
        // isDir() follows links, so links are excluded explicitly: a link must be removed itself,
        // not the contents of a folder it names. Removing a pipe that was not made merely returns
        // false.
        QFileInfo info(m_settingsPath);
        if (info.isDir() && !info.isSymLink())
            QDir(m_settingsPath).removeRecursively();
        else
            QFile::remove(m_settingsPath);
        QFile::remove(m_home->filePath(QStringLiteral("settings-pipe")));
    }

private slots:
    void initTestCase()
    {
        // The temporary home has to exist before the path is asked for, since QSettings derives
        // the path from the environment.
        m_home = std::make_unique<TestSupport::TemporaryHome>();
        QVERIFY(m_home->isValid());
        // Where the program looks: asked while nothing unusual is there yet.
        m_settingsPath = QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Brimwell"),
                                   QStringLiteral("Brimwell"))
                             .fileName();
        // Guards the removal in removeNode(), which can delete a whole folder tree, against a path
        // outside the test area.
        QVERIFY(m_settingsPath.startsWith(QStringLiteral("/var/tmp/brimwell-tests/")));
        QVERIFY(QDir().mkpath(QFileInfo(m_settingsPath).absolutePath()));
    }

    void cleanup()
    {
        // The node goes first, so that the reload does not read the one the last row placed.
        removeNode();
        Localization::reloadFromSettings();
    }

    void onlyARegularFileIsUsed_data()
    {
        QTest::addColumn<Node>("node");
        QTest::addColumn<bool>("usesFile");
        QTest::newRow("regular file") << Node::regularFile << true;
        QTest::newRow("named pipe") << Node::namedPipe << false;
        QTest::newRow("link to a named pipe") << Node::linkToNamedPipe << false;
        QTest::newRow("folder") << Node::folder << false;
        QTest::newRow("dangling link") << Node::danglingLink << false;
        QTest::newRow("file far past a settings file's size") << Node::oversizedFile << false;
    }

    // What a start reads (the language, the appearance, the update feed and switch) and what the menus
    // write: a settings file that is not a regular file is neither opened nor written over, the
    // defaults hold and what is chosen is kept for the session.
    void onlyARegularFileIsUsed()
    {
        QFETCH(Node, node);
        QFETCH(bool, usesFile);
        const QString pipe = place(node);
        const NodeIdentity before = identity(m_settingsPath);
        QVERIFY(before.mode != 0);

        // These start values, except that of chosenAppearance, differ from the expected ones, so a
        // read that did not happen cannot pass for a correct result.
        AppLanguage language = AppLanguage::english;
        AppearanceMode appearance = AppearanceMode::system, chosenAppearance = AppearanceMode::system;
        AppLanguage chosenLanguage = AppLanguage::system;
        QVariant feed, automatic;
        const bool ended = BlockingReads::endsWithoutBlocking(
            [&] {
                Localization::reloadFromSettings();
                language = Localization::language();
                appearance = storedAppearanceMode();
                const auto settings = Localization::userDefaults();
                feed = settings->value(QLatin1String(AppcastUpdateController::feedSettingKey));
                automatic =
                    settings->value(QLatin1String(AppcastUpdateController::automaticChecksSettingKey));
                storeAppearanceMode(AppearanceMode::system);
                Localization::setLanguage(AppLanguage::english);
                // Reading again after a reload shows that the choices outlast it, also in the rows
                // where the file cannot be used.
                Localization::reloadFromSettings();
                chosenAppearance = storedAppearanceMode();
                chosenLanguage = Localization::language();
            },
            pipe);
        QVERIFY2(ended, "a settings read blocked");

        QCOMPARE(language, AppLanguage::system);
        // Light can come from the file alone, and dark is the default. The oversized file also
        // says light, so dark there shows that its text was not used.
        QCOMPARE(appearance, usesFile ? AppearanceMode::light : AppearanceMode::dark);
        QVERIFY(!feed.isValid());
        QVERIFY(!automatic.isValid());
        QCOMPARE(chosenAppearance, AppearanceMode::system);
        QCOMPARE(chosenLanguage, AppLanguage::english);
        if (usesFile) {
            const QByteArray written = contents(m_settingsPath);
            QVERIFY(written.contains("appearanceMode=system"));
            QVERIFY(written.contains("BrimwellLanguage=en"));
        } else {
            QCOMPARE(identity(m_settingsPath), before);
        }
        // The session's settings start over for the next row.
        Localization::userDefaults()->clear();
    }

    void settingsThatCannotBeStoredHoldForTheSession_data()
    {
        QTest::addColumn<int>("mode");      // of a settings file that stores the light appearance; -1: none
        QTest::addColumn<QString>("start"); // the appearance read first
        QTest::newRow("a file it can neither read nor write") << 0000 << "dark";
        QTest::newRow("a file it can only read") << 0644 << "light";
        QTest::newRow("no file, in a folder that takes none") << -1 << "dark";
    }

    // Run as a user who may not write the settings file (nor, for mode 000, read it): the settings
    // start from what the file holds when it can be read, else from the defaults; what is chosen
    // reads back at once and for the rest of the session, and the file is left as it is, same bytes,
    // same mode.
    void settingsThatCannotBeStoredHoldForTheSession()
    {
        QFETCH(int, mode);
        QFETCH(QString, start);
        if (!Unprivileged::nobody())
            QSKIP("this system has no unprivileged user to run as");
        // The folders that lead to the settings file are the suite's own (root's): others may pass.
        const QString folder = QFileInfo(m_settingsPath).absolutePath();
        const QString sandbox = QFileInfo(folder).absolutePath();
        for (const QString& path : {sandbox, folder})
            QVERIFY(::chmod(QFile::encodeName(path).constData(), 0755) == 0);
        if (mode >= 0) {
            TestSupport::writeFile(m_settingsPath, settingsText());
            QVERIFY(::chmod(QFile::encodeName(m_settingsPath).constData(), mode_t(mode)) == 0);
        }
        const NodeIdentity before = identity(m_settingsPath);
        const QByteArray bytes = contents(m_settingsPath);

        const std::optional<QByteArray> outcome = Unprivileged::run([this] {
            struct stat info = {};
            const bool reachable =
                ::lstat(QFile::encodeName(m_settingsPath).constData(), &info) == 0 || errno == ENOENT;
            Localization::reloadFromSettings();
            const AppearanceMode start = storedAppearanceMode();
            storeAppearanceMode(AppearanceMode::system);
            const AppearanceMode atOnce = storedAppearanceMode();
            Localization::setLanguage(AppLanguage::english);
            Localization::reloadFromSettings();
            return QStringList{reachable ? QStringLiteral("reachable") : QStringLiteral("unreachable"),
                               rawValue(start), rawValue(atOnce), rawValue(Localization::language()),
                               rawValue(storedAppearanceMode())}
                .join(QLatin1Char(' '))
                .toUtf8();
        });
        for (const QString& path : {sandbox, folder})
            ::chmod(QFile::encodeName(path).constData(), 0700);

        QVERIFY2(outcome, "the settings could not be tried as an unprivileged user");
        QCOMPARE(QString::fromUtf8(*outcome), "reachable " + start + " system en system");
        QCOMPARE(identity(m_settingsPath), before);
        QCOMPARE(contents(m_settingsPath), bytes);
    }
};

QTEST_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
