#pragma once

#include "bundle/PlayerArchive.h"
#include "bundle/PlayerExporter.h"
#include "disk/DiskCollection.h"
#include "model/DriveConfiguration.h"
#include "model/PlayerDefaults.h"
#include "model/PlayerSettings.h"
#include "platform/WorkProgress.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// A player for every title of a collection: where each goes, the settings
// each gets, how one is made and what became of it. The command line's
// --batch and the window's New Players from Folder both make them this way.
namespace brindle::batchPlayers {

enum class State { planned, made, updated, skipped, failed, stopped };

// The outcome as a report writes it ("made") and as a person reads it.
QString stateName(State state);
QString stateText(State state);

struct Outcome {
    State state = State::planned;
    QString message;
};

// The slot a title starts from: `startupSlot` when one is given, else the slot
// of its first disk's kind.
qint64 startupSlot(const diskCollection::Title &title, std::optional<qint64> startupSlot);

// What a run gives every title's player beside its disks and names.
struct Shared {
    std::optional<qint64> startupSlot;                          // none: the slot of the first disk's kind
    std::optional<driveConfiguration::DriveCounts> driveCounts; // none: a drive per disk of the startup kind
    std::optional<EmulationSpeed> speed;                        // none: the speed the startup slot picks
    qint64 expansionMemoryKB = playerDefaults::expansionMemoryKB;
    bool startInFullScreen = false;
    std::optional<QByteArray> icon; // PNG data
    std::optional<QString> startupSnapshot;
};

// The settings of one title's player, made through a PlayerForm as if a
// person had chosen the title's disks in the window: the first disk picks
// the startup slot (unless one is given) and with it the speed (unless one
// is given); each disk gets its title-and-side name and the player the
// title's name. Without drive counts the startup kind gets as many drives as
// the title has disks of that kind (up to the kind's most), disk i of that
// kind in drive i, and at least one drive holding the first disk.
PlayerSettings forTitle(const diskCollection::Title &title, const Shared &shared);

// The startup snapshot an existing player keeps when a title replaces it:
// its own while its disks still match the title's in number (a snapshot
// belongs to its disks), else none.
std::optional<QString> keptSnapshot(const PlayerSettings &opened, const diskCollection::Title &title);

// How the players of one run are made.
struct Making {
    QString templateBundle;
    QString outputDir;
    bool replace = false; // an existing output is updated in place instead of skipped
    // The settings of a title's new player.
    std::function<PlayerSettings(const diskCollection::Title &title)> settings;
    // The settings that replace the existing player `app` of a title.
    std::function<PlayerSettings(const diskCollection::Title &title, const QString &app)> updateSettings;
    // Set: every output is an archive of the player in `archiveFormat`, written by it.
    std::function<void(const PlayerExporter::ExportArguments &arguments, const QString &archive)> writeArchive;
    playerArchive::Format archiveFormat = playerArchive::Format::zip;
    // What ended jobs left in the output folder is removed once for the run
    // (by its first new player), not by every player: reading the folder
    // again for each of them holds up the others' writes in it.
    std::shared_ptr<std::once_flag> staleWorkRemoved = std::make_shared<std::once_flag>();
};

// OUT/<title>.app, or OUT/<title>.zip (.dmg) for an archive in that format.
QString outputOf(const QString &outputDir, const diskCollection::Title &title,
                 std::optional<playerArchive::Format> archive);

// True when anything is at `path`, a dangling link too.
bool somethingAt(const QString &path);

// Makes one title's player, or skips it when its output exists and the run
// does not replace. A stop through `progress` undoes the player's work as any
// failure does and gives `stopped`; nothing partial is left at the output.
Outcome makePlayer(const Making &making, const diskCollection::Title &title, WorkProgress *progress);

// "Made 3, updated 0, skipped 1, failed 0 of 4 players; …" (without the
// final full stop), counting a stopped run's players that were not made, the
// files that were no disk images or could not be read, and the dumps left
// out for better ones.
QString summaryLine(const QList<Outcome> &outcomes, const QList<diskCollection::Skipped> &skipped, bool stopped);

// One line per player that failed or was skipped: "failed Game: why".
QStringList summaryDetails(const diskCollection::Plan &plan, const QList<Outcome> &outcomes);

} // namespace brindle::batchPlayers
