// Player.json from an untrusted player: decoding either fails cleanly or
// yields a manifest that validates or not, and re-encodes to itself.
#include "model/PlayerManifest.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace brindle;
    PlayerManifest manifest;
    try {
        manifest = PlayerManifest::decode(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    } catch (const Error &) {
        return 0;
    }
    try {
        manifest.validate();
    } catch (const Error &) {
    }
    (void)manifest.drives();
    if (!(PlayerManifest::decode(manifest.encode()) == manifest))
        std::abort();
    return 0;
}
