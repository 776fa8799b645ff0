/*
 * Makes a pipe, device or bound socket at a path and reports failure only through made(), so a
 * caller has to check it before relying on the entry.
 */
#include "support/SpecialFile.h"

#include <QFile>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace fixtures {

SpecialFile::SpecialFile(const QString &path, Kind kind)
{
    const QByteArray native = QFile::encodeName(path);
    switch (kind) {
    case pipe: m_made = ::mkfifo(native.constData(), 0600) == 0; break;
    case device: m_made = ::mknod(native.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0; break;
    case socket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // One byte must remain for the terminating zero, which the zeroed address supplies. A
        // longer path leaves made() false.
        if (size_t(native.size()) >= sizeof(address.sun_path))
            break;
        std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
        m_socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        m_made = m_socket >= 0 && ::bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
        break;
    }
    }
}

SpecialFile::~SpecialFile()
{
    if (m_socket >= 0)
        ::close(m_socket);
}

} // namespace fixtures
