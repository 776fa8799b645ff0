#pragma once

#include <QByteArray>

#include <cstddef>
#include <optional>

// Limits checked before property list data from outside reaches libplist,
// whose parsers recurse once per level of nesting and look dictionary keys
// up one by one: a hostile file could otherwise crash the program or keep it
// busy for minutes. A real Info.plist is a few kilobytes, a few levels deep.
namespace brindle::propertyListBounds {

inline constexpr qsizetype maxBytes = 4 * 1024 * 1024;
inline constexpr int maxDepth = 256;

// The deepest nesting of arrays, sets and dictionaries in XML or binary
// property list data, counted without building it, and stopping once it
// passes `limit` (the result is then limit + 1). Nothing for binary data
// whose structure is broken (an object outside the data, a reference cycle).
std::optional<int> nestingDepth(const QByteArray &data, int limit);

} // namespace brindle::propertyListBounds
