#include "text/UserDefaults.h"

#include <QFile>
#include <QIODevice>
#include <QMutex>
#include <QVariantMap>

#include <cerrno>
#include <sys/stat.h>

namespace {

constexpr const char* settingsOrganization = "Brimwell";
constexpr const char* settingsApplication = "Brimwell";

// The settings that live in memory while the settings file cannot be used.
struct SessionSettings
{
    QMutex lock;
    QVariantMap values;
};

SessionSettings& session()
{
    static SessionSettings instance;
    return instance;
}

bool ignoreRead(QIODevice&, QSettings::SettingsMap&)
{
    return true;
}

bool refuseWrite(QIODevice&, const QSettings::SettingsMap&)
{
    return false;
}

// Qt keeps the settings folder to itself (`QSettings::setPath`), so the settings file's place is asked
// of a settings object of a format that names the same file with a "/" after it: Qt looks there only
// when a folder is at that place (a named pipe or a file fails with "not a folder"), reads nothing and
// writes nothing, as nothing is ever set in it.
QString probedFilePath()
{
    static const QSettings::Format probe =
        QSettings::registerFormat(QStringLiteral("conf/"), ignoreRead, refuseWrite);
    const QSettings settings(probe, QSettings::UserScope, QLatin1String(settingsOrganization),
                             QLatin1String(settingsApplication));
    QString path = settings.fileName();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// Missing (nothing at the place), or a regular file no larger than a settings file is, following a
// link to one. Looked at with stat calls only.
bool isUsable(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info = {};
    if (::lstat(native.constData(), &info) != 0)
        return errno == ENOENT;
    if (::stat(native.constData(), &info) != 0)
        return false;
    return S_ISREG(info.st_mode) && info.st_size <= UserDefaults::maximumFileBytes;
}

} // namespace

QString UserDefaults::filePath()
{
#ifdef Q_OS_DARWIN
    // The native defaults are read by the system's preferences service, not by this process.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QLatin1String(settingsOrganization),
                     QLatin1String(settingsApplication))
        .fileName();
#else
    return probedFilePath();
#endif
}

UserDefaults::UserDefaults()
{
    if (isUsable(filePath()))
        m_settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                 QLatin1String(settingsOrganization),
                                                 QLatin1String(settingsApplication));
}

UserDefaults::~UserDefaults() = default;

QVariant UserDefaults::value(const QString& key, const QVariant& defaultValue) const
{
    if (m_settings)
        return m_settings->value(key, defaultValue);
    SessionSettings& store = session();
    const QMutexLocker guard(&store.lock);
    return store.values.value(key, defaultValue);
}

void UserDefaults::setValue(const QString& key, const QVariant& value)
{
    if (m_settings) {
        m_settings->setValue(key, value);
        return;
    }
    SessionSettings& store = session();
    const QMutexLocker guard(&store.lock);
    store.values.insert(key, value);
}

void UserDefaults::remove(const QString& key)
{
    if (m_settings) {
        m_settings->remove(key);
        return;
    }
    SessionSettings& store = session();
    const QMutexLocker guard(&store.lock);
    store.values.remove(key);
}

bool UserDefaults::contains(const QString& key) const
{
    if (m_settings)
        return m_settings->contains(key);
    SessionSettings& store = session();
    const QMutexLocker guard(&store.lock);
    return store.values.contains(key);
}

void UserDefaults::clear()
{
    if (m_settings) {
        m_settings->clear();
        return;
    }
    SessionSettings& store = session();
    const QMutexLocker guard(&store.lock);
    store.values.clear();
}

void UserDefaults::sync()
{
    if (m_settings)
        m_settings->sync();
}
