#pragma once

#include "disk/DiskContents.h"

#include <nlohmann/json.hpp>

// The JSON form of what is on a disk, as --inspect prints it.
namespace brindle::diskContentsJson {

// The members after `path`, `kind` and `slot`: container facts, the known
// META members that are present, the file system and whether it starts.
void append(const DiskContents &contents, nlohmann::ordered_json &object);

} // namespace brindle::diskContentsJson
