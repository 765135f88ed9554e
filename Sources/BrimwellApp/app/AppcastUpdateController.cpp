#include "app/AppcastUpdateController.h"

#include "app/Appcast.h"
#include "text/Localization.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

// Feeds are small; a larger answer is not a feed.
constexpr qint64 maximumFeedBytes = 4 * 1024 * 1024;
constexpr int transferTimeoutMs = 30000;

} // namespace

AppcastUpdateController::AppcastUpdateController(const QString& currentVersion, QObject* parent)
    : UpdateController(parent),
      m_currentVersion(currentVersion.isEmpty() ? QCoreApplication::applicationVersion() : currentVersion)
{}

QUrl AppcastUpdateController::feedUrl() const
{
    const QString text =
        Localization::userDefaults()->value(QLatin1String(feedSettingKey)).toString().trimmed();
    const QUrl url(text);
    if (!url.isValid() || url.isRelative())
        return QUrl();
    return url;
}

bool AppcastUpdateController::canCheckForUpdates() const
{
    return !m_checking && !feedUrl().isEmpty();
}

bool AppcastUpdateController::automaticallyChecksForUpdates() const
{
    return Localization::userDefaults()->value(QLatin1String(automaticChecksSettingKey), false).toBool();
}

void AppcastUpdateController::checkForUpdatesInBackground()
{
    start(false);
}

void AppcastUpdateController::checkForUpdates()
{
    start(true);
}

void AppcastUpdateController::start(bool userInitiated)
{
    if (!canCheckForUpdates())
        return;
    m_userInitiated = userInitiated;
    m_latest = AppcastItem();
    setChecking(true);
    if (userInitiated)
        setStatus(QStringLiteral("checking"));

    QNetworkRequest request(feedUrl());
    request.setTransferTimeout(transferTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_reply = m_network.get(request);
    QNetworkReply* reply = m_reply;
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > maximumFeedBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
}

void AppcastUpdateController::finished(QNetworkReply* reply)
{
    reply->deleteLater();
    if (reply != m_reply)
        return;
    m_reply = nullptr;

    const int httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    std::optional<QList<AppcastItem>> items;
    if (reply->error() == QNetworkReply::NoError && (httpStatus == 0 || httpStatus / 100 == 2))
        items = Appcast::parse(reply->readAll());

    QString result = QStringLiteral("failed");
    if (items) {
        const std::optional<AppcastItem> newest = Appcast::newest(*items);
        if (newest && Appcast::compareVersions(newest->version, m_currentVersion) > 0) {
            m_latest = *newest;
            result = QStringLiteral("updateAvailable");
        } else {
            result = QStringLiteral("upToDate");
        }
    }
    setChecking(false);
    // A background check speaks up only for a newer version.
    if (m_userInitiated || result == QLatin1String("updateAvailable"))
        setStatus(result);
    else
        setStatus(QStringLiteral("idle"));
}

void AppcastUpdateController::dismiss()
{
    if (m_reply) {
        QNetworkReply* reply = m_reply;
        m_reply = nullptr;
        reply->abort();
        setChecking(false);
    }
    setStatus(QStringLiteral("idle"));
}

void AppcastUpdateController::setStatus(const QString& status)
{
    if (status == m_status && status != QLatin1String("updateAvailable"))
        return;
    m_status = status;
    emit statusChanged();
}

void AppcastUpdateController::setChecking(bool checking)
{
    const bool before = canCheckForUpdates();
    m_checking = checking;
    if (canCheckForUpdates() != before)
        emit canCheckForUpdatesChanged(canCheckForUpdates());
}
