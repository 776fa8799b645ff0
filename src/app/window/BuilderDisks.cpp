// The disk list: choosing disk images, replacing the list and adding to it.
#include "app/window/Builder.h"

#include "app/DiskImageChoice.h"
#include "app/window/Desktop.h"
#include "disk/DiskImageDevice.h"
#include "text/Intl.h"

#include <QLabel>
#include <QMainWindow>

namespace brindle {

void Builder::chooseDisks()
{
    const QStringList chosen =
        desktop.runOpenPanel(window,
                             {.kind = Desktop::OpenPanel::Kind::files,
                              //: Builder: User-visible label, instruction, or error message.
                              .title = text::localized("Builder", "Choose Disks…", "chooseDisks"),
                              .extensions = diskImageDevice::extensions(),
                              //: Builder: User-visible label, instruction, or error message.
                              .filterName = text::localized("Builder", "Disk images", "diskImages"),
                              .allowsMultiple = true,
                              .offersAllFiles = true,
                              .accepts = diskImageChoice::hasDiskImageName,
                              .refusal = diskImageChoice::notADiskImageText(),
                              .place = Desktop::Place::disks});
    // Whatever the panel let through, only files named as disks become disks;
    // what their content says is shown on their rows.
    if (!std::all_of(chosen.begin(), chosen.end(), diskImageChoice::hasDiskImageName)) {
        showError(diskImageChoice::notADiskImageText());
        return;
    }
    if (!chosen.isEmpty())
        selectDisks(chosen);
}

void Builder::selectDisks(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    // A new list ends the snapshot and its unpacked disks.
    form.clearSnapshot();
    removeSnapshotWorkingDisks();
    form.selectDisks(paths);
    summary->setText(builderIntl().diskImagesSelected(disks().size()));
}

void Builder::appendDroppedDisks(const QStringList &paths)
{
    const QStringList kept = form.newDisksAmong(paths);
    if (kept.isEmpty())
        return;
    if (disks().isEmpty()) {
        selectDisks(kept);
        return;
    }
    form.appendDisks(kept);
    revealLastDiskRow();
    summary->setText(builderIntl().diskImagesSelected(disks().size()));
}

} // namespace brindle
