// Drive counts, the startup slot, the automatic speed and the rows of disk
// names and initial drives, rebuilt whenever disks or drives change.
#include "app/window/Builder.h"
#include "app/window/DiskRowInfo.h"

#include "app/window/ElidedLineEdit.h"
#include "model/DriveConfiguration.h"
#include "text/Intl.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

namespace brindle {

namespace {

constexpr int rowHeight = 42;
constexpr int visibleListHeight = 180;

QString driveTitle(const DriveAddress &address)
{
    const qlonglong shown = qlonglong(address.drive + 1);
    if (address.slot == 7)
        //: PlayerManifest: User-visible label, instruction, or error message.
        return text::format(text::localized("PlayerManifest", "SmartPort Drive %1$ld", "smartportDrive"), {shown});
    //: Floppy drive size used in a UI label. Preserve the numeric size.
    const QString kind = address.slot == 6 ? text::localized("Common", "5.25-inch", "floppy525Type")
                                           //: Floppy drive size used in a UI label. Preserve the numeric size.
                                           : text::localized("Common", "3.5-inch", "floppy35Type");
    //: PlayerManifest: User-visible label, instruction, or error message.
    return text::format(text::localized("PlayerManifest", "%1$@ Drive %2$ld", "drive"), {kind, shown});
}

QString fileName(const QString &path)
{
    return path.section(QLatin1Char('/'), -1);
}

} // namespace

QList<DriveAddress> Builder::configuredDrives() const
{
    driveConfiguration::DriveCounts counts = {0, 0, 0};
    for (qsizetype k = 0; k < qsizetype(counts.size()) && k < driveCounts.size(); ++k)
        counts[size_t(k)] = std::max(0, driveCounts[k]->currentIndex());
    QList<DriveAddress> drives = driveConfiguration::configuredDrives(counts);
    // Before the window is built there are no pop-ups and so no drives.
    drives.removeIf(
        [&](const DriveAddress &d) { return *driveConfiguration::indexOfSlot(d.slot) >= driveCounts.size(); });
    return drives;
}

std::optional<qint64> Builder::selectedStartupSlot() const
{
    return driveConfiguration::slotAtIndex(slot->currentIndex());
}

void Builder::selectStartupSlot(qint64 startupSlot)
{
    if (const std::optional<int> index = driveConfiguration::indexOfSlot(startupSlot))
        slot->setCurrentIndex(*index);
}

void Builder::selectDriveCounts(const std::array<int, 3> &counts)
{
    for (qsizetype k = 0; k < driveCounts.size() && k < qsizetype(counts.size()); ++k)
        driveCounts[k]->setCurrentIndex(counts[size_t(k)]);
}

void Builder::rebuildMounts()
{
    const QList<DriveAddress> configured = configuredDrives();
    if (const std::optional<qint64> single = driveConfiguration::startupSlotOfSingleDrive(configured))
        selectStartupSlot(*single);
    updateAutomaticSpeed();

    const int height = std::max(visibleListHeight, rowHeight * int(disks.size()));
    auto *container = new QWidget;
    container->resize(540, height);

    QList<driveConfiguration::RememberedChoice> remembered;
    for (const QComboBox *choice : std::as_const(mountChoices))
        remembered.append(driveConfiguration::driveOfMountItem(choice->currentIndex(), listedDrives));
    listedDrives = configured;
    QStringList rememberedNames;
    for (const QLineEdit *field : std::as_const(diskNameFields))
        rememberedNames.append(field->text());
    mountChoices.clear();
    diskNameFields.clear();

    const qint64 startupSlot = selectedStartupSlot().value_or(6);
    //: Builder: User-visible label, instruction, or error message.
    QStringList driveTitles{text::localized("Builder", "Not initially mounted", "notInitiallyMounted")};
    for (const DriveAddress &address : std::as_const(listedDrives))
        driveTitles.append(driveTitle(address));

    for (int i = 0; i < disks.size(); ++i) {
        const int bottom = height - rowHeight * (i + 1) + 7;
        auto *name =
            new ElidedLineEdit(i < rememberedNames.size() ? rememberedNames[i] : fileName(disks[i]), container);
        const diskRowInfo::Info info = diskRowInfo::of(disks[i]);
        name->setToolTip(info.toolTip);
        name->setCursorPosition(0);
        name->setGeometry(frameFromBottomLeft(10, bottom, 278, 28, height));
        diskNameFields.append(name);

        auto *choice = new QComboBox(container);
        choice->addItems(driveTitles);
        choice->setGeometry(frameFromBottomLeft(296, bottom, 234, 28, height));
        choice->setCurrentIndex(driveConfiguration::mountItem(
            driveConfiguration::initialDrive(i, startupSlot, remembered, listedDrives), listedDrives));
        align(name, choice);
        mountChoices.append(choice);
        if (info.doesNotStart) {
            // A mark inside the name field, shown while the disk is in the startup drive; it never blocks anything.
            auto *mark =
                name->addAction(name->style()->standardIcon(QStyle::SP_MessageBoxWarning), QLineEdit::TrailingPosition);
            mark->setObjectName(QStringLiteral("doesNotStartMark"));
            mark->setToolTip(text::format(
                //: Builder: The tool tip of the warning mark beside the disk in the startup drive; then the reason.
                text::localized("Builder", "This disk does not start: %1$@", "thisDiskDoesNotStart"),
                {*info.doesNotStart}));
            const auto showMark = [this, mark, choice] {
                const std::optional<DriveAddress> drive =
                    driveConfiguration::driveOfMountItem(choice->currentIndex(), listedDrives);
                mark->setVisible(
                    drive && selectedStartupSlot()
                    && *drive == DriveAddress{driveConfiguration::bootSlot(*selectedStartupSlot(), listedDrives), 0});
            };
            showMark();
            connect(choice, &QComboBox::currentIndexChanged, mark, showMark);
        }
    }
    mountList->setWidget(container); // deletes the previous rows
    orderFocus();
}

void Builder::revealLastDiskRow()
{
    // The rows run from the top down, so the last one is at the list's end.
    mountList->verticalScrollBar()->setValue(mountList->verticalScrollBar()->maximum());
}

void Builder::updateAutomaticSpeed()
{
    if (disks.isEmpty() || hasChosenSpeed || startupSnapshot() || !selectedStartupSlot())
        return;
    const EmulationSpeed automatic =
        *selectedStartupSlot() == 6 ? EmulationSpeed::oneMHz : EmulationSpeed::twoPointEightMHz;
    speed->setCurrentIndex(int(emulationSpeed::allCases().indexOf(automatic)));
}

void Builder::startupChanged()
{
    mountChoices.clear();
    for (int k = 0; k < driveCounts.size(); ++k)
        driveCounts[k]->setCurrentIndex(k == slot->currentIndex() ? 1 : 0);
    rebuildMounts();
}

void Builder::drivesChanged()
{
    rebuildMounts();
}

void Builder::speedChanged()
{
    hasChosenSpeed = true;
}

} // namespace brindle
