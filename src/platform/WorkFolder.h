#pragma once

#include "platform/Files.h"

#include <QString>

namespace brindle {

// Removes whatever is at a work path when the scope ends, on success and on
// every error alike. Removal errors are ignored: the work is already done or
// already failed.
class RemoveOnExit {
public:
    explicit RemoveOnExit(QString path) : m_path(std::move(path)) {}
    ~RemoveOnExit() { files::removeIgnoringErrors(m_path); }
    RemoveOnExit(const RemoveOnExit &) = delete;
    RemoveOnExit &operator=(const RemoveOnExit &) = delete;
    const QString &path() const { return m_path; }

private:
    QString m_path;
};

} // namespace brindle
