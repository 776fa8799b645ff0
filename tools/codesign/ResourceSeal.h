#pragma once

#include "BundleWalker.h"

#include <QByteArray>
#include <QString>

#include <vector>

// The resource seal, Contents/_CodeSignature/CodeResources: digests of every
// sealed file, links as links, nested code by its code directory hash, and
// the rules that chose them.
namespace brindle {
class CopiedDigests;
}

namespace brindle::codesign {

// Digests the items' files (each read once, on several threads) and returns
// the seal as an XML property list. A file whose digests `copied` still
// holds for it is not read at all.
QByteArray resourceSeal(const std::vector<SealItem> &items, const CopiedDigests *copied = nullptr);

} // namespace brindle::codesign
