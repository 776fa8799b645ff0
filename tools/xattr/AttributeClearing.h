#pragma once

#include <QString>

// Removes extended attributes from a file or folder tree, never following
// symbolic links (a link's own attributes are removed where the system allows).
namespace brindle::xattr {

// Throws brindle::Error naming the file and the reason on the first failure.
void clearTree(const QString &path);

} // namespace brindle::xattr
