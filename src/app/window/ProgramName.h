#pragma once

#include <QString>

namespace brindle::programName {

// The running program's display name: on macOS its bundle's
// CFBundleDisplayName or CFBundleName (without them the player's name,
// "Tamber"); elsewhere the application's name, "Brindle".
QString displayName();

// The same, read from the given Info.plist; a missing or unreadable file
// gives the program's own name.
QString displayNameFrom(const QString &infoPlist);

} // namespace brindle::programName
