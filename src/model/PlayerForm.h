#pragma once

#include "model/DriveConfiguration.h"
#include "model/DriveTypes.h"
#include "model/PlayerSettings.h"

#include <QByteArray>
#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace brindle {

// The form of a player being made or edited, as one value with every rule
// of it: which slot and speed disks choose, what a new startup slot resets,
// the single-drive rule, the startup drive and its disk, the mounts and
// names of the disk rows, the name a disk list proposes, what a snapshot
// fixes, and the check before an export. The window shows it and hands it
// every edit; the command line and the batch make their players through it.
//
// Edits come in two kinds, as a person makes them: `select…` only records a
// value (a pop-up's selected item), while `…Changed` applies the rules that
// follow a person's choice; `choose…` does both. Every edit reports what it
// changed to the listener.
class PlayerForm {
public:
    enum class Change {
        disks = 1 << 0,     // the disk list
        rows = 1 << 1,      // the disk rows made afresh: names, drive choices, offered drives
        rowChoice = 1 << 2, // one row's name or drive, as edited there
        drives = 1 << 3,    // the drive counts
        startupSlot = 1 << 4,
        speed = 1 << 5,
        memory = 1 << 6,
        fullScreen = 1 << 7,
        name = 1 << 8,
        snapshot = 1 << 9,
        icon = 1 << 10,
    };
    Q_DECLARE_FLAGS(Changes, Change)
    // Every field but the rows, for a view that shows the form for the first time.
    static Changes everyFieldButRows();

    // The startup slot a disk image suits (its kind's slot).
    using SlotOfDisk = std::function<qint64(const QString &path)>;
    explicit PlayerForm(SlotOfDisk slotOfDisk);

    // Hears of every change, after it is made.
    void setListener(std::function<void(Changes)> listener) { m_listener = std::move(listener); }

    // --- What the form holds ----------------------------------------------
    const QStringList &disks() const { return m_disks; }
    // One per disk: its name as typed, and the drive it starts in (none: not mounted).
    const QStringList &diskNames() const { return m_names; }
    const QList<std::optional<DriveAddress>> &mountChoices() const { return m_choices; }
    // The drives each row offers: the configured ones as of the last rebuild.
    const QList<DriveAddress> &listedDrives() const { return m_listed; }
    const driveConfiguration::DriveCounts &driveCounts() const { return m_counts; }
    QList<DriveAddress> configuredDrives() const { return driveConfiguration::configuredDrives(m_counts); }
    qint64 startupSlot() const { return m_startupSlot; }
    // The slot the player starts from: a single configured drive decides it.
    qint64 bootSlot() const { return driveConfiguration::bootSlot(m_startupSlot, m_listed); }
    // Drive 1 of the boot slot, and the disk row in it (none: that drive is empty).
    DriveAddress startupDrive() const { return DriveAddress{bootSlot(), 0}; }
    std::optional<qsizetype> diskInStartupDrive() const;
    EmulationSpeed speed() const { return m_speed; }
    // True once the speed no longer follows the startup slot.
    bool hasChosenSpeed() const { return m_hasChosenSpeed; }
    qint64 expansionMemoryKB() const { return m_memoryKB; }
    bool startInFullScreen() const { return m_fullScreen; }
    const QString &name() const { return m_name; }
    const std::optional<QString> &startupSnapshot() const { return m_snapshot; }
    const std::optional<QByteArray> &icon() const { return m_icon; }
    // A snapshot fixes the speed and the memory; the form keeps them meanwhile.
    bool speedAndMemoryFixed() const { return m_snapshot.has_value(); }

    // The settings the form holds: the disks with their trimmed names and
    // chosen drives, the drives as listed, the name as typed.
    PlayerSettings settings() const;
    // The same, checked as the window checks them before anything is
    // written: a disk, a sound name, a startup slot and a manifest that keeps
    // every rule. Throws the first problem's message; the name is the checked one.
    PlayerSettings checkedSettings() const;

    // --- The disk list ----------------------------------------------------
    // A new list: the snapshot dropped, the rows forgotten, the name
    // proposed from the first disk (unless one was typed), and the first
    // disk's slot chosen as the startup slot. Nothing for an empty list.
    void selectDisks(const QStringList &paths);
    // The paths not yet in the list (as standardized paths), each once, in order.
    QStringList newDisksAmong(const QStringList &paths) const;
    // Disks added to the list: the snapshot given up (its disks stay), the slot,
    // speed and every choice kept, the added disks in no drive.
    void appendDisks(const QStringList &paths);
    // One disk added and left out of every drive (a new blank disk).
    void appendUnmountedDisk(const QString &path);
    // The name a disk list proposes: its first file's name without the extension.
    static QString proposedName(const QString &firstDisk);

    // --- Drives, slot and speed -------------------------------------------
    void selectStartupSlot(qint64 slot);
    // One drive of the startup slot's kind, none of the others, every row
    // back on its default drive.
    void startupChanged();
    void chooseStartupSlot(qint64 slot);
    // Count of the drive kind at slot-order index `kind`.
    void selectDriveCount(int kind, int count);
    void selectDriveCounts(const driveConfiguration::DriveCounts &counts);
    void drivesChanged();
    void chooseDriveCounts(const driveConfiguration::DriveCounts &counts);
    // Every row's drive choice forgotten, so the next rebuild gives each row
    // its default drive (as a new startup slot does).
    void forgetDriveChoices();
    // Every row's name forgotten: the next rebuild names each disk after its file.
    void forgetDiskNames();
    void selectSpeed(EmulationSpeed speed);
    // From now on the speed stays as chosen.
    void speedChanged();
    void chooseSpeed(EmulationSpeed speed);
    // Makes the rows afresh from the disks and the configured drives,
    // carrying names and choices over by row; the startup slot follows a
    // single drive and the speed the startup slot (until one is chosen).
    void rebuildMounts();

    // --- Rows and the rest ----------------------------------------------
    void setDiskName(qsizetype row, const QString &name);
    // A drive not offered is no drive. A drive holds one disk: a row that
    // held it before gives it up; that row is returned.
    std::optional<qsizetype> setMountChoice(qsizetype row, const std::optional<DriveAddress> &drive);
    void setName(const QString &name);
    void setExpansionMemoryKB(qint64 kb);
    void setStartInFullScreen(bool on);
    void setIcon(const std::optional<QByteArray> &png);

    // --- Snapshots --------------------------------------------------------
    // What a read snapshot brings: its unpacked disks and machine settings.
    struct Snapshot {
        QString path;
        QStringList disks; // unpacked, in the snapshot's disk order
        QString gameName;
        qint64 expansionMemoryKB = playerDefaults::expansionMemoryKB;
        QList<DiskMount> mounts;
    };
    // The snapshot's disks become the list, its name the player's, its
    // memory, drives, startup slot and mounts the form's; speed and memory
    // are fixed while it is set.
    void takeSnapshot(const Snapshot &snapshot);
    // Only the snapshot goes; its disks stay.
    void clearSnapshot();
    // The snapshot mark alone, as an opened player's or a test's.
    void setStartupSnapshot(const std::optional<QString> &snapshot);

    // --- Whole forms ------------------------------------------------------
    // An opened player's settings, exactly; the speed counts as chosen.
    void open(const PlayerSettings &settings);
    // The first form of a new player: no disks, one 5.25-inch drive, slot 6,
    // 2.8 MHz following the disks, 8 MB, windowed, no name, icon or snapshot.
    void reset();

private:
    void report(Changes changes);
    void updateAutomaticSpeed(Changes &changes);
    void rebuild(Changes &changes);
    void forgetRows();
    void selectMounts(const QList<DiskMount> &mounts);

    SlotOfDisk m_slotOfDisk;
    std::function<void(Changes)> m_listener;
    QStringList m_disks;
    QStringList m_names;
    QList<std::optional<DriveAddress>> m_choices;
    QList<DriveAddress> m_listed;
    driveConfiguration::DriveCounts m_counts =
        driveConfiguration::countsForStartupSlot(playerDefaults::newPlayerStartupSlot);
    qint64 m_startupSlot = playerDefaults::newPlayerStartupSlot;
    EmulationSpeed m_speed = playerDefaults::newPlayerSpeed;
    bool m_hasChosenSpeed = false;
    qint64 m_memoryKB = playerDefaults::expansionMemoryKB;
    bool m_fullScreen = false;
    QString m_name;
    std::optional<QString> m_snapshot;
    std::optional<QByteArray> m_icon;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(PlayerForm::Changes)

} // namespace brindle
