#include "bundle/PlayerVolume.h"

#include "model/BundleLayout.h"
#include "platform/ContainedPaths.h"
#include "platform/FileDescriptor.h"
#include "platform/Files.h"
#include "platform/Interrupted.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>

#include <optional>

namespace brindle::playerVolume {

namespace {

// More than any icon the exporter writes (every size up to 1024 pixels),
// less than what a stranger's file could make the program hold.
constexpr qint64 mostIconBytes = 32 << 20;

// The player's icon file, when it is a regular file of a sensible size; a
// link in its place is kept in the player as a link and never followed.
QByteArray playerIcon(const QString &bundle)
{
    const QString resources = bundleLayout::in(bundle, bundleLayout::resourcesPath);
    if (!containedPaths::existsWithoutLinkBelow(bundle, resources))
        return {};
    const QString icon = resources + QLatin1Char('/') + bundleLayout::iconFileName;
    const FileDescriptor fd(retryOnInterrupt(
        [&] { return ::open(QFile::encodeName(icon).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC); }));
    struct stat info { };
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > mostIconBytes)
        return {};
    return files::readUpTo(fd.get(), icon, mostIconBytes);
}

} // namespace

dmg::HfsPlusInput inputFor(const QString &bundle, const QString &topFolder)
{
    dmg::HfsPlusInput input;
    input.volumeName = QFileInfo(topFolder).completeBaseName();
    input.bundle = bundle;
    input.topName = topFolder;
    input.applicationsLink = true;
    input.volumeIcon = playerIcon(bundle);
    return input;
}

dmg::VolumeImage plan(const QString &bundle, const QString &topFolder)
{
    return dmg::hfsPlusVolume(inputFor(bundle, topFolder));
}

} // namespace brindle::playerVolume
