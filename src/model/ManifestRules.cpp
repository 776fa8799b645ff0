#include "model/PlayerManifest.h"

#include "model/BundleLayout.h"
#include "model/PlayerDefaults.h"
#include "platform/FileNames.h"
#include "text/Intl.h"

#include <QSet>

#include <algorithm>

namespace brindle {

namespace {

template <typename T>
bool allDifferent(const QList<T> &items)
{
    return QSet<T>(items.cbegin(), items.cend()).size() == items.size();
}

bool supportedExpansionMemory(const PlayerManifest &m)
{
    return !m.expansionMemoryKB || PlayerManifest::expansionMemoryChoices().contains(*m.expansionMemoryKB);
}

bool supportedMachine(const PlayerManifest &m)
{
    return m.version == 1 && playerDefaults::isStartupSlot(m.bootSlot) && !m.diskFiles.isEmpty()
        && m.bram1.size() == 256 && m.bram3.size() == 256;
}

bool bareDiskFiles(const PlayerManifest &m)
{
    return std::all_of(m.diskFiles.cbegin(), m.diskFiles.cend(), [](const QString &name) {
        return fileNames::isSinglePathComponent(name) && !bundleLayout::isReservedResourceName(name);
    });
}

// Byte 40 of battery RAM is the startup slot the machine boots from.
bool batteryRamBootsTheBootSlot(const PlayerManifest &m)
{
    return m.bram1[40] == m.bootSlot && m.bram3[40] == m.bootSlot;
}

bool printableDiskNames(const PlayerManifest &m)
{
    if (!m.diskNames)
        return true;
    if (m.diskNames->size() != m.diskFiles.size())
        return false;
    return std::none_of(m.diskNames->cbegin(), m.diskNames->cend(), [](const QString &name) {
        return name.trimmed().isEmpty() || fileNames::hasControlOrFormatCharacter(name);
    });
}

bool knownDistinctDrives(const PlayerManifest &m)
{
    const QList<DriveAddress> drives = m.drives();
    return !drives.isEmpty() && allDifferent(drives)
        && std::all_of(drives.cbegin(), drives.cend(),
                       [](const DriveAddress &address) { return DriveAddress::all().contains(address); });
}

bool mountsInAvailableDrives(const PlayerManifest &m)
{
    const QList<DriveAddress> drives = m.drives();
    const QList<DiskMount> mounts = m.mounts();
    return std::all_of(mounts.cbegin(), mounts.cend(),
                       [&](const DiskMount &mount) { return drives.contains(mount.address); });
}

bool mountsOfKnownDisksAndDrives(const PlayerManifest &m)
{
    const QList<DiskMount> mounts = m.mounts();
    return std::all_of(mounts.cbegin(), mounts.cend(), [&](const DiskMount &mount) {
        return mount.diskIndex >= 0 && mount.diskIndex < m.diskFiles.size()
            && DriveAddress::all().contains(mount.address);
    });
}

bool oneDiskPerDrive(const PlayerManifest &m)
{
    QList<DriveAddress> drives;
    for (const DiskMount &mount : m.mounts())
        drives.append(mount.address);
    return allDifferent(drives);
}

bool oneDrivePerDisk(const PlayerManifest &m)
{
    QList<qint64> disks;
    for (const DiskMount &mount : m.mounts())
        disks.append(mount.diskIndex);
    return allDifferent(disks);
}

bool bootDiskMounted(const PlayerManifest &m)
{
    const QList<DiskMount> mounts = m.mounts();
    return std::any_of(mounts.cbegin(), mounts.cend(), [&](const DiskMount &mount) {
        return mount.address == DriveAddress{m.bootSlot, 0};
    });
}

// A text marked for the tables here and looked up when a rule breaks.
struct Message {
    const char *defaultText;
    const char *key;
};

//: PlayerManifest: User-visible label, instruction, or error message.
constexpr Message invalidConfiguration = QT_TRANSLATE_NOOP3(
    "PlayerManifest", "The player machine configuration is invalid.", "thePlayerMachineConfigurationIsInvalid");
//: PlayerManifest: User-visible label, instruction, or error message.
constexpr Message unavailableDrive = QT_TRANSLATE_NOOP3("PlayerManifest", "Initial disks must use an available drive.",
                                                        "initialDisksMustUseAnAvailable");
//: PlayerManifest: User-visible label, instruction, or error message.
constexpr Message badMounts = QT_TRANSLATE_NOOP3(
    "PlayerManifest", "Mount a boot disk in drive 1 of the startup slot, and assign each image to a separate drive.",
    "mountABootDiskInDrive");
//: PlayerManifest: User-visible label, instruction, or error message.
constexpr Message unsupportedMemory =
    QT_TRANSLATE_NOOP3("PlayerManifest", "Choose a supported expansion RAM size.", "chooseASupportedExpansionRamSize");
//: PlayerManifest: User-visible label, instruction, or error message.
constexpr Message controlCharactersInNames = QT_TRANSLATE_NOOP3(
    "PlayerManifest", "Give each disk a name without control characters.", "giveEachDiskANameWithout");

struct Rule {
    bool (*holds)(const PlayerManifest &);
    Message broken;
};

// In checking order: a manifest breaking several rules reports the first.
// Later rules may rely on earlier ones (the battery RAM check on its size).
constexpr Rule rules[] = {
    {supportedExpansionMemory, unsupportedMemory},
    {supportedMachine, invalidConfiguration},
    {bareDiskFiles, invalidConfiguration},
    {batteryRamBootsTheBootSlot, invalidConfiguration},
    {printableDiskNames, controlCharactersInNames},
    {knownDistinctDrives, unavailableDrive},
    {mountsInAvailableDrives, unavailableDrive},
    {mountsOfKnownDisksAndDrives, badMounts},
    {oneDiskPerDrive, badMounts},
    {oneDrivePerDisk, badMounts},
    {bootDiskMounted, badMounts},
};

} // namespace

void PlayerManifest::validate() const
{
    for (const Rule &rule : rules) {
        if (!rule.holds(*this))
            throw Error::failure(text::localized("PlayerManifest", rule.broken.defaultText, rule.broken.key));
    }
}

QString PlayerManifest::checkedName(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || fileNames::hasControlOrFormatCharacter(trimmed) || trimmed.contains(QLatin1Char('/'))
        || trimmed.contains(QLatin1Char(':')))
        //: PlayerManifest: User-visible label, instruction, or error message.
        throw Error::failure(text::localized("PlayerManifest",
                                             "Enter an app name without slashes, colons or control characters.",
                                             "enterAnAppNameWithoutSlashes"));
    return trimmed;
}

QString PlayerManifest::normalizedName(const QString &name)
{
    // Width folding: full- and half-width forms become their plain forms.
    QString widthFolded;
    widthFolded.reserve(name.size());
    for (QChar c : name) {
        if (c.decompositionTag() == QChar::Wide || c.decompositionTag() == QChar::Narrow)
            widthFolded += c.decomposition();
        else
            widthFolded += c;
    }
    // Diacritic folding: decompose, then drop the combining marks.
    const QString decomposed = widthFolded.normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    for (QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            folded += c;
    }
    const QString lower = folded.toLower();
    QStringList pieces;
    QString piece;
    for (QChar c : lower) {
        const char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')) {
            piece += c;
        } else if (!piece.isEmpty()) {
            pieces.append(piece);
            piece.clear();
        }
    }
    if (!piece.isEmpty())
        pieces.append(piece);
    const QString joined = pieces.join(QLatin1Char('-'));
    return joined.isEmpty() ? QStringLiteral("disk") : joined;
}

} // namespace brindle
