#pragma once

#include <QString>

#include <mutex>

// The work paths of the running job (work folders beside a destination,
// temporary files of atomic writes), so that a termination signal can remove
// them before the program ends.
namespace brindle::liveWork {

void add(const QString &path);
void forget(const QString &path);

// While one is held, removal waits: for a step that must not be cut in two
// (a swap of two folders, a rename that commits a write).
class HoldOff {
public:
    HoldOff();
    ~HoldOff();
    HoldOff(const HoldOff &) = delete;
    HoldOff &operator=(const HoldOff &) = delete;
};

// Removes every live work path and keeps the registry locked for good, so
// nothing new is added: the program is about to end. Each path is first
// renamed aside, which makes every further write of the job through it fail
// instead of recreating what was removed.
void removeAllForExit() noexcept;

} // namespace brindle::liveWork
