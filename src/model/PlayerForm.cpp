#include "model/PlayerForm.h"

#include "model/PlayerManifest.h"
#include "text/Intl.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace brindle {

namespace {

QString fileName(const QString &path)
{
    return path.section(QLatin1Char('/'), -1);
}

QString standardized(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

PlayerForm::PlayerForm(SlotOfDisk slotOfDisk)
    : m_slotOfDisk(std::move(slotOfDisk))
{ }

PlayerForm::Changes PlayerForm::everyFieldButRows()
{
    return Changes(Change::disks) | Change::drives | Change::startupSlot | Change::speed | Change::memory
        | Change::fullScreen | Change::name | Change::snapshot | Change::icon;
}

void PlayerForm::report(Changes changes)
{
    if (changes && m_listener)
        m_listener(changes);
}

std::optional<qsizetype> PlayerForm::diskInStartupDrive() const
{
    const DriveAddress drive = startupDrive();
    for (qsizetype row = 0; row < m_choices.size(); ++row) {
        if (m_choices[row] == drive)
            return row;
    }
    return std::nullopt;
}

PlayerSettings PlayerForm::settings() const
{
    QList<DiskMount> mounts;
    QStringList names;
    for (qsizetype i = 0; i < m_disks.size(); ++i) {
        if (i < m_choices.size() && m_choices[i])
            mounts.append(DiskMount{i, *m_choices[i]});
        names.append(m_names.value(i).trimmed());
    }
    return PlayerSettings{
        .disks = m_disks,
        .diskNames = names,
        .drives = m_listed,
        .mounts = mounts,
        .startupSlot = m_startupSlot,
        .speed = m_speed,
        .expansionMemoryKB = m_memoryKB,
        .startInFullScreen = m_fullScreen,
        .icon = m_icon,
        .startupSnapshot = m_snapshot,
        .name = m_name,
    };
}

PlayerSettings PlayerForm::checkedSettings() const
{
    if (m_disks.isEmpty())
        //: Builder: User-visible label, instruction, or error message.
        throw Error::failure(text::localized("Builder", "Choose a disk first.", "chooseADiskFirst"));
    PlayerSettings checked = settings();
    checked.name = PlayerManifest::checkedName(m_name);
    checkedBootSlot(checked);
    manifestFor(checked).validate();
    return checked;
}

QString PlayerForm::proposedName(const QString &firstDisk)
{
    return QFileInfo(firstDisk).completeBaseName();
}

void PlayerForm::forgetRows()
{
    m_names.clear();
    m_choices.clear();
}

void PlayerForm::selectDisks(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    Changes changes = Change::disks;
    if (m_snapshot) {
        m_snapshot.reset();
        changes |= Change::snapshot;
    }
    const std::optional<QString> oldName =
        m_disks.isEmpty() ? std::nullopt : std::optional<QString>(proposedName(m_disks.first()));
    forgetRows();
    m_disks = paths;
    // A name someone typed stays; one the old disks proposed follows the new ones.
    if (m_name.isEmpty() || (oldName && m_name == *oldName)) {
        m_name = proposedName(m_disks.first());
        changes |= Change::name;
    }
    m_startupSlot = m_slotOfDisk(m_disks.first());
    changes |= Change::startupSlot;
    m_counts = driveConfiguration::countsForStartupSlot(m_startupSlot);
    changes |= Change::drives;
    rebuild(changes);
    report(changes);
}

QStringList PlayerForm::newDisksAmong(const QStringList &paths) const
{
    QSet<QString> known;
    for (const QString &disk : m_disks)
        known.insert(standardized(disk));
    QStringList kept;
    for (const QString &path : paths) {
        const QString form = standardized(path);
        if (known.contains(form))
            continue;
        known.insert(form);
        kept.append(path);
    }
    return kept;
}

void PlayerForm::appendDisks(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    if (m_disks.isEmpty()) {
        selectDisks(paths);
        return;
    }
    // The person's slot, speed and drive choices outlast the rebuild.
    const qint64 slot = m_startupSlot;
    const EmulationSpeed speed = m_speed;
    const QList<std::optional<DriveAddress>> choices = m_choices;
    Changes changes = Change::disks;
    if (m_snapshot) {
        m_snapshot.reset();
        changes |= Change::snapshot;
    }
    m_disks.append(paths);
    rebuild(changes);
    m_startupSlot = slot;
    m_speed = speed;
    for (qsizetype i = 0; i < m_choices.size(); ++i)
        m_choices[i] =
            i < choices.size() && (!choices[i] || m_listed.contains(*choices[i])) ? choices.value(i) : std::nullopt;
    report(changes | Change::startupSlot | Change::speed);
}

void PlayerForm::appendUnmountedDisk(const QString &path)
{
    if (m_disks.isEmpty()) {
        selectDisks({path});
        return;
    }
    Changes changes = Change::disks;
    m_disks.append(path);
    rebuild(changes);
    m_choices.last() = std::nullopt;
    report(changes);
}

void PlayerForm::selectStartupSlot(qint64 slot)
{
    if (slot == m_startupSlot)
        return;
    m_startupSlot = slot;
    report(Change::startupSlot);
}

void PlayerForm::startupChanged()
{
    Changes changes = Change::drives;
    m_choices.clear();
    m_counts = driveConfiguration::countsForStartupSlot(m_startupSlot);
    rebuild(changes);
    report(changes);
}

void PlayerForm::chooseStartupSlot(qint64 slot)
{
    selectStartupSlot(slot);
    startupChanged();
}

void PlayerForm::selectDriveCount(int kind, int count)
{
    if (kind < 0 || kind >= int(m_counts.size()) || m_counts[size_t(kind)] == count)
        return;
    m_counts[size_t(kind)] = count;
    report(Change::drives);
}

void PlayerForm::selectDriveCounts(const driveConfiguration::DriveCounts &counts)
{
    if (counts == m_counts)
        return;
    m_counts = counts;
    report(Change::drives);
}

void PlayerForm::drivesChanged()
{
    Changes changes;
    rebuild(changes);
    report(changes);
}

void PlayerForm::chooseDriveCounts(const driveConfiguration::DriveCounts &counts)
{
    selectDriveCounts(counts);
    drivesChanged();
}

void PlayerForm::forgetDriveChoices()
{
    m_choices.clear();
}

void PlayerForm::forgetDiskNames()
{
    m_names.clear();
}

void PlayerForm::selectSpeed(EmulationSpeed speed)
{
    if (speed == m_speed)
        return;
    m_speed = speed;
    report(Change::speed);
}

void PlayerForm::speedChanged()
{
    m_hasChosenSpeed = true;
}

void PlayerForm::chooseSpeed(EmulationSpeed speed)
{
    selectSpeed(speed);
    speedChanged();
}

void PlayerForm::updateAutomaticSpeed(Changes &changes)
{
    if (m_disks.isEmpty() || m_hasChosenSpeed || m_snapshot)
        return;
    const EmulationSpeed automatic = playerDefaults::speedForStartupSlot(m_startupSlot);
    if (automatic != m_speed) {
        m_speed = automatic;
        changes |= Change::speed;
    }
}

void PlayerForm::rebuildMounts()
{
    drivesChanged();
}

void PlayerForm::rebuild(Changes &changes)
{
    const QList<DriveAddress> configured = configuredDrives();
    if (const std::optional<qint64> single = driveConfiguration::startupSlotOfSingleDrive(configured)) {
        if (*single != m_startupSlot) {
            m_startupSlot = *single;
            changes |= Change::startupSlot;
        }
    }
    updateAutomaticSpeed(changes);

    QList<driveConfiguration::RememberedChoice> remembered;
    for (const std::optional<DriveAddress> &choice : std::as_const(m_choices))
        remembered.append(choice);
    m_listed = configured;
    const QStringList rememberedNames = m_names;
    forgetRows();
    for (qsizetype i = 0; i < m_disks.size(); ++i) {
        m_names.append(i < rememberedNames.size() ? rememberedNames[i] : fileName(m_disks[i]));
        m_choices.append(driveConfiguration::initialDrive(int(i), m_startupSlot, remembered, m_listed));
    }
    changes |= Change::rows;
}

void PlayerForm::setDiskName(qsizetype row, const QString &name)
{
    if (row < 0 || row >= m_names.size() || m_names[row] == name)
        return;
    m_names[row] = name;
    report(Change::rowChoice);
}

std::optional<qsizetype> PlayerForm::setMountChoice(qsizetype row, const std::optional<DriveAddress> &drive)
{
    if (row < 0 || row >= m_choices.size())
        return std::nullopt;
    const std::optional<DriveAddress> offered = drive && m_listed.contains(*drive) ? drive : std::nullopt;
    if (m_choices[row] == offered)
        return std::nullopt;
    std::optional<qsizetype> displaced;
    for (qsizetype other = 0; offered && other < m_choices.size(); ++other) {
        if (other != row && m_choices[other] == offered) {
            m_choices[other] = std::nullopt;
            displaced = other;
        }
    }
    m_choices[row] = offered;
    report(Change::rowChoice);
    return displaced;
}

void PlayerForm::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    report(Change::name);
}

void PlayerForm::setExpansionMemoryKB(qint64 kb)
{
    if (kb == m_memoryKB)
        return;
    m_memoryKB = kb;
    report(Change::memory);
}

void PlayerForm::setStartInFullScreen(bool on)
{
    if (on == m_fullScreen)
        return;
    m_fullScreen = on;
    report(Change::fullScreen);
}

void PlayerForm::setIcon(const std::optional<QByteArray> &png)
{
    m_icon = png;
    report(Change::icon);
}

void PlayerForm::selectMounts(const QList<DiskMount> &mounts)
{
    // Each row takes its first mount, when that drive is offered.
    for (qsizetype row = 0; row < m_choices.size(); ++row) {
        std::optional<DriveAddress> drive;
        for (const DiskMount &mount : mounts) {
            if (mount.diskIndex == row) {
                drive = mount.address;
                break;
            }
        }
        m_choices[row] = drive && m_listed.contains(*drive) ? drive : std::nullopt;
    }
}

void PlayerForm::takeSnapshot(const Snapshot &snapshot)
{
    selectDisks(snapshot.disks);
    Changes changes = Change::name | Change::memory | Change::drives | Change::startupSlot | Change::snapshot;
    m_name = snapshot.gameName;
    if (PlayerManifest::expansionMemoryChoices().contains(snapshot.expansionMemoryKB))
        m_memoryKB = snapshot.expansionMemoryKB;

    QList<DriveAddress> mounted;
    for (const DiskMount &mount : snapshot.mounts)
        mounted.append(mount.address);
    m_counts = driveConfiguration::countsHolding(mounted);
    // The startup slot is that of disk 0's drive, or of the first mount.
    if (!snapshot.mounts.isEmpty()) {
        auto first = std::find_if(snapshot.mounts.begin(), snapshot.mounts.end(),
                                  [](const DiskMount &m) { return m.diskIndex == 0; });
        if (first == snapshot.mounts.end())
            first = snapshot.mounts.begin();
        m_startupSlot = first->address.slot;
    }
    rebuild(changes);
    selectMounts(snapshot.mounts);
    m_snapshot = snapshot.path;
    report(changes);
}

void PlayerForm::clearSnapshot()
{
    if (!m_snapshot)
        return;
    m_snapshot.reset();
    report(Change::snapshot);
}

void PlayerForm::setStartupSnapshot(const std::optional<QString> &snapshot)
{
    m_snapshot = snapshot;
    report(Change::snapshot);
}

void PlayerForm::open(const PlayerSettings &settings)
{
    Changes changes = everyFieldButRows();
    // What the player holds is chosen already: the speed no longer follows the slot.
    m_hasChosenSpeed = true;
    m_disks = settings.disks;
    forgetRows();
    m_name = settings.name.value_or(QString());
    m_counts = driveConfiguration::countsHolding(settings.drives.value_or(QList<DriveAddress>()));
    m_startupSlot = settings.startupSlot;
    m_speed = settings.speed;
    m_memoryKB = settings.expansionMemoryKB;
    m_fullScreen = settings.startInFullScreen;
    m_snapshot = settings.startupSnapshot;
    m_icon = settings.icon;
    rebuild(changes);
    if (settings.diskNames) {
        for (qsizetype row = 0; row < m_names.size(); ++row)
            m_names[row] = settings.diskNames->value(row);
    }
    selectMounts(settings.mounts.value_or(QList<DiskMount>()));
    report(changes);
}

void PlayerForm::reset()
{
    Changes changes = everyFieldButRows();
    m_hasChosenSpeed = false;
    m_disks.clear();
    forgetRows();
    m_name.clear();
    m_startupSlot = playerDefaults::newPlayerStartupSlot;
    m_counts = driveConfiguration::countsForStartupSlot(m_startupSlot);
    m_speed = playerDefaults::newPlayerSpeed;
    m_memoryKB = playerDefaults::expansionMemoryKB;
    m_fullScreen = false;
    m_snapshot.reset();
    m_icon.reset();
    rebuild(changes);
    report(changes);
}

} // namespace brindle
