#pragma once

// Small helpers shared by the tests: fixture folders outside /tmp, files and stand-in scripts.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <sys/stat.h>

namespace TestSupport {

// A fresh folder under /var/tmp (fixtures for worktrees and agent logs must not lie under /tmp).
inline QString fixtureRoot()
{
    return QStringLiteral("/var/tmp/brimwell-tests");
}

// Writes `contents` to `path`, creating the parent folders.
inline void writeFile(const QString& path, const QByteArray& contents = {})
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(contents);
}

// Fills `folder` with what a link may point at: a 5,000-byte "log.jsonl", a "folder" holding a
// 7,000-byte "inner.jsonl", and "sparse", a 10 GiB sparse file that takes almost no space.
inline void writeLinkTargets(const QString& folder)
{
    writeFile(folder + QStringLiteral("/log.jsonl"), QByteArray(5000, 'l'));
    writeFile(folder + QStringLiteral("/folder/inner.jsonl"), QByteArray(7000, 'f'));
    QFile sparse(folder + QStringLiteral("/sparse"));
    QVERIFY(sparse.open(QIODevice::WriteOnly));
    QVERIFY(sparse.resize(qint64(10) << 30));
}

// Writes an executable shell script (a stand-in for an outside tool).
inline void writeScript(const QString& path, const QByteArray& body)
{
    writeFile(path, QByteArray("#!/bin/sh\n") + body);
    ::chmod(QFile::encodeName(path).constData(), 0755);
}

// A temporary home folder under /var/tmp; HOME, TMPDIR and XDG_* point into it while it lives,
// and everything is restored and removed at the end.
class TemporaryHome
{
public:
    TemporaryHome() : m_dir(prepare())
    {
        m_oldHome = qgetenv("HOME");
        m_oldTmp = qgetenv("TMPDIR");
        m_oldData = qgetenv("XDG_DATA_HOME");
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        QDir().mkpath(tmpDir());
        qputenv("HOME", path().toUtf8());
        qputenv("TMPDIR", tmpDir().toUtf8());
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
    }
    ~TemporaryHome()
    {
        restore("HOME", m_oldHome);
        restore("TMPDIR", m_oldTmp);
        restore("XDG_DATA_HOME", m_oldData);
        restore("XDG_CONFIG_HOME", m_oldConfig);
    }
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    // The home folder, without a trailing "/".
    QString path() const { return m_dir.path(); }
    // The per-user temporary folder, laid out like the platform's "…/T" folder.
    QString tmpDir() const { return path() + QStringLiteral("/var/folders/zz/T"); }
    QString filePath(const QString& relative) const { return path() + QLatin1Char('/') + relative; }

private:
    static QString prepare()
    {
        QDir().mkpath(fixtureRoot());
        return fixtureRoot() + QStringLiteral("/home-XXXXXX");
    }
    static void restore(const char* name, const QByteArray& value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    QTemporaryDir m_dir;
    QByteArray m_oldHome, m_oldTmp, m_oldData, m_oldConfig;
};

} // namespace TestSupport
