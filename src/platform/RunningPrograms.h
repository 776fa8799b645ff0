#pragma once

#include <QStringList>

// The programs that run now, for the checks that refuse to replace a running player.
namespace brindle::runningPrograms {

// The executables of the running processes (absolute paths) that this user can see.
QStringList executables();

} // namespace brindle::runningPrograms
