#pragma once

#include <QByteArray>

#include <dirent.h>
#include <optional>
#include <vector>

namespace brindle {

// The entries of one folder, read through an open directory stream that is
// closed when this goes out of scope. Names are the file system's bytes, so
// a name that is not valid text is kept as it is.
class FolderEntries {
public:
    explicit FolderEntries(const QByteArray &nativePath);
    ~FolderEntries();
    FolderEntries(const FolderEntries &) = delete;
    FolderEntries &operator=(const FolderEntries &) = delete;

    // 0 when the folder is open, else the reason it could not be opened or read.
    int error() const { return m_error; }

    // The next name, "." and ".." left out; nothing at the end or when
    // reading fails (error() then says why).
    std::optional<QByteArray> next();

    // Every remaining name; nothing when opening or reading failed.
    std::optional<std::vector<QByteArray>> all();

private:
    DIR *m_dir = nullptr;
    int m_error = 0;
};

} // namespace brindle
