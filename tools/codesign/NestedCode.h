#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Code nested in a bundle (frameworks, helpers, plug-ins, apps) is sealed by
// its own code directory hash and a requirement naming that hash.
namespace brindle::codesign {

struct NestedCode {
    QByteArray cdhash; // the strongest code directory's digest, first 20 bytes
    QString requirement;
};

// True when the file begins like a Mach-O file.
bool isMachOFile(const QString &path);

// Where a bundle keeps its property list, executable and signature files.
struct BundleLayout {
    QString infoPlist;
    QString executableFolder;
    QString signatureFolder;
};
std::optional<BundleLayout> bundleLayout(const QString &folder);

// Reads the signature of nested code (a Mach-O file or a bundle folder).
// Throws a failure naming it when it is not signed.
NestedCode nestedCode(const QString &path);

} // namespace brindle::codesign
