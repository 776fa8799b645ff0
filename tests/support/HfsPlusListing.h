#pragma once

#include <QSet>
#include <QString>

// What Debian's hfsplus tools (hpmount, hpls) show of a raw HFS Plus volume,
// and what they should show of the folder it was made from.
namespace hfsPlusListing {

// Debian's libhfsp reads the alternate volume header from the 512 bytes
// before the volume header (it never learns the volume's size), which a
// Mac leaves zero and 7-Zip requires zero; hpmount gets a sparse copy of
// the volume, `folder`/libhfsp-view.img, with the header there too.
// Empty when the copy cannot be made.
QString libhfspView(const QString &raw, const QString &folder);

// The environment for the tools, which keep their state in ~/.hcwd: a
// HOME of its own in `folder`.
QStringList ownHome(const QString &folder);

struct Listing {
    QSet<QString> entries; // "folder/name" for everything below the root, as hpls shows names
    QString problem;       // why there is no listing; empty when there is one
};

// hpmount -r and hpls -laR of the raw volume `raw` (a view of it and the
// tools' HOME made in `folder`), then hpumount.
Listing list(const QString &hpmount, const QString &hpls, const QString &raw, const QString &folder);

// How hpls shows a stored (decomposed) name: its Latin-1 characters alone
// (the combining marks of decomposed letters left out), at most 253 of
// them.
QString shownName(const QString &stored);

// What hpls -laR should list of a volume holding `source` as its top item
// `top`: `top` and everything below it, links not followed.
QSet<QString> expectedListing(const QString &source, const QString &top);

// "hpls lists without: …; hpls lists beyond: …" for a failed comparison.
QString difference(const QSet<QString> &expected, const QSet<QString> &listed);

} // namespace hfsPlusListing
