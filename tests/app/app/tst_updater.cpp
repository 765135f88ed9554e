#include "TestSupport.h"
#include "app/Appcast.h"
#include "app/AppcastUpdateController.h"
#include "app/Updater.h"
#include "text/Localization.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

namespace {

// Serves one fixed HTTP answer to every request on a loopback port.
class FeedServer : public QObject
{
public:
    FeedServer(int status, const QByteArray& body) : m_status(status), m_body(body)
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_request += socket->readAll();
                    if (!m_request.contains("\r\n\r\n"))
                        return;
                    ++m_requests;
                    m_request.clear();
                    socket->write("HTTP/1.1 " + QByteArray::number(m_status) +
                                  " X\r\nContent-Type: application/xml\r\n" +
                                  "Content-Length: " + QByteArray::number(m_body.size()) +
                                  "\r\nConnection: close\r\n\r\n" + m_body);
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString url() const
    {
        return QStringLiteral("http://127.0.0.1:%1/appcast.xml").arg(m_server.serverPort());
    }
    int requests() const { return m_requests; }

private:
    QTcpServer m_server;
    int m_status;
    QByteArray m_body;
    QByteArray m_request;
    int m_requests = 0;
};

QByteArray feed(const QList<QByteArray>& versions)
{
    QByteArray items;
    for (const QByteArray& version : versions)
        items += "<item><title>Brimwell " + version +
                 "</title><enclosure url=\"https://example.com/Brimwell-" + version +
                 ".zip\" sparkle:version=\"" + version +
                 "\" length=\"1\" type=\"application/octet-stream\"/></item>";
    return "<?xml version=\"1.0\"?><rss version=\"2.0\" "
           "xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">"
           "<channel><title>Brimwell</title>" +
           items + "</channel></rss>";
}

void configure(const QString& feedUrl, bool automatic)
{
    const auto settings = Localization::userDefaults();
    if (feedUrl.isEmpty())
        settings->remove(QLatin1String(AppcastUpdateController::feedSettingKey));
    else
        settings->setValue(QLatin1String(AppcastUpdateController::feedSettingKey), feedUrl);
    settings->setValue(QLatin1String(AppcastUpdateController::automaticChecksSettingKey), automatic);
}

} // namespace

class TestUpdater : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSupport::TemporaryHome> m_home;

private slots:
    void initTestCase()
    {
        m_home = std::make_unique<TestSupport::TemporaryHome>();
        QVERIFY(m_home->isValid());
    }

    void userCheck_data()
    {
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("latest");
        QTest::newRow("newer") << 200 << feed({"1.0.0", "2.1.0", "1.9.5"}) << "updateAvailable"
                               << "2.1.0";
        QTest::newRow("newer by a two-digit part") << 200 << feed({"1.10"}) << "updateAvailable"
                                                   << "1.10";
        QTest::newRow("same") << 200 << feed({"1.9.0"}) << "upToDate"
                              << "";
        QTest::newRow("same, shorter") << 200 << feed({"1.9"}) << "upToDate"
                                       << "";
        QTest::newRow("older") << 200 << feed({"1.2.3", "0.9"}) << "upToDate"
                               << "";
        QTest::newRow("empty feed") << 200 << feed({}) << "upToDate"
                                    << "";
        QTest::newRow("broken feed") << 200 << QByteArray("<rss><channel><item><enclosure") << "failed"
                                     << "";
        QTest::newRow("not a feed") << 200 << QByteArray("<html><body>hello</body></html>") << "failed"
                                    << "";
        QTest::newRow("server error") << 500 << feed({"2.0"}) << "failed"
                                      << "";
    }

    void userCheck()
    {
        QFETCH(int, httpStatus);
        QFETCH(QByteArray, body);
        QFETCH(QString, status);
        QFETCH(QString, latest);
        FeedServer server(httpStatus, body);
        configure(server.url(), false);
        AppcastUpdateController controller(QStringLiteral("1.9.0"));
        QVERIFY(controller.canCheckForUpdates());
        QSignalSpy canCheck(&controller, &UpdateController::canCheckForUpdatesChanged);

        controller.checkForUpdates();
        QCOMPARE(controller.status(), QStringLiteral("checking"));
        QVERIFY(!controller.canCheckForUpdates());
        QTRY_VERIFY_WITH_TIMEOUT(controller.status() != QLatin1String("checking"), 20000);
        QCOMPARE(controller.status(), status);
        QCOMPARE(controller.latestVersion(), latest);
        if (!latest.isEmpty())
            QCOMPARE(controller.downloadUrl(),
                     QUrl(QStringLiteral("https://example.com/Brimwell-") + latest + QStringLiteral(".zip")));
        QVERIFY(controller.canCheckForUpdates());
        QCOMPARE(canCheck.count(), 2);
        QCOMPARE(server.requests(), 1);

        controller.dismiss();
        QCOMPARE(controller.status(), QStringLiteral("idle"));
    }

    void noFeedCannotCheck_data()
    {
        QTest::addColumn<QString>("feed");
        QTest::newRow("absent") << QString();
        QTest::newRow("relative") << QStringLiteral("appcast.xml");
    }

    void noFeedCannotCheck()
    {
        QFETCH(QString, feed);
        configure(feed, true);
        AppcastUpdateController controller(QStringLiteral("1.0"));
        QVERIFY(!controller.canCheckForUpdates());
        controller.checkForUpdates();
        QCOMPARE(controller.status(), QStringLiteral("idle"));

        Updater updater(std::make_unique<AppcastUpdateController>(QStringLiteral("1.0")));
        QVERIFY(!updater.canCheckForUpdates());
        updater.checkForUpdates();
        QCOMPARE(updater.controller()->property("status").toString(), QStringLiteral("idle"));
    }

    void backgroundCheckAtStart_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("status");
        QTest::newRow("off") << false << feed({"9.0"}) << 0 << "idle";
        QTest::newRow("on, up to date: quiet") << true << feed({"1.0"}) << 1 << "idle";
        QTest::newRow("on, broken feed: quiet") << true << QByteArray("garbage") << 1 << "idle";
        QTest::newRow("on, newer: shown") << true << feed({"9.0"}) << 1 << "updateAvailable";
    }

    void backgroundCheckAtStart()
    {
        QFETCH(bool, automatic);
        QFETCH(QByteArray, body);
        QFETCH(int, requests);
        QFETCH(QString, status);
        FeedServer server(200, body);
        configure(server.url(), automatic);
        Updater updater(std::make_unique<AppcastUpdateController>(QStringLiteral("1.0")));
        QCOMPARE(updater.canCheckForUpdates(), !automatic);
        QTRY_VERIFY_WITH_TIMEOUT(updater.canCheckForUpdates(), 20000);
        QCOMPARE(server.requests(), requests);
        QCOMPARE(updater.controller()->property("status").toString(), status);

        // The user can still check, with automatic checks off too.
        updater.checkForUpdates();
        QVERIFY(!updater.canCheckForUpdates());
        QTRY_VERIFY_WITH_TIMEOUT(updater.canCheckForUpdates(), 20000);
        QCOMPARE(server.requests(), requests + 1);
    }

    void versionOrder_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("order");
        QTest::newRow("equal") << "1.2"
                               << "1.2.0" << 0;
        QTest::newRow("numeric parts") << "1.10"
                                       << "1.9" << 1;
        QTest::newRow("shorter is lower") << "1.2"
                                          << "1.2.1" << -1;
        QTest::newRow("build numbers") << "42"
                                       << "100" << -1;
    }

    void versionOrder()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(int, order);
        QCOMPARE(Appcast::compareVersions(left, right), order);
        QCOMPARE(Appcast::compareVersions(right, left), -order);
    }

    void versionFromItemElement()
    {
        const QByteArray xml =
            "<rss xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel><item>"
            "<sparkle:version>120</sparkle:version><sparkle:shortVersionString>1.2</"
            "sparkle:shortVersionString>"
            "<enclosure url=\"https://example.com/a.zip\"/></item>"
            "<item><enclosure url=\"https://example.com/no-version.zip\"/></item></channel></rss>";
        const std::optional<QList<AppcastItem>> items = Appcast::parse(xml);
        QVERIFY(items);
        QCOMPARE(items->size(), 1);
        QCOMPARE(items->first(), (AppcastItem{QStringLiteral("120"), QStringLiteral("1.2"),
                                              QUrl(QStringLiteral("https://example.com/a.zip"))}));
    }
};

QTEST_MAIN(TestUpdater)
#include "tst_updater.moc"
