#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QLocalServer;

namespace brindle {

// One builder window per user: a second start hands its paths to the
// running one over a local socket that only the same user can reach.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The socket of this user's builder; the setting
    // BRINDLE_SINGLE_INSTANCE_SOCKET (a full path) replaces it.
    static QString defaultSocketName();

    enum class HandOff {
        none,    // no builder is running: start one
        opened,  // the running builder took the request
        refused, // the running builder answered that it cannot open it
    };
    // Offers the paths to a running builder and waits for its answer.
    static HandOff handOff(const QString &socketName, const QStringList &paths, int timeoutMs = 5000);

    // Answers the requests of later starts; `openFiles` returns whether
    // it took the request. Another builder's socket is never taken over.
    explicit SingleInstance(std::function<bool(const QStringList &)> openFiles, QObject *parent = nullptr);
    ~SingleInstance() override;
    bool listen(const QString &socketName);

    // Requests larger than this are dropped unread.
    static constexpr qint64 largestRequest = 1024 * 1024;

private:
    void serve();

    std::function<bool(const QStringList &)> m_openFiles;
    QLocalServer *m_server;
};

} // namespace brindle
