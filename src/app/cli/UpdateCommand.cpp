#include "app/cli/HeadlessCommands.h"

#include "app/cli/CommandLineOptions.h"
#include "app/cli/CommandLineSettings.h"
#include "bundle/PlayerExporter.h"
#include "disk/DiskImageDevice.h"
#include "model/BundleLayout.h"
#include "model/DriveConfiguration.h"
#include "platform/Files.h"
#include "platform/PropertyList.h"
#include "platform/RunningPrograms.h"
#include "text/Intl.h"

#include <QDir>
#include <QFileInfo>

namespace brindle::headless {

namespace {

using namespace commandLine;

// What the window shows for an opened player, in the form it saves it.
struct PlayerSetup {
    QStringList disks;
    QStringList diskNames;
    qint64 slot = 0;
    DriveCounts driveCounts{};
    QList<DiskMount> mounts;
    EmulationSpeed speed = EmulationSpeed::oneMHz;
    qint64 expansionMemoryKB = 8192;
    bool startInFullScreen = false;
    std::optional<QString> snapshot;
    std::optional<QByteArray> icon;
    QString name;
};

// Larger icon files are not read: no picture the crop view makes comes near.
constexpr qint64 iconSizeLimit = 64 * 1024 * 1024;

std::optional<QByteArray> iconOf(const QString &app)
{
    // An icon that cannot be read is no icon, as when the window opens the player.
    try {
        return files::readAll(bundleLayout::resource(app, bundleLayout::iconImageName), iconSizeLimit);
    } catch (const Error &) {
        return std::nullopt;
    }
}

// The player as opening it in the window reads it; fails as that does.
PlayerSetup opened(const QString &app)
{
    const PlayerManifest manifest = PlayerExporter::read(app);
    const PropertyList plist = PropertyList::readFile(bundleLayout::in(app, bundleLayout::infoPlistPath));

    PlayerSetup setup;
    for (const QString &file : manifest.diskFiles)
        setup.disks.append(bundleLayout::resource(app, file));
    setup.diskNames = manifest.diskNames ? *manifest.diskNames : manifest.diskFiles;
    std::optional<QString> name;
    if (plist.isDictionary()) {
        name = plist.stringValue("CFBundleDisplayName");
        if (!name)
            name = plist.stringValue("CFBundleName");
    }
    setup.name = name ? *name : QFileInfo(app).completeBaseName();
    setup.slot = manifest.bootSlot;
    setup.driveCounts = driveConfiguration::countsHolding(manifest.drives());
    // Each disk keeps its first mount, when that drive is configured.
    const QList<DriveAddress> configured = driveConfiguration::configuredDrives(setup.driveCounts);
    const QList<DiskMount> mounts = manifest.mounts();
    for (qsizetype disk = 0; disk < setup.disks.size(); ++disk) {
        for (const DiskMount &mount : mounts) {
            if (mount.diskIndex != disk)
                continue;
            if (configured.contains(mount.address))
                setup.mounts.append(DiskMount{disk, mount.address});
            break;
        }
    }
    setup.speed = manifest.initialSpeed.value_or(EmulationSpeed::oneMHz);
    setup.expansionMemoryKB = manifest.expansionMemoryKB.value_or(8192);
    setup.startInFullScreen = manifest.startInFullScreen.value_or(false);
    if (manifest.startupSnapshot.value_or(false))
        setup.snapshot = bundleLayout::resource(app, bundleLayout::startupSnapshotName);
    setup.icon = iconOf(app);
    return setup;
}

// Choosing a startup slot: one drive of its kind, every disk back on its default drive.
void chooseStartupSlot(PlayerSetup &setup, qint64 slot)
{
    setup.slot = slot;
    setup.driveCounts = driveConfiguration::countsForStartupSlot(slot);
    const DriveChoice choice = drivesFor(setup.driveCounts, setup.slot, setup.disks.size());
    setup.slot = choice.startupSlot;
    setup.mounts = choice.mounts;
}

void applySettings(PlayerSetup &setup, const Settings &settings)
{
    if (!settings.addedDisks.isEmpty()) {
        // As choosing disks in the window: a new list drops the snapshot,
        // names come from the files, and the first disk picks the slot.
        setup.disks = settings.addedDisks;
        setup.diskNames = diskNamesFor(setup.disks, {});
        setup.snapshot.reset();
        chooseStartupSlot(setup, diskImageDevice::startupSlot(diskImageDevice::detect(setup.disks.first())));
    }
    requireNamesFit(settings, setup.disks.size());
    for (qsizetype i = 0; i < settings.diskNames.size(); ++i)
        setup.diskNames[i] = settings.diskNames[i];
    if (settings.bootSlot)
        chooseStartupSlot(setup, *settings.bootSlot);
    if (settings.driveCounts) {
        setup.driveCounts = *settings.driveCounts;
        const DriveChoice choice = drivesFor(setup.driveCounts, setup.slot, setup.disks.size());
        setup.slot = choice.startupSlot;
        setup.mounts = choice.mounts;
    }
    if (settings.mounts)
        setup.mounts = *settings.mounts;
    if (settings.speed)
        setup.speed = *settings.speed;
    if (settings.expansionMemoryKB)
        setup.expansionMemoryKB = *settings.expansionMemoryKB;
    if (settings.startInFullScreen)
        setup.startInFullScreen = *settings.startInFullScreen;
    if (settings.icon)
        setup.icon = iconFrom(*settings.icon);
    if (settings.name)
        setup.name = *settings.name;
    if (settings.snapshot)
        setup.snapshot = settings.snapshot;
    if (settings.removeSnapshot)
        setup.snapshot.reset();
}

// A running player keeps its files open; it is not replaced under it, as the window refuses too.
void requireNotRunning(const QString &app)
{
    const QString root = QFileInfo(app).canonicalFilePath();
    if (root.isEmpty())
        return;
    for (const QString &executable : runningPrograms::executables()) {
        if (executable.startsWith(root + QLatin1Char('/')))
            throw Error::failure(
                //: Builder: User-visible label, instruction, or error message.
                text::localized("Builder", "Quit this player before saving changes.", "quitPlayerBeforeSavingError"));
    }
}

} // namespace

void updatePlayer(const QStringList &arguments)
{
    const std::optional<QString> value = optionValue(arguments, QStringLiteral("--update"));
    const Settings settings = readSettings(arguments, Action::update);
    const QString app = QDir::cleanPath(absolutePath(*value, QStringLiteral("--update")));

    PlayerSetup setup = opened(app);
    applySettings(setup, settings);
    requireNotRunning(app);

    QStringList names;
    for (const QString &name : setup.diskNames)
        names.append(name.trimmed());
    PlayerExporter::update(PlayerExporter::UpdateArguments{
        .app = app,
        .disks = setup.disks,
        .slot = setup.slot,
        .icon = setup.icon,
        .displayName = setup.name,
        .mounts = setup.mounts,
        .diskNames = names,
        .availableDrives = driveConfiguration::configuredDrives(setup.driveCounts),
        .initialSpeed = setup.speed,
        .startInFullScreen = setup.startInFullScreen,
        .startupSnapshot = setup.snapshot,
        .expansionMemoryKB = setup.expansionMemoryKB,
    });
}

} // namespace brindle::headless
