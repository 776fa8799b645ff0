#pragma once

#include <QString>

namespace brindle {
class CopiedDigests;
class WorkProgress;
} // namespace brindle

namespace brindle::platformTools {

// The program that signs a bundle ad hoc (`TOOL --force --sign - BUNDLE`):
// the setting BRINDLE_CODESIGN, else /usr/bin/codesign on macOS and
// brindle-codesign beside the builder elsewhere. Throws a failure naming the
// tool and the setting when none of them exists.
QString codesign();

// A signer carried in the program itself (the code of brindle-codesign),
// for bundles in a private work folder: it skips what only protects a
// bundle's old contents. On failure it returns false and says what failed
// in its last argument. Set once by the program at start; none by default.
// `bytesRead`, when given, tells how many bytes the signer has read so far.
// `copied` holds digests made while the bundle was copied (or is null).
using BuiltInSigner = bool (*)(const QString &workBundle, const CopiedDigests *copied, QString *failure);
using SignerBytesRead = qint64 (*)();
void setBuiltInSigner(BuiltInSigner signer, SignerBytesRead bytesRead = nullptr);

// Signs a bundle in a private work folder ad hoc with `tool` (as codesign()
// found it): in this process when `tool` is brindle-codesign beside the
// builder and the program carries its code, which spares a second program's
// start; otherwise by running `tool`. False when signing failed. A progress
// hears of the bytes the signer reads and may stop the job: a program is
// ended at once, a signing in this process is waited for (it writes only
// inside the work bundle); then the cancellation is thrown. A signing in this
// process takes the digests in `copied` for the files still as they were
// copied instead of reading them again. `failure`, when given, gets what
// failed when the signing in this process says so (a program prints it on
// the standard error itself).
bool signWorkBundle(const QString &tool, const QString &workBundle, WorkProgress *progress = nullptr,
                    const CopiedDigests *copied = nullptr, QString *failure = nullptr);

// Whether signWorkBundle signs with `tool` in this process: only then are
// digests made while copying of any use.
bool signsInThisProcess(const QString &tool);

// The program that clears extended attributes (`TOOL -cr PATH`): the
// setting BRINDLE_XATTR, else /usr/bin/xattr on macOS, brindle-xattr elsewhere.
QString xattr();

} // namespace brindle::platformTools
