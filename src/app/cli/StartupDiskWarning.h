#pragma once

#include "model/PlayerSettings.h"
#include "platform/HelperThreads.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace brindle::startupDiskWarning {

// The line --export and --update print on standard error when the disk in
// the startup drive (drive 1 of the boot slot; the first disk when no
// mounts are given) is known not to start; nothing when it starts or
// cannot be judged.
std::optional<QString> forSettings(const PlayerSettings &settings);

// That line, worked out on a helper thread while the export or update
// runs (which reads the same disk, so neither waits for the other), and
// printed once it has ended. Never fails: a disk that cannot be read is no
// reason to warn.
class Pending {
public:
    explicit Pending(const PlayerSettings &settings);
    Pending(const Pending &) = delete;
    Pending &operator=(const Pending &) = delete;
    ~Pending(); // waits for a judgement begun, printing nothing

    // Prints the line, when there is one.
    void print();

private:
    Background<std::optional<QString>> m_line;
};

} // namespace brindle::startupDiskWarning
