#pragma once

#include "model/PlayerDefaults.h"
#include "model/PlayerManifest.h"
#include "model/PlayerSettings.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace brindle {

class WorkProgress;

// Writes, replaces and reads player application bundles. Stateless.
class PlayerExporter {
public:
    // The arguments of an export; fill it with designated initializers, which
    // name the members in this order.
    struct ExportArguments {
        QStringList disks;                      // disk image paths, in disk order
        qint64 slot = 0;                        // requested startup slot
        QString templateBundle;                 // the template player bundle
        QString destination;                    // the bundle to create; must not exist
        std::optional<QByteArray> icon;         // PNG data of the icon
        std::optional<QString> displayName;     // none: the destination's name
        std::optional<QList<DiskMount>> mounts; // none: the default mounts
        std::optional<QStringList> diskNames;
        std::optional<QList<DriveAddress>> availableDrives;
        EmulationSpeed initialSpeed = EmulationSpeed::oneMHz;
        bool startInFullScreen = false;
        std::optional<QString> bundleIdentifier;                      // none: derived from the first disk
        std::optional<QString> configurationRevision;                 // none: a fresh UUID
        std::optional<QString> startupSnapshot;                       // a snapshot directory
        qint64 expansionMemoryKB = playerDefaults::expansionMemoryKB; // replaced by the snapshot's own value
        WorkProgress *progress = nullptr;                             // hears of each step and may stop the export
    };

    // Builds the player in a hidden staging bundle beside the destination
    // and moves it into place only when it is complete and signed. A failure
    // leaves no destination and no staging bundle; the inputs are never changed.
    // A progress that stops it is such a failure, up to the final move.
    static void exportPlayer(const ExportArguments &arguments);

    // The export of `settings`: every setting passed on as it is.
    static ExportArguments exportArguments(const PlayerSettings &settings, const QString &templateBundle,
                                           const QString &destination);

    // Opens a player bundle and checks it completely, as playerReader::read
    // does; returns its manifest. Never writes.
    static PlayerManifest read(const QString &app);

    // The arguments of an update, filled the same way. Unlike an export, an
    // update always has a name, mounts, disk names and drives.
    struct UpdateArguments {
        QString app;       // the player to replace
        QStringList disks; // disk image paths, in disk order
        qint64 slot = 0;
        std::optional<QByteArray> icon; // PNG data of the icon
        QString displayName;
        QList<DiskMount> mounts;
        QStringList diskNames;
        QList<DriveAddress> availableDrives;
        EmulationSpeed initialSpeed = EmulationSpeed::oneMHz;
        bool startInFullScreen = false;
        std::optional<QString> startupSnapshot; // a snapshot directory
        qint64 expansionMemoryKB = playerDefaults::expansionMemoryKB;
        WorkProgress *progress = nullptr; // may stop the update until the swap begins

        // The same settings, as an export of them takes them.
        PlayerSettings settings() const;
    };

    // Replaces a sound player in place with a fresh export that keeps its
    // bundle identifier, swapping the two in one step, so the player's path
    // always holds the old player or the new one. On failure the old player
    // stays at its path (where the file system cannot swap and even putting
    // it back after a failed move fails, at the hidden backup path beside it).
    static void update(const UpdateArguments &arguments);

    // The update of `app` to `settings`, which the window or an opened player
    // filled completely: a name, mounts, disk names and drives.
    static UpdateArguments updateArguments(const PlayerSettings &settings, const QString &app);

    // The maker's identifier prefix of generated bundle identifiers.
    static QString identifierPrefix();
};

} // namespace brindle
