#pragma once

#include <QString>
#include <QStringList>

namespace brindle {

class WorkProgress;

// Runs a program with the builder's own standard streams and waits for it.
// Returns its exit status (a crash counts as a failing status); throws when
// the program cannot be started at all. A progress hears of the bytes the
// program reads (where the system counts them) and may stop the job: the
// program is then ended and the cancellation thrown.
int runProcess(const QString &program, const QStringList &arguments, WorkProgress *progress = nullptr);

} // namespace brindle
