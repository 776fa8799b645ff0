/*
 * Recomputes what a bundle's CodeResources should say from the files on disk and reports each
 * difference as a line of text. A walk over the contents first sorts entries into plain files,
 * links and nested code; the resulting map is then compared with the seal's "files2" dictionary,
 * names first and then entry by entry. Nested code is compared by the hash of its code directory
 * instead of by its content. A second walk, over the resources alone, checks the older "files"
 * dictionary. Problems gather in one shared list, so a mismatch does not stop the remaining
 * checks.
 */
#include "support/CheckHelpers.h"
#include "support/SignatureCheck.h"

#include "platform/PropertyList.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <plist/plist.h>

#include <sys/stat.h>
#include <unistd.h>

// The resource seal, checked by walking the bundle on its own terms.
namespace signaturecheck {

namespace {

// Picks the directory with the highest hash type and hashes the whole blob with that type's
// algorithm, cut to 20 bytes. With types 1 and 2 present, the type 2 blob wins and its SHA-256 is
// shortened from 32 bytes to 20. Between equal types the first stays.
QByteArray strongestCdhash(const QList<QByteArray> &directories, QStringList &problems, const QString &where)
{
    QByteArray best;
    quint8 bestType = 0;
    for (const QByteArray &blob : directories) {
        const CodeDirectory d = readCodeDirectory(blob, problems);
        if (d.hashType > bestType) {
            bestType = d.hashType;
            best = hashOf(d.hashType, blob).left(20);
        }
    }
    if (best.isEmpty())
        problems << where + ": nested code has no code directory";
    return best;
}

// Takes either a Mach-O file or a bundle folder. A bundle whose executable is Mach-O leads to a
// second call with that executable, which then ends in the file branch.
QByteArray nestedCdhash(const QString &path, QStringList &problems)
{
    if (QFileInfo(path).isFile()) {
        const QList<SliceSignature> slices = readEmbedded(readFile(path), problems);
        // The first slice is the fallback; a slice with the CPU type tested below replaces it
        // wherever it stands in the file.
        const SliceSignature *chosen = slices.isEmpty() ? nullptr : &slices.first();
        for (const SliceSignature &s : slices) {
            if (s.cpuType == 0x0100000c)
                chosen = &s;
        }
        if (!chosen)
            return QByteArray();
        QList<QByteArray> directories;
        for (auto it = chosen->blobs.begin(); it != chosen->blobs.end(); ++it) {
            // Key 0 and keys 0x1000 to 0x1004 hold the code directories; blobs under other keys
            // play no part in the hash.
            if (it.key() == 0 || (it.key() >= 0x1000 && it.key() < 0x1005))
                directories << it.value();
        }
        return strongestCdhash(directories, problems, path);
    }
    // A bundle: its executable's signature, or its separate signature files.
    for (const QString &info : QStringList{"/Contents/Info.plist", "/Versions/Current/Resources/Info.plist",
                                           "/Resources/Info.plist", "/Info.plist"}) {
        // The first layout whose Info.plist exists decides, so the order of the list matters: a
        // folder with both /Contents/Info.plist and /Info.plist is read as the former.
        if (!QFileInfo(path + info).isFile())
            continue;
        // The root is where the executable and _CodeSignature are looked for: "A.app/Contents" for
        // an application, "B.framework/Versions/Current" for a versioned framework, else the
        // folder itself.
        const QString root = info.startsWith("/Contents") ? path + "/Contents"
            : info.startsWith("/Versions")                ? path + "/Versions/Current"
                                                          : path;
        const brindle::PropertyList plist = brindle::PropertyList::readFile(path + info);
        const QString executable = (info.startsWith("/Contents") ? root + "/MacOS/" : root + "/")
            + plist.stringValue("CFBundleExecutable").value_or(QString());
        if (QFileInfo(executable).isFile() && isMachO(readFile(executable).left(8)))
            return nestedCdhash(executable, problems);
        // Reached when the main executable is missing or not Mach-O, such as a script, which has
        // no embedded signature. The directories are then separate files, the numbered ones being
        // read only where they exist.
        QList<QByteArray> directories{readFile(root + "/_CodeSignature/CodeDirectory")};
        for (int i = 1; i <= 5; ++i) {
            if (QFileInfo::exists(root + QString("/_CodeSignature/CodeRequirements-%1").arg(i)))
                directories << readFile(root + QString("/_CodeSignature/CodeRequirements-%1").arg(i));
        }
        return strongestCdhash(directories, problems, path);
    }
    problems << path + ": not nested code";
    return QByteArray();
}

// True below one of the code folders and for anything directly in Contents:
// "Frameworks/A.framework" and "version.plist" pass, "Resources/a.txt" does not. Location alone
// does not make an entry nested code; the caller also looks at its content.
bool isNestedLocation(const QString &relative)
{
    static const QStringList prefixes{"Frameworks/",        "SharedFrameworks/",  "PlugIns/", "Plug-ins/",
                                      "XPCServices/",       "Helpers/",           "MacOS/",   "Library/Automator/",
                                      "Library/Spotlight/", "Library/LoginItems/"};
    for (const QString &prefix : prefixes) {
        if (relative.startsWith(prefix))
            return true;
    }
    return !relative.contains('/');
}

// Tests the same four places nestedCdhash searches, so a folder accepted here finds its layout
// there.
bool isBundleFolder(const QString &path)
{
    return QFileInfo(path + "/Contents/Info.plist").isFile()
        || QFileInfo(path + "/Versions/Current/Resources/Info.plist").isFile()
        || QFileInfo(path + "/Resources/Info.plist").isFile() || QFileInfo(path + "/Info.plist").isFile();
}

// One entry the seal should hold. The target is filled for links only, and path is the full path
// on disk.
struct Expected {
    enum Kind { File, Link, Nested } kind = File;
    QString path;
    QString target;
    bool optional = false;
};

// Fills the map with keys relative to Contents, calling itself for plain folders, which get no
// entry of their own.
void collect(const QString &folder, const QString &relativeFolder, const QString &mainExecutable,
             QMap<QString, Expected> &out)
{
    const QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QString relative = relativeFolder.isEmpty() ? name : relativeFolder + "/" + name;
        const QString path = folder + "/" + name;
        // The first four comparisons use the whole relative path and so match only directly in
        // Contents: a Resources/Info.plist is still sealed. The .DS_Store test uses the bare name
        // and applies at any depth.
        if (relative == "_CodeSignature" || relative == mainExecutable || relative == "Info.plist"
            || relative == "PkgInfo" || name == ".DS_Store")
            continue;
        if (relative.startsWith("Resources/") && relative.contains(".lproj/") && name == "locversion.plist")
            continue;
        struct stat info;
        // lstat describes a link itself; stat would report its target, and the link branch below
        // would never be taken.
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
            continue;
        Expected e;
        e.path = path;
        // Localized resources may be absent, except the base ones: "Resources/de.lproj/a.strings"
        // is optional, "Resources/Base.lproj/a.nib" is not.
        e.optional = relative.startsWith("Resources/") && relative.contains(".lproj/")
            && !relative.startsWith("Resources/Base.lproj/");
        if (S_ISLNK(info.st_mode)) {
            e.kind = Expected::Link;
            char buffer[4096];
            const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer);
            // readlink adds no terminating NUL, so the length is passed on; a failed read gives an
            // empty target.
            e.target = QFile::decodeName(QByteArray(buffer, n > 0 ? int(n) : 0));
        } else if (S_ISDIR(info.st_mode)) {
            static const QStringList layoutFolders{"MacOS",   "Resources", "Frameworks",  "SharedFrameworks",
                                                   "PlugIns", "Plug-ins",  "XPCServices", "Helpers",
                                                   "Library"};
            // A nested bundle becomes a single entry and is not entered, as its own signature
            // covers its content. The layout folders sit directly in Contents and would pass the
            // location test, so they are ruled out by name.
            if (isNestedLocation(relative) && !layoutFolders.contains(relative) && isBundleFolder(path)) {
                e.kind = Expected::Nested;
            } else {
                collect(path, relative, mainExecutable, out);
                continue;
            }
        } else {
            e.kind = isNestedLocation(relative) && !relative.contains(".dSYM/") && isMachO(readFile(path).left(8))
                ? Expected::Nested
                : Expected::File;
        }
        out.insert(relative, e);
    }
}

// Accepts a null dictionary, so lookups can be chained without a check. The node still belongs to
// its dictionary and must not be freed.
plist_t item(plist_t dict, const char *key)
{
    return dict ? plist_dict_get_item(dict, key) : nullptr;
}

QByteArray dataOf(plist_t node)
{
    if (!node || plist_get_node_type(node) != PLIST_DATA)
        return QByteArray();
    // libplist allocates the buffer, so it is copied into the QByteArray and then freed here.
    char *bytes = nullptr;
    uint64_t length = 0;
    plist_get_data_val(node, &bytes, &length);
    const QByteArray out(bytes, qsizetype(length));
    free(bytes);
    return out;
}

QString stringOf(plist_t node)
{
    if (!node || plist_get_node_type(node) != PLIST_STRING)
        return QString();
    char *text = nullptr;
    plist_get_string_val(node, &text);
    const QString out = QString::fromUtf8(text);
    free(text);
    return out;
}

bool isTrue(plist_t node)
{
    uint8_t value = 0;
    if (node && plist_get_node_type(node) == PLIST_BOOLEAN)
        plist_get_bool_val(node, &value);
    return value;
}

// Property list writers store every dictionary's keys in code point order.
void checkKeyOrder(plist_t node, const QString &where, QStringList &problems);

} // namespace

// Keeps the order in which the dictionary stores its keys, which checkKeyOrder depends on; callers
// that compare sets of names sort the result themselves.
QStringList keysOf(plist_t dict)
{
    QStringList keys;
    if (!dict || plist_get_node_type(dict) != PLIST_DICT)
        return keys;
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(dict, &it);
    for (;;) {
        char *key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(dict, it, &key, &value);
        // A null key marks the end of the dictionary.
        if (!key)
            break;
        keys << QString::fromUtf8(key);
        free(key);
    }
    free(it);
    return keys;
}

namespace {

void checkKeyOrder(plist_t node, const QString &where, QStringList &problems)
{
    if (!node || plist_get_node_type(node) != PLIST_DICT)
        return;
    const QStringList keys = keysOf(node);
    for (int i = 1; i < keys.size(); ++i) {
        // Compared as UTF-8 because its byte order equals code point order, while QString compares
        // UTF-16 units and differs for characters beyond U+FFFF. Equal neighbours are reported
        // too.
        if (keys[i - 1].toUtf8() >= keys[i].toUtf8())
            problems << where + ": keys out of order: " + keys[i - 1] + " before " + keys[i];
    }
    for (const QString &key : keys)
        checkKeyOrder(plist_dict_get_item(node, key.toUtf8().constData()), where + "/" + key, problems);
}

} // namespace

void checkSeal(const QString &contents, const QString &mainExecutable, const QByteArray &sealBytes,
               QStringList &problems)
{
    brindle::PropertyList seal;
    try {
        seal = brindle::PropertyList::parse(sealBytes, "CodeResources");
    } catch (...) {
        problems << "CodeResources is not a property list";
        return;
    }
    plist_t files = item(seal.node(), "files");
    plist_t files2 = item(seal.node(), "files2");
    // Without these four dictionaries the comparisons below have nothing to work on, so the check
    // ends with this one problem.
    if (!files || !files2 || !item(seal.node(), "rules") || !item(seal.node(), "rules2")) {
        problems << "CodeResources lacks files, files2, rules or rules2";
        return;
    }
    checkKeyOrder(seal.node(), "CodeResources", problems);
    QMap<QString, Expected> expected;
    collect(contents, QString(), mainExecutable, expected);
    QStringList sealed = keysOf(files2);
    // QMap hands out its keys in QString order, and sorting the sealed names the same way makes
    // the two lists comparable.
    sealed.sort();
    QStringList wanted = expected.keys();
    if (sealed != wanted)
        problems << "files2 lists " + sealed.join(", ") + "; the bundle holds " + wanted.join(", ");
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        plist_t entry = item(files2, it.key().toUtf8().constData());
        // A name absent from the seal has already shown up in the list comparison above, so it is
        // not reported twice.
        if (!entry)
            continue;
        const Expected &e = it.value();
        if (isTrue(item(entry, "optional")) != e.optional)
            problems << it.key() + ": optional flag is wrong";
        if (e.kind == Expected::Link) {
            if (stringOf(item(entry, "symlink")) != e.target)
                problems << it.key() + ": link target is not recorded";
        } else if (e.kind == Expected::Nested) {
            const QByteArray cdhash = nestedCdhash(e.path, problems);
            if (dataOf(item(entry, "cdhash")) != cdhash)
                problems << it.key() + ": nested code hash does not match";
            // The requirement must spell out the same hash: 20 bytes become 40 lower-case hex
            // digits between the quotes.
            if (stringOf(item(entry, "requirement")) != "cdhash H\"" + cdhash.toHex() + "\"")
                problems << it.key() + ": nested code requirement does not name its hash";
        } else {
            const QByteArray content = readFile(e.path);
            // Both digests are needed: "hash" is SHA-1 and "hash2" is SHA-256 of the same content.
            if (dataOf(item(entry, "hash")) != hashOf(1, content) || dataOf(item(entry, "hash2")) != hashOf(2, content))
                problems << it.key() + ": digest does not match the file";
        }
    }
    // The first version seals the regular files of Resources and version.plist, by SHA-1.
    QStringList firstVersion;
    QDirIterator walk(contents + "/Resources", QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        struct stat info;
        // Links and folders are dropped here, since lstat reports neither as a regular file.
        // Unlike in "files2", nested code gets no special treatment.
        if (::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode)
            && !(path.contains(".lproj/") && path.endsWith("/locversion.plist")))
            firstVersion << QDir(contents).relativeFilePath(path);
    }
    if (QFileInfo(contents + "/version.plist").isFile())
        firstVersion << "version.plist";
    firstVersion.sort();
    QStringList listed = keysOf(files);
    listed.sort();
    if (listed != firstVersion)
        problems << "files lists " + listed.join(", ") + "; expected " + firstVersion.join(", ");
    for (const QString &key : firstVersion) {
        plist_t old = item(files, key.toUtf8().constData());
        if (!old)
            continue;
        const bool optional = key.contains(".lproj/") && !key.startsWith("Resources/Base.lproj/");
        const bool isDict = plist_get_node_type(old) == PLIST_DICT;
        // An entry is either the bare digest or a dictionary with "hash" and perhaps "optional".
        const QByteArray oldHash = isDict ? dataOf(item(old, "hash")) : dataOf(old);
        if (oldHash != hashOf(1, readFile(contents + "/" + key)))
            problems << key + ": first-version digest does not match the file";
        // A bare digest has no room for the flag, so it counts as not optional and is wrong for a
        // file such as "Resources/de.lproj/a.strings".
        if (optional != (isDict && isTrue(item(old, "optional"))))
            problems << key + ": first-version optional flag is wrong";
    }
}

} // namespace signaturecheck
