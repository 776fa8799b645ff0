#pragma once

#include <QString>

namespace brindle::platformTools {

// The program that signs a bundle ad hoc (`TOOL --force --sign - BUNDLE`):
// the setting BRINDLE_CODESIGN, else /usr/bin/codesign on macOS and
// brindle-codesign beside the builder elsewhere. Throws a failure naming the
// tool and the setting when none of them exists.
QString codesign();

// A signer carried in the program itself (the code of brindle-codesign),
// for bundles in a private work folder: it skips what only protects a
// bundle's old contents. It prints its failure as the tool does and
// returns false. Set once by the program at start; none by default.
using BuiltInSigner = bool (*)(const QString &workBundle);
void setBuiltInSigner(BuiltInSigner signer);

// Signs a bundle in a private work folder ad hoc with `tool` (as codesign()
// found it): in this process when `tool` is brindle-codesign beside the
// builder and the program carries its code, which spares a second program's
// start; otherwise by running `tool`. False when signing failed.
bool signWorkBundle(const QString &tool, const QString &workBundle);

// The program that clears extended attributes (`TOOL -cr PATH`): the
// setting BRINDLE_XATTR, else /usr/bin/xattr on macOS, brindle-xattr elsewhere.
QString xattr();

} // namespace brindle::platformTools
