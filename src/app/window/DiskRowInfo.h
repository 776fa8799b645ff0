#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QThreadPool;

// What a disk row shows of its disk: a tool tip of what is known (title and
// side, volume, file system, free space, whether it starts) and, for the
// warning mark, why the disk does not start when that is known.
namespace brindle::diskRowInfo {

struct Info {
    QString toolTip; // the file name, then what the contents tell
    std::optional<QString> doesNotStart;
    std::optional<QString> notADiskImage; // why the content shows no disk image
};

// Reads the disk's contents once per path, size and modification time;
// a disk that cannot be read tells nothing more than its file name.
// Safe to call from any thread.
Info of(const QString &path);

// What `of` would give without reading: known while the disk's size and
// modification time are those it was read at.
std::optional<Info> known(const QString &path);

// Reads disks' infos on a few threads of its own and hands each, on this
// object's thread, to the latest request's `arrived`. Deleting it waits for
// the reads running then (those queued are dropped); nothing arrives after.
class Reader : public QObject {
    Q_OBJECT
public:
    using Arrived = std::function<void(const QString &path, const Info &info)>;
    explicit Reader(int threads, QObject *parent = nullptr);
    ~Reader() override;

    // Replaces every earlier request: its queued reads are dropped and its
    // results no longer arrive. Each of `paths` is read once.
    void request(const QStringList &paths, Arrived arrived);
    // True until every path of the latest request has arrived.
    bool isReading() const { return m_pending > 0; }

private:
    void take(quint64 generation, const QString &path, const Info &info);

    std::unique_ptr<QThreadPool> m_pool;
    Arrived m_arrived;
    quint64 m_generation = 0;
    qsizetype m_pending = 0;
};

} // namespace brindle::diskRowInfo
