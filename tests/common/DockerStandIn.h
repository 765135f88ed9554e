#pragma once

// A stand-in for OrbStack's docker: a shell script at "~/.orbstack/bin/docker" that records its
// arguments and answers with a prepared output and exit status, plus the socket file whose presence
// lets docker commands run at all.

#include "TestSupport.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

class DockerStandIn
{
public:
    explicit DockerStandIn(const TestSupport::TemporaryHome& home) : m_home(home) {}

    QString scriptPath() const { return m_home.filePath(QStringLiteral(".orbstack/bin/docker")); }
    QString socketPath() const { return m_home.filePath(QStringLiteral(".orbstack/run/docker.sock")); }

    // Only the existence of the socket path matters, so an empty file will do.
    void createSocket() const { TestSupport::writeFile(socketPath()); }

    // Installs the script; every run records its arguments and prints `output` with `status`.
    void install(const QByteArray& output, int status = 0) const
    {
        TestSupport::writeFile(outputPath(), output);
        TestSupport::writeScript(scriptPath(), "printf '%s\\n' \"$@\" > '" +
                                                   QFile::encodeName(argumentsPath()) + "'\ncat '" +
                                                   QFile::encodeName(outputPath()) + "'\nexit " +
                                                   QByteArray::number(status) + "\n");
    }

    bool ran() const { return QFile::exists(argumentsPath()); }

    // The arguments of the last run, one per element.
    QStringList lastArguments() const
    {
        QFile file(argumentsPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QString text = QString::fromUtf8(file.readAll());
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        return text.split(QLatin1Char('\n'));
    }

private:
    QString argumentsPath() const { return m_home.filePath(QStringLiteral("docker-stand-in/arguments")); }
    QString outputPath() const { return m_home.filePath(QStringLiteral("docker-stand-in/output")); }

    const TestSupport::TemporaryHome& m_home;
};
