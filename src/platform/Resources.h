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

// The folder of the core library, where the modules loaded on demand (the
// window, the picture library, the icon search) are installed beside it.
// In a program that links the core statically, the executable's folder.
QString moduleDir();

// One of the builder's helper programs: on macOS the system's own
// (`systemTool`, a full path), elsewhere the builder's (`ownTool`, a file
// name) beside the executable, since a system program of that name there
// speaks another language.
QString helperTool(const QString &systemTool, const QString &ownTool);

} // namespace brindle::resources
