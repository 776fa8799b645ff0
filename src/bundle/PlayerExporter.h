#pragma once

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
    // The arguments of an export: the player's settings and what belongs to
    // this export alone. Fill it with designated initializers, which name the
    // members in this order.
    struct ExportArguments {
        PlayerSettings settings;
        QString templateBundle;                       // the template player bundle
        QString destination;                          // the bundle to create; must not exist
        std::optional<QString> bundleIdentifier;      // none: derived from the first disk
        std::optional<QString> configurationRevision; // none: a fresh UUID
        WorkProgress *progress = nullptr;             // hears of each step and may stop the export
        // The caller has already removed what ended jobs left beside the
        // destination (a batch does so once for its output folder).
        bool staleWorkRemoved = false;
    };

    // Builds the player in a hidden staging bundle beside the destination
    // and moves it into place only when it is complete and signed. A failure
    // leaves no destination and no staging bundle; the inputs are never changed.
    // A progress that stops it is such a failure, up to the final move.
    // Without a name the destination's name is taken; the expansion memory
    // gives way to a snapshot's own.
    static void exportPlayer(const ExportArguments &arguments);

    // Opens a player bundle and checks it completely, as playerReader::read
    // does; returns its manifest. Never writes.
    static PlayerManifest read(const QString &app);

    // The arguments of an update. The settings name the player, its mounts,
    // disk names and drives (as an opened player's do); one left out is taken
    // as empty.
    struct UpdateArguments {
        QString app; // the player to replace
        PlayerSettings settings;
        WorkProgress *progress = nullptr; // may stop the update until the swap begins
    };

    // Replaces a sound player in place with a fresh export that keeps its
    // bundle identifier, swapping the two in one step, so the player's path
    // always holds the old player or the new one. On failure the old player
    // stays at its path (where the file system cannot swap and even putting
    // it back after a failed move fails, at the hidden backup path beside it).
    static void update(const UpdateArguments &arguments);

    // The maker's identifier prefix of generated bundle identifiers.
    static QString identifierPrefix();

    // Why an export to an existing destination fails: an existing app is
    // never replaced by an export. Panels that choose a destination say the same.
    static QString existingAppText();
};

} // namespace brindle
