#include "app/window/SingleInstance.h"

#include "platform/PrivateFolders.h"
#include "platform/SocketPeer.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <optional>

#include <unistd.h>

namespace brindle {

namespace {

// A request is a 4-byte big-endian length and then "BRN1" and the paths in
// the file system's encoding, each ended by a NUL (no path holds one); the
// answer is one byte, '1' for opened and '0' for refused.
const QByteArray requestMagic("BRN1");

QByteArray encodeRequest(const QStringList &paths)
{
    QByteArray body = requestMagic;
    for (const QString &path : paths)
        body += QFile::encodeName(path) + '\0';
    QByteArray framed;
    QDataStream frame(&framed, QIODevice::WriteOnly);
    frame << quint32(body.size());
    return framed + body;
}

std::optional<QStringList> decodeRequest(const QByteArray &body)
{
    if (!body.startsWith(requestMagic) || (body.size() > requestMagic.size() && !body.endsWith('\0')))
        return std::nullopt;
    QStringList paths;
    qsizetype start = requestMagic.size();
    while (start < body.size()) {
        const qsizetype end = body.indexOf('\0', start);
        paths << QFile::decodeName(body.mid(start, end - start));
        start = end + 1;
    }
    return paths;
}

} // namespace

std::optional<QString> SingleInstance::socketPath()
{
    const QByteArray setting = qgetenv("BRINDLE_SINGLE_INSTANCE_SOCKET");
    if (!setting.isEmpty()) {
        const QString path = QFile::decodeName(setting);
        if (!privateFolders::isUsersOwn(QFileInfo(path).absolutePath()))
            return std::nullopt;
        return path;
    }
    const QString socketName = QStringLiteral("brindle-%1.socket").arg(::geteuid());
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && privateFolders::isUsersOwn(runtime))
        return QDir::cleanPath(runtime) + QLatin1Char('/') + socketName;
    // No runtime folder of the user's own: a folder of a name per user in
    // the shared temporary folder, which someone else may have made first.
    const QString temporary = QDir::tempPath();
    if (temporary.isEmpty())
        return std::nullopt;
    const std::optional<QString> folder =
        privateFolders::usersOwn(temporary + QStringLiteral("/brindle-%1").arg(::geteuid()));
    if (!folder)
        return std::nullopt;
    return *folder + QLatin1Char('/') + socketName;
}

SingleInstance::HandOff SingleInstance::handOff(const QString &socketName, const QStringList &paths, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(socketName);
    if (!socket.waitForConnected(timeoutMs))
        return HandOff::none;
    if (!socketPeer::isThisUser(int(socket.socketDescriptor()))) {
        socket.abort();
        return HandOff::none;
    }
    socket.write(encodeRequest(paths));
    if (!socket.waitForBytesWritten(timeoutMs))
        return HandOff::none;
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(timeoutMs))
            // A builder that took the request and then went away, or hangs:
            // this start does not open a second window over it.
            return HandOff::refused;
    }
    char answer = 0;
    socket.getChar(&answer);
    return answer == '1' ? HandOff::opened : HandOff::refused;
}

SingleInstance::SingleInstance(std::function<bool(const QStringList &)> openFiles, QObject *parent)
    : QObject(parent)
    , m_openFiles(std::move(openFiles))
    , m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::serve);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::listen(const QString &socketName)
{
    // Qt replaces a socket file that is in the way, even a live one: ask
    // first whether a builder answers there. A file that nobody answers on
    // is what a builder that crashed leaves behind, and is taken over.
    QLocalSocket probe;
    probe.connectToServer(socketName);
    if (probe.waitForConnected(1000)) {
        probe.abort();
        return false;
    }
    QLocalServer::removeServer(socketName);
    return m_server->listen(socketName);
}

void SingleInstance::serve()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (!socketPeer::isThisUser(int(socket->socketDescriptor()))) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        QPointer<QLocalSocket> client(socket);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A client that says nothing useful is dropped after a while.
        QTimer::singleShot(10000, socket, [client] {
            if (client)
                client->abort();
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, client] {
            if (!client)
                return;
            if (client->bytesAvailable() < 4)
                return;
            QDataStream frame(client->peek(4));
            quint32 size = 0;
            frame >> size;
            if (size > largestRequest) {
                client->abort();
                return;
            }
            if (client->bytesAvailable() < 4 + qint64(size))
                return;
            client->read(4);
            const std::optional<QStringList> paths = decodeRequest(client->read(size));
            if (!paths) {
                client->abort();
                return;
            }
            // The handler answers at once; the work it starts may wait for a person.
            const bool opened = m_openFiles && m_openFiles(*paths);
            client->putChar(opened ? '1' : '0');
            client->flush();
            client->disconnectFromServer();
        });
    }
}

} // namespace brindle
