#include "text/UserDefaults.h"

#include <QFile>
#include <QIODevice>
#include <QMutex>
#include <QVariantMap>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* settingsOrganization = "Brimwell";
constexpr const char* settingsApplication = "Brimwell";

// The settings that live in memory while the settings file cannot be used.
struct SessionSettings
{
    QMutex lock;
    QVariantMap values;
    // Set when the settings file could not be read or written after all: the settings live here for
    // the rest of the session.
    bool fileFailed = false;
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

// How the settings file can be used.
enum class FileUse {
    // Missing (nothing at the place), or a regular file no larger than a settings file is, following a
    // link to one, that this process may read and write.
    readWrite,
    // Such a file that this process may only read: what it holds is read once, and the settings live
    // in memory from there (Qt would keep a change only in the settings object, which each call site
    // makes anew).
    readOnly,
    // Anything else: not opened at all.
    none,
};

// Looked at with stat and access calls only.
FileUse fileUse(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info = {};
    if (::lstat(native.constData(), &info) != 0)
        return errno == ENOENT ? FileUse::readWrite : FileUse::none;
    if (::stat(native.constData(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size > UserDefaults::maximumFileBytes)
        return FileUse::none;
    if (::faccessat(AT_FDCWD, native.constData(), R_OK | W_OK, AT_EACCESS) == 0)
        return FileUse::readWrite;
    if (::faccessat(AT_FDCWD, native.constData(), R_OK, AT_EACCESS) == 0)
        return FileUse::readOnly;
    return FileUse::none;
}

bool fileHasFailed()
{
    SessionSettings& store = session();
    const QMutexLocker guard(&store.lock);
    return store.fileFailed;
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
    if (fileHasFailed())
        return;
    const FileUse use = fileUse(filePath());
    if (use == FileUse::none)
        return;
    auto settings =
        std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                    QLatin1String(settingsOrganization), QLatin1String(settingsApplication));
    // Read at once: a file that could not be read after all holds nothing for the session.
    if (use == FileUse::readOnly || settings->status() == QSettings::AccessError) {
        keepInMemory(*settings);
        return;
    }
    m_settings = std::move(settings);
}

UserDefaults::~UserDefaults()
{
    if (m_changed)
        sync();
}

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
        m_changed = true;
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
        m_changed = true;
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
        m_changed = true;
        return;
    }
    SessionSettings& store = session();
    const QMutexLocker guard(&store.lock);
    store.values.clear();
}

void UserDefaults::sync()
{
    if (!m_settings)
        return;
    m_changed = false;
    m_settings->sync();
    // Not written (nor the file read again): what this object holds, the changes included, stays for
    // the session in memory, and the file is left as it is.
    if (m_settings->status() == QSettings::AccessError) {
        keepInMemory(*m_settings);
        m_settings.reset();
    }
}

void UserDefaults::keepInMemory(const QSettings& settings)
{
    QVariantMap values;
    for (const QString& key : settings.allKeys())
        values.insert(key, settings.value(key));
    SessionSettings& store = session();
    const QMutexLocker guard(&store.lock);
    store.values = values;
    store.fileFailed = true;
}
