#pragma once

#include <QString>

#include <mutex>

// The work paths of the running job (work folders beside a destination,
// temporary files of atomic writes), so that a termination signal can remove
// them before the program ends.
namespace brindle::liveWork {

void add(const QString &path);
void forget(const QString &path);
// True when `path`, spelt as it was added, is live work of this process.
bool isLive(const QString &path);

// While one is held, removal waits: for a step that must not be cut in two
// (a swap of two folders, a rename that commits a write).
class HoldOff {
public:
    HoldOff();
    ~HoldOff();
    HoldOff(const HoldOff &) = delete;
    HoldOff &operator=(const HoldOff &) = delete;
};

// For a run that reports its own outcome (the command line): once its work
// is in place, a termination signal no longer ends it, so the run that did
// the work says so and ends with success.
void reportOutcomeOnceInPlace();

// Called, under a HoldOff, right after the move that puts a job's work in
// place (the person's file now holds it).
void markInPlace();

// For a live work folder made outside a HoldOff (the top folder of a copy):
// called right after making it. Once a termination's clean-up has begun, it
// may have passed the folder by before it existed: the folder is removed
// again and the call never returns, as the program is about to end.
void madeOutsideHoldOff(const QString &path) noexcept;

// Removes every live work path and keeps the registry locked for good, so
// nothing new is added: the program is about to end. Each path is first
// renamed aside, which makes every further write of the job through it fail
// instead of recreating what was removed. Returns false, and removes
// nothing, when the work of a run that reports its outcome is already in
// place: the program then ends by itself, with that outcome.
bool removeAllForExit() noexcept;

} // namespace brindle::liveWork
