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

    const QImage icon = iconData ? QImage::fromData(*iconData) : QImage();
    if (!icon.isNull())
        showIcon(icon);
    else
        showIcon(desktop.workspaceIcon(app).pixmap(64, 64).toImage());

    const QFileInfo bundle(app);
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
    //: Builder: User-visible label, instruction, or error message.
    heading->setText(text::localized("Builder", "Create a standalone Apple IIGS player", "createPlayerHeading"));
    refreshExportButton(desktop.isAltHeld());
    //: Builder: User-visible label, instruction, or error message.
    window->setWindowTitle(text::localized("Builder", "Brindle", "brindle"));
    summary->setText(
        //: Builder: User-visible label, instruction, or error message.
        text::localized("Builder", "Choose disks, or drop an existing player here to edit it.", "emptyPlayerHint"));
}

} // namespace brindle
