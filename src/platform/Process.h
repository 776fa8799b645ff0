#pragma once

#include <QString>
#include <QStringList>

namespace brindle {

// Runs a program with the builder's own standard streams and waits for it.
// Returns its exit status (a crash counts as a failing status); throws when
// the program cannot be started at all.
int runProcess(const QString &program, const QStringList &arguments);

} // namespace brindle
