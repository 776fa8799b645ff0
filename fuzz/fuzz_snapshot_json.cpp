// Snapshot.json from an untrusted snapshot: decoding either fails cleanly or
// yields metadata that passes the content rules or not, and re-encodes to itself.
#include "snapshot/PlayerSnapshot.h"
#include "snapshot/SnapshotLayout.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace brindle;
    PlayerSnapshot snapshot;
    try {
        snapshot = PlayerSnapshot::decode(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    } catch (const Error &) {
        return 0;
    }
    try {
        snapshotLayout::checkMetadata(snapshot);
    } catch (const Error &) {
    }
    (void)snapshotLayout::entries(snapshot);
    if (!(PlayerSnapshot::decode(snapshot.encode()) == snapshot))
        std::abort();
    return 0;
}
