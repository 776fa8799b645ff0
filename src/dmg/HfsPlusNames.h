#pragma once

#include <QString>

// Names as an HFS Plus catalog holds and orders them (Apple's Technical Note
// TN1150 "HFS Plus Volume Format": "Unicode Subtleties" and "Case-Insensitive
// String Comparison Algorithm").
namespace brindle::dmg::hfsPlusNames {

// The longest name a catalog key holds, in UTF-16 units (HFSUniStr255).
constexpr qsizetype maximumLength = 255;

// The name a file named `posixName` on this system has in an HFS Plus
// catalog: canonically decomposed as the format requires, leaving alone the
// ranges it keeps composed (U+2000-U+2FFF, U+F900-U+FAFF, U+2F800-U+2FAFF)
// and what Unicode 3.2 did not yet decompose, with a colon stored as the
// slash a Mac shows it as (a Mac's POSIX layer swaps the two).
QString catalogName(const QString &posixName);

// Orders two catalog names as HFS Plus does: unit by unit after folding case
// with the format's table, skipping the characters it ignores, a shorter
// name first. Zero when the volume takes them for the same name.
int compare(const QString &a, const QString &b);

// The unit `unit` becomes before comparing: its lower-case form, 0 when it is
// ignored, 0xFFFF for the null character (which sorts last).
char16_t folded(char16_t unit);

} // namespace brindle::dmg::hfsPlusNames
