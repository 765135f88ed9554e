#pragma once

// A stand-in for OrbStack's docker: a shell script at "~/.orbstack/bin/docker" that logs every run
// and answers it by the first of its replies whose pattern matches the run's arguments, plus the
// socket file whose presence lets docker commands run at all. A run no reply matches fails.

#include "TestSupport.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>

class DockerStandIn
{
public:
    // One answer of the stand-in. Flags are paths relative to the home; a flag is set while its
    // file exists.
    struct Reply
    {
        // A shell `case` pattern matched against all the arguments joined by spaces
        // ("'system df -v'*", "*prune*").
        QByteArray pattern = {};
        QByteArray output = {};
        int status = 0;
        // While set, the run fails instead.
        QString failFlag = {};
        // While set, the run waits for `releaseFlag` before it answers.
        QString holdFlag = {};
        QString releaseFlag = {};
        // When not negative, the run replaces the output of that reply with `rewrite`.
        int rewrites = -1;
        QByteArray rewrite = {};
    };

    explicit DockerStandIn(const TestSupport::TemporaryHome& home) : m_home(home) {}

    QString scriptPath() const { return m_home.filePath(QStringLiteral(".orbstack/bin/docker")); }
    QString socketPath() const { return m_home.filePath(QStringLiteral(".orbstack/run/docker.sock")); }

    // Only the existence of the socket path matters, so an empty file will do.
    void createSocket() const { TestSupport::writeFile(socketPath()); }

    // Installs the script; every run prints `output` with `status`.
    void install(const QByteArray& output, int status = 0) const
    {
        install({{.pattern = "*", .output = output, .status = status}});
    }

    // Installs the script answering with `replies`; every run fails while `failFlag` is set.
    void install(const QList<Reply>& replies, const QString& failFlag = {}) const
    {
        QByteArray body = "echo \"$*\" >> " + quoted(logPath()) + "\nprintf '%s\\n' \"$@\" > " +
                          quoted(argumentsPath()) + "\n";
        if (!failFlag.isEmpty())
            body += "if [ -e " + quoted(m_home.filePath(failFlag)) + " ]; then exit 1; fi\n";
        body += "case \"$*\" in\n";
        for (qsizetype index = 0; index < replies.size(); ++index) {
            const Reply& reply = replies.at(index);
            TestSupport::writeFile(replyPath(index), reply.output);
            body += reply.pattern + ")\n";
            if (!reply.failFlag.isEmpty())
                body += "  if [ -e " + quoted(m_home.filePath(reply.failFlag)) + " ]; then exit 1; fi\n";
            if (!reply.holdFlag.isEmpty()) {
                body += "  if [ -e " + quoted(m_home.filePath(reply.holdFlag)) +
                        " ]; then\n    while [ ! -e " + quoted(m_home.filePath(reply.releaseFlag)) +
                        " ]; do sleep 0.05; done\n  fi\n";
            }
            if (reply.rewrites >= 0) {
                const QString rewritePath = replyPath(index) + QStringLiteral("-rewrite");
                TestSupport::writeFile(rewritePath, reply.rewrite);
                body += "  cp " + quoted(rewritePath) + " " + quoted(replyPath(reply.rewrites)) + "\n";
            }
            body +=
                "  cat " + quoted(replyPath(index)) + "; exit " + QByteArray::number(reply.status) + ";;\n";
        }
        body += "esac\nexit 1\n";
        TestSupport::writeScript(scriptPath(), body);
    }

    void set(const QString& flag) const { TestSupport::writeFile(m_home.filePath(flag)); }
    void clear(const QString& flag) const { QFile::remove(m_home.filePath(flag)); }

    bool ran() const { return QFile::exists(argumentsPath()); }

    // The arguments of the last run, one per element.
    QStringList lastArguments() const
    {
        QString text = read(argumentsPath());
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        return text.split(QLatin1Char('\n'));
    }

    // Every run so far, each as its arguments joined by spaces.
    QStringList runs() const { return read(logPath()).split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

    qsizetype runsStartingWith(const QString& prefix) const
    {
        const QStringList all = runs();
        return std::count_if(all.cbegin(), all.cend(),
                             [&](const QString& run) { return run.startsWith(prefix); });
    }

private:
    static QByteArray quoted(const QString& path) { return "'" + QFile::encodeName(path) + "'"; }

    static QString read(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll());
    }

    QString argumentsPath() const { return m_home.filePath(QStringLiteral("docker-stand-in/arguments")); }
    QString logPath() const { return m_home.filePath(QStringLiteral("docker-stand-in/runs")); }
    QString replyPath(qsizetype index) const
    {
        return m_home.filePath(QStringLiteral("docker-stand-in/reply-%1").arg(index));
    }

    const TestSupport::TemporaryHome& m_home;
};
