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
// disk is there and is a readable ordinary file, its startup snapshot, its
// Info.plist (read and parsed), and that everything in it is a file, a
// folder or a link (no pipe, device or socket) and its resources hold no
// other app. Throws the first failure's message; an icon that cannot be
// read is no failure. Writes nothing of the player; only when nothing is at
// `app` and an update of it was interrupted is its backup first moved back
// (restoreInterruptedUpdate), or named with how it is restored.
OpenedPlayer read(const QString &app);

// An update killed between its two moves left the player at a hidden backup
// beside it: when nothing is at `app`, that backup is moved back first
// (brindle::restoreInterruptedUpdate). Throws, naming the backup and how the
// player is restored, when it cannot be moved back. read() does this
// itself; a reader that locks the player before reading it calls it before
// taking the lock.
void restoreInterruptedUpdate(const QString &app);

} // namespace playerReader

} // namespace brindle
