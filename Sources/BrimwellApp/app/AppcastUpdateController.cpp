/*
 * Runs one update check at a time as a chain of network callbacks. The start step sends the
 * request and arms the deadline, arriving bytes collect in `m_body`, and the finished handler
 * turns them into a status. Deadline, size cap and refused redirects all abort the reply, so they
 * end in that same handler as errors. `m_reply` marks the current check: a reply that no longer
 * matches it is ignored, which is how a dismissal stays silent.
 */
#include "app/AppcastUpdateController.h"

#include "app/Appcast.h"
#include "text/Localization.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <utility>

namespace {

// Feeds are small; a larger answer is not a feed.
constexpr qint64 maximumFeedBytes = 4 * 1024 * 1024;

} // namespace

AppcastUpdateController::AppcastUpdateController(const QString& currentVersion, QObject* parent)
    : UpdateController(parent),
      m_currentVersion(currentVersion.isEmpty() ? QCoreApplication::applicationVersion() : currentVersion)
{
    // One deadline for the whole check: a transfer timeout starts again with every byte that arrives,
    // and with every redirect.
    m_deadline.setSingleShot(true);
    // `m_reply` stays set here, unlike in `dismiss()`, so the abort still reaches `finished()` and
    // counts as a failed check.
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        if (m_reply)
            m_reply->abort();
    });
}

QUrl AppcastUpdateController::feedUrl() const
{
    const QString text =
        Localization::userDefaults()->value(QLatin1String(feedSettingKey)).toString().trimmed();
    // Text without a scheme parses as a relative URL and counts as no feed, just like an empty
    // setting.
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
    // A call during a running check is dropped, so `m_userInitiated`, `m_latest` and `m_body` keep
    // belonging to the check in flight.
    if (!canCheckForUpdates())
        return;
    m_userInitiated = userInitiated;
    m_latest = AppcastItem();
    m_body.clear();
    const QUrl feed = feedUrl();
    // A feed that is not safe to fetch (a local file, a named pipe, plain http elsewhere) is never
    // asked for.
    if (!Appcast::isAcceptedUrl(feed)) {
        // A background check fails quietly.
        if (userInitiated)
            setStatus(QStringLiteral("failed"));
        return;
    }
    setChecking(true);
    if (userInitiated)
        setStatus(QStringLiteral("checking"));

    QNetworkRequest request(feed);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    m_reply = m_network.get(request);
    QNetworkReply* reply = m_reply;
    // Qt buffers no more than the cap; what arrives is taken at once and the transfer given up past it.
    reply->setReadBufferSize(maximumFeedBytes);
    // Under the user-verified policy a redirect is followed only once `redirectAllowed` is
    // emitted.
    connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& target) {
        if (Appcast::isAcceptedUrl(target))
            emit reply->redirectAllowed();
        else
            reply->abort();
    });
    // Gives up early when the announced length is too large; an answer without a length is caught
    // by the count in `readAvailable()`.
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maximumFeedBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { readAvailable(reply); });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
    m_deadline.start(m_checkDeadline);
}

void AppcastUpdateController::readAvailable(QNetworkReply* reply)
{
    if (reply != m_reply)
        return;
    // Reads at most one byte past the cap, enough to tell "too large" from "exactly full": with
    // 4194300 bytes held it asks for up to 5, and a total of 4194305 aborts.
    m_body += reply->read(maximumFeedBytes + 1 - m_body.size());
    if (m_body.size() > maximumFeedBytes)
        reply->abort();
}

void AppcastUpdateController::finished(QNetworkReply* reply)
{
    reply->deleteLater();
    if (reply != m_reply)
        return;
    m_deadline.stop();
    // Takes the bytes still buffered. This must come before `m_reply` is cleared, or
    // `readAvailable()` would ignore the reply.
    if (reply->error() == QNetworkReply::NoError)
        readAvailable(reply);
    m_reply = nullptr;
    const QByteArray body = std::exchange(m_body, QByteArray());

    const int httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    std::optional<QList<AppcastItem>> items;
    // A status of 0 means the reply carried no HTTP status; otherwise any 2xx passes. The size is
    // tested again because aborting an already finished reply does not turn it into an error.
    if (reply->error() == QNetworkReply::NoError && (httpStatus == 0 || httpStatus / 100 == 2) &&
        body.size() <= maximumFeedBytes)
        items = Appcast::parse(body);

    QString result = QStringLiteral("failed");
    if (items) {
        const std::optional<AppcastItem> newest = Appcast::newest(*items);
        // A feed that parses but lists no releases also lands in the else branch, as up to date. A
        // newer release with a refused link keeps "failed".
        if (newest && Appcast::compareVersions(newest->version, m_currentVersion) > 0) {
            // A release is offered only with a link that is safe to hand to the desktop.
            if (Appcast::isAcceptedUrl(newest->downloadUrl)) {
                m_latest = *newest;
                result = QStringLiteral("updateAvailable");
            }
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
    m_deadline.stop();
    if (m_reply) {
        QNetworkReply* reply = m_reply;
        // Cleared before the abort, which emits `finished` synchronously: the handler then sees a
        // foreign reply and only schedules its deletion.
        m_reply = nullptr;
        reply->abort();
        setChecking(false);
    }
    setStatus(QStringLiteral("idle"));
}

void AppcastUpdateController::openDownload()
{
    if (m_status == QLatin1String("updateAvailable") && Appcast::isAcceptedUrl(m_latest.downloadUrl))
        QDesktopServices::openUrl(m_latest.downloadUrl);
    dismiss();
}

void AppcastUpdateController::setStatus(const QString& status)
{
    // "updateAvailable" is announced even when repeated, since the version and link share this
    // signal and may have changed.
    if (status == m_status && status != QLatin1String("updateAvailable"))
        return;
    m_status = status;
    emit statusChanged();
}

void AppcastUpdateController::setChecking(bool checking)
{
    // Compares the computed answer rather than the flag, because it also depends on the feed
    // setting: without a usable feed it stays false and nothing is emitted.
    const bool before = canCheckForUpdates();
    m_checking = checking;
    if (canCheckForUpdates() != before)
        emit canCheckForUpdatesChanged(canCheckForUpdates());
}
