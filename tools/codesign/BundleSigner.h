#pragma once

#include <QString>

// Ad-hoc signing of an application bundle: the resource seal, then the main
// executable's signature bound to it and to Info.plist. Everything is
// prepared before anything is written; a failure throws a failure naming the
// file and leaves the bundle as it was.
namespace brindle {
class CopiedDigests;
}

namespace brindle::codesign {

// `durable`: the new files reach the disk before they replace the old ones
// (see StagedFiles); a bundle in a private work folder can skip that.
// `copied`: digests made while the bundle's files were copied in this
// process, taken for each file still unchanged since (see CopiedDigests).
void signBundle(const QString &bundle, bool durable = true, const CopiedDigests *copied = nullptr);

// signBundle, with a failure printed as brindle-codesign prints it: one line
// "brindle-codesign: <what failed>" on the standard error. False on failure.
bool signPrintingFailure(const QString &bundle, bool durable, const CopiedDigests *copied = nullptr);

// The signer a program carrying this code hands the exporter
// (platformTools::setBuiltInSigner): signBundle for a bundle in a private
// work folder, which skips what only protects a bundle's old contents. False
// on failure, with what failed in `failure`, which the exporter's message carries.
bool signWorkBundle(const QString &bundle, const CopiedDigests *copied, QString *failure);

} // namespace brindle::codesign
