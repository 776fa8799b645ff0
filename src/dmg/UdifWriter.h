#pragma once

#include "dmg/VolumeImage.h"

#include <QString>

// Compressed UDIF disk images (".dmg"), the form in which a Mac person
// expects to receive an application, written from a planned volume.
namespace brindle::dmg {

// Writes `volume` as a compressed UDIF image of one Apple_HFS partition that
// is the whole disk, to a new file at `path` (anything already there is
// refused and left alone). The volume is streamed: it is read and
// compressed with zlib in chunks of 1 MiB on every core, with only a few
// chunks per core held at once, and chunks of zeros take no room at all.
// Each file the volume takes contents from is read as VolumeReader reads
// it: one that changed since the volume was planned fails the write. On any
// failure the partial file is removed. Errors name `shownName`, the image as the
// person named it, rather than a work path.
void writeUdif(const VolumeImage &volume, const QString &path, const QString &shownName);

} // namespace brindle::dmg
