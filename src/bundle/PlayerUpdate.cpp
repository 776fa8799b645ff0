#include "bundle/PlayerExporter.h"

#include "model/BundleLayout.h"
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
    const PropertyList plist = PropertyList::readFile(bundleLayout::in(bundle, bundleLayout::infoPlistPath));
    std::optional<QString> identifier;
    if (plist.isDictionary())
        identifier = plist.stringValue("CFBundleIdentifier");
    if (!identifier)
        throw Error::failure(playerExporterIntl().text("thisPlayerHasNoApplicationIdentifier",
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

// Swaps the complete new player in. Should that fail, the old player is put
// back; should that fail too, it stays whole at the backup path: it is never
// removed until the new one is in place.
void replaceWithBackup(const QString &app, const QString &replacement, const QString &backupPath)
{
    files::moveNoReplace(app, backupPath);
    try {
        files::moveNoReplace(replacement, app);
    } catch (const Error &) {
        try {
            files::moveNoReplace(backupPath, app);
        } catch (const Error &) {
        }
        throw;
    }
    files::removeIgnoringErrors(backupPath);
}

QString hiddenSibling(const QString &parent, const char *prefix)
{
    return parent + QLatin1Char('/') + QLatin1String(prefix) + newUuidString() + QStringLiteral(".app");
}

} // namespace

void PlayerExporter::update(const UpdateArguments &a)
{
    // The work folders go beside the bundle, so the path must name the bundle itself.
    const QString app = QDir::cleanPath(QFileInfo(a.app).absoluteFilePath());
    // Only a sound player is replaced, and it keeps its identifier.
    read(app);
    const QString identifier = applicationIdentifier(app);
    const QString parent = QFileInfo(app).absolutePath();
    const RemoveOnExit updateBundle(hiddenSibling(parent, ".a2-update-"));
    const QString backupPath = hiddenSibling(parent, ".a2-backup-");
    // The old player is untouched until the new one is complete.
    exportPlayer(ExportArguments{
        .disks = a.disks,
        .slot = a.slot,
        .templateBundle = templateFor(app),
        .destination = updateBundle.path(),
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
    replaceWithBackup(app, updateBundle.path(), backupPath);
}

} // namespace brindle
