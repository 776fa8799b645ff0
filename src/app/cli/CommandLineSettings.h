#pragma once

#include "app/cli/CommandLineOptions.h"
#include "model/PlayerSettings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The settings a command line gives, made through the same PlayerForm the
// window uses: the same drive rules, the same name trimming, the same icon crop.
namespace brindle::commandLine {

// A usage failure when more disk names are given than there are disks.
void requireNamesFit(const Settings &settings, qsizetype diskCount);

// A disk the person named is packed as it is; one whose content shows no
// disk image gets one warning line on standard error, naming it and why. A
// missing or unreadable file or a folder is left to the export, which names
// it with the system's reason.
void warnOfUnrecognizedDisks(const QStringList &disks);

// The 1024 x 1024 PNG icon of a picture, cropped as the crop view first shows it.
QByteArray iconFrom(const QString &picture);

// Throws the failure naming `path` when `png`, a player's own icon read from
// `path`, is not a picture.
void requireKeptIcon(const QByteArray &png, const QString &path);

// The settings of --export: the disks chosen as in the window, starting up
// from --boot-slot or else the first disk's kind's slot (the only read of a
// disk before the export), and the given options applied as the window's
// controls take them. What is not given keeps the export's fixed values: no
// drives, mounts or disk names stored (the exporter's defaults follow the
// slot), 1 MHz, 8 MB, windowed, no icon, and the output's own name.
PlayerSettings exportSettings(const QStringList &disks, const Settings &given);

// The settings of --update: the opened player's, with any added disks
// chosen as in the window (the player keeps its name) and the given options
// applied as the window's controls take them.
PlayerSettings updateSettings(const PlayerSettings &opened, const Settings &given);

} // namespace brindle::commandLine
