#pragma once

#include "app/AppcastItem.h"
#include "app/UpdateController.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>

class QNetworkReply;

// The application's own update component: reads the feed address ("SUFeedURL") and the
// automatic-check switch ("SUEnableAutomaticChecks", off when absent) from the application's
// settings, fetches the appcast feed and compares its newest release with the running version.
// Without a feed address it cannot check. Only addresses that `Appcast::isAcceptedUrl` accepts are
// fetched (the feed and every redirect) or offered (the newer release's link); any other ends the
// check as failed. The feed is read as it arrives and given up past 4 MiB. The whole check, redirects
// included, has one deadline from its start (30 s unless set otherwise): a feed still arriving then,
// however slowly, ends the check as failed. The result is shown by the window's update dialog, which
// reads `status` and the release fields.
class AppcastUpdateController : public UpdateController
{
    Q_OBJECT
    // "idle", "checking", "upToDate", "updateAvailable" or "failed".
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString latestVersion READ latestVersion NOTIFY statusChanged)
    Q_PROPERTY(QUrl downloadUrl READ downloadUrl NOTIFY statusChanged)
    Q_PROPERTY(QString currentVersion READ currentVersion CONSTANT)

public:
    static constexpr const char* feedSettingKey = "SUFeedURL";
    static constexpr const char* automaticChecksSettingKey = "SUEnableAutomaticChecks";
    static constexpr std::chrono::milliseconds defaultCheckDeadline = std::chrono::seconds(30);

    // `currentVersion` empty: the application's version.
    explicit AppcastUpdateController(const QString& currentVersion = QString(), QObject* parent = nullptr);

    bool canCheckForUpdates() const override;
    bool automaticallyChecksForUpdates() const override;
    void checkForUpdatesInBackground() override;
    void checkForUpdates() override;

    QString status() const { return m_status; }
    QString latestVersion() const { return m_latest.displayVersion; }
    QUrl downloadUrl() const { return m_latest.downloadUrl; }
    QString currentVersion() const { return m_currentVersion; }
    QUrl feedUrl() const;
    // How long a check may take from its start; for the checks started after the call.
    void setCheckDeadline(std::chrono::milliseconds deadline) { m_checkDeadline = deadline; }

    // Closes the shown result, or stops a check in progress.
    Q_INVOKABLE void dismiss();
    // Hands the newer release's link to the desktop (only while one is offered), then closes.
    Q_INVOKABLE void openDownload();

signals:
    void statusChanged();

private:
    void start(bool userInitiated);
    void finished(QNetworkReply* reply);
    void readAvailable(QNetworkReply* reply);
    void setStatus(const QString& status);
    void setChecking(bool checking);

    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
    // Runs once per check, from its start: when it fires, the reply in flight is given up.
    QTimer m_deadline;
    std::chrono::milliseconds m_checkDeadline = defaultCheckDeadline;
    QString m_currentVersion;
    QString m_status = QStringLiteral("idle");
    AppcastItem m_latest;
    // What the reply in flight has delivered so far.
    QByteArray m_body;
    bool m_checking = false;
    bool m_userInitiated = false;
};
