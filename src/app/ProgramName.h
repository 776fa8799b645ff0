#pragma once

#include <QString>

namespace brindle::programName {

// The running program's display name: on macOS its bundle's
// CFBundleDisplayName or CFBundleName, elsewhere (or without them) the
// program's own name from the text tables.
QString displayName();

// The same, read from the given Info.plist; a missing or unreadable file
// gives the program's own name.
QString displayNameFrom(const QString &infoPlist);

} // namespace brindle::programName
