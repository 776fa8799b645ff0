#pragma once

#include "model/DriveTypes.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace brindle::startupDiskWarning {

// The line --export and --update print on standard error when the disk in
// the startup drive (drive 1 of `slot`; the first disk when no mounts are
// given) is known not to start; nothing when it starts or cannot be judged.
std::optional<QString> forDisks(const QStringList &disks, const std::optional<QList<DiskMount>> &mounts, qint64 slot);

// Prints that line, when there is one. Never fails: a disk that cannot be
// read is no reason to warn.
void print(const QStringList &disks, const std::optional<QList<DiskMount>> &mounts, qint64 slot);

} // namespace brindle::startupDiskWarning
