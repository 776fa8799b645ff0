// Info.plist of an untrusted template or player, in XML or binary form.
#include "platform/Error.h"
#include "platform/PropertyList.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace brindle;
    try {
        PropertyList plist =
            PropertyList::parse(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), "fuzz");
        if (plist.isDictionary()) {
            (void)plist.stringValue("CFBundleIdentifier");
            plist.setString("CFBundleName", "Name");
            (void)plist.toXml("fuzz");
        }
    } catch (const Error &) {
    }
    return 0;
}
