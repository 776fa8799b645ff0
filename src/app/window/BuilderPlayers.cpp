// Opening a player for editing, and starting a new one.
#include "app/window/Builder.h"

#include "app/window/Desktop.h"
#include "bundle/PlayerReader.h"
#include "platform/Error.h"
#include "text/Intl.h"

#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QScopedValueRollback>

namespace brindle {

bool Builder::loadPlayer(const QString &app, bool reportError)
{
    OpenedPlayer player;
    try {
        player = playerReader::read(app);
    } catch (const Error &error) {
        if (reportError)
            showError(error.description(), Failure::openingPlayer);
        return false;
    }

    // Nothing below can fail.
    removeSnapshotWorkingDisks();
    {
        const QScopedValueRollback replacing(m_replacingForm, true);
        form.open(player.settings());
    }
    window->setWindowModified(false);
    if (startupSnapshot()) {
        //: Builder: User-visible label, instruction, or error message.
        snapshotLabel->setText(text::localized("Builder", "Bundled startup snapshot", "bundledStartupSnapshot"));
        snapshotLabel->setToolTip(QString());
    }

    const QImage icon = iconData() ? QImage::fromData(*iconData()) : QImage();
    if (!icon.isNull())
        showIcon(icon);
    else
        showIcon(desktop.workspaceIcon(app).pixmap(64, 64).toImage());

    const QFileInfo bundle(app);
    //: Builder: User-visible label, instruction, or error message.
    heading->setText(text::localized("Builder", "Edit this Apple IIGS player", "editThisAppleIigsPlayer"));
    editingPlayer = app;
    refreshExportButton(desktop.isAltHeld());
    setTitle(builderIntl().edit(bundle.fileName()));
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
                                                     .filterName = text::localized("Builder", "Players", "players"),
                                                     .place = Desktop::Place::players});
    if (!chosen.isEmpty())
        loadPlayer(chosen.first(), true);
}

bool Builder::openPlayerOverEdits(const QString &app, bool reportError)
{
    if (!hasUnsavedChanges())
        return loadPlayer(app, reportError);
    // A player that cannot be opened is said so without a question first.
    try {
        playerReader::read(app);
    } catch (const Error &) {
        return loadPlayer(app, reportError);
    }
    settleUnsavedChanges([this, app, reportError] { loadPlayer(app, reportError); },
                         [this, app] { loadPlayer(app, true); });
    return true;
}

void Builder::requestNewPlayer()
{
    settleUnsavedChanges([this] { newPlayer(); }, [this] { newPlayer(); });
}

void Builder::requestOpenPlayer()
{
    settleUnsavedChanges([this] { openPlayerPanel(); }, [this] { openPlayerPanel(); });
}

void Builder::newPlayer()
{
    editingPlayer.reset();
    removeSnapshotWorkingDisks();
    showIcon(defaultPlayerIcon());
    {
        const QScopedValueRollback replacing(m_replacingForm, true);
        form.reset();
    }
    window->setWindowModified(false);
    //: Builder: User-visible label, instruction, or error message.
    heading->setText(text::localized("Builder", "Create a standalone Apple IIGS player", "createPlayerHeading"));
    refreshExportButton(desktop.isAltHeld());
    //: Builder: User-visible label, instruction, or error message.
    setTitle(text::localized("Builder", "Brindle", "brindle"));
    summary->setText(
        //: Builder: User-visible label, instruction, or error message.
        text::localized("Builder", "Choose disks, or drop an existing player here to edit it.", "emptyPlayerHint"));
}

} // namespace brindle
