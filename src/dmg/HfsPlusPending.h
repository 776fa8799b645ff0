#pragma once

#include "dmg/VolumeImage.h"

#include <QByteArray>
#include <QString>

#include <optional>

// TEMPORARY, until the HFS+ volume writer is merged: its interface as the
// disk image's wiring calls it, so that the wiring compiles. Remove this
// header and HfsPlusPending.cpp, and include the writer's own header in
// src/bundle/PlayerVolume.cpp instead.
namespace brindle::dmg {

struct HfsPlusInput {
    QString volumeName;
    QString bundlePath;                   // the folder to hold
    QString topName;                      // its name on the volume, such as Game.app
    bool applicationsLink = false;        // a link "Applications" to /Applications beside it
    std::optional<QByteArray> volumeIcon; // ICNS bytes for .VolumeIcon.icns
};

VolumeImage hfsPlusVolume(const HfsPlusInput &input);

} // namespace brindle::dmg
