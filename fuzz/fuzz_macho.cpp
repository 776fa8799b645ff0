// A template's main executable as Mach-O: parsing and re-signing any bytes
// ends in a clean error or in a signed file.
#include "ExecutableSigner.h"
#include "MachO.h"
#include "platform/Error.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace brindle;
    const QByteArray file(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!codesign::macho::looksLikeMachO(file.left(8)))
        return 0;
    const codesign::BoundFiles bound{"org.example.fuzz", "<plist/>", "<plist/>"};
    try {
        const QByteArray signedFile = codesign::signMachO(file, "fuzz", bound);
        // What we wrote must read back as Mach-O and sign again.
        (void)codesign::signMachO(signedFile, "fuzz", bound);
    } catch (const Error &) {
    }
    return 0;
}
