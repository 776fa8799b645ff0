#include "bundle/PlayerExporter.h"

#include "bundle/FinalMove.h"
#include "bundle/OutputPlace.h"
#include "bundle/PlayerReader.h"
#include "model/BundleLayout.h"
#include "platform/Files.h"
#include "platform/FolderLock.h"
#include "platform/LiveWork.h"
#include "platform/Resources.h"
#include "platform/TreeFlush.h"
#include "platform/Uuid.h"
#include "platform/WorkFolder.h"
#include "platform/WorkProgress.h"
#include "text/Intl.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace brindle {

namespace {

// Only a sound player is replaced, and it keeps its identifier.
QString applicationIdentifier(const QString &bundle)
{
    const OpenedPlayer player = playerReader::read(bundle);
    if (!player.bundleIdentifier)
        //: PlayerExporter: User-visible label, instruction, or error message.
        throw Error::failure(text::localized("PlayerExporter", "This player has no application identifier.",
                                             "thisPlayerHasNoApplicationIdentifier"));
    return *player.bundleIdentifier;
}

// The swap would put a folder where the link was and leave the player it led
// to as it was; the person is asked to name that player itself.
void requireNoLinkAt(const QString &app)
{
    if (QFileInfo(app).isSymLink())
        //: PlayerExporter: User-visible label, instruction, or error message.
        throw Error::failure(text::localized("PlayerExporter",
                                             "This player is a symbolic link. Choose the player it leads to instead.",
                                             "thisPlayerIsALink"));
}

QString templateFor(const QString &bundle)
{
    const QString builderTemplate =
        QDir(resources::builderResourceDir()).absoluteFilePath(QStringLiteral("PlayerTemplate.app"));
    // Without the builder's own template the player still holds everything a template needs.
    return files::exists(builderTemplate) ? builderTemplate : bundle;
}

QString hiddenSibling(const QString &parent, const char *prefix)
{
    return parent + QLatin1Char('/') + QLatin1String(prefix) + newUuidString() + QStringLiteral(".app");
}

// Without a swap (a file system that cannot exchange two names): move the old
// player aside, move the new one in, and put the old one back should that
// fail. Should that fail too, or the program be killed between the moves,
// the old player stays whole at the backup path, and the next run in the
// folder puts it back at the player's path.
void replaceWithBackup(const QString &app, const QString &replacement, const QString &backupPath)
{
    BackupAside backup(backupPath, app);
    files::moveNoReplace(app, backup.path());
    try {
        finalMove::intoPlace(replacement, app);
    } catch (const Error &) {
        try {
            files::moveNoReplace(backup.path(), app);
        } catch (const Error &) {
        }
        throw;
    }
    backup.discard();
}

// Puts the complete new player in place. A swap does it in one step: at the
// player's path there is always the old player or the new one, even if the
// program is killed meanwhile; the old one then sits at the work path and
// goes with it. A termination signal waits until it is done.
void swapIn(const QString &app, const QString &replacement)
{
    const liveWork::HoldOff swap;
    try {
        files::exchange(replacement, app);
        liveWork::markInPlace();
        return;
    } catch (const Error &error) {
        if (error.code() != EINVAL && error.code() != ENOSYS && error.code() != EOPNOTSUPP)
            throw Error::fromErrno(QStringLiteral("Could not replace"), app, error.code());
    }
    replaceWithBackup(app, replacement, hiddenSibling(QFileInfo(app).absolutePath(), ".a2-backup-"));
}

// An update replaces every setting: one left out is empty, never the
// exporter's default (which would name the player after its work folder).
PlayerSettings completed(PlayerSettings settings)
{
    settings.name = settings.name.value_or(QString());
    settings.mounts = settings.mounts.value_or(QList<DiskMount>());
    settings.diskNames = settings.diskNames.value_or(QStringList());
    settings.drives = settings.drives.value_or(QList<DriveAddress>());
    return settings;
}

} // namespace

void PlayerExporter::update(const UpdateArguments &a)
{
    // The work folders go beside the bundle, so the path must name the bundle
    // itself, in the folder the kernel finds; never inside another bundle,
    // which is said of the player, not of the work folder its export goes to.
    workProgress::begin(a.progress, WorkProgress::Step::checking);
    const QString app = outputPlace::checked(a.app);
    requireNoLinkAt(app);
    // Until the new player is in place, no archive of this player is
    // written and no other update of it runs.
    const FolderLock replacing(app, FolderLock::Mode::exclusive);
    const QString identifier = applicationIdentifier(app);
    const QString parent = QFileInfo(app).absolutePath();
    const QString workPath = hiddenSibling(parent, ".a2-update-");
    // After the swap the old player sits at the work path and is removed
    // from there: a path in it too long for that would stay behind for good.
    files::requirePathsFitWhenMoved(app, workPath);
    const RemoveOnExit updateBundle(workPath);
    // The old player is untouched until the new one is complete.
    exportPlayer({.settings = completed(a.settings),
                  .templateBundle = templateFor(app),
                  .destination = updateBundle.path(),
                  .bundleIdentifier = identifier,
                  .configurationRevision = newUuidString(),
                  .progress = a.progress});
    // The swap gives up the old player, so the new one must be whole on the
    // disk first: a crash right after it must never leave empty files where
    // the person's player was. A new export replaces nothing and, as any
    // copy, reaches the disk in the system's own time.
    files::flushTree(updateBundle.path());
    // The last moment to stop: the swap itself is never cut in two.
    workProgress::begin(a.progress, WorkProgress::Step::movingIntoPlace);
    swapIn(app, updateBundle.path());
}

} // namespace brindle
