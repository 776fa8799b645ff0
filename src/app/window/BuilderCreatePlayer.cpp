// The main button: export a new player, save the edited one in place, or
// (with Alt held) build and start a temporary player.
#include "app/window/Builder.h"

#include "app/window/Desktop.h"
#include "bundle/PlayerExporter.h"
#include "model/BundleLayout.h"
#include "model/DriveConfiguration.h"
#include "platform/Error.h"
#include "platform/Files.h"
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

#include <cerrno>

#include <sys/stat.h>

namespace brindle {

namespace {

bool isInside(const QString &path, const QString &folder)
{
    const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString candidate = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return candidate == root || candidate.startsWith(root + QLatin1Char('/'));
}

// The main executable a bundle names in its Info.plist.
QString bundleExecutable(const QString &bundle)
{
    const PropertyList info = PropertyList::readFile(bundleLayout::in(bundle, bundleLayout::infoPlistPath));
    const std::optional<QString> name = info.isDictionary() ? info.stringValue("CFBundleExecutable") : std::nullopt;
    const QString executable = name ? bundle + QStringLiteral("/Contents/MacOS/") + *name : QString();
    const QFileInfo file(executable);
    if (!name || name->isEmpty() || name->contains(QLatin1Char('/')) || !file.isFile() || !file.isExecutable())
        throw Error::failure(
            builderIntl().text("playerHasNoProgram", "This player has no program that could be started."));
    return executable;
}

} // namespace

void Builder::createPlayer()
{
    if (isWorking())
        return; // the button is disabled meanwhile; a second press waits for nothing
    const bool altHeld = desktop.isAltHeld();
    if (disks.isEmpty()) {
        showError(builderIntl().text("chooseADiskFirst", "Choose a disk first."));
        return;
    }
    QString name;
    try {
        name = PlayerManifest::checkedName(appName->text());
    } catch (const Error &error) {
        showError(error.description());
        return;
    }

    QList<DiskMount> mounts;
    QStringList diskNames;
    QStringList diskFiles;
    for (int i = 0; i < disks.size(); ++i) {
        const int item = i < mountChoices.size() ? mountChoices[i]->currentIndex() : 0;
        if (const std::optional<DriveAddress> drive = driveConfiguration::driveOfMountItem(item, listedDrives))
            mounts.append(DiskMount{i, *drive});
        diskNames.append(i < diskNameFields.size() ? diskNameFields[i]->text().trimmed() : QString());
        diskFiles.append(QFileInfo(disks[i]).fileName());
    }

    const qint64 chosenSlot = selectedStartupSlot().value_or(0);
    const QList<DriveAddress> configured = configuredDrives();
    const qint64 bootSlot = driveConfiguration::bootSlot(chosenSlot, configured);
    const EmulationSpeed initialSpeed = emulationSpeed::allCases().value(speed->currentIndex(), EmulationSpeed::oneMHz);
    const bool startInFullScreen = fullScreen->isChecked();
    if (!driveConfiguration::indexOfSlot(bootSlot) || diskFiles.isEmpty()) {
        showError(playerManifestIntl().text("chooseSlot56Or7", "Choose slot 5, 6 or 7 and at least one disk."));
        return;
    }

    PlayerManifest trial;
    trial.expansionMemoryKB = 8192;
    trial.startInFullScreen = startInFullScreen;
    trial.initialSpeed = initialSpeed;
    trial.availableDrives = configured;
    trial.diskNames = diskNames;
    trial.initialMounts = mounts;
    trial.diskFiles = diskFiles;
    trial.bootSlot = bootSlot;
    trial.bram1 = PlayerManifest::batteryRAM(bootSlot, false);
    trial.bram3 = PlayerManifest::batteryRAM(bootSlot, true);
    try {
        trial.validate();
    } catch (const Error &error) {
        showError(error.description());
        return;
    }

    if (altHeld) {
        runTemporaryPlayer(name, mounts, diskNames);
        return;
    }

    const qint64 memoryKB = PlayerManifest::expansionMemoryChoices().value(memory->currentIndex(), 8192);
    if (editingPlayer) {
        const QString player = *editingPlayer;
        const QStringList running = desktop.runningExecutables();
        if (std::any_of(running.begin(), running.end(), [&](const QString &e) { return isInside(e, player); })) {
            showError(builderIntl().text("quitPlayerBeforeSavingError", "Quit this player before saving changes."));
            return;
        }
        const PlayerExporter::UpdateArguments update{.app = player,
                                                     .disks = disks,
                                                     .slot = chosenSlot,
                                                     .icon = iconData,
                                                     .displayName = name,
                                                     .mounts = mounts,
                                                     .diskNames = diskNames,
                                                     .availableDrives = configured,
                                                     .initialSpeed = initialSpeed,
                                                     .startInFullScreen = startInFullScreen,
                                                     .startupSnapshot = startupSnapshot(),
                                                     .expansionMemoryKB = memoryKB};
        runLongWork(
            [update](WorkProgress &progress) {
                PlayerExporter::UpdateArguments reporting = update;
                reporting.progress = &progress;
                PlayerExporter::update(reporting);
            },
            [this, player](const std::optional<Error> &failure) {
                if (failure) {
                    showFailure(*failure);
                    return;
                }
                loadPlayer(player, true);
                summary->setText(builderIntl().savedChangesTo(QFileInfo(player).fileName()));
            });
        return;
    }

    const std::optional<QString> destination = desktop.runSavePanel(
        window, {.suggestedName = name + QStringLiteral(".app"), .extensions = {QStringLiteral("app")}});
    if (!destination || destination->isEmpty())
        return;
    const PlayerExporter::ExportArguments exported{.disks = disks,
                                                   .slot = chosenSlot,
                                                   .templateBundle = templateBundle(),
                                                   .destination = *destination,
                                                   .icon = iconData,
                                                   .displayName = name,
                                                   .mounts = mounts,
                                                   .diskNames = diskNames,
                                                   .availableDrives = configured,
                                                   .initialSpeed = initialSpeed,
                                                   .startInFullScreen = startInFullScreen,
                                                   .startupSnapshot = startupSnapshot(),
                                                   .expansionMemoryKB = memoryKB};
    runLongWork(
        [exported](WorkProgress &progress) {
            PlayerExporter::ExportArguments reporting = exported;
            reporting.progress = &progress;
            PlayerExporter::exportPlayer(reporting);
        },
        [this, player = *destination](const std::optional<Error> &failure) {
            if (failure)
                showFailure(*failure);
            else
                desktop.revealFile(player);
        });
}

void Builder::runTemporaryPlayer(const QString &name, const QList<DiskMount> &mounts, const QStringList &diskNames)
{
    QDir().mkpath(QDir::tempPath());
    const QString folder = QDir::tempPath() + QStringLiteral("/a2-preview-") + newUuidString();
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0) {
        showError(Error::fromErrno(QStringLiteral("Could not create folder"), folder, errno).description());
        return;
    }
    const QString destination = folder + QLatin1Char('/') + name + QStringLiteral(".app");
    const PlayerExporter::ExportArguments exported{
        .disks = disks,
        .slot = selectedStartupSlot().value_or(0),
        .templateBundle = templateBundle(),
        .destination = destination,
        .icon = iconData,
        .displayName = name,
        .mounts = mounts,
        .diskNames = diskNames,
        .availableDrives = configuredDrives(),
        .initialSpeed = emulationSpeed::allCases().value(speed->currentIndex(), EmulationSpeed::oneMHz),
        .startInFullScreen = fullScreen->isChecked(),
        .bundleIdentifier =
            PlayerExporter::identifierPrefix() + QStringLiteral("Ostrel-player.preview.") + newUuidString(),
        .startupSnapshot = startupSnapshot(),
        .expansionMemoryKB = PlayerManifest::expansionMemoryChoices().value(memory->currentIndex(), 8192)};
    runLongWork(
        [exported](WorkProgress &progress) {
            PlayerExporter::ExportArguments reporting = exported;
            reporting.progress = &progress;
            PlayerExporter::exportPlayer(reporting);
        },
        [this, folder, destination](std::optional<Error> failure) {
            if (!failure) {
                try {
                    desktop.startTemporaryPlayer(bundleExecutable(destination), {QStringLiteral("--temporary-player")},
                                                 folder);
                    return;
                } catch (const Error &error) {
                    failure = error;
                }
            }
            files::removeIgnoringErrors(folder);
            showFailure(*failure);
        });
}

} // namespace brindle
