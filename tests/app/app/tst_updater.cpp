/*
 * Runs the update check against local feed servers and asserts its outcome, without a window. A
 * case usually starts a FeedServer, stores its address with configure(), then creates a controller
 * for a given running version, starts a check and waits for the status to leave "checking". A
 * user's check ends as upToDate, updateAvailable or failed, and dismiss() returns it to idle; a
 * background check stays idle unless it finds something newer. Counting the servers' requests
 * shows what was really fetched. The last cases call the Appcast functions for addresses, version
 * order and parsing directly.
 */
#include "BlockingReads.h"
#include "FeedServer.h"
#include "TestSupport.h"
#include "app/Appcast.h"
#include "app/AppcastUpdateController.h"
#include "app/Updater.h"
#include "text/Localization.h"

#include <QDesktopServices>
#include <QNetworkInterface>
#include <QtTest>

#include <memory>

namespace {

using TestSupport::FeedServer;

// An appcast of one release per version; `link` (with "%1" for the version) is each release's link.
QByteArray feed(const QList<QByteArray>& versions,
                const QByteArray& link = "https://example.com/Brimwell-%1.zip")
{
    // An empty version list gives a well-formed channel without items, which a check must tell
    // apart from a feed it cannot read.
    QByteArray items;
    // The link template is copied for each version because replace() changes its object in place.
    // A template without "%1" comes out unchanged, which the rows with a fixed path rely on.
    for (const QByteArray& version : versions)
        items += "<item><title>Brimwell " + version + "</title><enclosure url=\"" +
                 QByteArray(link).replace("%1", version) + "\" sparkle:version=\"" + version +
                 "\" length=\"1\" type=\"application/octet-stream\"/></item>";
    return "<?xml version=\"1.0\"?><rss version=\"2.0\" "
           "xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">"
           "<channel><title>Brimwell</title>" +
           items + "</channel></rss>";
}

// Writes both settings on each call, since they persist from one test to the next and a row must
// not inherit the values of the one before. An empty address removes the key, so that a missing
// setting is tested and not an empty one. Call it before creating the controller.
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
        // Set up before the first configure(), so that the settings are written under this home.
        // The feed file and the named pipe of later tests live here as well.
        m_home = std::make_unique<TestSupport::TemporaryHome>();
        QVERIFY(m_home->isValid());
    }

    void userCheck_data()
    {
        // The rows are checked against running version 1.9.0. `latest` stays empty where no
        // version may be offered.
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("latest");
        // The highest version stands in the middle, so taking the first or the last item of the
        // feed would not pass.
        QTest::newRow("newer") << 200 << feed({"1.0.0", "2.1.0", "1.9.5"}) << "updateAvailable"
                               << "2.1.0";
        // Parts compare as numbers: 10 is above 9, although "1.10" sorts before "1.9.0" as text.
        QTest::newRow("newer by a two-digit part") << 200 << feed({"1.10"}) << "updateAvailable"
                                                   << "1.10";
        QTest::newRow("same") << 200 << feed({"1.9.0"}) << "upToDate"
                              << "";
        // A missing part counts as zero, so 1.9 equals 1.9.0 and is no update.
        QTest::newRow("same, shorter") << 200 << feed({"1.9"}) << "upToDate"
                                       << "";
        QTest::newRow("older") << 200 << feed({"1.2.3", "0.9"}) << "upToDate"
                               << "";
        QTest::newRow("empty feed") << 200 << feed({}) << "upToDate"
                                    << "";
        // XML that breaks off inside a tag is a failure, while the empty but complete feed above
        // is up to date.
        QTest::newRow("broken feed") << 200 << QByteArray("<rss><channel><item><enclosure") << "failed"
                                     << "";
        // This body parses as XML, so it has to be refused for not being a feed.
        QTest::newRow("not a feed") << 200 << QByteArray("<html><body>hello</body></html>") << "failed"
                                    << "";
        // The body offers a newer release, so it is the HTTP status alone that makes this check
        // fail.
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
        // Created after the controller, so it counts just the changes made by the check below.
        QSignalSpy canCheck(&controller, &UpdateController::canCheckForUpdatesChanged);

        controller.checkForUpdates();
        // Compared before any event is processed: checkForUpdates() must switch to "checking" and
        // block a second check before it returns.
        QCOMPARE(controller.status(), QStringLiteral("checking"));
        QVERIFY(!controller.canCheckForUpdates());
        QTRY_VERIFY_WITH_TIMEOUT(controller.status() != QLatin1String("checking"), 20000);
        QCOMPARE(controller.status(), status);
        QCOMPARE(controller.latestVersion(), latest);
        if (!latest.isEmpty())
            QCOMPARE(controller.downloadUrl(),
                     QUrl(QStringLiteral("https://example.com/Brimwell-") + latest + QStringLiteral(".zip")));
        QVERIFY(controller.canCheckForUpdates());
        // One change to false when the check starts and one to true when it ends, whatever the
        // result.
        QCOMPARE(canCheck.count(), 2);
        // A failed check is not repeated either: the error rows also make a single request.
        QCOMPARE(server.requests(), 1);

        controller.dismiss();
        QCOMPARE(controller.status(), QStringLiteral("idle"));
    }

    void noFeedCannotCheck_data()
    {
        QTest::addColumn<QString>("feed");
        // An empty string makes configure() remove the setting.
        QTest::newRow("absent") << QString();
        // An address without a scheme cannot be fetched and counts as no feed.
        QTest::newRow("relative") << QStringLiteral("appcast.xml");
    }

    void noFeedCannotCheck()
    {
        QFETCH(QString, feed);
        // Automatic checks are on, so an unusable feed must also keep the Updater below from
        // starting a check of its own.
        configure(feed, true);
        AppcastUpdateController controller(QStringLiteral("1.0"));
        QVERIFY(!controller.canCheckForUpdates());
        controller.checkForUpdates();
        // Asking for a check without a feed does nothing: the status stays idle and does not
        // become failed.
        QCOMPARE(controller.status(), QStringLiteral("idle"));

        // The same expectations through Updater, which takes ownership of its controller.
        Updater updater(std::make_unique<AppcastUpdateController>(QStringLiteral("1.0")));
        QVERIFY(!updater.canCheckForUpdates());
        updater.checkForUpdates();
        QCOMPARE(updater.controller()->property("status").toString(), QStringLiteral("idle"));
    }

    void backgroundCheckAtStart_data()
    {
        // The running version is 1.0. `requests` and `status` describe the moment when the check
        // at start, if there was one, has ended.
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("status");
        QTest::newRow("off") << false << feed({"9.0"}) << 0 << "idle";
        QTest::newRow("on, up to date: quiet") << true << feed({"1.0"}) << 1 << "idle";
        // A user's check would report this feed as failed; a check nobody asked for keeps the
        // failure to itself.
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
        // The background check begins inside the Updater's constructor, so with automatic checks
        // on a further check is refused at this point already.
        QCOMPARE(updater.canCheckForUpdates(), !automatic);
        // With automatic checks off this holds at once, and the next line then confirms that no
        // request was made.
        QTRY_VERIFY_WITH_TIMEOUT(updater.canCheckForUpdates(), 20000);
        QCOMPARE(server.requests(), requests);
        QCOMPARE(updater.controller()->property("status").toString(), status);

        // The user can still check, with automatic checks off too.
        updater.checkForUpdates();
        // Also holds for the row where an available update is still on show: a new check may start
        // over that result.
        QVERIFY(!updater.canCheckForUpdates());
        QTRY_VERIFY_WITH_TIMEOUT(updater.canCheckForUpdates(), 20000);
        // Exactly one request more than before, so the total is 1 with automatic checks off and 2
        // with them on.
        QCOMPARE(server.requests(), requests + 1);
    }

    void releaseLinkMustBeSafe_data()
    {
        QTest::addColumn<QByteArray>("link");
        QTest::addColumn<QString>("status");
        QTest::newRow("https") << QByteArray("https://example.com/Brimwell-%1.zip") << "updateAvailable";
        // Nothing needs to listen on that port, because a check reads the feed and does not fetch
        // the release link.
        QTest::newRow("http to the loopback address")
            << QByteArray("http://127.0.0.1:8/Brimwell-%1.zip") << "updateAvailable";
        QTest::newRow("http elsewhere") << QByteArray("http://example.com/Brimwell-%1.zip") << "failed";
        QTest::newRow("a local program") << QByteArray("file:///bin/sh") << "failed";
        QTest::newRow("a network share") << QByteArray("smb://server/share/Brimwell-%1.zip") << "failed";
        QTest::newRow("a custom scheme") << QByteArray("brimwell-helper://install?v=%1") << "failed";
    }

    // A newer release whose link is not safe to open ends the check as failed, and the download
    // hands nothing to the desktop.
    void releaseLinkMustBeSafe()
    {
        QFETCH(QByteArray, link);
        QFETCH(QString, status);
        // Version 3.0 is newer than the running 1.0 in each row, so the link alone decides the
        // outcome.
        FeedServer server(200, feed({"3.0"}, link));
        configure(server.url(), false);
        AppcastUpdateController controller(QStringLiteral("1.0"));
        controller.checkForUpdates();
        QTRY_VERIFY_WITH_TIMEOUT(controller.status() != QLatin1String("checking"), 20000);
        QCOMPARE(controller.status(), status);
        QCOMPARE(server.requests(), 1);
        if (status == QLatin1String("failed")) {
            // A refused release leaves neither a link nor a version behind that could still be
            // offered.
            QVERIFY(controller.downloadUrl().isEmpty());
            QVERIFY(controller.latestVersion().isEmpty());
        } else {
            QCOMPARE(controller.downloadUrl(),
                     QUrl(QString::fromUtf8(QByteArray(link).replace("%1", "3.0"))));
        }
    }

    void feedMustBeSafe_data()
    {
        QTest::addColumn<QString>("feedUrl");
        const QByteArray newer = feed({"9.0"});
        const QString file = m_home->filePath(QStringLiteral("appcast.xml"));
        // The file holds a valid feed with a newer version, so a check that did read it would end
        // as updateAvailable and be noticed.
        TestSupport::writeFile(file, newer);
        QTest::newRow("a local file") << QUrl::fromLocalFile(file).toString();
        QTest::newRow("inline data") << QStringLiteral("data:application/xml;base64,") +
                                            QString::fromLatin1(newer.toBase64());
        // Served by this machine under an address of its network: plain http that leaves the loopback.
        QTest::newRow("plain http to another machine") << QStringLiteral("outside");
        QTest::newRow("redirected there from the loopback") << QStringLiteral("redirect");
    }

    // A feed address that is neither https nor plain http to the loopback address fails the check:
    // nothing is fetched from it, and nothing offered.
    void feedMustBeSafe()
    {
        QFETCH(QString, feedUrl);
        std::unique_ptr<FeedServer> outside, redirect;
        if (feedUrl == QLatin1String("outside") || feedUrl == QLatin1String("redirect")) {
            const QList<QHostAddress> addresses = QNetworkInterface::allAddresses();
            // Takes the first IPv4 address that is neither loopback nor link-local, so that the
            // request goes to this machine but not through its loopback address.
            const auto address = std::find_if(addresses.begin(), addresses.end(), [](const QHostAddress& a) {
                return a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback() && !a.isLinkLocal();
            });
            // Without such an address these two rows cannot be set up, so they are skipped and not
            // counted as failures.
            if (address == addresses.end())
                QSKIP("this machine has no network address besides the loopback");
            outside = std::make_unique<FeedServer>(200, feed({"9.0"}), QByteArray(), *address);
            QVERIFY(outside->isListening());
            if (feedUrl == QLatin1String("redirect")) {
                // The feed address itself is on the loopback and acceptable; the target of the
                // redirect is what must be refused.
                redirect = std::make_unique<FeedServer>(302, QByteArray(),
                                                        "Location: " + outside->url().toUtf8() + "\r\n");
                feedUrl = redirect->url();
            } else {
                feedUrl = outside->url();
            }
        }
        configure(feedUrl, false);
        AppcastUpdateController controller(QStringLiteral("1.0"));
        // An address of a refused kind still counts as a configured feed, unlike a relative one:
        // the check may start and then fails.
        QVERIFY(controller.canCheckForUpdates());
        controller.checkForUpdates();
        QTRY_VERIFY_WITH_TIMEOUT(controller.status() != QLatin1String("checking"), 20000);
        QCOMPARE(controller.status(), QStringLiteral("failed"));
        QVERIFY(controller.downloadUrl().isEmpty());
        QVERIFY(controller.canCheckForUpdates());
        // The server outside the loopback must not have been contacted at all; a request whose
        // answer is thrown away would already be too much. The rows for a file and for inline data
        // have no such server.
        if (outside)
            QCOMPARE(outside->requests(), 0);
    }

    // A feed address naming a named pipe holds no thread: the check ends without opening it.
    void feedOfANamedPipeDoesNotBlock()
    {
        // Opening a named pipe for reading blocks until something opens it for writing, and
        // nothing here does.
        const QString pipe = m_home->filePath(QStringLiteral("appcast-pipe"));
        QVERIFY(BlockingReads::makeFifo(pipe));
        configure(QUrl::fromLocalFile(pipe).toString(), false);
        QString status;
        const bool ended = BlockingReads::endsWithoutBlocking(
            [&] {
                // The controller, the loop and the timer are created inside the callable, so they
                // belong to whichever thread it runs on.
                AppcastUpdateController controller(QStringLiteral("1.0"));
                QEventLoop loop;
                QObject::connect(&controller, &AppcastUpdateController::statusChanged, &loop, [&] {
                    if (controller.status() != QLatin1String("checking"))
                        loop.quit();
                });
                // Bounds the wait, so that a check that never finishes still lets the callable
                // return.
                QTimer::singleShot(60000, &loop, &QEventLoop::quit);
                controller.checkForUpdates();
                // The check may fail before checkForUpdates() returns. Its statusChanged signal
                // has then passed already, and a loop entered now would sit until the timer fires.
                if (controller.status() == QLatin1String("checking"))
                    loop.exec();
                status = controller.status();
            },
            pipe);
        // Removed before the assertions, since a failing QVERIFY2 returns from the test at once.
        QFile::remove(pipe);
        QVERIFY2(ended, "the check blocked on a named pipe");
        QCOMPARE(status, QStringLiteral("failed"));
    }

    void feedSizeIsCappedWhileReading_data()
    {
        // `streamed` is the number of bytes sent instead of `body`; zero means that `body` is
        // served as it is.
        QTest::addColumn<qint64>("streamed");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("status");
        // Far past the 4 MiB cap and without a length: only reading stops it.
        QTest::newRow("streamed past the cap") << qint64(256) * 1024 * 1024 << QByteArray() << "failed";
        // 5 MiB of blanks, sent as an ordinary body.
        QTest::newRow("announced past the cap") << qint64(0) << QByteArray(5 * 1024 * 1024, ' ') << "failed";
        QByteArray padded = feed({"9.0"});
        // The comment markers take 7 bytes, so the padded feed is 4 MiB - 1024 + 7 = 4,193,287
        // bytes long, 1017 below the cap. XML allows a comment after the root element, so the feed
        // still parses and its version 9.0 is found.
        padded.append("<!--" + QByteArray(4 * 1024 * 1024 - padded.size() - 1024, 'x') + "-->");
        QTest::newRow("just under the cap") << qint64(0) << padded << "updateAvailable";
    }

    void feedSizeIsCappedWhileReading()
    {
        QFETCH(qint64, streamed);
        QFETCH(QByteArray, body);
        QFETCH(QString, status);
        // On a thread of its own the server sends as fast as the connection takes it.
        TestSupport::ServerThread thread([&] {
            // Built inside the callable, with streaming switched on before the server is returned
            // and can be given to a controller.
            auto* server = new FeedServer(200, body);
            if (streamed > 0)
                server->streamInstead(streamed);
            return server;
        });
        configure(thread.server().url(), false);
        AppcastUpdateController controller(QStringLiteral("1.0"));
        controller.checkForUpdates();
        QTRY_VERIFY_WITH_TIMEOUT(controller.status() != QLatin1String("checking"), 60000);
        QCOMPARE(controller.status(), status);
        if (streamed > 0) {
            // What the system buffers on both ends of a loopback connection comes on top of the cap.
            const qint64 sent = thread.server().bytesSent();
            // The limit leaves 36 MiB for buffers above the cap of 4 MiB, and is still far below
            // the 256 MiB that would be sent if the whole answer were read.
            QVERIFY2(sent < qint64(40) * 1024 * 1024, qPrintable(QString::number(sent)));
        }
    }

    void deadlineEndsTheCheck_data()
    {
        // `redirected` puts a second server in front that answers with a redirect to the dripping
        // one.
        QTest::addColumn<bool>("redirected");
        QTest::addColumn<bool>("userInitiated");
        QTest::newRow("a dripping feed") << false << true;
        QTest::newRow("redirected to a dripping feed") << true << true;
        QTest::newRow("a dripping feed, checked in the background") << false << false;
    }

    // A feed that sends one byte every half second, and never ends, holds the check no longer than
    // its one deadline, redirects included: the check then fails (quietly in the background) and a new
    // one may start.
    void deadlineEndsTheCheck()
    {
        QFETCH(bool, redirected);
        QFETCH(bool, userInitiated);
        FeedServer dripping(200, QByteArray());
        dripping.dripInstead(500);
        std::unique_ptr<FeedServer> redirect;
        if (redirected)
            redirect = std::make_unique<FeedServer>(302, QByteArray(),
                                                    "Location: " + dripping.url().toUtf8() + "\r\n");
        // Automatic checks are off and no Updater is involved, so the one check is the one started
        // below.
        configure(redirect ? redirect->url() : dripping.url(), false);
        AppcastUpdateController controller(QStringLiteral("1.0"));
        // Three times the interval between two bytes: a timeout that started again with each byte
        // would not run out.
        controller.setCheckDeadline(std::chrono::milliseconds(1500));

        if (userInitiated)
            controller.checkForUpdates();
        else
            controller.checkForUpdatesInBackground();
        QVERIFY(!controller.canCheckForUpdates());
        // A background check does not show that it is running: its status is idle both now and
        // after it has failed.
        QCOMPARE(controller.status(), userInitiated ? QStringLiteral("checking") : QStringLiteral("idle"));
        // The status cannot be used for waiting here because of the background row, so the end of
        // the check is read from canCheckForUpdates().
        QTRY_VERIFY_WITH_TIMEOUT(controller.canCheckForUpdates(), 15000);
        QCOMPARE(controller.status(), userInitiated ? QStringLiteral("failed") : QStringLiteral("idle"));
        // The feed was really reached, also through the redirect, and was not asked again after
        // the deadline.
        QCOMPARE(dripping.requests(), 1);
        if (redirect)
            QCOMPARE(redirect->requests(), 1);
    }

    void acceptedUrls_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("https") << "https://example.com/appcast.xml" << true;
        // Scheme and host are case-insensitive, so the spelling must not matter.
        QTest::newRow("https, upper case") << "HTTPS://Example.COM/appcast.xml" << true;
        QTest::newRow("https with a port") << "https://example.com:8443/appcast.xml" << true;
        QTest::newRow("http elsewhere") << "http://example.com/appcast.xml" << false;
        QTest::newRow("http to 127.0.0.1") << "http://127.0.0.1:8080/appcast.xml" << true;
        // The whole IPv4 block starting with 127 is loopback, not just its best-known address.
        QTest::newRow("http to 127.x.y.z") << "http://127.45.6.7/appcast.xml" << true;
        QTest::newRow("http to ::1") << "http://[::1]:8080/appcast.xml" << true;
        QTest::newRow("http to localhost") << "http://localhost:8080/appcast.xml" << true;
        QTest::newRow("http to LOCALHOST") << "http://LOCALHOST/appcast.xml" << true;
        // This row and the next lie directly above and below the 127 block.
        QTest::newRow("http to 128.0.0.1") << "http://128.0.0.1/appcast.xml" << false;
        QTest::newRow("http to 126.255.255.255") << "http://126.255.255.255/" << false;
        // Refused although the IPv6 form wraps a loopback address: the mapped notation is not
        // among the accepted ones.
        QTest::newRow("http to a mapped loopback") << "http://[::ffff:127.0.0.1]/" << false;
        // Comparing just the beginning of the host name would let this row and the next one
        // through.
        QTest::newRow("http to a name under localhost's") << "http://localhost.example.com/" << false;
        QTest::newRow("http to a name starting 127") << "http://127.0.0.1.example.com/" << false;
        QTest::newRow("http to the private network") << "http://192.168.1.1/appcast.xml" << false;
        QTest::newRow("a local program") << "file:///bin/sh" << false;
        // The host is local, but the scheme is neither https nor http.
        QTest::newRow("a local file on localhost") << "file://localhost/etc/passwd" << false;
        QTest::newRow("a network share") << "smb://server/share/Brimwell.zip" << false;
        QTest::newRow("ftp") << "ftp://example.com/Brimwell.zip" << false;
        QTest::newRow("inline data") << "data:text/plain,hello" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("custom scheme") << "brimwell-helper://install" << false;
        // The scheme alone is not enough; an https address also needs a host.
        QTest::newRow("https without a host") << "https:///appcast.xml" << false;
        QTest::newRow("relative") << "appcast.xml" << false;
        QTest::newRow("empty") << "" << false;
    }

    void acceptedUrls()
    {
        QFETCH(QString, url);
        QFETCH(bool, accepted);
        QCOMPARE(Appcast::isAcceptedUrl(QUrl(url)), accepted);
    }

    void versionOrder_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("order");
        // Missing parts are taken as zero.
        QTest::newRow("equal") << "1.2"
                               << "1.2.0" << 0;
        QTest::newRow("numeric parts") << "1.10"
                                       << "1.9" << 1;
        QTest::newRow("shorter is lower") << "1.2"
                                          << "1.2.1" << -1;
        // As text "42" would come after "100"; as numbers it is the lower one.
        QTest::newRow("build numbers") << "42"
                                       << "100" << -1;
    }

    void versionOrder()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(int, order);
        QCOMPARE(Appcast::compareVersions(left, right), order);
        // Swapping the arguments must flip the sign. Since the results are compared exactly, the
        // function has to return -1, 0 or 1 and not just a value of the right sign.
        QCOMPARE(Appcast::compareVersions(right, left), -order);
    }

    void versionFromItemElement()
    {
        // The first item has its version in child elements, not in an attribute of the enclosure.
        // The second has no version anywhere.
        const QByteArray xml =
            "<rss xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel><item>"
            "<sparkle:version>120</sparkle:version><sparkle:shortVersionString>1.2</"
            "sparkle:shortVersionString>"
            "<enclosure url=\"https://example.com/a.zip\"/></item>"
            "<item><enclosure url=\"https://example.com/no-version.zip\"/></item></channel></rss>";
        const std::optional<QList<AppcastItem>> items = Appcast::parse(xml);
        QVERIFY(items);
        // The item without a version is left out; it does not make the whole feed unreadable, for
        // which parse() would return no list.
        QCOMPARE(items->size(), 1);
        // The version to compare is 120, and 1.2 is kept beside it as the short version string.
        QCOMPARE(items->first(), (AppcastItem{QStringLiteral("120"), QStringLiteral("1.2"),
                                              QUrl(QStringLiteral("https://example.com/a.zip"))}));
    }
};

QTEST_MAIN(TestUpdater)
#include "tst_updater.moc"
