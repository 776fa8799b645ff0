#include "disk/DiskCollection.h"
#include "text/Text.h"

#include "disk/DiskContents.h"
#include "disk/DiskImageDevice.h"
#include "model/BundleLayout.h"
#include "platform/Error.h"
#include "platform/FolderEntries.h"
#include "platform/Utf8.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace brindle::diskCollection {

namespace {

constexpr int maximumDepth = 32;
constexpr int maximumEntries = 100000;
constexpr qsizetype mostFileNameBytes = 255;

struct Found {
    QString path;
    QString folder;
};

struct Walk {
    QList<Found> images;
    QList<Skipped> skipped;
    int entries = 0;
};

// Folder by folder, through lstat: a link is skipped, never followed.
void walk(const QByteArray &folder, int depth, Walk &found)
{
    FolderEntries entries(folder);
    if (entries.error() != 0) {
        found.skipped.append({QFile::decodeName(folder), QString::fromLocal8Bit(std::strerror(entries.error()))});
        return;
    }
    std::optional<std::vector<QByteArray>> names = entries.all();
    if (!names)
        return;
    std::sort(names->begin(), names->end());
    for (const QByteArray &name : *names) {
        if (++found.entries > maximumEntries)
            return;
        const QByteArray path = folder + '/' + name;
        const QString shown = QFile::decodeName(path);
        if (!isValidUtf8(name)) {
            //: Builder: User-visible label, instruction, or error message.
            found.skipped.append({escapedUtf8(path),
                                  text::localized("Builder", "The name is not valid UTF-8.", "theNameIsNotValidUtf8")});
            continue;
        }
        struct stat status { };
        if (::lstat(path.constData(), &status) != 0) {
            found.skipped.append({shown, QString::fromLocal8Bit(std::strerror(errno))});
            continue;
        }
        if (S_ISLNK(status.st_mode)) {
            //: Builder: User-visible label, instruction, or error message.
            found.skipped.append({shown, text::localized("Builder", "A link, not followed.", "aLinkNotFollowed")});
        } else if (S_ISDIR(status.st_mode)) {
            if (name.startsWith('.'))
                continue; // hidden folders hold no collection (and work folders are hidden)
            // A player's disks are its own: players made into this folder
            // would otherwise come back as new titles on the next run.
            if (bundleLayout::hasBundleExtension(shown))
                continue;
            if (depth + 1 < maximumDepth)
                walk(path, depth + 1, found);
            else
                //: Builder: User-visible label, instruction, or error message.
                found.skipped.append(
                    {shown, text::localized("Builder", "Too deep inside the folder.", "tooDeepInsideTheFolder")});
        } else if (!S_ISREG(status.st_mode)) {
            //: Builder: User-visible label, instruction, or error message.
            found.skipped.append({shown, text::localized("Builder", "Not a file.", "notAFile")});
        } else if (name.startsWith('.')) {
            continue;
        } else if (!hasDiskImageExtension(shown)) {
            //: Builder: User-visible label, instruction, or error message.
            found.skipped.append({shown, text::localized("Builder", "Not a disk image.", "notADiskImage")});
        } else {
            found.images.append({shown, QFile::decodeName(folder)});
        }
    }
}

struct Read {
    Found found;
    std::optional<Disk> disk;
    QString error;
};

Read readDisk(const Found &found)
{
    Read read{found, std::nullopt, QString()};
    try {
        // Found by walking a folder, a file is a disk only when its content shows one.
        const diskImageDevice::Judgement judgement = diskImageDevice::judge(found.path);
        if (!judgement.kind)
            throw Error::failure(judgement.refusal());
        const DiskContents contents = diskContents::read(found.path);
        Disk disk;
        disk.path = found.path;
        const QString baseName = QFileInfo(found.path).completeBaseName();
        const QString metaTitle = contents.metaValue(QStringLiteral("title"));
        disk.marks = diskTitles::fromDisk(baseName, metaTitle, contents.metaValue(QStringLiteral("side")));
        disk.nameMarks = diskTitles::fromFileName(baseName);
        disk.hasMetaTitle = !diskTitles::cleaned(metaTitle).isEmpty();
        disk.name = diskTitles::diskName(disk.marks);
        disk.kind = diskImageDevice::detect(found.path);
        disk.startable = contents.startable;
        disk.startableReason = contents.startableReason;
        read.disk = disk;
    } catch (const Error &error) {
        read.error = error.description();
    }
    return read;
}

// Markers in a file name say which disk of a set it is, so the name groups
// it: META titles of one set's disks may differ ("Game", "Game save disk").
QString groupTitle(const Disk &disk)
{
    const bool nameHasMarkers = disk.nameMarks.disk > 0 || disk.nameMarks.side > 0;
    return nameHasMarkers ? disk.nameMarks.title : disk.marks.title;
}

// A title grouped by its file names takes the disks' META title when every
// disk carries the same one; titles that differ are a warning.
void nameByMeta(Title &title)
{
    QStringList metaTitles;
    bool everyDisk = true;
    for (const Disk &disk : title.disks) {
        if (!disk.hasMetaTitle) {
            everyDisk = false;
            continue;
        }
        const bool known = std::any_of(metaTitles.cbegin(), metaTitles.cend(), [&](const QString &seen) {
            return seen.compare(disk.marks.title, Qt::CaseInsensitive) == 0;
        });
        if (!known)
            metaTitles.append(disk.marks.title);
    }
    if (metaTitles.size() == 1 && everyDisk) {
        title.name = metaTitles.first();
    } else if (metaTitles.size() > 1) {
        QStringList quoted;
        for (const QString &metaTitle : metaTitles)
            quoted.append(QLatin1Char('"') + metaTitle + QLatin1Char('"'));
        title.warnings.append(text::format(
            //: Builder: A warning of a batch plan; %1$@ is the disks' titles, each in quotes, separated by commas.
            text::localized("Builder", "The disks carry different titles: %1$@.", "theDisksCarryDifferentTitles"),
            {quoted.join(QStringLiteral(", "))}));
    }
}

// Of several dumps of one disk the best stays (diskTitles::dumpRank); files
// of one place without any dump flag are all kept, as they are not known to
// be the same disk.
void keepBestDumps(Title &title, QList<Skipped> &skipped)
{
    QList<Disk> kept;
    for (qsizetype first = 0; first < title.disks.size();) {
        qsizetype end = first + 1;
        const auto samePlace = [&](const Disk &a, const Disk &b) {
            return a.marks.disk == b.marks.disk && a.marks.side == b.marks.side;
        };
        while (end < title.disks.size() && samePlace(title.disks[first], title.disks[end]))
            ++end;
        const auto place = title.disks.mid(first, end - first);
        const bool dumps =
            std::any_of(place.cbegin(), place.cend(), [](const Disk &disk) { return !disk.marks.dumpFlags.isEmpty(); });
        if (!dumps) {
            kept.append(place);
        } else {
            const auto best = std::min_element(place.cbegin(), place.cend(), [](const Disk &a, const Disk &b) {
                return diskTitles::dumpRank(a.marks.dumpFlags) < diskTitles::dumpRank(b.marks.dumpFlags);
            });
            kept.append(*best);
            for (auto other = place.cbegin(); other != place.cend(); ++other) {
                if (other != best)
                    skipped.append(
                        {other->path,
                         text::format(
                             //: Builder: Why --batch leaves out a file; %1$@ is the file name of the dump it uses.
                             text::localized("Builder", "An alternate dump of \"%1$@\".", "anAlternateDumpOf"),
                             {QFileInfo(best->path).fileName()}),
                         true});
            }
        }
        first = end;
    }
    title.disks = kept;
}

bool diskOrder(const Disk &a, const Disk &b)
{
    if (a.marks.disk != b.marks.disk)
        return a.marks.disk < b.marks.disk;
    if (a.marks.side != b.marks.side)
        return a.marks.side < b.marks.side;
    return a.path < b.path;
}

// A name that can be a player's file name: no slash or colon (the names
// were cleaned of control characters as they were read).
QString fileSafe(const QString &name)
{
    QString safe = name;
    safe.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char(':'), QLatin1Char('-'));
    // A leading dot would hide the player from the person's file manager; a
    // name of dots alone would name the folder itself or its parent.
    safe = safe.trimmed();
    while (safe.startsWith(QLatin1Char('.')))
        safe = safe.mid(1).trimmed();
    return safe.isEmpty() ? QStringLiteral("Untitled") : diskTitles::fitted(safe);
}

// A second title of one name gets " (2)", a third " (3)", in folder order.
void makeNamesUnique(QList<Title> &titles)
{
    for (Title &title : titles)
        title.name = fileSafe(title.name);
    std::stable_sort(titles.begin(), titles.end(), [](const Title &a, const Title &b) {
        const int byName = a.name.compare(b.name, Qt::CaseInsensitive);
        return byName != 0 ? byName < 0 : a.folder < b.folder;
    });
    QHash<QString, int> seen;
    for (Title &title : titles) {
        const QString key = title.name.toCaseFolded();
        const int count = ++seen[key];
        if (count > 1) {
            const QString suffix = QStringLiteral(" (%1)").arg(count);
            title.name = diskTitles::fitted(title.name, diskTitles::mostNameBytes - suffix.toUtf8().size()) + suffix;
        }
    }
}

// The disks' file names inside a player: their own, cleaned as titles are,
// told apart when cleaning (or a file system that ignores case) makes two alike.
void nameDiskFiles(Title &title)
{
    QHash<QString, int> seen;
    for (Disk &disk : title.disks) {
        const QFileInfo file(disk.path);
        const QString extension = file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
        QString stem = diskTitles::cleaned(file.completeBaseName());
        while (stem.startsWith(QLatin1Char('.')))
            stem = stem.mid(1);
        if (stem.isEmpty())
            stem = QStringLiteral("Disk");
        disk.fileName = stem + extension;
        const int count = ++seen[disk.fileName.toCaseFolded()];
        if (count > 1) {
            const QString suffix = QStringLiteral(" (%1)").arg(count) + extension;
            disk.fileName = diskTitles::fitted(stem, mostFileNameBytes - suffix.toUtf8().size()) + suffix;
        }
    }
}

void addWarnings(Title &title)
{
    const Disk &first = title.disks.first();
    if (first.startable && !*first.startable)
        title.warnings.append(text::format(
            //: Builder: A warning of a batch plan; %1$@ is a file name, %2$@ the reason.
            text::localized("Builder", "The startup disk \"%1$@\" does not start: %2$@", "theStartupDiskDoesNotStart"),
            {QFileInfo(first.path).fileName(), first.startableReason}));
    QHash<QString, int> names;
    for (const Disk &disk : title.disks) {
        if (++names[disk.name] == 2)
            title.warnings.append(text::format(
                //: Builder: A warning of a batch plan; %1$@ is a disk name.
                text::localized("Builder", "Two disks are named \"%1$@\".", "twoDisksAreNamed"), {disk.name}));
    }
}

} // namespace

bool hasDiskImageExtension(const QString &name)
{
    return diskImageDevice::hasExtension(name);
}

Plan plan(const QString &folder, const Options &options)
{
    const QByteArray root = QFile::encodeName(QFileInfo(folder).absoluteFilePath());
    struct stat status { };
    if (::stat(root.constData(), &status) != 0)
        throw Error::fromErrno(QStringLiteral("Could not read"), folder, errno);
    if (!S_ISDIR(status.st_mode))
        throw Error::fromErrno(QStringLiteral("Could not read"), folder, ENOTDIR);
    Walk found;
    walk(root, 0, found);

    Plan result;
    result.skipped = found.skipped;
    const QList<Read> reads = QtConcurrent::blockingMapped(found.images, readDisk);
    // Titles by folder and case-folded name, in the order first seen.
    QHash<QString, qsizetype> index;
    QStringList variants; // of each title, its dump flags ("[a]") under allDumps
    for (const Read &read : reads) {
        if (!read.disk) {
            result.skipped.append({read.found.path, read.error});
            continue;
        }
        const QString title = groupTitle(*read.disk);
        // Each variant is a title of its own when all dumps are asked for.
        const QString variant = options.allDumps ? read.disk->marks.dumpFlags.join(QString()) : QString();
        const QString key =
            read.found.folder + QLatin1Char('\n') + title.toCaseFolded() + QLatin1Char('\n') + variant.toCaseFolded();
        auto at = index.constFind(key);
        if (at == index.cend()) {
            at = index.insert(key, result.titles.size());
            result.titles.append(Title{title, read.found.folder, {}, {}});
            variants.append(variant);
        }
        result.titles[*at].disks.append(*read.disk);
    }
    for (qsizetype t = 0; t < result.titles.size(); ++t) {
        Title &title = result.titles[t];
        std::stable_sort(title.disks.begin(), title.disks.end(), diskOrder);
        if (!options.allDumps)
            keepBestDumps(title, result.skipped);
        nameByMeta(title);
        // The flags stay whole at the end of a long title: they tell the variants apart.
        if (!variants[t].isEmpty()) {
            const QString flags = QLatin1Char(' ') + variants[t];
            title.name = diskTitles::fitted(title.name, diskTitles::mostNameBytes - flags.toUtf8().size()) + flags;
        }
        nameDiskFiles(title);
        addWarnings(title);
    }
    makeNamesUnique(result.titles);
    return result;
}

} // namespace brindle::diskCollection
