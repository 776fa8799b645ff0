#pragma once

#include "platform/Files.h"

#include <QString>

#include <optional>

namespace brindle {

// Removes whatever is at a work path when the scope ends, on success and on
// every error alike, and on a termination signal meanwhile (the path is
// live work until then). Removal errors are ignored: the work is already
// done or already failed; what is left keeps its lock file, so a later job
// tries again.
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

// The old folder at `original`, moved aside to the hidden `path` while its
// replacement moves in. Meanwhile the job holds a lock on "<path>.lock",
// which names `original`. When the job ends with the backup still there
// (killed, or unable to move it back), the lock file stays, and the next
// job in the folder (removeStaleWork) moves the backup back to `original`
// when nothing is there, or removes it when the replacement is.
class BackupAside {
public:
    BackupAside(QString path, const QString &original);
    ~BackupAside();
    BackupAside(const BackupAside &) = delete;
    BackupAside &operator=(const BackupAside &) = delete;
    const QString &path() const { return m_path; }

    // The replacement is in place: the backup and its lock file go.
    void discard() noexcept;

private:
    QString m_path;
    QString m_lockPath;
    int m_lock = -1;
};

// Removes, in `folder`, the hidden work paths (".a2-…") of jobs that no
// longer run: those whose lock file no live job holds. Never touches work of
// a running job, nor a hidden path without a lock file; a backup whose
// original path is empty is moved back there instead. Errors are ignored:
// what cannot be removed now is tried again by a later job.
void removeStaleWork(const QString &folder) noexcept;

// A backup that names a missing player but could not be moved back.
struct StuckBackup {
    QString path;
    QString reason; // the move's error
};

// Puts back the player an interrupted update left aside, before it is read:
// when nothing is at `original` and a backup beside it names it, the backup
// is moved back there under its lock file's lock (a running update holding
// that lock is waited for), as removeStaleWork would. Does nothing when
// something is at `original` or no backup names it; says which backup is
// left when it cannot be moved back.
std::optional<StuckBackup> restoreInterruptedUpdate(const QString &original);

} // namespace brindle
