#pragma once

// Mounts made by a test, taken away again when it ends (before its fixture goes).

#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

namespace TestSupport {

class Mounts
{
public:
    Mounts() = default;
    Mounts(const Mounts&) = delete;
    Mounts& operator=(const Mounts&) = delete;
    ~Mounts()
    {
        for (auto point = m_points.crbegin(); point != m_points.crend(); ++point)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), *point});
    }

    // Runs `mount` with `arguments`, the mount point last; the system's complaint when it fails.
    std::optional<QString> mount(const QStringList& arguments)
    {
        QProcess process;
        process.start(QStringLiteral("mount"), arguments);
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0) {
            const QString complaint = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
            return complaint.isEmpty() ? process.errorString() : complaint;
        }
        m_points.append(arguments.last());
        return std::nullopt;
    }

private:
    QStringList m_points;
};

} // namespace TestSupport
