#pragma once

#include <QString>
#include <QtGlobal>

// A tmpfs of `bytes`, mounted at `path` while this lives: a full disk for
// the tests that write onto one. Mounting needs root; `mounted()` says
// whether it worked and `error()` why not.
class SmallDisk {
public:
    SmallDisk(const QString &path, qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;
    bool mounted() const { return m_mounted; }
    const QString &error() const { return m_error; }

private:
    QString m_path;
    bool m_mounted = false;
    QString m_error;
};
