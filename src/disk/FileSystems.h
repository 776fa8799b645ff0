#pragma once

#include "disk/DiskContents.h"
#include "disk/DiskVolume.h"

// The file systems whose names and start-up files the reader knows. Each
// returns false, leaving `contents` as it was, when its structures are not
// on the volume; true after filling what it read.
namespace brindle::fileSystems {

bool readProDos(const DiskVolume &volume, DiskContents &contents);
bool readDos33(const DiskVolume &volume, DiskContents &contents);
bool readHfs(const DiskVolume &volume, DiskContents &contents);

} // namespace brindle::fileSystems
