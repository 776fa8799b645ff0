#pragma once

#include "platform/Files.h"
#include "platform/LiveWork.h"

#include <QString>

namespace brindle {

// Removes whatever is at a work path when the scope ends, on success and on
// every error alike, and on a termination signal meanwhile (the path is
// live work until then). Removal errors are ignored: the work is already
// done or already failed.
class RemoveOnExit {
public:
    explicit RemoveOnExit(QString path) : m_path(std::move(path)) { liveWork::add(m_path); }
    ~RemoveOnExit()
    {
        files::removeIgnoringErrors(m_path);
        liveWork::forget(m_path);
    }
    RemoveOnExit(const RemoveOnExit &) = delete;
    RemoveOnExit &operator=(const RemoveOnExit &) = delete;
    const QString &path() const { return m_path; }

private:
    QString m_path;
};

} // namespace brindle
