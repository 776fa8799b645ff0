#pragma once

#include <QString>

namespace brindle::fileNames {

// True for control and format characters (Cc, Cf), as the platform counts
// them; by code point, since some format characters lie beyond the BMP.
bool hasControlOrFormatCharacter(const QString &text);

// One path component: not empty, not "." or "..", without slash, NUL, line
// feed or carriage return. A player's disk files pass this: colons and tabs
// are ordinary characters in the names of disk images people collect.
bool isSinglePathComponent(const QString &name);

// A name that can only mean one file inside a known folder: a single path
// component without colon (the platform's other separator) or control or
// format character. Snapshot entries, template clean-up and the signer's
// executable name pass this before they are joined to a folder path.
bool isBareFileName(const QString &name);

} // namespace brindle::fileNames
