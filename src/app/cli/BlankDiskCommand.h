#pragma once

#include "disk/BlankDiskImage.h"

#include <QStringList>

#include <optional>

// `brindle --blank-disk KIND FORMAT PATH`: writes one blank disk image for
// scripts, without a window.
namespace brindle::blankDiskCommand {

// Writes the image and prints its absolute path; returns the exit status.
// Errors and usage failures print one line on standard error and give 1.
int run(const QStringList &arguments);

// The kinds and formats by their case names, e.g. floppy525 and proDOS.
QString caseName(BlankDiskImage image);
QString caseName(BlankDiskFormat format);
std::optional<BlankDiskImage> imageNamed(const QString &name);
std::optional<BlankDiskFormat> formatNamed(const QString &name);

} // namespace brindle::blankDiskCommand
