#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

#include <functional>

// A small HTTP/1.0 server on 127.0.0.1 (an ephemeral port) for tests that
// need real web traffic. Every response closes its connection.
class TestHttpServer : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray path;  // without the query
        QByteArray query; // without the "?"
        QByteArray userAgent;
        // True when the program's own download made it, not the web engine.
        bool fromWebEngine() const { return userAgent.contains("QtWebEngine"); }
    };
    struct Response {
        int status = 200;
        QByteArray contentType = "text/html; charset=utf-8";
        QByteArray body;
        int delayMilliseconds = 0; // before anything is sent
    };
    using Handler = std::function<Response(const Request &)>;

    TestHttpServer();
    // Paths without a handler answer 404.
    void route(const QByteArray &path, Handler handler);
    QUrl url(const QByteArray &pathAndQuery) const;

    // Every request so far, in arrival order.
    QList<Request> requests;
    // Paths whose response has been written whole (or whose client went away).
    QList<QByteArray> finished;
    int requestsFor(const QByteArray &path, bool fromWebEngine) const;

private:
    void serve(class QTcpSocket *socket, const QByteArray &requestText);
    QTcpServer m_server;
    QMap<QByteArray, Handler> m_routes;
};
