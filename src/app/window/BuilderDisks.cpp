// The disk list: choosing disk images, replacing the list and adding to it.
#include "app/window/Builder.h"

#include "app/DiskImageChoice.h"
#include "app/window/Desktop.h"
#include "disk/DiskImageDevice.h"
#include "text/Intl.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QSet>

namespace brindle {

namespace {

// The name a disk list proposes for the player: its first file's name
// without the extension.
QString defaultName(const QString &path)
{
    // Only the last extension goes: "Game.side1.woz" proposes "Game.side1".
    return QFileInfo(path).completeBaseName();
}

// The form in which paths are compared for duplicates: absolute, with "." and ".." folded away.
// Symbolic links are not resolved, so a link and its target count as two disks.
QString standardized(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

const QStringList &Builder::diskImageExtensions()
{
    static const QStringList extensions = {"woz", "dsk", "do", "po", "2mg", "2img", "hdv", "nib"};
    return extensions;
}

void Builder::chooseDisks()
{
    const QStringList chosen =
        desktop.runOpenPanel(window,
                             {.kind = Desktop::OpenPanel::Kind::files,
                              //: Builder: User-visible label, instruction, or error message.
                              .title = text::localized("Builder", "Choose Disks…", "chooseDisks"),
                              .extensions = diskImageExtensions(),
                              //: Builder: User-visible label, instruction, or error message.
                              .filterName = text::localized("Builder", "Disk images", "diskImages"),
                              .allowsMultiple = true,
                              .offersAllFiles = true,
                              .accepts = diskImageChoice::isDiskImage,
                              .refusal = diskImageChoice::notADiskImageText()});
    // Whatever the panel let through, no picture or text becomes a disk.
    if (!std::all_of(chosen.begin(), chosen.end(), diskImageChoice::isDiskImage)) {
        // One unsuitable file refuses the whole choice, and the current list stays as it was.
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
    clearSnapshot();
    removeSnapshotWorkingDisks();

    // Read before the list is replaced. A player name still equal to this proposal counts as
    // untouched and follows the new first disk: with "Game.woz" listed, "Game" becomes "Tool" when
    // "Tool.2mg" is chosen, while a typed name stays.
    const std::optional<QString> oldName =
        disks.isEmpty() ? std::nullopt : std::optional<QString>(defaultName(disks.first()));
    // Rows are matched by position in rebuildMounts(), so names left here would pass to the new
    // disks.
    diskNameFields.clear();
    mountChoices.clear();
    disks = paths;
    summary->setText(builderIntl().diskImagesSelected(disks.size()));

    if (appName->text().isEmpty() || (oldName && appName->text() == *oldName))
        appName->setText(defaultName(disks.first()));

    // The slot comes first: startupChanged() reads it to give that slot one drive and the others
    // none, then rebuilds the rows.
    selectStartupSlot(diskImageDevice::startupSlot(diskImageDevice::detect(disks.first())));
    startupChanged();
}

void Builder::appendDroppedDisks(const QStringList &paths)
{
    // Grows with each path kept, so a file dropped twice at once is also added only once.
    QSet<QString> known;
    for (const QString &disk : std::as_const(disks))
        known.insert(standardized(disk));
    QStringList kept;
    for (const QString &path : paths) {
        const QString form = standardized(path);
        if (known.contains(form))
            continue;
        known.insert(form);
        kept.append(path);
    }
    if (kept.isEmpty())
        return;
    if (disks.isEmpty()) {
        selectDisks(kept);
        return;
    }

    // rebuildMounts() makes new pop-ups and may change the slot and speed, so the present choices
    // are saved as item indexes and put back afterwards.
    QList<int> choices;
    for (const QComboBox *choice : std::as_const(mountChoices))
        choices.append(choice->currentIndex());
    const int slotItem = slot->currentIndex();
    const int speedItem = speed->currentIndex();

    clearSnapshot();
    disks.append(kept);
    rebuildMounts();

    slot->setCurrentIndex(slotItem);
    speed->setCurrentIndex(speedItem);
    // Added disks start at item 0, not initially mounted: choices 1 and 2 plus one new disk give
    // 1, 2, 0.
    for (int i = 0; i < mountChoices.size(); ++i)
        mountChoices[i]->setCurrentIndex(i < choices.size() ? choices[i] : 0);
    revealLastDiskRow();
    summary->setText(builderIntl().diskImagesSelected(disks.size()));
}

} // namespace brindle
