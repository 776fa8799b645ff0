#pragma once

#include <QString>

#include <optional>

// What a disk row shows of its disk: a tool tip of what is known (title and
// side, volume, file system, free space, whether it starts) and, for the
// warning mark, why the disk does not start when that is known.
namespace brindle::diskRowInfo {

struct Info {
    QString toolTip; // the file name, then what the contents tell
    std::optional<QString> doesNotStart;
    std::optional<QString> notADiskImage; // why the content shows no disk image
};

// Reads the disk's contents once per path, size and modification time;
// a disk that cannot be read tells nothing more than its file name.
Info of(const QString &path);

} // namespace brindle::diskRowInfo
