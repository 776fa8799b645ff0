#include "bundle/PlayerExporter.h"

#include "platform/Files.h"
#include "platform/PropertyList.h"
#include "platform/Resources.h"
#include "platform/Uuid.h"
#include "platform/WorkFolder.h"
#include "text/Intl.h"

#include <QDir>
#include <QFileInfo>

namespace brindle {

namespace {

QString applicationIdentifier(const QString &bundle)
{
    const PropertyList plist = PropertyList::readFile(bundle + QStringLiteral("/Contents/Info.plist"));
    std::optional<QString> identifier;
    if (plist.isDictionary())
        identifier = plist.stringValue("CFBundleIdentifier");
    if (!identifier)
        throw PlayerManifest::failure(playerExporterIntl().text("thisPlayerHasNoApplicationIdentifier",
                                                                "This player has no application identifier."));
    return *identifier;
}

QString templateFor(const QString &bundle)
{
    const QString builderTemplate =
        QDir(resources::builderResourceDir()).absoluteFilePath(QStringLiteral("PlayerTemplate.app"));
    // Without the builder's own template the player still holds everything a template needs.
    return files::exists(builderTemplate) ? builderTemplate : bundle;
}

} // namespace

void PlayerExporter::update(const UpdateArguments &a)
{
    // The work folders go beside the bundle, so the path must name the bundle itself.
    const QString app = QDir::cleanPath(QFileInfo(a.app).absoluteFilePath());
    // 1: only a sound player is replaced.
    read(app);
    // 2
    const QString identifier = applicationIdentifier(app);
    // 3
    const QString parent = QFileInfo(app).absolutePath();
    const QString updatePath = parent + QStringLiteral("/.a2-update-") + newUuidString() + QStringLiteral(".app");
    const QString backupPath = parent + QStringLiteral("/.a2-backup-") + newUuidString() + QStringLiteral(".app");
    // 4
    const QString templateBundle = templateFor(app);
    // 5
    const RemoveOnExit updateBundle(updatePath);
    // 6: the old player is untouched until the new one is complete.
    exportPlayer(ExportArguments{
        .disks = a.disks,
        .slot = a.slot,
        .templateBundle = templateBundle,
        .destination = updatePath,
        .icon = a.icon,
        .displayName = a.displayName,
        .mounts = a.mounts,
        .diskNames = a.diskNames,
        .availableDrives = a.availableDrives,
        .initialSpeed = a.initialSpeed,
        .startInFullScreen = a.startInFullScreen,
        .bundleIdentifier = identifier,
        .configurationRevision = newUuidString(),
        .startupSnapshot = a.startupSnapshot,
        .expansionMemoryKB = a.expansionMemoryKB,
    });
    // 7
    files::moveNoReplace(app, backupPath);
    // 8
    try {
        files::moveNoReplace(updatePath, app);
    } catch (const Error &) {
        // Put the old player back. Should that fail too, it stays whole at the
        // backup path: it is never removed here.
        try {
            files::moveNoReplace(backupPath, app);
        } catch (const Error &) {
        }
        throw;
    }
    // 9
    files::removeIgnoringErrors(backupPath);
}

} // namespace brindle
