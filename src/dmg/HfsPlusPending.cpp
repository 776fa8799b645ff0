#include "dmg/HfsPlusPending.h"

#include "platform/Error.h"

// TEMPORARY, until the HFS+ volume writer is merged (see HfsPlusPending.h):
// every disk image fails here, after all of --pack's checks have passed.
namespace brindle::dmg {

VolumeImage hfsPlusVolume(const HfsPlusInput &input)
{
    throw Error(Error::platformDomain, 1,
                QStringLiteral("Could not write a disk image of \"%1\": this build cannot write HFS+ volumes yet")
                    .arg(input.bundlePath));
}

} // namespace brindle::dmg
