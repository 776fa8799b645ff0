#pragma once

#include <QMetaType>
#include <QString>

namespace fixtures {

// Something at a path that is not a file, for the checks that such a path
// is left as it is: a named pipe, a bound socket or a character device (a
// copy of /dev/null, which only root may make).
class SpecialFile {
public:
    enum Kind { pipe, socket, device };

    SpecialFile(const QString &path, Kind kind);
    // Closes the socket's descriptor; the entry stays.
    ~SpecialFile();
    SpecialFile(const SpecialFile &) = delete;
    SpecialFile &operator=(const SpecialFile &) = delete;

    // Whether it stands at the path.
    bool made() const { return m_made; }

private:
    int m_socket = -1;
    bool m_made = false;
};

} // namespace fixtures

Q_DECLARE_METATYPE(fixtures::SpecialFile::Kind)
