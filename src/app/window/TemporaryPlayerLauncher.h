#pragma once

#include <QString>
#include <QStringList>

namespace brindle::temporaryPlayer {

// Starts `executable` with `arguments` under a small detached shell that
// waits for it and then removes `folder`. The shell does not belong to the
// builder, so the folder goes when the player ends even after the builder
// has quit. Paths and arguments reach the shell as its positional
// parameters, never inside its script. Throws an Error when the shell
// cannot be started.
void launch(const QString &executable, const QStringList &arguments, const QString &folder);

} // namespace brindle::temporaryPlayer
