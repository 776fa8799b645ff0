// Opening a player for editing, and starting a new one.
#include "app/window/Builder.h"

#include "app/window/Desktop.h"
#include "bundle/PlayerExporter.h"
#include "model/BundleLayout.h"
#include "model/DriveConfiguration.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/PropertyList.h"
#include "text/Intl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>

namespace brindle {

namespace {

// A bundle's icon file is small; anything far larger is not an icon.
constexpr qint64 iconSizeLimit = 64 * 1024 * 1024;

} // namespace

bool Builder::loadPlayer(const QString &app, bool reportError)
{
    PlayerManifest manifest;
    PropertyList info;
    try {
        manifest = PlayerExporter::read(app);
        info = PropertyList::readFile(bundleLayout::in(app, bundleLayout::infoPlistPath));
    } catch (const Error &error) {
        if (reportError)
            showError(error.description());
        return false;
    }

    // Nothing below can fail.
    removeSnapshotWorkingDisks();
    const QString resources = bundleLayout::resourcesOf(app) + QLatin1Char('/');
    disks.clear();
    for (const QString &file : std::as_const(manifest.diskFiles))
        disks.append(resources + file);
    diskNameFields.clear();
    mountChoices.clear();

    const QFileInfo bundle(app);
    std::optional<QString> name;
    if (info.isDictionary()) {
        name = info.stringValue("CFBundleDisplayName");
        if (!name)
            name = info.stringValue("CFBundleName");
    }
    appName->setText(name.value_or(bundle.completeBaseName()));

    const QList<DriveAddress> drives = manifest.drives();
    selectDriveCounts(driveConfiguration::countsHolding(drives));
    selectStartupSlot(manifest.bootSlot);
    speed->setCurrentIndex(
        int(emulationSpeed::allCases().indexOf(manifest.initialSpeed.value_or(EmulationSpeed::oneMHz))));
    hasChosenSpeed = true;
    memory->setCurrentIndex(
        int(PlayerManifest::expansionMemoryChoices().indexOf(manifest.expansionMemoryKB.value_or(8192))));
    fullScreen->setChecked(manifest.startInFullScreen.value_or(false));

    if (manifest.startupSnapshot.value_or(false))
        setStartupSnapshot(resources + bundleLayout::startupSnapshotName);
    else
        setStartupSnapshot(std::nullopt);
    memory->setEnabled(!startupSnapshot());
    speed->setEnabled(!startupSnapshot());
    speed->setToolTip(
        startupSnapshot()
            //: Builder: User-visible label, instruction, or error message.
            ? text::localized("Builder", "The startup snapshot restores its captured speed.", "snapshotSpeedHint")
            : QString());
    snapshotLabel->setToolTip(QString());
    //: Builder: User-visible label, instruction, or error message.
    snapshotLabel->setText(startupSnapshot()
                               ? text::localized("Builder", "Bundled startup snapshot", "bundledStartupSnapshot")
                               //: Builder: User-visible label, instruction, or error message.
                               : text::localized("Builder", "No snapshot — normal startup", "normalStartup"));

    rebuildMounts();
    const QList<DriveAddress> configured = configuredDrives();
    const QList<DiskMount> mounts = manifest.mounts();
    for (int j = 0; j < diskNameFields.size(); ++j) {
        diskNameFields[j]->setText(manifest.diskNames ? manifest.diskNames->value(j) : manifest.diskFiles.value(j));
        diskNameFields[j]->setCursorPosition(0);
        std::optional<DriveAddress> drive;
        for (const DiskMount &mount : mounts)
            if (mount.diskIndex == j) {
                drive = mount.address;
                break;
            }
        mountChoices[j]->setCurrentIndex(driveConfiguration::mountItem(drive, configured));
    }

    iconData.reset();
    try {
        iconData = files::readAll(resources + bundleLayout::iconImageName, iconSizeLimit);
    } catch (const Error &) {
        // A player without a readable icon shows its own desktop icon.
    }
    const QImage icon = iconData ? QImage::fromData(*iconData) : QImage();
    if (!icon.isNull())
        showIcon(icon);
    else
        showIcon(desktop.workspaceIcon(app).pixmap(64, 64).toImage());

    //: Builder: User-visible label, instruction, or error message.
    heading->setText(text::localized("Builder", "Edit this Apple IIGS player", "editThisAppleIigsPlayer"));
    editingPlayer = app;
    refreshExportButton(desktop.isAltHeld());
    window->setWindowTitle(builderIntl().edit(bundle.fileName()));
    summary->setText(builderIntl().editing(bundle.fileName()));
    window->raise();
    window->activateWindow();
    return true;
}

void Builder::openPlayerPanel()
{
    const QStringList chosen = desktop.runOpenPanel(window,
                                                    {.kind = Desktop::OpenPanel::Kind::bundles,
                                                     //: Builder: User-visible label, instruction, or error message.
                                                     .title = text::localized("Builder", "Open Player…", "openPlayer"),
                                                     .extensions = {QStringLiteral("app")},
                                                     //: Builder: User-visible label, instruction, or error message.
                                                     .filterName = text::localized("Builder", "Players", "players")});
    if (!chosen.isEmpty())
        loadPlayer(chosen.first(), true);
}

void Builder::newPlayer()
{
    editingPlayer.reset();
    removeSnapshotWorkingDisks();
    clearSnapshot();
    disks.clear();
    diskNameFields.clear();
    mountChoices.clear();
    iconData.reset();
    showIcon(defaultPlayerIcon());
    appName->clear();
    fullScreen->setChecked(false);
    hasChosenSpeed = false;
    memory->setCurrentIndex(int(PlayerManifest::expansionMemoryChoices().indexOf(8192)));
    speed->setCurrentIndex(int(emulationSpeed::allCases().indexOf(EmulationSpeed::twoPointEightMHz)));
    slot->setCurrentIndex(0);
    selectDriveCounts({1, 0, 0});
    //: Builder: User-visible label, instruction, or error message.
    heading->setText(text::localized("Builder", "Create a standalone Apple IIGS player", "createPlayerHeading"));
    refreshExportButton(desktop.isAltHeld());
    //: Builder: User-visible label, instruction, or error message.
    window->setWindowTitle(text::localized("Builder", "Brindle", "brindle"));
    summary->setText(
        //: Builder: User-visible label, instruction, or error message.
        text::localized("Builder", "Choose disks, or drop an existing player here to edit it.", "emptyPlayerHint"));
    rebuildMounts();
}

} // namespace brindle
