#include "model/DriveTypesJson.h"

namespace brindle {

using namespace strictJson;

DriveAddress driveAddress(const Json &value, const char *key)
{
    const Json &o = object(value, key);
    return {integer(required(o, "slot"), "slot"), integer(required(o, "drive"), "drive")};
}

DiskMount diskMount(const Json &value, const char *key)
{
    const Json &o = object(value, key);
    return {integer(required(o, "diskIndex"), "diskIndex"), driveAddress(required(o, "address"), "address")};
}

Json toJson(const DriveAddress &address)
{
    Json o = Json::object();
    o["slot"] = address.slot;
    o["drive"] = address.drive;
    return o;
}

Json toJson(const DiskMount &mount)
{
    Json o = Json::object();
    o["diskIndex"] = mount.diskIndex;
    o["address"] = toJson(mount.address);
    return o;
}

} // namespace brindle
