#include "platform/Display.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <cstring>
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace brindle::display {

namespace {

// The X client library is loaded only for this question; a system without
// it cannot show an X window either.
bool xDisplayAnswers()
{
    if (qgetenv("DISPLAY").isEmpty())
        return false;
    void *library = ::dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        return false;
    using Connect = void *(*)(const char *, int *);
    using HasError = int (*)(void *);
    using Disconnect = void (*)(void *);
    const auto connect = reinterpret_cast<Connect>(::dlsym(library, "xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(::dlsym(library, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(::dlsym(library, "xcb_disconnect"));
    bool answers = false;
    if (connect && hasError && disconnect) {
        // A failed connection is still an object to free.
        void *connection = connect(nullptr, nullptr);
        answers = connection && hasError(connection) == 0;
        if (connection)
            disconnect(connection);
    }
    ::dlclose(library);
    return answers;
}

bool waylandDisplayAnswers()
{
    const QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty())
        return false;
    const QByteArray path = name.startsWith('/') ? name : qgetenv("XDG_RUNTIME_DIR") + '/' + name;
    sockaddr_un address{};
    if (path.size() >= qsizetype(sizeof address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool answers = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return answers;
}

} // namespace

Availability availability()
{
    const QByteArray platforms = qgetenv("QT_QPA_PLATFORM");
    if (platforms.isEmpty())
        return xDisplayAnswers() || waylandDisplayAnswers() ? Availability::screen : Availability::none;
    // Qt tries the names in order ("xcb;offscreen"), each with optional ":options".
    for (const QByteArray &entry : platforms.split(';')) {
        const QByteArray name = entry.split(':').first().trimmed();
        if (name == "xcb") {
            if (xDisplayAnswers())
                return Availability::screen;
        } else if (name.startsWith("wayland")) {
            if (waylandDisplayAnswers())
                return Availability::screen;
        } else if (name == "offscreen" || name.startsWith("minimal")) {
            return Availability::offscreen;
        } else if (!name.isEmpty()) {
            return Availability::screen; // a frame buffer or a remote screen: Qt opens it itself
        }
    }
    return Availability::none;
}

} // namespace brindle::display
