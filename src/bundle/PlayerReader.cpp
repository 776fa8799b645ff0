#include "bundle/PlayerReader.h"

#include "bundle/ManifestFile.h"
#include "bundle/PlayerExporter.h"
#include "model/BundleLayout.h"
#include "model/DriveConfiguration.h"
#include "platform/ContainedPaths.h"
#include "platform/Files.h"
#include "platform/PropertyList.h"
#include "platform/WorkFolder.h"
#include "snapshot/PlayerSnapshot.h"
#include "text/Intl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace brindle {

namespace {

void requireAppExtension(const QString &bundle)
{
    if (!bundleLayout::hasBundleExtension(QFileInfo(bundle).fileName()))
        //: PlayerExporter: User-visible label, instruction, or error message.
        throw Error::failure(
            text::localized("PlayerExporter", "Choose an Ostrel player app.", "chooseAnOstrelPlayerApp"));
}

// A player comes from someone else: none of the files read or copied from it
// may be reached through a link, which could lead to any file of the person
// opening it. Contents and Resources are checked on the way to each.
void requireOwnFiles(const QString &bundle, const PlayerManifest &manifest)
{
    using namespace containedPaths;
    requireNoLinkBelow(bundle, bundleLayout::in(bundle, bundleLayout::infoPlistPath));
    for (const QString &name : manifest.diskFiles)
        requireNoLinkBelow(bundle, bundleLayout::resource(bundle, name));
    for (const QString &name :
         {bundleLayout::iconImageName, bundleLayout::iconFileName, bundleLayout::coreIdentityName})
        existsWithoutLinkBelow(bundle, bundleLayout::resource(bundle, name));
    if (manifest.startupSnapshot.value_or(false))
        requireNoLinkBelow(bundle, bundleLayout::resource(bundle, bundleLayout::startupSnapshotName));
}

// Every disk is there first, then no file is a link, and only then is each
// disk opened, so that a missing disk is reported as missing whatever the
// others are.
void requireDisks(const QString &bundle, const PlayerManifest &manifest)
{
    for (const QString &name : manifest.diskFiles) {
        if (!files::exists(bundleLayout::resource(bundle, name)))
            //: PlayerExporter: User-visible label, instruction, or error message.
            throw Error::failure(text::localized("PlayerExporter", "This player is missing a bundled disk image.",
                                                 "thisPlayerIsMissingABundled"));
    }
    requireOwnFiles(bundle, manifest);
    // A pipe, a folder or a device in a disk's place would block or never end.
    for (const QString &name : manifest.diskFiles)
        files::requireReadableFile(bundleLayout::resource(bundle, name));
}

void requireMatchingSnapshot(const QString &bundle, const PlayerManifest &manifest)
{
    if (!manifest.startupSnapshot.value_or(false))
        return;
    const QString snapshotDir = bundleLayout::resource(bundle, bundleLayout::startupSnapshotName);
    const PlayerSnapshot snapshot = PlayerSnapshot::read(snapshotDir);
    if (!snapshot.usesFirstDisksOf(manifest.diskFiles))
        //: PlayerExporter: User-visible label, instruction, or error message.
        throw Error::failure(text::localized("PlayerExporter", "The bundled startup snapshot uses different disks.",
                                             "theBundledStartupSnapshotUsesDifferent"));
    // The player carries the core its snapshot must come from.
    snapshot.checkCoreMatches(snapshotDir, bundle);
}

// A player's own folders go no deeper than this; a tree deeper still is
// refused rather than walked without end.
constexpr int deepestFolder = 256;

[[noreturn]] void failHolding(const QString &path)
{
    throw Error::failure(text::format(
        //: PlayerExporter: Formatted message. path: runtime text; keep its placeholder
        text::localized("PlayerExporter",
                        "The player holds \"%1$@\", which is not a file, a folder or a link: it can be neither "
                        "copied nor signed.",
                        "playerHoldsASpecialFile"),
        {path}));
}

[[noreturn]] void failNestedApp(const QString &path)
{
    throw Error::failure(text::format(
        //: PlayerExporter: Formatted message. app: runtime text; keep its placeholder
        text::localized("PlayerExporter",
                        "The player holds another app, \"%1$@\", in its resources, which its signature does not "
                        "seal. Move that app out of the player.",
                        "playerHoldsAnotherApp"),
        {path}));
}

[[noreturn]] void failTooDeep(const QString &path)
{
    throw Error::failure(text::format(
        //: PlayerExporter: Formatted message. depth: numeric value; path: runtime text; keep its placeholder
        text::localized("PlayerExporter", "The player's folders go more than %1$ld deep, at \"%2$@\".",
                        "playerFoldersTooDeep"),
        {qlonglong(deepestFolder), path}));
}

// Walks the folder open at `fd` (which it takes) without following links.
// `inResources`: the folder is Contents/Resources or lies below it.
void requireSealableBelow(int fd, const QString &path, int depth, bool inResources)
{
    DIR *const dir = ::fdopendir(fd);
    if (!dir) {
        const int err = errno;
        ::close(fd);
        throw Error::fromErrno(QStringLiteral("Could not read"), path, err);
    }
    const std::unique_ptr<DIR, int (*)(DIR *)> closing(dir, ::closedir);
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (!entry) {
            if (errno != 0)
                throw Error::fromErrno(QStringLiteral("Could not read"), path, errno);
            return;
        }
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        const QString at = path + QLatin1Char('/') + QFile::decodeName(name);
        struct stat info;
        if (::fstatat(::dirfd(dir), name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            throw Error::fromErrno(QStringLiteral("Could not read"), at, errno);
        if (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode))
            continue;
        if (!S_ISDIR(info.st_mode))
            failHolding(at);
        const bool resources =
            inResources || (depth == 1 && path.endsWith(QLatin1String("/Contents")) && name == "Resources");
        if (resources && bundleLayout::hasBundleExtension(QFile::decodeName(name)))
            failNestedApp(at);
        if (depth + 1 > deepestFolder)
            failTooDeep(at);
        const int child = ::openat(::dirfd(dir), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child < 0)
            throw Error::fromErrno(QStringLiteral("Could not read"), at, errno);
        requireSealableBelow(child, at, depth + 1, resources);
    }
}

// Everything in a player is a file, a folder or a link, as its copy, its
// archive and its signature need, and its resources hold no other app, which
// its seal would not cover. A pipe would block a copy, a device never end.
void requireSealableContents(const QString &bundle)
{
    const int fd = ::open(QFile::encodeName(bundle).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw Error::fromErrno(QStringLiteral("Could not read"), bundle, errno);
    requireSealableBelow(fd, bundle, 0, false);
}

std::optional<QByteArray> iconOf(const QString &bundle)
{
    // A player without a readable icon shows its own desktop icon.
    try {
        return files::readAll(bundleLayout::resource(bundle, bundleLayout::iconImageName), playerReader::iconSizeLimit);
    } catch (const Error &) {
        return std::nullopt;
    }
}

} // namespace

void playerReader::restoreInterruptedUpdate(const QString &bundle)
{
    if (const std::optional<StuckBackup> stuck = brindle::restoreInterruptedUpdate(bundle))
        throw Error::failure(text::format(
            //: PlayerExporter: Formatted message. player: runtime text; keep its placeholder; backup: runtime text; keep its placeholder; reason: runtime text; keep its placeholder
            text::localized("PlayerExporter",
                            "An update of \"%1$@\" was interrupted, and the player is kept whole at \"%2$@\", "
                            "which could not be moved back (%3$@). Move that folder back to \"%1$@\" to restore it.",
                            "updateInterruptedPlayerKept"),
            {bundle, stuck->path, stuck->reason}));
}

OpenedPlayer playerReader::read(const QString &app)
{
    OpenedPlayer player;
    // A folder path may end in a slash; its extension is still that of its last component.
    player.bundle = QDir::cleanPath(app);
    const QString &bundle = player.bundle;
    requireAppExtension(bundle);
    restoreInterruptedUpdate(bundle);
    containedPaths::requireNoLinkBelow(bundle, bundleLayout::resource(bundle, bundleLayout::manifestName));
    player.manifest = manifestFile::read(bundleLayout::resource(bundle, bundleLayout::manifestName));
    // The rules also make every disk file a bare name, so the lookups below stay inside Resources.
    player.manifest.validate();
    requireDisks(bundle, player.manifest);
    requireMatchingSnapshot(bundle, player.manifest);

    // A property list that is not a dictionary with text keys names nothing.
    const PropertyList info = PropertyList::readFile(bundleLayout::in(bundle, bundleLayout::infoPlistPath));
    if (info.isDictionary()) {
        player.bundleName = info.stringValue("CFBundleName");
        player.displayName = info.stringValue("CFBundleDisplayName");
        if (!player.displayName)
            player.displayName = player.bundleName;
        player.bundleIdentifier = info.stringValue("CFBundleIdentifier");
    }
    requireSealableContents(bundle);
    player.icon = iconOf(bundle);
    return player;
}

QString OpenedPlayer::name() const
{
    return displayName.value_or(QFileInfo(bundle).completeBaseName());
}

QStringList OpenedPlayer::diskPaths() const
{
    QStringList paths;
    for (const QString &file : manifest.diskFiles)
        paths.append(bundleLayout::resource(bundle, file));
    return paths;
}

std::optional<QString> OpenedPlayer::startupSnapshot() const
{
    if (!manifest.startupSnapshot.value_or(false))
        return std::nullopt;
    return bundleLayout::resource(bundle, bundleLayout::startupSnapshotName);
}

PlayerSettings OpenedPlayer::settings() const
{
    PlayerSettings settings{
        .disks = diskPaths(),
        .diskNames = manifest.diskNames ? *manifest.diskNames : manifest.diskFiles,
        .drives = driveConfiguration::configuredDrives(driveConfiguration::countsHolding(manifest.drives())),
        .startupSlot = manifest.bootSlot,
        .speed = manifest.initialSpeed.value_or(playerDefaults::speed),
        .expansionMemoryKB = manifest.expansionMemoryKB.value_or(playerDefaults::expansionMemoryKB),
        .startInFullScreen = manifest.startInFullScreen.value_or(false),
        .icon = icon,
        .startupSnapshot = startupSnapshot(),
        .name = name(),
    };
    // Each disk keeps its first mount, when that drive is configured.
    const QList<DiskMount> stored = manifest.mounts();
    QList<DiskMount> mounts;
    for (qsizetype disk = 0; disk < settings.disks.size(); ++disk) {
        for (const DiskMount &mount : stored) {
            if (mount.diskIndex != disk)
                continue;
            if (settings.drives->contains(mount.address))
                mounts.append(DiskMount{disk, mount.address});
            break;
        }
    }
    settings.mounts = mounts;
    return settings;
}

PlayerManifest PlayerExporter::read(const QString &app)
{
    return playerReader::read(app).manifest;
}

} // namespace brindle
