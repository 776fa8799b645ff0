#pragma once

#include "app/cli/InspectedDisk.h"
#include "disk/DiskContents.h"

#include <nlohmann/json.hpp>

// The JSON form of what is on a disk, as --inspect prints it. Every member
// name is in lower camel case, as in the program's other JSON.
namespace brindle::diskContentsJson {

// The members after `path`, `kind` and `slot`: container facts, the known
// META members that are present, the file system and whether it starts.
void append(const DiskContents &contents, nlohmann::ordered_json &object);

// The whole object of one inspected disk: `path`, then either `error` or
// `kind`, `slot` and the members of `append`.
nlohmann::ordered_json object(const InspectedDisk &disk);

} // namespace brindle::diskContentsJson
