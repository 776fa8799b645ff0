#pragma once

#include <QString>

namespace brindle {

// A lock on what is at a folder's path, held while the scope lasts: jobs
// that replace a folder (exclusive) and jobs that read all of it (shared)
// exclude each other, so a reader never sees half of an old folder and half
// of its replacement. Waits until the lock is free; a folder replaced while
// waiting is locked anew at its path. Throws the read error when the path
// holds no folder that can be opened.
class FolderLock {
public:
    enum class Mode { shared, exclusive };
    FolderLock(const QString &folder, Mode mode);
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

private:
    int m_fd = -1;
};

} // namespace brindle
