#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>

// The application's user settings, as one call site holds them. They live in the settings file (native
// defaults on macOS, an INI file on Linux) when that file is missing or a regular file of a settings
// file's size that this process may read and write. Anything else at its place (a named pipe, a
// folder, a device, a dangling link, a file past `maximumFileBytes`, a file it may not read) is left
// alone, never opened nor written over, and the settings live in memory instead, shared by the whole
// process and starting from the defaults. A settings file it may read but not write is read once and
// the settings live in memory from what it holds. Once the file turns out not to take a change (a
// missing file in a folder that takes none), or not to be readable after all, the settings held then,
// the changes included, live in memory for the rest of the session. The file is left as it is.
class UserDefaults
{
public:
    // Larger than any settings file this program writes by far.
    static constexpr qint64 maximumFileBytes = 1024 * 1024;

    // Looks at the settings file (without opening it) and picks where the settings live.
    UserDefaults();
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const;
    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);
    bool contains(const QString& key) const;
    void clear();
    // Writes the changes to the settings file; nothing to do for settings in memory. Also done when
    // the object goes, if something changed.
    void sync();

    // Whether these settings live in the settings file (false: in memory for the session).
    bool isStoredInFile() const { return m_settings != nullptr; }
    // Where the settings file is, whatever is there.
    static QString filePath();

private:
    // Makes what `settings` holds the settings of the session, in memory from now on.
    static void keepInMemory(const QSettings& settings);

    std::unique_ptr<QSettings> m_settings;
    // Set or removed since the last write.
    bool m_changed = false;
};
