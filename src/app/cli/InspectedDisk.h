#pragma once

#include "disk/DiskContents.h"
#include "disk/DiskImageDevice.h"

#include <QString>

#include <optional>

namespace brindle {

// One disk as --inspect found it: what is on it, or why it could not be read.
// Both of its views, the JSON line and the block a person reads, are made
// from this one value.
struct InspectedDisk {
    QString path; // as given; a name that is not UTF-8 with its bytes escaped
    std::optional<DiskImageDevice> kind;
    std::optional<DiskContents> contents;
    QString error; // empty for a disk that was read

    bool failed() const { return !error.isEmpty(); }
};

} // namespace brindle
