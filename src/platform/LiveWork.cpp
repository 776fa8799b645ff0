#include "platform/LiveWork.h"

#include "platform/Files.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>
#include <vector>

namespace brindle::liveWork {

namespace {

std::recursive_mutex &registryLock()
{
    static std::recursive_mutex lock;
    return lock;
}

std::vector<QString> &paths()
{
    static std::vector<QString> list;
    return list;
}

// Both guarded by the registry lock.
bool reportsOutcome = false;
bool workInPlace = false;
// Set, before anything is removed, once a termination's clean-up has begun.
std::atomic<bool> cleanUpBegun{false};

} // namespace

void reportOutcomeOnceInPlace()
{
    const std::lock_guard<std::recursive_mutex> hold(registryLock());
    reportsOutcome = true;
}

void markInPlace()
{
    const std::lock_guard<std::recursive_mutex> hold(registryLock());
    workInPlace = reportsOutcome;
}

void add(const QString &path)
{
    const std::lock_guard<std::recursive_mutex> hold(registryLock());
    paths().push_back(path);
}

bool isLive(const QString &path)
{
    const std::lock_guard<std::recursive_mutex> hold(registryLock());
    const std::vector<QString> &list = paths();
    return std::find(list.begin(), list.end(), path) != list.end();
}

void forget(const QString &path)
{
    const std::lock_guard<std::recursive_mutex> hold(registryLock());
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
    registryLock().lock();
}

HoldOff::~HoldOff()
{
    registryLock().unlock();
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
    registryLock().lock(); // never released: the program ends next
    if (workInPlace) {
        registryLock().unlock(); // the run finishes its clean-up and reports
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
