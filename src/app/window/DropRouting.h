#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Files handed to the builder from outside (dropped, or asked to be opened)
// sorted and routed to the builder's operations. Every file that cannot be
// used ends in one alert at the end, by path; nothing else is reported.
namespace brindle::dropRouting {

enum class Kind { player, snapshot, picture, diskImage, other };

// By the lower-cased extension: "app", "a2snapshot", an extension the
// desktop types as a picture, one of `diskExtensions`, or anything else.
Kind kindOf(const QString &path, const QStringList &diskExtensions);

// Players first, then snapshots, then everything else, and the first
// picture last; further pictures are left out. Order within each group is kept.
QStringList sortDrop(const QStringList &paths, const QStringList &diskExtensions);

// What the routing calls; the builder fills these in.
struct Handlers {
    QStringList diskExtensions;
    std::function<bool(const QString &)> openPlayer;     // true when it opened
    std::function<bool(const QString &)> selectSnapshot; // true when it was taken
    // Takes a snapshot as long work instead; its completion tells whether
    // it was taken (or stopped: then it is not listed as unusable). When set,
    // it is used rather than selectSnapshot and the drop waits for it.
    std::function<void(const QString &, std::function<void(bool)>)> selectSnapshotLater;
    // Appends disk images in order; one call may carry many of them.
    std::function<void(const QStringList &)> appendDisks;
    // Offers a picture as the icon; the completion tells whether it became
    // the icon, now or later (after a crop window closes).
    std::function<void(const QImage &, std::function<void(bool)>)> selectIcon;
    std::function<void(const QString &)> showError;
    // False once the builder is gone: a paused drop then ends silently.
    std::function<bool()> alive;
};

// Handles the files in order. At a picture it pauses until the icon
// selection answers, then goes on with the files after it. Disk images that
// follow one another are appended together (the first on its own, as it may
// start the list), so a drop of thousands of disks rebuilds the list twice,
// not once per disk.
void process(const std::shared_ptr<const Handlers> &handlers, QStringList paths, QStringList unhandled);

// The alert text listing unusable files, one per line. Control characters
// in a path are shown as visible symbols so that one path stays one line,
// and a very long list names its first files and counts the rest.
QString unhandledMessage(const QStringList &paths);

// Decodes a picture file as every icon picture is decoded (iconImage):
// broken, empty and absurdly large ones give a null image.
QImage loadPicture(const QString &path);

} // namespace brindle::dropRouting
