#include "app/window/DiskRowInfo.h"

#include "disk/DiskContents.h"
#include "disk/DiskImageDevice.h"
#include "platform/Error.h"
#include "text/Text.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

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

} // namespace

Info of(const QString &path)
{
    static QHash<QString, Cached> cache;
    const QFileInfo file(path);
    const auto found = cache.constFind(path);
    if (found != cache.cend() && found->size == file.size() && found->modified == file.lastModified())
        return found->info;
    Info info{file.fileName(), std::nullopt, std::nullopt};
    const diskImageDevice::Judgement judgement = diskImageDevice::judge(path);
    if (!judgement.kind)
        info.notADiskImage = judgement.refusal();
    try {
        const DiskContents contents = diskContents::read(path);
        info.toolTip = describe(file.fileName(), contents);
        if (contents.startable && !*contents.startable)
            info.doesNotStart = contents.startableReason;
    } catch (const Error &) {
    }
    // Every disk ever shown in a long session would stay otherwise; far more
    // than one player's rows fit before the cache starts again.
    constexpr qsizetype cacheLimit = 100'000;
    if (cache.size() >= cacheLimit)
        cache.clear();
    cache.insert(path, Cached{file.size(), file.lastModified(), info});
    return info;
}

} // namespace brindle::diskRowInfo
