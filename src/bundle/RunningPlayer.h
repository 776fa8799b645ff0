#pragma once

#include <QString>
#include <QStringList>

// A running player keeps its files open; it is not replaced under it.
namespace brindle::runningPlayer {

// True when one of `executables` (absolute paths, as the system reports
// running programs, links resolved) lies inside the bundle at `app`.
bool isRunning(const QString &app, const QStringList &executables);

// Throws "Quit this player before saving changes." when the player runs.
void requireNotRunning(const QString &app, const QStringList &executables);

} // namespace brindle::runningPlayer
