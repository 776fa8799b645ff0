#include "platform/SocketPeer.h"

#include <sys/socket.h>
#include <unistd.h>

namespace brindle::socketPeer {

std::optional<uid_t> user(int descriptor)
{
#ifdef SO_PEERCRED
    struct ucred credentials { };
    socklen_t size = sizeof credentials;
    if (::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials)
        return std::nullopt;
    return credentials.uid;
#else
    uid_t peer = 0;
    gid_t group = 0;
    if (::getpeereid(descriptor, &peer, &group) != 0)
        return std::nullopt;
    return peer;
#endif
}

bool isThisUser(int descriptor)
{
    const std::optional<uid_t> peer = user(descriptor);
    return peer && *peer == ::geteuid();
}

} // namespace brindle::socketPeer
