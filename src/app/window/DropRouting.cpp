#include "app/window/DropRouting.h"

#include "pictures/IconImage.h"
#include "platform/Files.h"
#include "text/Intl.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace brindle::dropRouting {

namespace {

// A drop of thousands of files still makes an alert a person can read.
constexpr qsizetype listedPathsLimit = 30;

QString lowerSuffix(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash + 1) // no dot in the last component, or only a leading one
        return {};
    return path.mid(dot + 1).toLower();
}

bool isPictureExtension(const QString &suffix)
{
    if (suffix.isEmpty())
        return false;
    static const QMimeDatabase mimeTypes;
    for (const QMimeType &type : mimeTypes.mimeTypesForFileName(QStringLiteral("x.") + suffix))
        if (type.name().startsWith(QLatin1String("image/")))
            return true;
    return false;
}

QString visiblePath(const QString &path)
{
    QString shown;
    shown.reserve(path.size());
    for (QChar c : path) {
        if (c.unicode() < 0x20)
            shown += QChar(0x2400 + c.unicode()); // the control picture of that character
        else if (c.unicode() == 0x7f)
            shown += QChar(0x2421);
        else
            shown += c;
    }
    return shown;
}

} // namespace

Kind kindOf(const QString &path, const QStringList &diskExtensions)
{
    const QString suffix = lowerSuffix(path);
    if (suffix == QLatin1String("app"))
        return Kind::player;
    if (suffix == QLatin1String("a2snapshot"))
        return Kind::snapshot;
    if (isPictureExtension(suffix))
        return Kind::picture;
    if (!suffix.isEmpty() && diskExtensions.contains(suffix))
        return Kind::diskImage;
    return Kind::other;
}

QStringList sortDrop(const QStringList &paths, const QStringList &diskExtensions)
{
    QStringList players, snapshots, others;
    QString picture;
    for (const QString &path : paths) {
        switch (kindOf(path, diskExtensions)) {
        case Kind::player: players << path; break;
        case Kind::snapshot: snapshots << path; break;
        case Kind::picture:
            if (picture.isEmpty())
                picture = path;
            break;
        default: others << path; break;
        }
    }
    QStringList sorted = players + snapshots + others;
    if (!picture.isEmpty())
        sorted << picture;
    return sorted;
}

QImage loadPicture(const QString &path)
{
    // Bounded: only a file is read, its size first, and large pictures decode scaled down.
    return iconImage::decodeFile(path).image;
}

namespace {

// Carries on with the rest of a drop when a selection that waits for its
// answer gives it; `path` is unhandled unless it was taken.
std::function<void(bool)> restOfDrop(const std::shared_ptr<const Handlers> &handlers, const QStringList &paths,
                                     const QStringList &unhandled, const QString &path)
{
    auto rest = std::make_shared<std::pair<QStringList, QStringList>>(paths, unhandled);
    auto answered = std::make_shared<bool>(false);
    return [handlers, rest, answered, path](bool taken) {
        if (std::exchange(*answered, true))
            return; // a second answer would report the files twice
        if (handlers->alive && !handlers->alive())
            return;
        if (!taken)
            rest->second << path;
        process(handlers, rest->first, rest->second);
    };
}

} // namespace

void process(const std::shared_ptr<const Handlers> &handlers, QStringList paths, QStringList unhandled)
{
    const Handlers &h = *handlers;
    QStringList disks; // regular disk image files waiting to be appended
    const auto appendWaitingDisks = [&] {
        if (disks.isEmpty() || !h.appendDisks)
            return;
        h.appendDisks({disks.first()});
        if (disks.size() > 1)
            h.appendDisks(disks.mid(1));
        disks.clear();
    };
    while (!paths.isEmpty()) {
        const QString path = paths.takeFirst();
        switch (kindOf(path, h.diskExtensions)) {
        case Kind::player:
            appendWaitingDisks();
            if (!h.openPlayer || !h.openPlayer(path))
                unhandled << path;
            continue;
        case Kind::snapshot:
            appendWaitingDisks();
            if (h.selectSnapshotLater) {
                // The rest of the drop waits for the unpacking.
                h.selectSnapshotLater(path, restOfDrop(handlers, paths, unhandled, path));
                return;
            }
            if (!h.selectSnapshot || !h.selectSnapshot(path))
                unhandled << path;
            continue;
        case Kind::picture:
            if (h.selectIcon) {
                const QImage picture = loadPicture(path);
                if (!picture.isNull()) {
                    appendWaitingDisks();
                    // The rest of the drop waits for the icon selection's answer.
                    h.selectIcon(picture, restOfDrop(handlers, paths, unhandled, path));
                    return;
                }
            }
            // A picture that does not load is of no use.
            unhandled << path;
            continue;
        case Kind::diskImage:
            // A file named as a disk is taken as one; its row shows what its content says.
            if (files::isRegularFile(path))
                disks << path;
            else
                unhandled << path;
            continue;
        case Kind::other: unhandled << path; continue;
        }
    }
    appendWaitingDisks();
    if (!unhandled.isEmpty() && h.showError)
        h.showError(unhandledMessage(unhandled));
}

QString unhandledMessage(const QStringList &paths)
{
    QStringList lines;
    for (qsizetype i = 0; i < paths.size() && i < listedPathsLimit; ++i)
        lines << visiblePath(paths[i]);
    if (paths.size() > listedPathsLimit)
        lines << text::format(
            //: Builder: Formatted message. count: numeric value
            text::localized("Builder", "and %1$ld more", "andMore"), {qlonglong(paths.size() - listedPathsLimit)});
    return builderIntl().unhandledFiles(lines);
}

} // namespace brindle::dropRouting
