#pragma once

#include <QString>

#include <optional>

// Folders that only the user running the program can enter.
namespace brindle::privateFolders {

// Makes `path` a new folder with mode 0700; a folder or file already there
// is never reused. Throws the platform's error ("Could not create folder").
void make(const QString &path);

// A new folder "<temporary folder>/<prefix><identifier>" made as `make`
// does; returns its path.
QString makeTemporary(const QString &prefix);

// Whether `path` itself (a link is not followed) is a folder owned by this
// user that nobody else may enter, list or write: mode 0700 or stricter.
bool isUsersOwn(const QString &path);

// `path` as a folder of the user's own: made with mode 0700 when nothing is
// there. Empty when something else is there (a link, a file, a folder of
// another user or with a wider mode) or when it cannot be made.
std::optional<QString> usersOwn(const QString &path);

} // namespace brindle::privateFolders
