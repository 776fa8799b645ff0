// The rows of disk names and initial drives, made afresh whenever the form
// makes its rows afresh, and the drive operations as calls into the form.
#include "app/window/Builder.h"
#include "app/window/DiskRowInfo.h"

#include "app/window/ElidedLineEdit.h"
#include "model/DriveConfiguration.h"
#include "text/Intl.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <utility>

namespace brindle {

namespace {

constexpr int rowHeight = 42;
constexpr int visibleListHeight = 180;
// A few reads at a time keep the rows filling in without taking the
// machine from the window; the disks often share one drive anyway.
constexpr int diskReadThreads = 2;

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

} // namespace

QList<DriveAddress> Builder::configuredDrives() const
{
    // Before the window is built there are no pop-ups and so no drives.
    return driveCounts.isEmpty() ? QList<DriveAddress>() : form.configuredDrives();
}

std::optional<qint64> Builder::selectedStartupSlot() const
{
    return driveConfiguration::slotAtIndex(slot->currentIndex());
}

void Builder::selectStartupSlot(qint64 startupSlot)
{
    form.selectStartupSlot(startupSlot);
}

void Builder::selectDriveCounts(const std::array<int, 3> &counts)
{
    form.selectDriveCounts(counts);
}

void Builder::rebuildMounts()
{
    // Rows emptied before a rebuild are forgotten by it, as the rows say.
    if (mountChoices.isEmpty())
        form.forgetDriveChoices();
    if (diskNameFields.isEmpty())
        form.forgetDiskNames();
    form.rebuildMounts();
}

void Builder::makeDiskRows()
{
    const QStringList &disks = form.disks();
    const int height = std::max(visibleListHeight, rowHeight * int(disks.size()));
    auto *container = new QWidget;
    container->resize(540, height);
    mountChoices.clear();
    diskNameFields.clear();
    m_rowsAwaitingDisk.clear();

    //: Builder: User-visible label, instruction, or error message.
    QStringList driveTitles{text::localized("Builder", "Not initially mounted", "notInitiallyMounted")};
    for (const DriveAddress &address : form.listedDrives())
        driveTitles.append(driveTitle(address));

    // What is already known of the disks is shown once the rows have their
    // place in the focus order: a mark is a child of its name field that
    // Qt leaves behind when it moves the field in the order, and each later
    // move walks back over the marks left behind, a time that grows with
    // the square of the rows.
    QList<std::pair<QLineEdit *, diskRowInfo::Info>> known;
    for (int i = 0; i < disks.size(); ++i) {
        const int bottom = height - rowHeight * (i + 1) + 7;
        auto *name = new ElidedLineEdit(form.diskNames().value(i), container);
        name->setObjectName(QStringLiteral("diskName%1").arg(i));
        // Until what is on the disk is known, the tip is the file's name.
        name->setToolTip(QFileInfo(disks[i]).fileName());
        name->setCursorPosition(0);
        name->setGeometry(frameFromBottomLeft(10, bottom, 278, 28, height));
        connect(name, &QLineEdit::textChanged, this, [this, i](const QString &text) {
            if (!m_showingForm)
                form.setDiskName(i, text);
        });
        diskNameFields.append(name);

        auto *choice = new QComboBox(container);
        choice->setObjectName(QStringLiteral("diskDrive%1").arg(i));
        choice->addItems(driveTitles);
        choice->setGeometry(frameFromBottomLeft(296, bottom, 234, 28, height));
        choice->setCurrentIndex(driveConfiguration::mountItem(form.mountChoices().value(i), form.listedDrives()));
        connect(choice, &QComboBox::currentIndexChanged, this, [this, i](int item) {
            if (m_showingForm)
                return;
            const std::optional<DriveAddress> drive = driveConfiguration::driveOfMountItem(item, form.listedDrives());
            if (const std::optional<qsizetype> displaced = form.setMountChoice(i, drive))
                summary->setText(text::format(
                    //: Builder: The line under the form when a disk is put into a drive another disk was in; %1$@ is that other disk's name, %2$@ the drive.
                    text::localized("Builder", "%1$@ was taken out of %2$@.", "diskTakenOutOfDrive"),
                    {form.diskNames().value(*displaced), driveTitle(*drive)}));
        });
        align(name, choice);
        mountChoices.append(choice);
        if (std::optional<diskRowInfo::Info> info = diskRowInfo::known(disks[i]))
            known.append({name, std::move(*info)});
        else
            m_rowsAwaitingDisk[disks[i]].append(i);
    }
    mountList->setWidget(container); // deletes the previous rows
    orderFocus();
    for (const auto &[name, info] : std::as_const(known))
        showDiskRowInfo(name, info);
    // A request, even one of no disks, drops the reads of the rows replaced.
    if (!m_diskReads && m_rowsAwaitingDisk.isEmpty())
        return; // nothing was read before, nothing is to be read now
    if (!m_diskReads)
        m_diskReads = new diskRowInfo::Reader(diskReadThreads, this);
    m_diskReads->request(m_rowsAwaitingDisk.keys(), [this](const QString &path, const diskRowInfo::Info &info) {
        diskRowInfoArrived(path, info);
    });
}

bool Builder::showDiskRowInfo(QLineEdit *name, const diskRowInfo::Info &info)
{
    name->setToolTip(info.toolTip);
    if (info.notADiskImage) {
        // Taken as chosen, and marked: its content shows no disk image.
        auto *mark =
            name->addAction(name->style()->standardIcon(QStyle::SP_MessageBoxWarning), QLineEdit::TrailingPosition);
        mark->setObjectName(QStringLiteral("notADiskImageMark"));
        mark->setToolTip(*info.notADiskImage);
        return false;
    }
    if (!info.doesNotStart)
        return false;
    // A mark inside the name field, shown while the disk is in the startup drive; it never blocks anything.
    auto *mark =
        name->addAction(name->style()->standardIcon(QStyle::SP_MessageBoxWarning), QLineEdit::TrailingPosition);
    mark->setObjectName(QStringLiteral("doesNotStartMark"));
    mark->setToolTip(text::format(
        //: Builder: The tool tip of the warning mark beside the disk in the startup drive; then the reason.
        text::localized("Builder", "This disk does not start: %1$@", "thisDiskDoesNotStart"), {*info.doesNotStart}));
    return true;
}

void Builder::diskRowInfoArrived(const QString &path, const diskRowInfo::Info &info)
{
    bool marked = false;
    for (const qsizetype row : m_rowsAwaitingDisk.take(path)) {
        // The rows are those the request was made for; the check keeps a
        // tip from ever landing on a row that shows another disk.
        if (row < diskNameFields.size() && form.disks().value(row) == path)
            marked = showDiskRowInfo(diskNameFields[row], info) || marked;
    }
    // Many marks arriving together are shown in the startup drive once.
    if (marked && !std::exchange(m_startupMarksPending, true)) {
        QTimer::singleShot(0, this, [this] {
            m_startupMarksPending = false;
            showStartupDiskMarks();
        });
    }
}

bool Builder::isReadingDisks() const
{
    return m_startupMarksPending || (m_diskReads && m_diskReads->isReading());
}

void Builder::showRowChoices()
{
    for (qsizetype row = 0; row < diskNameFields.size() && row < mountChoices.size(); ++row) {
        if (diskNameFields[row]->text() != form.diskNames().value(row)) {
            diskNameFields[row]->setText(form.diskNames().value(row));
            diskNameFields[row]->setCursorPosition(0);
        }
        const int item = driveConfiguration::mountItem(form.mountChoices().value(row), form.listedDrives());
        if (mountChoices[row]->currentIndex() != item)
            mountChoices[row]->setCurrentIndex(item);
    }
}

void Builder::showStartupDiskMarks()
{
    const std::optional<qsizetype> startupRow = form.diskInStartupDrive();
    for (qsizetype row = 0; row < diskNameFields.size(); ++row) {
        if (auto *mark = diskNameFields[row]->findChild<QAction *>(QStringLiteral("doesNotStartMark")))
            mark->setVisible(startupRow == row);
    }
}

void Builder::revealLastDiskRow()
{
    // The rows run from the top down, so the last one is at the list's end.
    mountList->verticalScrollBar()->setValue(mountList->verticalScrollBar()->maximum());
}

void Builder::startupChanged()
{
    form.startupChanged();
}

void Builder::drivesChanged()
{
    form.drivesChanged();
}

void Builder::speedChanged()
{
    form.speedChanged();
}

} // namespace brindle
