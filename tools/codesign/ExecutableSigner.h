#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

// Signs a bundle's main executable once the resource seal is made: a Mach-O
// file gets an embedded signature in every slice; any other file gets its
// signature as separate files beside the resource seal.
namespace brindle::codesign {

struct BoundFiles {
    QByteArray identifier;    // the bundle identifier, UTF-8
    QByteArray infoPlist;     // bytes of Contents/Info.plist
    QByteArray codeResources; // bytes of the resource seal
};

// The executable's new bytes. Any signature it has is replaced; entitlements
// it carries are kept. Throws a failure naming `path` on a malformed file.
QByteArray signMachO(const QByteArray &file, const QString &path, const BoundFiles &bound);

// The files of _CodeSignature that sign a file that is not Mach-O: name and bytes.
using SignatureFiles = std::vector<std::pair<QString, QByteArray>>;
SignatureFiles signDetached(const QByteArray &file, const QString &path, const BoundFiles &bound);

// Every name signDetached may write, so that a re-signature removes stale ones.
QStringList detachedSignatureNames();

} // namespace brindle::codesign
