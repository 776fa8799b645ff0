#include "model/PlayerManifest.h"

#include "platform/PropertyList.h"
#include "platform/Resources.h"
#include "text/Intl.h"

#include <QDir>
#include <QSet>

namespace brindle {

namespace {

QString manifestText(const char *key, const char *defaultText)
{
    return playerManifestIntl().text(key, defaultText);
}

[[noreturn]] void invalidConfiguration()
{
    throw PlayerManifest::failure(
        manifestText("thePlayerMachineConfigurationIsInvalid", "The player machine configuration is invalid."));
}

[[noreturn]] void unavailableDrive()
{
    throw PlayerManifest::failure(
        manifestText("initialDisksMustUseAnAvailable", "Initial disks must use an available drive."));
}

[[noreturn]] void badMounts()
{
    throw PlayerManifest::failure(manifestText(
        "mountABootDiskInDrive",
        "Mount a boot disk in drive 1 of the startup slot, and assign each image to a separate drive."));
}

bool hasControlCharacter(const QString &text)
{
    // Control and format characters (Cc, Cf), as the platform counts them;
    // by code point, since some format characters lie beyond the BMP.
    for (char32_t c : text.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Other_Control || category == QChar::Other_Format)
            return true;
    }
    return false;
}

// Names the player bundle keeps for its own files in Contents/Resources: a
// disk of that name would be overwritten by them, or would overwrite them.
bool isReservedResourceName(const QString &name)
{
    static const QSet<QString> reserved{
        QStringLiteral("Player.json"),        QStringLiteral("PlayerIcon.png"),
        QStringLiteral("Player.icns"),        QStringLiteral("Startup.a2snapshot"),
        QStringLiteral("Snapshot-Core-ID.txt"),
    };
    return reserved.contains(name);
}

bool isBareFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name) {
        if (c == QLatin1Char('/') || c == QChar(10) || c == QChar(13) || c == QChar(0))
            return false;
    }
    return !isReservedResourceName(name);
}

} // namespace

Error PlayerManifest::failure(const QString &message)
{
    return Error(QStringLiteral("Tamber"), 1, message);
}

void PlayerManifest::validate() const
{
    // 1
    if (expansionMemoryKB && !expansionMemoryChoices().contains(*expansionMemoryKB))
        throw failure(manifestText("chooseASupportedExpansionRamSize", "Choose a supported expansion RAM size."));
    // 2
    if (version != 1 || bootSlot < 5 || bootSlot > 7 || diskFiles.isEmpty() || bram1.size() != 256
        || bram3.size() != 256)
        invalidConfiguration();
    // 3
    for (const QString &name : diskFiles) {
        if (!isBareFileName(name))
            invalidConfiguration();
    }
    // 4
    if (bram1[40] != bootSlot || bram3[40] != bootSlot)
        invalidConfiguration();
    // 5
    if (diskNames) {
        bool ok = diskNames->size() == diskFiles.size();
        for (const QString &name : *diskNames) {
            if (name.trimmed().isEmpty() || hasControlCharacter(name))
                ok = false;
        }
        if (!ok)
            throw failure(manifestText("giveEachDiskANameWithout", "Give each disk a name without control characters."));
    }
    // 6
    const QList<DriveAddress> machineDrives = drives();
    if (machineDrives.isEmpty())
        unavailableDrive();
    QSet<DriveAddress> seen;
    for (const DriveAddress &address : machineDrives) {
        if (seen.contains(address) || !DriveAddress::all().contains(address))
            unavailableDrive();
        seen.insert(address);
    }
    // 7
    const QList<DiskMount> initial = mounts();
    for (const DiskMount &mount : initial) {
        if (!seen.contains(mount.address))
            unavailableDrive();
    }
    // 8
    for (const DiskMount &mount : initial) {
        if (mount.diskIndex < 0 || mount.diskIndex >= diskFiles.size() || !DriveAddress::all().contains(mount.address))
            badMounts();
    }
    // 9, 10
    QSet<DriveAddress> usedDrives;
    QSet<qint64> usedDisks;
    for (const DiskMount &mount : initial) {
        if (usedDrives.contains(mount.address))
            badMounts();
        usedDrives.insert(mount.address);
    }
    for (const DiskMount &mount : initial) {
        if (usedDisks.contains(mount.diskIndex))
            badMounts();
        usedDisks.insert(mount.diskIndex);
    }
    // 11
    if (!usedDrives.contains(DriveAddress{bootSlot, 0}))
        badMounts();
}

QString PlayerManifest::checkedName(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || hasControlCharacter(trimmed) || trimmed.contains(QLatin1Char('/'))
        || trimmed.contains(QLatin1Char(':')))
        throw failure(manifestText("enterAnAppNameWithoutSlashes",
                                   "Enter an app name without slashes, colons or control characters."));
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

QString PlayerManifest::displayName()
{
    // A macOS bundle of the builder has its names in Contents/Info.plist.
    const QString infoPlist = QDir(resources::executableDir()).absoluteFilePath(QStringLiteral("../Info.plist"));
    try {
        const PropertyList plist = PropertyList::readFile(infoPlist);
        if (auto name = plist.stringValue("CFBundleDisplayName"))
            return *name;
        if (auto name = plist.stringValue("CFBundleName"))
            return *name;
    } catch (const Error &) {
        // No property list: the builder's own name.
    }
    return manifestText("tamber", "Tamber");
}

} // namespace brindle
