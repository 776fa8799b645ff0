#pragma once

#include <QString>

namespace brindle::files {

// Brings every file and folder at or below `path` to the disk (links are
// not followed), several files at once: a work folder about to be moved into
// place is then there whole after a crash, never with empty files. Throws,
// naming the entry, when one cannot be flushed.
void flushTree(const QString &path);

} // namespace brindle::files
