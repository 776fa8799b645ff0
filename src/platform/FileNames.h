#pragma once

#include <QString>

namespace brindle::fileNames {

// True for control and format characters (Cc, Cf), as the platform counts
// them; by code point, since some format characters lie beyond the BMP.
bool hasControlOrFormatCharacter(const QString &text);

// A name that can only mean one file inside a known folder: not empty, not
// "." or "..", without slash, colon (the platform's other separator) or
// control or format character. Names read from a bundle or a snapshot pass
// this before they are joined to a folder path.
bool isBareFileName(const QString &name);

} // namespace brindle::fileNames
