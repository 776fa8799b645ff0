// The main button: export a new player, save the edited one in place, or
// (with Alt held) build and start a temporary player.
#include "app/window/Builder.h"

#include "app/ArchiveExport.h"
#include "app/window/Desktop.h"
#include "bundle/PlayerArchive.h"
#include "bundle/PlayerExporter.h"
#include "bundle/RunningPlayer.h"
#include "model/BundleLayout.h"
#include "model/PlayerDefaults.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/PrivateFolders.h"
#include "platform/PropertyList.h"
#include "platform/Uuid.h"
#include "platform/WorkProgress.h"
#include "text/Intl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>

namespace brindle {

namespace {

// The main executable a bundle names in its Info.plist.
QString bundleExecutable(const QString &bundle)
{
    const PropertyList info = PropertyList::readFile(bundleLayout::in(bundle, bundleLayout::infoPlistPath));
    const std::optional<QString> name = info.isDictionary() ? info.stringValue("CFBundleExecutable") : std::nullopt;
    const QString executable = name ? bundle + QStringLiteral("/Contents/MacOS/") + *name : QString();
    const QFileInfo file(executable);
    // A name holding a slash is refused because it could lead out of Contents/MacOS. Without a
    // name the path is empty, and the first test already ends in the throw.
    if (!name || name->isEmpty() || name->contains(QLatin1Char('/')) || !file.isFile() || !file.isExecutable())
        throw Error::failure(
            //: Builder: User-visible label, instruction, or error message.
            text::localized("Builder", "This player has no program that could be started.", "playerHasNoProgram"));
    return executable;
}

// An export as long work of the window, reporting to its progress: a
// player, or an archive of one when the destination names an archive.
void runExport(Builder &builder, const PlayerExporter::ExportArguments &arguments, Builder::WorkFinished finished)
{
    builder.runLongWork(
        [arguments](WorkProgress &progress) {
            PlayerExporter::ExportArguments reporting = arguments;
            reporting.progress = &progress;
            if (playerArchive::formatNamed(arguments.destination))
                archiveExport::exportToArchive(reporting, arguments.destination);
            else
                PlayerExporter::exportPlayer(reporting);
        },
        std::move(finished));
}

// The archive kinds the Create Player panel offers beside the app.
QList<Desktop::SavePanel::OtherType> archiveTypes()
{
    //: Builder: A file type of the Create Player save panel: the player as a zip archive.
    const QString zip = text::localized("Builder", "Zip archive", "zipArchiveType");
    //: Builder: A file type of the save panels: the player as a Mac disk image.
    const QString dmg = text::localized("Builder", "Disk image", "diskImageType");
    return {{.filterName = zip, .extension = QStringLiteral("zip"), .refusal = archiveExport::existingArchiveText()},
            {.filterName = dmg, .extension = QStringLiteral("dmg"), .refusal = archiveExport::existingArchiveText()}};
}

} // namespace

void Builder::createPlayer()
{
    if (isWorking())
        return; // the button is disabled meanwhile; a second press waits for nothing
    if (desktop.isAltHeld())
        runNow();
    else
        savePlayer({});
}

void Builder::runNow()
{
    if (isWorking())
        return;
    PlayerSettings settings;
    try {
        settings = form.checkedSettings();
    } catch (const Error &error) {
        showError(error.description(), Failure::creatingPlayer);
        return;
    }
    runTemporaryPlayer(*settings.name, *settings.mounts, *settings.diskNames);
}

void Builder::savePlayer(std::function<void(bool saved)> then)
{
    const auto done = [then](bool saved) {
        if (then)
            then(saved);
    };
    const Failure failing = editingPlayer ? Failure::savingChanges : Failure::creatingPlayer;
    PlayerSettings settings;
    try {
        settings = form.checkedSettings();
    } catch (const Error &error) {
        showError(error.description(), failing);
        return done(false);
    }

    if (editingPlayer) {
        const QString player = *editingPlayer;
        try {
            runningPlayer::requireNotRunning(player, desktop.runningExecutables());
        } catch (const Error &error) {
            showError(error.description(), failing);
            return done(false);
        }
        runLongWork(
            [settings, player](WorkProgress &progress) {
                PlayerExporter::update({.app = player, .settings = settings, .progress = &progress});
            },
            [this, player, done](const std::optional<Error> &failure) {
                if (failure) {
                    showFailure(*failure, Failure::savingChanges);
                    //: Builder: The line under the form after a save was cancelled; the edits are still in the form.
                    const QString cancelled =
                        text::localized("Builder", "Save cancelled: the player was not changed.", "saveCancelled");
                    if (workProgress::isCancellation(*failure))
                        summary->setText(cancelled);
                    return done(false);
                }
                loadPlayer(player, true);
                summary->setText(builderIntl().savedChangesTo(QFileInfo(player).fileName()));
                done(true);
            });
        return;
    }

    const std::optional<QString> destination =
        desktop.runSavePanel(window,
                             {.suggestedName = *settings.name + QStringLiteral(".app"),
                              .extensions = {QStringLiteral("app")},
                              //: Builder: User-visible label, instruction, or error message.
                              .filterName = text::localized("Builder", "Players", "players"),
                              // An existing app is never replaced: the panel says so and stays open.
                              .existing = Desktop::SavePanel::Existing::refuse,
                              .refusal = PlayerExporter::existingAppText(),
                              .place = Desktop::Place::players,
                              .otherTypes = archiveTypes()});
    if (!destination || destination->isEmpty())
        return done(false);
    runExport(*this, {.settings = settings, .templateBundle = templateBundle(), .destination = *destination},
              [this, player = *destination, done](const std::optional<Error> &failure) {
                  if (failure) {
                      showFailure(*failure, Failure::creatingPlayer);
                      //: Builder: The line under the form after creating a player was cancelled.
                      const QString cancelled =
                          text::localized("Builder", "Cancelled: no player was created.", "createCancelled");
                      if (workProgress::isCancellation(*failure))
                          summary->setText(cancelled);
                      return done(false);
                  }
                  // Said in the window too: the file manager may not be there to show it.
                  summary->setText(
                      //: Builder: Formatted message. path: runtime text; keep its placeholder
                      text::format(text::localized("Builder", "Player created: %1$@", "playerCreatedAt"),
                                   {QDir::toNativeSeparators(QFileInfo(player).absoluteFilePath())}));
                  window->setWindowModified(false);
                  desktop.revealFile(player);
                  done(true);
              });
}

void Builder::shareAsDiskImage()
{
    if (isWorking() || !editingPlayer)
        return;
    const QString player = *editingPlayer;
    // The image holds the player as saved: edits go in first.
    if (hasUnsavedChanges()) {
        savePlayer([this, player](bool saved) {
            if (saved)
                writeDiskImageOf(player);
        });
        return;
    }
    writeDiskImageOf(player);
}

void Builder::writeDiskImageOf(const QString &player)
{
    const std::optional<QString> destination =
        desktop.runSavePanel(window,
                             {.suggestedName = QFileInfo(player).completeBaseName() + QStringLiteral(".dmg"),
                              .extensions = {QStringLiteral("dmg")},
                              //: Builder: A file type of the save panels: the player as a Mac disk image.
                              .filterName = text::localized("Builder", "Disk image", "diskImageType"),
                              .existing = Desktop::SavePanel::Existing::refuse,
                              .refusal = archiveExport::existingArchiveText(),
                              .place = Desktop::Place::players});
    if (!destination || destination->isEmpty())
        return;
    runLongWork([player, image = *destination](WorkProgress &) { archiveExport::packPlayer(player, image); },
                [this, image = *destination](const std::optional<Error> &failure) {
                    if (failure) {
                        showFailure(*failure, Failure::sharingPlayer);
                        return;
                    }
                    summary->setText(
                        //: Builder: Formatted message. path: runtime text; keep its placeholder
                        text::format(text::localized("Builder", "Disk image created: %1$@", "diskImageCreatedAt"),
                                     {QDir::toNativeSeparators(QFileInfo(image).absoluteFilePath())}));
                    desktop.revealFile(image);
                });
}

void Builder::runTemporaryPlayer(const QString &name, const QList<DiskMount> &mounts, const QStringList &diskNames)
{
    QString folder;
    try {
        folder = privateFolders::makeTemporary(QStringLiteral("a2-preview-"));
    } catch (const Error &error) {
        showError(error.description(), Failure::creatingPlayer);
        return;
    }
    const QString destination = folder + QLatin1Char('/') + name + QStringLiteral(".app");
    PlayerSettings settings = chosenSettings();
    settings.name = name;
    settings.mounts = mounts;
    settings.diskNames = diskNames;
    const PlayerExporter::ExportArguments preview{
        .settings = settings,
        .templateBundle = templateBundle(),
        .destination = destination,
        .bundleIdentifier = PlayerExporter::identifierPrefix() + playerDefaults::identifierStem
            + QStringLiteral("preview.") + newUuidString(),
    };
    runExport(*this, preview, [this, folder, destination](std::optional<Error> failure) {
        if (!failure) {
            try {
                desktop.startTemporaryPlayer(bundleExecutable(destination), {QStringLiteral("--temporary-player")},
                                             folder);
                return;
            } catch (const Error &error) {
                failure = error;
            }
        }
        files::removeIgnoringErrors(folder); // a stopped run too
        showFailure(*failure, Failure::creatingPlayer);
    });
}

} // namespace brindle
