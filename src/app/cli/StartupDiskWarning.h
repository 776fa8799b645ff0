#pragma once

#include "model/PlayerSettings.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace brindle::startupDiskWarning {

// The line --export and --update print on standard error when the disk in
// the startup drive (drive 1 of the boot slot; the first disk when no
// mounts are given) is known not to start; nothing when it starts or
// cannot be judged.
std::optional<QString> forSettings(const PlayerSettings &settings);

// Prints that line, when there is one. Never fails: a disk that cannot be
// read is no reason to warn.
void print(const PlayerSettings &settings);

} // namespace brindle::startupDiskWarning
