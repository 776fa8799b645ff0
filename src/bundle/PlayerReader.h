#pragma once

#include "model/PlayerManifest.h"
#include "model/PlayerSettings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace brindle {

// Everything the window shows of a player, as the one reader found it.
struct OpenedPlayer {
    QString bundle;                          // the player's path, cleaned
    PlayerManifest manifest;                 // valid; its disks and its snapshot checked
    std::optional<QString> displayName;      // CFBundleDisplayName, else CFBundleName
    std::optional<QString> bundleName;       // CFBundleName alone
    std::optional<QString> bundleIdentifier; // CFBundleIdentifier
    std::optional<QByteArray> icon;          // PlayerIcon.png; none when it cannot be read

    // The name the window shows: the display name, else the bundle's file
    // name without its extension.
    QString name() const;
    // The disk images inside the player, in disk order.
    QStringList diskPaths() const;
    // The startup snapshot inside the player, when the manifest says it has one.
    std::optional<QString> startupSnapshot() const;
    // The player's settings as the window shows them after opening it: the
    // drive counts that hold its drives, and each disk in its first mount when
    // that drive is among them.
    PlayerSettings settings() const;
};

// Opening a player: the one set of checks that decides whether a player is
// sound, shared by the window, --info, --update and --pack.
namespace playerReader {

// Larger icon files are not read: no picture the crop view makes comes near.
constexpr qint64 iconSizeLimit = 64 * 1024 * 1024;

// Opens a player bundle and checks it completely, in this order: the
// bundle's extension, its manifest (read, decoded, its rules), that every
// disk is there and is a readable ordinary file, its startup snapshot, and
// its Info.plist (read and parsed). Throws the first failure's message; an
// icon that cannot be read is no failure. Never writes.
OpenedPlayer read(const QString &app);

} // namespace playerReader

} // namespace brindle
