#pragma once

#include "model/DriveTypes.h"
#include "platform/StrictJson.h"

// The JSON forms of drive addresses and mounts, shared by Player.json and
// Snapshot.json: {"slot":…,"drive":…} and {"diskIndex":…,"address":{…}}.
namespace brindle {

DriveAddress driveAddress(const strictJson::Json &value, const char *key);
DiskMount diskMount(const strictJson::Json &value, const char *key);
strictJson::Json toJson(const DriveAddress &address);
strictJson::Json toJson(const DiskMount &mount);

} // namespace brindle
