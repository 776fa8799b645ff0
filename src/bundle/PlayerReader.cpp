#include "bundle/PlayerExporter.h"

#include "bundle/ManifestFile.h"

#include "model/BundleLayout.h"
#include "platform/ContainedPaths.h"
#include "platform/Files.h"
#include "snapshot/PlayerSnapshot.h"
#include "text/Intl.h"

#include <QDir>
#include <QFileInfo>

namespace brindle {

namespace {

[[noreturn]] void fail(const char *key, const char *defaultText)
{
    throw Error::failure(playerExporterIntl().text(key, defaultText));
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

} // namespace

PlayerManifest PlayerExporter::read(const QString &app)
{
    // A folder path may end in a slash; its extension is still that of its last component.
    const QString bundle = QDir::cleanPath(app);
    if (QFileInfo(bundle).suffix().toLower() != QLatin1String("app"))
        fail("chooseAnOstrelPlayerApp", "Choose an Ostrel player app.");

    const QString resources = bundleLayout::resourcesOf(bundle);
    containedPaths::requireNoLinkBelow(bundle, bundleLayout::resource(bundle, bundleLayout::manifestName));
    const PlayerManifest manifest = manifestFile::read(bundleLayout::resource(bundle, bundleLayout::manifestName));
    // The rules also make every disk file a bare name, so the lookups below stay inside Resources.
    manifest.validate();

    for (const QString &name : manifest.diskFiles) {
        if (!files::exists(resources + QLatin1Char('/') + name))
            fail("thisPlayerIsMissingABundled", "This player is missing a bundled disk image.");
    }
    requireOwnFiles(bundle, manifest);

    if (manifest.startupSnapshot.value_or(false)) {
        const QString snapshotDir = bundleLayout::resource(bundle, bundleLayout::startupSnapshotName);
        const PlayerSnapshot snapshot = PlayerSnapshot::read(snapshotDir);
        if (!snapshot.usesFirstDisksOf(manifest.diskFiles))
            fail("theBundledStartupSnapshotUsesDifferent", "The bundled startup snapshot uses different disks.");
        // The player carries the core its snapshot must come from.
        PlayerSnapshot::checkCore(snapshotDir, bundle);
    }
    return manifest;
}

} // namespace brindle
