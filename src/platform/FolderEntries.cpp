#include "platform/FolderEntries.h"

#include <cerrno>
#include <cstring>

namespace brindle {

FolderEntries::FolderEntries(const QByteArray &nativePath)
    : m_dir(::opendir(nativePath.constData()))
{
    if (!m_dir)
        m_error = errno;
}

FolderEntries::~FolderEntries()
{
    if (m_dir)
        ::closedir(m_dir);
}

std::optional<QByteArray> FolderEntries::next()
{
    if (!m_dir || m_error)
        return std::nullopt;
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(m_dir);
        if (!entry) {
            m_error = errno;
            return std::nullopt;
        }
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            return QByteArray(entry->d_name);
    }
}

std::optional<std::vector<QByteArray>> FolderEntries::all()
{
    std::vector<QByteArray> names;
    while (std::optional<QByteArray> name = next())
        names.push_back(std::move(*name));
    if (m_error)
        return std::nullopt;
    return names;
}

} // namespace brindle
