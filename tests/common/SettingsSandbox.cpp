// Linked into every test executable: before any test runs, the user settings of the process are
// pointed at a folder of its own under the fixture root, removed again when the process ends. So a
// setting written anywhere in a test (inside a temporary home or not) never reaches the settings of
// whoever runs the suite, and tests of one process share one fresh settings file.

#include <QDir>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

namespace {

QString sandboxTemplate()
{
    const QString root = QStringLiteral("/var/tmp/brimwell-tests");
    QDir().mkpath(root);
    return root + QStringLiteral("/settings-XXXXXX");
}

class SettingsSandbox
{
public:
    SettingsSandbox() : m_dir(sandboxTemplate())
    {
        // Without its folder the process must not fall back to the real settings: an unusable path
        // makes every write fail instead.
        const QString path = m_dir.isValid() ? m_dir.path() : QStringLiteral("/nonexistent/brimwell-tests");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
    }

private:
    QTemporaryDir m_dir;
};

const SettingsSandbox sandbox;

} // namespace
