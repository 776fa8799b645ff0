#include "app/window/DiskRowInfo.h"

#include "disk/DiskContents.h"
#include "disk/DiskImageDevice.h"
#include "platform/Error.h"
#include "text/Text.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QThreadPool>

namespace brindle::diskRowInfo {

namespace {

QString describe(const QString &fileName, const DiskContents &contents)
{
    QStringList lines{fileName};
    const QString title = contents.metaValue(QStringLiteral("title"));
    const QString side = contents.metaValue(QStringLiteral("side"));
    // Containers often carry the file's own name as their title: the tip
    // names the file once.
    const bool titleIsTheFileName = title.compare(fileName, Qt::CaseInsensitive) == 0
        || title.compare(QFileInfo(fileName).completeBaseName(), Qt::CaseInsensitive) == 0;
    if (!title.isEmpty() && !(titleIsTheFileName && side.isEmpty()))
        lines << (side.isEmpty() ? title : title + QStringLiteral(" \u2014 ") + side);
    if (contents.fileSystem != QLatin1String("unknown")) {
        lines << (contents.volumeName.isEmpty()
                      ? contents.fileSystem
                      : contents.volumeName + QStringLiteral(" (") + contents.fileSystem + QLatin1Char(')'));
    }
    if (contents.freeBlocks)
        //: Builder: A line of a disk row's tool tip: the free 512-byte blocks of its volume.
        lines << text::localized("Builder", "%n blocks free", "diskBlocksFree", int(*contents.freeBlocks));
    else if (contents.freeSectors)
        //: Builder: A line of a disk row's tool tip: the free sectors of a DOS 3.3 disk.
        lines << text::localized("Builder", "%n sectors free", "diskSectorsFree", int(*contents.freeSectors));
    if (contents.startable)
        lines << (*contents.startable
                      //: Builder: A line of a disk row's tool tip, then the reason.
                      ? text::format(text::localized("Builder", "Starts: %1$@", "diskStarts"),
                                     {contents.startableReason})
                      //: Builder: A line of a disk row's tool tip, then the reason.
                      : text::format(text::localized("Builder", "Does not start: %1$@", "diskDoesNotStart"),
                                     {contents.startableReason}));
    // Nothing known beyond the name: the tool tip stays the file name.
    return lines.join(QLatin1Char('\n'));
}

struct Cached {
    qint64 size = -1;
    QDateTime modified;
    Info info;
};

// Rows' reads fill the cache from worker threads while the window looks in it.
QMutex cacheLock;
QHash<QString, Cached> cache;

std::optional<Info> cached(const QString &path, qint64 size, const QDateTime &modified)
{
    const QMutexLocker locker(&cacheLock);
    const auto found = cache.constFind(path);
    if (found != cache.cend() && found->size == size && found->modified == modified)
        return found->info;
    return std::nullopt;
}

void remember(const QString &path, const Cached &entry)
{
    const QMutexLocker locker(&cacheLock);
    // Every disk ever shown in a long session would stay otherwise; far more
    // than one player's rows fit before the cache starts again.
    constexpr qsizetype cacheLimit = 100'000;
    if (cache.size() >= cacheLimit)
        cache.clear();
    cache.insert(path, entry);
}

Info read(const QString &path, const QString &fileName)
{
    Info info{fileName, std::nullopt, std::nullopt};
    const diskImageDevice::Judgement judgement = diskImageDevice::judge(path);
    if (!judgement.kind)
        info.notADiskImage = judgement.refusal();
    try {
        const DiskContents contents = diskContents::read(path);
        info.toolTip = describe(fileName, contents);
        if (contents.startable && !*contents.startable)
            info.doesNotStart = contents.startableReason;
    } catch (const Error &) {
    }
    return info;
}

} // namespace

std::optional<Info> known(const QString &path)
{
    const QFileInfo file(path);
    return cached(path, file.size(), file.lastModified());
}

Info of(const QString &path)
{
    const QFileInfo file(path);
    // Taken before the read: a disk changed meanwhile is read again next time.
    const qint64 size = file.size();
    const QDateTime modified = file.lastModified();
    if (std::optional<Info> info = cached(path, size, modified))
        return *info;
    const Info info = read(path, file.fileName());
    remember(path, Cached{size, modified, info});
    return info;
}

Reader::Reader(int threads, QObject *parent)
    : QObject(parent)
    , m_pool(std::make_unique<QThreadPool>())
{
    m_pool->setMaxThreadCount(threads);
}

Reader::~Reader()
{
    // A read running now still posts its result to this object, which is
    // alive until the wait ends; the object's end then discards it.
    m_pool->clear();
    m_pool->waitForDone();
}

void Reader::request(const QStringList &paths, Arrived arrived)
{
    m_pool->clear();
    ++m_generation;
    m_arrived = std::move(arrived);
    QStringList distinct = paths;
    distinct.removeDuplicates();
    m_pending = distinct.size();
    for (const QString &path : std::as_const(distinct)) {
        m_pool->start([this, generation = m_generation, path] {
            const Info info = of(path);
            QMetaObject::invokeMethod(
                this, [this, generation, path, info] { take(generation, path, info); }, Qt::QueuedConnection);
        });
    }
}

void Reader::take(quint64 generation, const QString &path, const Info &info)
{
    // A read of an earlier request has only filled the cache.
    if (generation != m_generation)
        return;
    --m_pending;
    if (m_arrived)
        m_arrived(path, info);
}

} // namespace brindle::diskRowInfo
