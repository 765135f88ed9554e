#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>

// The application's user settings, as one call site holds them. They live in the settings file (native
// defaults on macOS, an INI file on Linux) when that file is missing or a regular file of a settings
// file's size; anything else at its place (a named pipe, a folder, a device, a dangling link, a file
// past `maximumFileBytes`) is left alone, never opened nor written over, and the settings live in
// memory instead, shared by the whole process and starting from the defaults.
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
    // Writes the changes to the settings file; nothing to do for settings in memory.
    void sync();

    // Whether these settings live in the settings file (false: in memory for the session).
    bool isStoredInFile() const { return m_settings != nullptr; }
    // Where the settings file is, whatever is there.
    static QString filePath();

private:
    std::unique_ptr<QSettings> m_settings;
};
