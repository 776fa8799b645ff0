#pragma once

#include <QString>

// Which files a person may choose as a player's disks: by name in the
// window's panel and drops (what the content says is shown on the disk's
// row), whatever they name on the command line (with a warning when the
// content shows no disk image).
namespace brindle::diskImageChoice {

// Whether the file is named as a disk image (one of the disk-image extensions).
bool hasDiskImageName(const QString &path);

// What refuses a chosen file not named as a disk image.
QString notADiskImageText();

} // namespace brindle::diskImageChoice
