#include "bundle/PlayerExporter.h"

#include "bundle/FinalMove.h"
#include "bundle/ManifestFile.h"
#include "bundle/OutputPlace.h"
#include "bundle/PictureModule.h"
#include "bundle/PlatformTools.h"
#include "model/BundleLayout.h"
#include "model/DriveConfiguration.h"
#include "model/PlayerDefaults.h"
#include "platform/ContainedPaths.h"
#include "platform/CopiedDigests.h"
#include "platform/FileCopy.h"
#include "platform/FileNames.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/PropertyList.h"
#include "platform/Uuid.h"
#include "platform/WorkFolder.h"
#include "platform/WorkProgress.h"
#include "snapshot/PlayerSnapshot.h"
#include "text/Intl.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <functional>

namespace brindle {

namespace {

// Everything the export writes goes below Contents and Contents/Resources of
// the copy. As links, they would carry those writes out of the new bundle (a
// player that serves as its own template comes from outside).
void requireRealFolder(const QString &path)
{
    if (!files::isDirectory(path))
        throw Error::fromErrno(QStringLiteral("Could not read"), path, files::exists(path) ? ENOTDIR : ENOENT);
}

// A template named through a link is the bundle the link leads to: copying the
// link itself would make every later write change the template.
QString followedLink(const QString &path)
{
    const QFileInfo info(path);
    const QString target = info.isSymLink() ? info.canonicalFilePath() : QString();
    return target.isEmpty() ? path : target;
}

// What the checks decided before anything is written.
struct ExportPlan {
    QString name;
    QString bundleIdentifier;
    PlayerManifest manifest;
    QString codesign;
    QString xattr;
    QByteArray infoPlist;                   // the template's, with the player's name and identifier
    std::optional<PlayerSnapshot> snapshot; // its entries are checked as they are copied
};

void requireNewDestination(const QString &destination)
{
    // An empty path would put the work folder at the top of the file system.
    if (destination.isEmpty())
        //: PlayerExporter: User-visible label, instruction, or error message.
        throw Error::failure(text::localized("PlayerExporter", "No destination was given for the player.",
                                             "noDestinationWasGivenForThe"));
    if (files::exists(destination))
        throw finalMove::destinationTaken(destination, finalMove::Made::app);
}

// The disks keep their own file names inside the player, so those must differ.
void requireDistinctNames(const QStringList &diskFiles)
{
    if (QSet<QString>(diskFiles.cbegin(), diskFiles.cend()).size() != diskFiles.size())
        //: PlayerExporter: User-visible label, instruction, or error message.
        throw Error::failure(text::localized("PlayerExporter", "Each disk must have a different filename.",
                                             "eachDiskMustHaveADifferent"));
}

// The manifest of the settings, checked in the order the failures take precedence.
PlayerManifest checkedManifest(const PlayerSettings &settings)
{
    PlayerManifest m = manifestFor(settings);
    requireDistinctNames(m.diskFiles);
    checkedBootSlot(settings);
    m.startupSnapshot = settings.startupSnapshot.has_value();
    m.validate();
    return m;
}

// The snapshot must have been taken with this player's first disks, in this
// player's drives, by the template's emulator core. The player then starts
// with the memory the snapshot was taken with. The entries' hashes are
// checked on their copies, read once for both.
PlayerSnapshot fitStartupSnapshot(const QString &snapshotDir, const QString &templateBundle, PlayerManifest &m)
{
    PlayerSnapshot snapshot = PlayerSnapshot::readLeavingEntries(snapshotDir);
    const QList<DriveAddress> drives = m.drives();
    bool fits = snapshot.usesFirstDisksOf(m.diskFiles);
    for (const DiskMount &mount : snapshot.mounts)
        fits = fits && drives.contains(mount.address);
    if (!fits)
        //: PlayerExporter: User-visible label, instruction, or error message.
        throw Error::failure(text::localized("PlayerExporter",
                                             "The startup snapshot must use this player's disks and "
                                             "available drives.",
                                             "theStartupSnapshotMustUseThis"));
    m.expansionMemoryKB = snapshot.capturedExpansionMemoryKB(snapshotDir);
    m.validate();
    snapshot.checkCoreMatches(snapshotDir, templateBundle);
    return snapshot;
}

QString bundleIdentifierOf(const PlayerExporter::ExportArguments &a)
{
    if (a.bundleIdentifier)
        return *a.bundleIdentifier;
    return PlayerExporter::identifierPrefix() + playerDefaults::identifierStem
        + PlayerManifest::normalizedName(QFileInfo(a.settings.disks.first()).completeBaseName());
}

// The inputs must be there before anything is written: a missing disk
// should not cost a copy of the whole template first.
void requireInputs(const PlayerExporter::ExportArguments &a)
{
    const QString infoPlist = bundleLayout::in(a.templateBundle, bundleLayout::infoPlistPath);
    files::requireReadableFile(infoPlist);
    requireRealFolder(bundleLayout::in(a.templateBundle, bundleLayout::contentsPath));
    requireRealFolder(bundleLayout::resourcesOf(a.templateBundle));
    containedPaths::requireRealBundleFolders(a.templateBundle);
    containedPaths::requireNoLinkBelow(a.templateBundle, infoPlist);
    for (const QString &disk : a.settings.disks)
        files::requireReadableFile(disk);
    // The signer must name every file of the bundle as text.
    files::requireUtf8Names(a.templateBundle);
}

// The template's Info.plist with the player's name and identifier, made
// before anything is copied, so that an Info.plist that cannot be read is
// reported by its own path.
QByteArray rewrittenInfoPlist(const QString &templateBundle, const QString &name, const QString &bundleIdentifier)
{
    const QString path = bundleLayout::in(templateBundle, bundleLayout::infoPlistPath);
    PropertyList plist = PropertyList::readFile(path);
    if (!plist.isDictionary())
        throw Error(Error::platformDomain, 0,
                    //: PlayerExporter: Formatted message. path: runtime text; keep its placeholder
                    text::format(text::localized("PlayerExporter", "The property list \"%1$@\" is not a dictionary.",
                                                 "thePropertyListIsNotA"),
                                 {path}));
    plist.setString("CFBundleName", name);
    plist.setString("CFBundleDisplayName", name);
    plist.setString("CFBundleIdentifier", bundleIdentifier);
    return plist.toXml(path);
}

// Every check, in the order their failures take precedence; writes nothing.
ExportPlan plan(const PlayerExporter::ExportArguments &a)
{
    ExportPlan p;
    requireNewDestination(a.destination);
    const PlayerSettings &settings = a.settings;
    p.name = PlayerManifest::checkedName(settings.name ? *settings.name : QFileInfo(a.destination).completeBaseName());
    p.manifest = checkedManifest(settings);
    p.manifest.configurationRevision = a.configurationRevision ? *a.configurationRevision : newUuidString();
    if (settings.startupSnapshot) {
        p.snapshot = fitStartupSnapshot(*settings.startupSnapshot, a.templateBundle, p.manifest);
        p.xattr = platformTools::xattr();
    }
    p.bundleIdentifier = bundleIdentifierOf(a);
    requireInputs(a);
    p.infoPlist = rewrittenInfoPlist(a.templateBundle, p.name, p.bundleIdentifier);
    // Found now, so a missing signer fails before anything is written.
    p.codesign = platformTools::codesign();
    // A copy would go into itself; said of the player asked for, not of the
    // hidden work folder beside it.
    for (const std::optional<QString> &copied : {std::optional<QString>(a.templateBundle), settings.startupSnapshot}) {
        if (copied && containedPaths::parentResolvesInside(*copied, a.destination))
            throw Error::fromErrno(QStringLiteral("Could not copy"), *copied, a.destination, EINVAL);
    }
    return p;
}

// The disk images a template's own manifest lists do not belong in a new
// player; names in `ours` are this export's own disks, already copied.
void removeTemplateDisks(const QString &resources, const QStringList &ours)
{
    PlayerManifest templateManifest;
    try {
        // A link in the template's place would be read wherever it leads.
        const QString path = resources + QLatin1Char('/') + bundleLayout::manifestName;
        if (!containedPaths::existsWithoutLinkBelow(resources, path))
            return;
        templateManifest = manifestFile::read(path);
    } catch (const Error &) {
        return; // no manifest, or not one we read: nothing to remove
    }
    for (const QString &name : templateManifest.diskFiles) {
        // Only bare names: a hostile manifest must not reach outside Resources.
        if (fileNames::isBareFileName(name) && !ours.contains(name))
            files::removeIgnoringErrors(resources + QLatin1Char('/') + name);
    }
}

// The platform's custom-folder-icon file ("Icon" + carriage return) of the snapshot folder.
void removeCustomIcon(const QString &folder)
{
    const QString icon = folder + QStringLiteral("/Icon\r");
    if (files::exists(icon))
        files::remove(icon);
}

// What the template carries of another player: its disks and its startup snapshot.
void removeTemplateContents(const QString &resources, const QStringList &copiedDisks)
{
    removeTemplateDisks(resources, copiedDisks);
    const QString snapshotCopy = resources + QLatin1Char('/') + bundleLayout::startupSnapshotName;
    if (files::exists(snapshotCopy))
        files::remove(snapshotCopy);
}

// The bytes a step will handle, for a progress that counts them: working
// them out walks the files.
qint64 stepBytes(const WorkProgress *progress, const std::function<qint64()> &bytes)
{
    return progress && progress->countsBytes() ? bytes() : 0;
}

// The copy's entries are checked against the snapshot's hashes as they are
// copied; the copy loses the attributes a signature would not cover.
void copyStartupSnapshot(const QString &snapshotDir, const PlayerSnapshot &snapshot, const QString &resources,
                         const QString &xattr, WorkProgress *progress, CopiedDigests *hashing)
{
    const QString snapshotCopy = resources + QLatin1Char('/') + bundleLayout::startupSnapshotName;
    workProgress::begin(progress, WorkProgress::Step::copyingSnapshot,
                        stepBytes(progress, [&] { return files::dataSize(snapshotDir); }));
    CopiedDigests forChecking; // when no signer in this process takes the digests
    CopiedDigests &digests = hashing ? *hashing : forChecking;
    files::copy(snapshotDir, snapshotCopy, progress, &digests);
    snapshot.verifyCopiedEntries(snapshotDir, snapshotCopy, digests);
    removeCustomIcon(snapshotCopy);
    if (runProcess(xattr, {QStringLiteral("-cr"), snapshotCopy}, progress) != 0)
        throw Error::failure(
            //: PlayerExporter: User-visible label, instruction, or error message.
            text::localized("PlayerExporter", "Could not prepare the startup snapshot for signing.",
                            "couldNotPrepareTheStartupSnapshot"));
}

void copyDisks(const QStringList &disks, const QStringList &diskFiles, const QString &resources, WorkProgress *progress,
               CopiedDigests *hashing)
{
    if (progress) {
        qint64 total = 0;
        for (const QString &disk : disks)
            total += QFileInfo(disk).size();
        progress->begin(WorkProgress::Step::copyingDisks, total);
    }
    for (qsizetype i = 0; i < disks.size(); ++i)
        files::copyFileContents(disks[i], resources + QLatin1Char('/') + diskFiles[i], progress, hashing);
}

// Without a progress to report each step to, the disks are copied on the
// template copy's threads, so the largest file does not wait for the
// template's many small ones. That keeps the outcome of copying them
// afterwards only while no file of the template and none of the later steps
// takes a disk's place (the snapshot goes to a reserved name); otherwise
// they are copied afterwards.
bool disksGoAlongTemplate(const PlayerExporter::ExportArguments &a, const QStringList &diskFiles)
{
    if (a.progress)
        return false;
    const QString templateResources = bundleLayout::resourcesOf(a.templateBundle);
    for (const QString &name : diskFiles) {
        if (bundleLayout::isReservedResourceName(name) || files::exists(templateResources + QLatin1Char('/') + name))
            return false;
    }
    return true;
}

std::vector<std::pair<QString, QString>> diskCopies(const QStringList &disks, const QStringList &diskFiles,
                                                    const QString &resources)
{
    std::vector<std::pair<QString, QString>> copies;
    for (qsizetype i = 0; i < disks.size(); ++i)
        copies.emplace_back(disks[i], resources + QLatin1Char('/') + diskFiles[i]);
    return copies;
}

void writeIcon(const QByteArray &png, const QString &resources)
{
    files::writeInWorkFolder(resources + QLatin1Char('/') + bundleLayout::iconImageName, png);
    files::writeInWorkFolder(resources + QLatin1Char('/') + bundleLayout::iconFileName,
                             pictureModule::work().encodeICNS(png));
}

// The signer reads the main executable whole for its page hashes and never
// seals it: its digests would be made for nothing.
void leaveMainExecutableUnhashed(const QByteArray &infoPlist, const QString &bundle, CopiedDigests &copied)
{
    const std::optional<QString> name = PropertyList::parse(infoPlist, bundle).stringValue("CFBundleExecutable");
    if (name && fileNames::isBareFileName(*name))
        copied.leaveUnhashed(bundleLayout::in(bundle, bundleLayout::contentsPath) + QStringLiteral("/MacOS/") + *name);
}

void signAdHoc(const QString &codesign, const QString &bundle, WorkProgress *progress, const CopiedDigests &copied)
{
    // The signer reads every byte of the bundle once, or only what was not
    // hashed while it was copied.
    if (progress)
        progress->begin(WorkProgress::Step::signing, stepBytes(progress, [&] { return files::dataSize(bundle); }));
    QString failure;
    if (platformTools::signWorkBundle(codesign, bundle, progress, &copied, &failure))
        return;
    if (failure.isEmpty())
        //: PlayerExporter: User-visible label, instruction, or error message.
        throw Error::failure(
            text::localized("PlayerExporter", "Could not sign the exported player.", "couldNotSignTheExportedPlayer"));
    // The reason belongs in the message: a batch's report and the window show nothing else.
    throw Error::failure(text::format(
        //: PlayerExporter: A signing failure; %1$@ is what failed, naming the file.
        text::localized("PlayerExporter", "Could not sign the exported player: %1$@",
                        "couldNotSignTheExportedPlayerBecause"),
        {failure}));
}

} // namespace

QString PlayerExporter::identifierPrefix()
{
    return QStringLiteral(BRINDLE_IDENTIFIER_PREFIX);
}

QString PlayerExporter::existingAppText()
{
    //: PlayerExporter: User-visible label, instruction, or error message.
    return text::localized("PlayerExporter", "That app already exists. Choose a new name or location.",
                           "thatAppAlreadyExistsChooseA");
}

void PlayerExporter::exportPlayer(const ExportArguments &arguments)
{
    // "Game.app/" names the bundle Game.app: its name and its parent folder
    // come from the last real component, the folder as the kernel finds it.
    ExportArguments a = arguments;
    if (!a.destination.isEmpty())
        a.destination = outputPlace::checked(a.destination);
    a.templateBundle = followedLink(a.templateBundle);
    WorkProgress *const progress = a.progress;
    workProgress::begin(progress, WorkProgress::Step::checking);
    const ExportPlan p = plan(a);

    // From here on every way out removes the staging bundle.
    const QString parent = QFileInfo(a.destination).absolutePath();
    if (!a.staleWorkRemoved)
        removeStaleWork(parent);
    const RemoveOnExit staging(parent + QStringLiteral("/.a2-export-") + newUuidString() + QStringLiteral(".app"));
    if (progress)
        progress->begin(WorkProgress::Step::copyingTemplate,
                        stepBytes(progress, [&] { return files::dataSize(a.templateBundle); }));
    // For a signer in this process every copied byte is hashed on its way.
    CopiedDigests copied;
    CopiedDigests *const hashing = platformTools::signsInThisProcess(p.codesign) ? &copied : nullptr;
    if (hashing)
        leaveMainExecutableUnhashed(p.infoPlist, staging.path(), copied);
    const QString resources = bundleLayout::resourcesOf(staging.path());
    // The template's Info.plist is written anew below, not copied first.
    const QString infoPlist = bundleLayout::in(staging.path(), bundleLayout::infoPlistPath);
    const bool disksAlong = disksGoAlongTemplate(a, p.manifest.diskFiles);
    if (disksAlong)
        files::copyAlong(a.templateBundle, staging.path(),
                         diskCopies(a.settings.disks, p.manifest.diskFiles, resources), hashing, {infoPlist});
    else
        files::copy(a.templateBundle, staging.path(), progress, hashing, {infoPlist});
    // Its bytes count with the template's: the step ends with all of them.
    workProgress::advance(progress, stepBytes(progress, [&] {
                              return QFileInfo(bundleLayout::in(a.templateBundle, bundleLayout::infoPlistPath)).size();
                          }));
    removeTemplateContents(resources, disksAlong ? p.manifest.diskFiles : QStringList());
    if (a.settings.startupSnapshot)
        copyStartupSnapshot(*a.settings.startupSnapshot, *p.snapshot, resources, p.xattr, progress, hashing);
    if (!disksAlong)
        copyDisks(a.settings.disks, p.manifest.diskFiles, resources, progress, hashing);
    files::writeInWorkFolder(resources + QLatin1Char('/') + bundleLayout::manifestName, p.manifest.encode());
    // A link the template carries here is replaced, never written through.
    files::writeInWorkFolder(infoPlist, p.infoPlist);
    if (a.settings.icon) {
        workProgress::begin(progress, WorkProgress::Step::writingIcon);
        writeIcon(*a.settings.icon, resources);
    }
    signAdHoc(p.codesign, staging.path(), progress, copied);
    // The last moment to stop: after the move the player is there, whole.
    workProgress::begin(progress, WorkProgress::Step::movingIntoPlace);
    finalMove::intoPlace(staging.path(), a.destination);
}

} // namespace brindle
