#pragma once

#include <QString>

#include <vector>

// Finds what a bundle's resource seal covers: every entry below Contents that
// the resource rules keep, told apart as a file, a link or nested code.
namespace brindle::codesign {

struct SealItem {
    enum class Kind { File, Link, NestedCode };
    Kind kind = Kind::File;
    QString relative; // to Contents, with '/'
    QString path;
    QString linkTarget;
    qint64 size = 0;             // of a file, to hash the largest first
    bool nestedIfMachO = false;  // a file the rules seal as nested code when it is Mach-O
    bool inCurrent = false;      // sealed in files2
    bool optional = false;       // files2
    bool inFirstVersion = false; // sealed in files (regular files only)
    bool firstVersionOptional = false;
};

// `mainExecutable` (relative to Contents) and _CodeSignature are never
// sealed. Throws a failure naming the entry on anything that cannot be
// sealed (a device or pipe, unsigned nested code, entries beside Contents).
std::vector<SealItem> sealItems(const QString &bundle, const QString &mainExecutable);

} // namespace brindle::codesign
