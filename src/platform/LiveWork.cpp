#include "platform/LiveWork.h"

#include "platform/Files.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace brindle::liveWork {

namespace {

// Held shared by every step that must not be cut in two and by every change
// of the list, so the jobs of a batch never wait for each other's file
// system calls; held for good, exclusively, by a termination's clean-up.
// A waiting clean-up goes before steps that would start after it.
pthread_rwlock_t cleanUpLock = PTHREAD_RWLOCK_WRITER_NONRECURSIVE_INITIALIZER_NP;
// How many holds of the lock this thread has: only the outermost takes it,
// since a clean-up waiting in between would stop a nested hold.
thread_local int heldHere = 0;

class SharedHold {
public:
    SharedHold()
    {
        if (heldHere++ == 0)
            pthread_rwlock_rdlock(&cleanUpLock);
    }
    ~SharedHold()
    {
        if (--heldHere == 0)
            pthread_rwlock_unlock(&cleanUpLock);
    }
    SharedHold(const SharedHold &) = delete;
    SharedHold &operator=(const SharedHold &) = delete;
};

// Guards the list and the two flags below among the jobs.
std::mutex &listLock()
{
    static std::mutex lock;
    return lock;
}

std::vector<QString> &paths()
{
    static std::vector<QString> list;
    return list;
}

// Both guarded by the list lock.
bool reportsOutcome = false;
bool workInPlace = false;
// Set, before anything is removed, once a termination's clean-up has begun.
std::atomic<bool> cleanUpBegun{false};

} // namespace

void reportOutcomeOnceInPlace()
{
    const SharedHold hold;
    const std::lock_guard<std::mutex> list(listLock());
    reportsOutcome = true;
}

void markInPlace()
{
    const SharedHold hold;
    const std::lock_guard<std::mutex> list(listLock());
    workInPlace = reportsOutcome;
}

void add(const QString &path)
{
    const SharedHold hold;
    const std::lock_guard<std::mutex> list(listLock());
    paths().push_back(path);
}

bool isLive(const QString &path)
{
    const SharedHold hold;
    const std::lock_guard<std::mutex> lock(listLock());
    const std::vector<QString> &list = paths();
    return std::find(list.begin(), list.end(), path) != list.end();
}

void forget(const QString &path)
{
    const SharedHold hold;
    const std::lock_guard<std::mutex> lock(listLock());
    std::vector<QString> &list = paths();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it == path) {
            list.erase(it);
            return;
        }
    }
}

HoldOff::HoldOff()
{
    if (heldHere++ == 0)
        pthread_rwlock_rdlock(&cleanUpLock);
}

HoldOff::~HoldOff()
{
    if (--heldHere == 0)
        pthread_rwlock_unlock(&cleanUpLock);
}

void madeOutsideHoldOff(const QString &path) noexcept
{
    if (!cleanUpBegun)
        return;
    files::removeIgnoringErrors(path);
    for (;;)
        ::pause();
}

bool removeAllForExit() noexcept
{
    // Once every step under way has ended; never released: the program ends next.
    pthread_rwlock_wrlock(&cleanUpLock);
    bool inPlace = false;
    {
        const std::lock_guard<std::mutex> list(listLock());
        inPlace = workInPlace;
    }
    if (inPlace) {
        pthread_rwlock_unlock(&cleanUpLock); // the run finishes its clean-up and reports
        return false;
    }
    cleanUpBegun = true;
    // Newest first: a work folder goes before the lock file that guards it.
    const std::vector<QString> &list = paths();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const QString &path = *it;
        const QString aside = path + QStringLiteral(".removing");
        const bool renamed =
            std::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) == 0;
        const QString target = renamed ? aside : path;
        // The job's own threads or its signer may still be writing below
        // it for a moment; a few rounds remove what they left.
        for (int round = 0; round < 20 && files::exists(target); ++round) {
            files::removeIgnoringErrors(target);
            if (files::exists(target))
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!renamed)
            files::removeIgnoringErrors(path);
    }
    return true;
}

} // namespace brindle::liveWork
