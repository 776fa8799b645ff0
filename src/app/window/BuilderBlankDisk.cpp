// File > New Blank Disk Image…: the dialog, the save panel, the write, and
// adding the new disk to the player.
#include "app/window/BlankDiskDialog.h"
#include "app/window/Builder.h"
#include "app/window/Desktop.h"
#include "disk/BlankDiskImage.h"
#include "disk/DiskImageDevice.h"
#include "model/PlayerManifest.h"
#include "platform/Error.h"
#include "platform/WorkProgress.h"
#include "text/Intl.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QScopeGuard>

namespace brindle {

namespace {

// Whether two paths name the same file: equal once made absolute and
// cleaned, or the same file reached through links.
bool sameFile(const QString &a, const QString &b)
{
    const QFileInfo first(a), second(b);
    if (QDir::cleanPath(first.absoluteFilePath()) == QDir::cleanPath(second.absoluteFilePath()))
        return true;
    const QString canonical = first.canonicalFilePath();
    return !canonical.isEmpty() && canonical == second.canonicalFilePath();
}

} // namespace

void Builder::createBlankDisk()
{
    if (isWorking())
        return;
    BlankDiskDialog dialog(startupSnapshot().has_value(), window);
    blankDiskFormatMenu = dialog.formatMenu();
    const auto closed = qScopeGuard([this] { blankDiskFormatMenu = nullptr; });
    if (desktop.runModal(dialog) != QDialog::Accepted)
        return;
    const BlankDiskImage kind = dialog.kind();
    const BlankDiskFormat format = dialog.format();
    const bool addToPlayer = dialog.addToPlayer();

    // The format's own extension comes first; any disk image extension may stay.
    const QStringList extensions =
        QStringList{blankDiskImage::fileExtension(kind, format)} + diskImageDevice::extensions();
    const std::optional<QString> chosen =
        desktop.runSavePanel(window,
                             //: Builder: User-visible label, instruction, or error message.
                             {.title = text::localized("Builder", "Save Blank Disk Image", "saveBlankDiskImage"),
                              .suggestedName = dialog.suggestedFileName(),
                              .extensions = extensions,
                              //: Builder: User-visible label, instruction, or error message.
                              .filterName = text::localized("Builder", "Disk images", "diskImages"),
                              .place = Desktop::Place::blankDisks});
    if (!chosen || chosen->isEmpty())
        return;
    const QString destination = QFileInfo(*chosen).absoluteFilePath();
    for (const QString &disk : disks()) {
        if (sameFile(destination, disk)) {
            //: Builder: User-visible label, instruction, or error message.
            showError(text::localized("Builder",
                                      "Choose a new file instead of replacing a disk selected in this player.",
                                      "selectedDiskOverwriteError"));
            return;
        }
    }
    runLongWork(
        [kind, destination, format](WorkProgress &progress) {
            progress.begin(WorkProgress::Step::writingDisk, 0);
            blankDiskImage::write(kind, destination, format);
        },
        [this, destination, addToPlayer](const std::optional<Error> &failure) {
            if (failure)
                showFailure(*failure);
            else if (addToPlayer)
                addBlankDisk(destination);
        });
}

void Builder::addBlankDisk(const QString &destination)
{
    if (disks().isEmpty()) {
        selectDisks({destination});
        return;
    }
    form.appendUnmountedDisk(destination);
    revealLastDiskRow();
    summary->setText(builderIntl().diskImagesSelected(disks().size()));
}

} // namespace brindle
