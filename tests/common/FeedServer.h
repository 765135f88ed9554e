#pragma once

// A small HTTP server on a local address for the update checks: it answers every request with one
// fixed answer, streams a body of a given length without announcing it, drips a body that never ends
// one byte at a time, or never answers at all.
// `ServerThread` runs one on a thread of its own, so it sends as fast as the system takes the bytes.

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

namespace TestSupport {

class FeedServer : public QObject
{
public:
    // Answers `status` with `body` (and `headers`, each ending in "\r\n"); status 0 never answers.
    FeedServer(int status, const QByteArray& body, const QByteArray& headers = QByteArray(),
               const QHostAddress& address = QHostAddress(QHostAddress::LocalHost))
        : m_status(status), m_body(body), m_headers(headers)
    {
        m_server.listen(address);
        connect(&m_server, &QTcpServer::newConnection, this, [this] { accept(); });
    }

    // Answers 200 with `length` bytes of filler and no length header: the connection's close ends the
    // body.
    void streamInstead(qint64 length) { m_streamLength = length; }

    // Answers 200 without a length, then sends one byte of filler every `intervalMs`, for as long as
    // the connection stays open.
    void dripInstead(int intervalMs) { m_dripIntervalMs = intervalMs; }

    bool isListening() const { return m_server.isListening(); }
    QString url(const QString& path = QStringLiteral("/appcast.xml")) const
    {
        const QHostAddress address = m_server.serverAddress();
        const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
                                 ? QLatin1Char('[') + address.toString() + QLatin1Char(']')
                                 : address.toString();
        return QStringLiteral("http://%1:%2%3").arg(host).arg(m_server.serverPort()).arg(path);
    }
    int requests() const { return m_requests; }
    // The bytes of the answers handed to the system so far.
    qint64 bytesSent() const { return m_bytesSent; }

private:
    void accept()
    {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { readRequest(socket); });
            connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket](qint64 bytes) {
                m_bytesSent += bytes;
                if (socket->property("streamed").isValid())
                    streamMore(socket);
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void readRequest(QTcpSocket* socket)
    {
        const QByteArray request = socket->property("request").toByteArray() + socket->readAll();
        socket->setProperty("request", request);
        if (!request.contains("\r\n\r\n") || socket->property("answered").isValid())
            return;
        socket->setProperty("answered", true);
        ++m_requests;
        if (m_status == 0)
            return;
        if (m_dripIntervalMs > 0) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\nConnection: close\r\n\r\n");
            auto* drip = new QTimer(socket);
            connect(drip, &QTimer::timeout, socket, [socket] { socket->write(" "); });
            drip->start(m_dripIntervalMs);
            return;
        }
        if (m_streamLength > 0) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\nConnection: close\r\n\r\n");
            socket->setProperty("streamed", qint64(0));
            streamMore(socket);
            return;
        }
        socket->write("HTTP/1.1 " + QByteArray::number(m_status) + " X\r\nContent-Type: application/xml\r\n" +
                      m_headers + "Content-Length: " + QByteArray::number(m_body.size()) +
                      "\r\nConnection: close\r\n\r\n" + m_body);
        socket->disconnectFromHost();
    }

    // Keeps about one chunk queued until the whole length is out.
    void streamMore(QTcpSocket* socket)
    {
        constexpr qint64 chunk = 256 * 1024;
        qint64 streamed = socket->property("streamed").toLongLong();
        while (socket->bytesToWrite() < chunk && streamed < m_streamLength) {
            const qint64 size = qMin(chunk, m_streamLength - streamed);
            socket->write(QByteArray(size, ' '));
            streamed += size;
        }
        socket->setProperty("streamed", streamed);
        if (streamed >= m_streamLength && socket->bytesToWrite() == 0)
            socket->disconnectFromHost();
    }

    QTcpServer m_server;
    int m_status;
    QByteArray m_body;
    QByteArray m_headers;
    qint64 m_streamLength = 0;
    int m_dripIntervalMs = 0;
    std::atomic<int> m_requests = 0;
    std::atomic<qint64> m_bytesSent = 0;
};

// A `FeedServer` made, used and destroyed on a thread of its own.
class ServerThread
{
public:
    explicit ServerThread(const std::function<FeedServer*()>& make)
    {
        m_thread.start();
        m_context.moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            &m_context, [&] { m_server.reset(make()); }, Qt::BlockingQueuedConnection);
    }
    ~ServerThread()
    {
        QMetaObject::invokeMethod(
            &m_context, [&] { m_server.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    ServerThread(const ServerThread&) = delete;
    ServerThread& operator=(const ServerThread&) = delete;

    const FeedServer& server() const { return *m_server; }

private:
    QThread m_thread;
    QObject m_context;
    std::unique_ptr<FeedServer> m_server;
};

} // namespace TestSupport
