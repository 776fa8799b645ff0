// Opening a player for editing, and starting a new one.
#include "app/window/Builder.h"

#include "app/window/Desktop.h"
#include "bundle/PlayerReader.h"
#include "model/DriveConfiguration.h"
#include "model/PlayerDefaults.h"
#include "platform/Error.h"
#include "text/Intl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>

namespace brindle {

bool Builder::loadPlayer(const QString &app, bool reportError)
{
    OpenedPlayer player;
    try {
        player = playerReader::read(app);
    } catch (const Error &error) {
        if (reportError)
            showError(error.description());
        return false;
    }

    // Nothing below can fail.
    removeSnapshotWorkingDisks();
    // What the player holds is chosen already: the speed no longer follows the slot.
    hasChosenSpeed = true;
    showSettings(player.settings());
    memory->setEnabled(!startupSnapshot());
    speed->setEnabled(!startupSnapshot());
    speed->setToolTip(startupSnapshot()
                          ? builderIntl().text("snapshotSpeedHint", "The startup snapshot restores its captured speed.")
                          : QString());
    snapshotLabel->setToolTip(QString());
    snapshotLabel->setText(startupSnapshot() ? builderIntl().text("bundledStartupSnapshot", "Bundled startup snapshot")
                                             : builderIntl().text("normalStartup", "No snapshot — normal startup"));

    const QImage icon = iconData ? QImage::fromData(*iconData) : QImage();
    if (!icon.isNull())
        showIcon(icon);
    else
        showIcon(desktop.workspaceIcon(app).pixmap(64, 64).toImage());

    const QFileInfo bundle(app);
    heading->setText(builderIntl().text("editThisAppleIigsPlayer", "Edit this Apple IIGS player"));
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
                                                     .title = builderIntl().text("openPlayer", "Open Player…"),
                                                     .extensions = {QStringLiteral("app")},
                                                     .filterName = QStringLiteral("Players")});
    if (!chosen.isEmpty())
        loadPlayer(chosen.first(), true);
}

void Builder::newPlayer()
{
    editingPlayer.reset();
    removeSnapshotWorkingDisks();
    clearSnapshot();
    showIcon(defaultPlayerIcon());
    // The speed follows the disks again until someone chooses one.
    hasChosenSpeed = false;
    const qint64 startupSlot = playerDefaults::newPlayerStartupSlot;
    showSettings(PlayerSettings{
        .drives = driveConfiguration::configuredDrives(driveConfiguration::countsForStartupSlot(startupSlot)),
        .startupSlot = startupSlot,
        .speed = playerDefaults::newPlayerSpeed,
        .name = QString(),
    });
    heading->setText(builderIntl().text("createPlayerHeading", "Create a standalone Apple IIGS player"));
    refreshExportButton(desktop.isAltHeld());
    window->setWindowTitle(builderIntl().text("brindle", "Brindle"));
    summary->setText(
        builderIntl().text("emptyPlayerHint", "Choose disks, or drop an existing player here to edit it."));
}

} // namespace brindle
