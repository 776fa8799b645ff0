#pragma once

#include <QString>

namespace brindle::resources {

// The folder of the builder's own resources (template player, icons, licence
// texts, string tables): `share/brindle` beside the executable's `bin`
// folder. The build tree is laid out the same way, so both work unconfigured.
QString builderResourceDir();

// Tests point the builder at a resource folder of their own.
void setBuilderResourceDirForTesting(const QString &path);

// The folder of the running executable (where brindle-codesign and
// brindle-xattr are installed beside brindle).
QString executableDir();

} // namespace brindle::resources
