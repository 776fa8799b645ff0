#pragma once

#include "app/cli/InspectedDisk.h"

#include <QList>
#include <QStringList>

// The form of what is on a disk that a person reads on a terminal, as
// --inspect shows it there: one block a disk, its path on the first line,
// then one labelled fact a line, in the person's language.
namespace brindle::diskContentsText {

// The blocks of the disks in order, separated by an empty line. The values
// of every block start in one column, after the widest label shown; a list
// of files is shortened to fit `columns` characters a line. Control and
// format characters a disk or a path holds are shown as visible marks, so
// that no disk can move the cursor or change the terminal.
QStringList blocks(const QList<InspectedDisk> &disks, int columns);

// A size in the units the program shows elsewhere: KB below 1 MB (with one
// decimal when not whole), else MB with one decimal when not whole.
QString sizeText(qint64 bytes);

} // namespace brindle::diskContentsText
