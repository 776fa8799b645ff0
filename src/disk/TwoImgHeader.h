#pragma once

#include "disk/DiskBytes.h"
#include "disk/DiskContents.h"

#include <optional>

// The 64-byte 2IMG header and the comment and creator chunks it points to.
namespace brindle::twoImgHeader {

struct Parsed {
    DiskContents::TwoImgInfo info;
    diskBytes::View data; // the disk data, wholly inside the file; empty when it does not fit
};

// Nullopt when the bytes do not start with "2IMG" and a whole header.
std::optional<Parsed> parse(diskBytes::View file);

} // namespace brindle::twoImgHeader
