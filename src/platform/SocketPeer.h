#pragma once

#include <optional>

#include <sys/types.h>

namespace brindle::socketPeer {

// The user of the process at the other end of a connected local socket,
// as the kernel recorded it when the connection was made. Empty when the
// kernel does not say.
std::optional<uid_t> user(int descriptor);

// Whether the other end runs as the same user as this process.
bool isThisUser(int descriptor);

} // namespace brindle::socketPeer
