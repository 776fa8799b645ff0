#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QLocalServer;

namespace brindle {

// One builder window per user: a second start hands its paths to the
// running one over a local socket that only the same user can reach. Both
// ends check that the other runs as the same user before they say anything.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The socket of this user's builder, in a folder of the user's own
    // (mode 0700, checked without following a link): the runtime folder
    // ($XDG_RUNTIME_DIR), else "brindle-<uid>" in the temporary folder, made
    // when missing. The setting BRINDLE_SINGLE_INSTANCE_SOCKET (a full path)
    // replaces it; its folder must be the user's own too. Empty when no such
    // folder exists: the window then starts without the handoff.
    static std::optional<QString> socketPath();

    enum class HandOff {
        none,    // no builder is running: start one
        opened,  // the running builder took the request
        refused, // the running builder answered that it cannot open it
    };
    // Offers the paths to a running builder and waits for its answer; a
    // server of another user is told nothing and counts as none.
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
