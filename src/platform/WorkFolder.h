#pragma once

#include "platform/Files.h"

#include <QString>

namespace brindle {

// Removes whatever is at a work path when the scope ends, on success and on
// every error alike, and on a termination signal meanwhile (the path is
// live work until then). Removal errors are ignored: the work is already
// done or already failed.
//
// While the scope lasts, the job holds a lock on "<path>.lock", created
// before anything is at the path and removed after it: a work path whose
// lock file is there but not locked belongs to a job that was killed, and
// removeStaleWork takes it away.
class RemoveOnExit {
public:
    explicit RemoveOnExit(QString path);
    ~RemoveOnExit();
    RemoveOnExit(const RemoveOnExit &) = delete;
    RemoveOnExit &operator=(const RemoveOnExit &) = delete;
    const QString &path() const { return m_path; }

private:
    QString m_path;
    QString m_lockPath;
    int m_lock = -1; // none when the lock file could not be made: nothing then counts this work as stale
};

// Removes, in `folder`, the hidden work paths (".a2-…") of jobs that no
// longer run: those whose lock file no live job holds. Never touches work of
// a running job, nor a hidden path without a lock file. Errors are ignored:
// what cannot be removed now is tried again by a later job.
void removeStaleWork(const QString &folder) noexcept;

} // namespace brindle
