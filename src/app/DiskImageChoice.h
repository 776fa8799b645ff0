#pragma once

#include <QString>

// Which files a person may choose as a player's disks, however they name
// them: the window's panel and drops, and the command line.
namespace brindle::diskImageChoice {

// Whether the file's content shows a disk image (`diskImageDevice::recognize`),
// whatever its name says.
bool isDiskImage(const QString &path);

// What refuses a chosen file whose content is no disk image.
QString notADiskImageText();

} // namespace brindle::diskImageChoice
