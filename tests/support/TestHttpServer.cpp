/*
 * Answers HTTP requests from handlers that a test registers by path. Each connection collects
 * bytes until the blank line that ends the request head; serve then parses and records the
 * request, calls the handler and sends the response, at once or after its delay. All of this is
 * driven by signals, so the event loop must run while a client waits.
 */
#include "support/TestHttpServer.h"

#include <QTcpSocket>
#include <QTimer>

TestHttpServer::TestHttpServer()
{
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        qFatal("the test server cannot listen");
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            // The head may arrive in several pieces, so the buffer outlives a single readyRead;
            // the connected lambda owns it.
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                if (buffer->contains("\r\n\r\n"))
                    return; // one request per connection
                buffer->append(socket->readAll());
                if (buffer->contains("\r\n\r\n"))
                    serve(socket, *buffer);
            });
        }
    });
}

void TestHttpServer::route(const QByteArray &path, Handler handler)
{
    m_routes.insert(path, std::move(handler));
}

QUrl TestHttpServer::url(const QByteArray &pathAndQuery) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()) + QString::fromLatin1(pathAndQuery));
}

int TestHttpServer::requestsFor(const QByteArray &path, bool fromWebEngine) const
{
    int count = 0;
    for (const Request &r : requests)
        count += r.path == path && r.fromWebEngine() == fromWebEngine;
    return count;
}

void TestHttpServer::serve(QTcpSocket *socket, const QByteArray &all)
{
    // From "GET /a?b=1 HTTP/1.1" come the path "/a" and the query "b=1". A line without a second
    // word gives an empty path.
    const QByteArray head = all.left(all.indexOf('\r'));
    Request request;
    const QList<QByteArray> words = head.split(' ');
    const QByteArray target = words.value(1);
    const qsizetype question = target.indexOf('?');
    request.path = question < 0 ? target : target.left(question);
    request.query = question < 0 ? QByteArray() : target.mid(question + 1);
    // The header name matches in any case. Trimming also removes the carriage return that
    // splitting at line feeds leaves behind.
    for (const QByteArray &line : all.split('\n')) {
        if (line.toLower().startsWith("user-agent:"))
            request.userAgent = line.mid(11).trimmed();
    }
    // Recorded before the handler runs, so a handler that counts requests includes its own.
    requests.append(request);

    Response response;
    const auto handler = m_routes.find(request.path);
    if (handler == m_routes.end())
        response = {.status = 404, .contentType = "text/plain", .body = "not found"};
    else
        response = (*handler)(request);

    const QByteArray path = request.path;
    auto send = [this, socket, response, path] {
        QByteArray out = "HTTP/1.0 " + QByteArray::number(response.status) + (response.status == 200 ? " OK" : " Error")
            + "\r\nContent-Type: " + response.contentType
            + "\r\nContent-Length: " + QByteArray::number(response.body.size())
            + "\r\nConnection: close\r\nCache-Control: no-store\r\n\r\n" + response.body;
        const qint64 total = out.size();
        auto written = std::make_shared<qint64>(0);
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket, written, total, path](qint64 bytes) {
            *written += bytes;
            // The bytes may go out in several portions; the connection is closed only once their
            // sum reaches the whole response.
            if (*written >= total) {
                finished.append(path);
                socket->disconnectFromHost();
            }
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, written, total, path] {
            // A client that leaves early counts as finished too, and the check keeps a completely
            // written response from being listed twice.
            if (*written < total)
                finished.append(path);
        });
        socket->write(out);
    };
    // The socket is the timer's context, so a delayed send does not run once the socket has been
    // deleted.
    if (response.delayMilliseconds > 0)
        QTimer::singleShot(response.delayMilliseconds, socket, send);
    else
        send();
}
