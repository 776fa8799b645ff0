#include "support/SignatureCheck.h"

#include "platform/PropertyList.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <plist/plist.h>

#include <sys/stat.h>
#include <unistd.h>

namespace signaturecheck {

namespace {

quint32 be32(const QByteArray &b, qint64 at)
{
    return at >= 0 && at + 4 <= b.size() ? qFromBigEndian<quint32>(b.constData() + at) : 0;
}
quint64 be64(const QByteArray &b, qint64 at)
{
    return at >= 0 && at + 8 <= b.size() ? qFromBigEndian<quint64>(b.constData() + at) : 0;
}
quint32 le32(const QByteArray &b, qint64 at)
{
    return at >= 0 && at + 4 <= b.size() ? qFromLittleEndian<quint32>(b.constData() + at) : 0;
}
quint64 le64(const QByteArray &b, qint64 at)
{
    return at >= 0 && at + 8 <= b.size() ? qFromLittleEndian<quint64>(b.constData() + at) : 0;
}

QByteArray hashOf(quint8 type, const QByteArray &data)
{
    return QCryptographicHash::hash(data, type == 1 ? QCryptographicHash::Sha1 : QCryptographicHash::Sha256);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool isMachO(const QByteArray &head)
{
    const quint32 little = le32(head, 0);
    const quint32 big = be32(head, 0);
    return little == 0xfeedfacf || little == 0xfeedface || ((big == 0xcafebabe || big == 0xcafebabf) && be32(head, 4) < 32);
}

const QByteArray emptyRequirements = QByteArray::fromHex("fade0c010000000c00000000");
const QByteArray emptyWrapper = QByteArray::fromHex("fade0b0100000008");

SliceSignature readSlice(const QByteArray &slice, QStringList &problems, const QString &where)
{
    SliceSignature s;
    s.slice = slice;
    const quint32 magic = le32(slice, 0);
    if (magic != 0xfeedfacf && magic != 0xfeedface) {
        problems << where + ": no Mach-O magic";
        return s;
    }
    const bool wide = magic == 0xfeedfacf;
    s.cpuType = le32(slice, 4);
    s.fileType = le32(slice, 12);
    const quint32 count = le32(slice, 16);
    const quint32 commandsSize = le32(slice, 20);
    qint64 at = wide ? 32 : 28;
    const qint64 end = at + commandsSize;
    bool haveSignature = false;
    bool haveLinkedit = false;
    quint64 linkeditOffset = 0, linkeditSize = 0, linkeditVm = 0;
    for (quint32 i = 0; i < count; ++i) {
        const quint32 cmd = le32(slice, at);
        const quint32 size = le32(slice, at + 4);
        if (size < 8 || at + size > end) {
            problems << where + QString(": load command %1 does not fit the load commands").arg(i);
            return s;
        }
        if (cmd == 0x19 || cmd == 0x1) {
            const QByteArray name = slice.mid(at + 8, 16).split('\0').first();
            const quint64 vm = cmd == 0x19 ? le64(slice, at + 32) : le32(slice, at + 28);
            const quint64 off = cmd == 0x19 ? le64(slice, at + 40) : le32(slice, at + 32);
            const quint64 fsz = cmd == 0x19 ? le64(slice, at + 48) : le32(slice, at + 36);
            if (name == "__TEXT") {
                s.textOffset = off;
                s.textSize = fsz;
            }
            if (name == "__LINKEDIT") {
                haveLinkedit = true;
                linkeditOffset = off;
                linkeditSize = fsz;
                linkeditVm = vm;
            }
        } else if (cmd == 0x1d) {
            if (haveSignature)
                problems << where + ": two LC_CODE_SIGNATURE commands";
            haveSignature = true;
            s.dataOffset = le32(slice, at + 8);
            s.dataSize = le32(slice, at + 12);
        }
        at += size;
    }
    if (at != end)
        problems << where + ": the load commands do not add up to sizeofcmds";
    if (!haveSignature || !haveLinkedit) {
        problems << where + ": no LC_CODE_SIGNATURE or no __LINKEDIT";
        return s;
    }
    if (s.dataOffset % 16 != 0)
        problems << where + ": the signature is not 16-byte aligned";
    if (linkeditOffset + linkeditSize != quint64(s.dataOffset) + s.dataSize)
        problems << where + ": __LINKEDIT does not end with the signature";
    if (quint64(s.dataOffset) + s.dataSize != quint64(slice.size()))
        problems << where + ": the slice does not end with the signature";
    if (linkeditVm < linkeditSize)
        problems << where + ": __LINKEDIT vmsize is smaller than its filesize";

    const QByteArray super = slice.mid(s.dataOffset, s.dataSize);
    const quint32 superLength = be32(super, 4);
    const quint32 blobCount = be32(super, 8);
    if (be32(super, 0) != 0xfade0cc0 || superLength > s.dataSize || 12 + 8 * qint64(blobCount) > superLength) {
        problems << where + ": bad super blob header";
        return s;
    }
    for (quint32 i = 0; i < blobCount; ++i) {
        const quint32 type = be32(super, 12 + 8 * i);
        const quint32 offset = be32(super, 16 + 8 * i);
        const quint32 length = be32(super, offset + 4);
        if (offset < 12 + 8 * blobCount || offset + qint64(length) > superLength || length < 8) {
            problems << where + QString(": blob %1 is out of bounds").arg(i);
            continue;
        }
        s.blobs.insert(type, super.mid(offset, length));
    }
    // Blobs follow the index back to back, filling the length.
    qint64 total = 12 + 8 * qint64(blobCount);
    for (const QByteArray &blob : s.blobs)
        total += blob.size();
    s.superLength = superLength;
    s.packedLength = total;
    for (qint64 i = superLength; i < super.size(); ++i) {
        if (super[i] != 0) {
            problems << where + ": non-zero bytes after the super blob";
            break;
        }
    }
    if (!s.blobs.contains(0))
        problems << where + ": no code directory";
    else
        s.directory = readCodeDirectory(s.blobs.value(0), problems);
    return s;
}

// Checks a code directory against the bytes it seals and the files bound to it.
void checkDirectory(const CodeDirectory &d, const QByteArray &code, quint8 wantedType, const QByteArray &identifier,
                    const QByteArray &infoPlist, const QByteArray &requirements, const QByteArray &seal,
                    const QMap<quint32, QByteArray> &extraSlots, QStringList &problems, const QString &where)
{
    if (d.hashType != wantedType)
        problems << where + QString(": hash type %1, expected %2").arg(d.hashType).arg(wantedType);
    if (!(d.flags & 0x2))
        problems << where + ": not marked ad hoc";
    if (d.flags & 0x20000)
        problems << where + ": still marked linker-signed";
    if (d.identifier != identifier)
        problems << where + ": identifier " + QString::fromUtf8(d.identifier);
    if (d.pageShift != 12)
        problems << where + ": page size is not 4096";
    if (d.codeLimit != quint32(code.size()))
        problems << where + QString(": code limit %1, expected %2").arg(d.codeLimit).arg(code.size());
    if (d.code != pageDigests(code, quint32(code.size()), d.hashType))
        problems << where + ": code page digests do not match the bytes";
    auto slot = [&](int n) { return n <= d.special.size() ? d.special[n - 1] : QByteArray(); };
    if (slot(1) != hashOf(d.hashType, infoPlist))
        problems << where + ": the Info.plist slot does not match";
    if (slot(2) != hashOf(d.hashType, requirements))
        problems << where + ": the requirements slot does not match";
    if (slot(3) != hashOf(d.hashType, seal))
        problems << where + ": the resource seal slot does not match";
    for (int n = 4; n <= d.special.size(); ++n) {
        const QByteArray expected = extraSlots.contains(quint32(n)) ? hashOf(d.hashType, extraSlots.value(quint32(n)))
                                                                     : QByteArray(d.hashSize, '\0');
        if (slot(n) != expected)
            problems << where + QString(": special slot %1 does not match").arg(n);
    }
    for (auto it = extraSlots.begin(); it != extraSlots.end(); ++it) {
        if (int(it.key()) > d.special.size())
            problems << where + QString(": no special slot for blob %1").arg(it.key());
    }
}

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

QByteArray nestedCdhash(const QString &path, QStringList &problems)
{
    if (QFileInfo(path).isFile()) {
        const QList<SliceSignature> slices = readEmbedded(readFile(path), problems);
        const SliceSignature *chosen = slices.isEmpty() ? nullptr : &slices.first();
        for (const SliceSignature &s : slices) {
            if (s.cpuType == 0x0100000c)
                chosen = &s;
        }
        if (!chosen)
            return QByteArray();
        QList<QByteArray> directories;
        for (auto it = chosen->blobs.begin(); it != chosen->blobs.end(); ++it) {
            if (it.key() == 0 || (it.key() >= 0x1000 && it.key() < 0x1005))
                directories << it.value();
        }
        return strongestCdhash(directories, problems, path);
    }
    // A bundle: its executable's signature, or its separate signature files.
    for (const QString &info : {"/Contents/Info.plist", "/Versions/Current/Resources/Info.plist", "/Resources/Info.plist",
                                "/Info.plist"}) {
        if (!QFileInfo(path + info).isFile())
            continue;
        const QString root = info.startsWith("/Contents") ? path + "/Contents"
                             : info.startsWith("/Versions") ? path + "/Versions/Current"
                                                            : path;
        const brindle::PropertyList plist = brindle::PropertyList::readFile(path + info);
        const QString executable = (info.startsWith("/Contents") ? root + "/MacOS/" : root + "/")
                                   + plist.stringValue("CFBundleExecutable").value_or(QString());
        if (QFileInfo(executable).isFile() && isMachO(readFile(executable).left(8)))
            return nestedCdhash(executable, problems);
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

bool isNestedLocation(const QString &relative)
{
    static const QStringList prefixes{"Frameworks/", "SharedFrameworks/", "PlugIns/", "Plug-ins/", "XPCServices/",
                                      "Helpers/", "MacOS/", "Library/Automator/", "Library/Spotlight/",
                                      "Library/LoginItems/"};
    for (const QString &prefix : prefixes) {
        if (relative.startsWith(prefix))
            return true;
    }
    return !relative.contains('/');
}

bool isBundleFolder(const QString &path)
{
    return QFileInfo(path + "/Contents/Info.plist").isFile() || QFileInfo(path + "/Versions/Current/Resources/Info.plist").isFile()
           || QFileInfo(path + "/Resources/Info.plist").isFile() || QFileInfo(path + "/Info.plist").isFile();
}

struct Expected {
    enum Kind { File, Link, Nested } kind = File;
    QString path;
    QString target;
    bool optional = false;
};

void collect(const QString &folder, const QString &relativeFolder, const QString &mainExecutable,
             QMap<QString, Expected> &out)
{
    const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QString relative = relativeFolder.isEmpty() ? name : relativeFolder + "/" + name;
        const QString path = folder + "/" + name;
        if (relative == "_CodeSignature" || relative == mainExecutable || relative == "Info.plist" || relative == "PkgInfo"
            || name == ".DS_Store")
            continue;
        if (relative.startsWith("Resources/") && relative.contains(".lproj/") && name == "locversion.plist")
            continue;
        struct stat info;
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
            continue;
        Expected e;
        e.path = path;
        e.optional = relative.startsWith("Resources/") && relative.contains(".lproj/")
                     && !relative.startsWith("Resources/Base.lproj/");
        if (S_ISLNK(info.st_mode)) {
            e.kind = Expected::Link;
            char buffer[4096];
            const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer);
            e.target = QFile::decodeName(QByteArray(buffer, n > 0 ? int(n) : 0));
        } else if (S_ISDIR(info.st_mode)) {
            if (isNestedLocation(relative) && isBundleFolder(path)) {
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

plist_t item(plist_t dict, const char *key)
{
    return dict ? plist_dict_get_item(dict, key) : nullptr;
}

QByteArray dataOf(plist_t node)
{
    if (!node || plist_get_node_type(node) != PLIST_DATA)
        return QByteArray();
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
        if (!key)
            break;
        keys << QString::fromUtf8(key);
        free(key);
    }
    free(it);
    return keys;
}

void checkSeal(const QString &contents, const QString &mainExecutable, const QByteArray &sealBytes, QStringList &problems)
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
    if (!files || !files2 || !item(seal.node(), "rules") || !item(seal.node(), "rules2")) {
        problems << "CodeResources lacks files, files2, rules or rules2";
        return;
    }
    QMap<QString, Expected> expected;
    collect(contents, QString(), mainExecutable, expected);
    QStringList sealed = keysOf(files2);
    sealed.sort();
    QStringList wanted = expected.keys();
    if (sealed != wanted)
        problems << "files2 lists " + sealed.join(", ") + "; the bundle holds " + wanted.join(", ");
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        plist_t entry = item(files2, it.key().toUtf8().constData());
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
            if (stringOf(item(entry, "requirement")) != "cdhash H\"" + cdhash.toHex() + "\"")
                problems << it.key() + ": nested code requirement does not name its hash";
        } else {
            const QByteArray content = readFile(e.path);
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
        const QByteArray oldHash = isDict ? dataOf(item(old, "hash")) : dataOf(old);
        if (oldHash != hashOf(1, readFile(contents + "/" + key)))
            problems << key + ": first-version digest does not match the file";
        if (optional != (isDict && isTrue(item(old, "optional"))))
            problems << key + ": first-version optional flag is wrong";
    }
}

} // namespace

QList<QByteArray> pageDigests(const QByteArray &data, quint32 limit, quint8 hashType)
{
    QList<QByteArray> out;
    for (quint32 at = 0; at < limit; at += 4096)
        out << hashOf(hashType, data.mid(at, qMin<quint32>(4096, limit - at)));
    return out;
}

CodeDirectory readCodeDirectory(const QByteArray &blob, QStringList &problems)
{
    CodeDirectory d;
    if (be32(blob, 0) != 0xfade0c02 || be32(blob, 4) != quint32(blob.size()) || blob.size() < 88) {
        problems << "bad code directory header";
        return d;
    }
    d.version = be32(blob, 8);
    d.flags = be32(blob, 12);
    const quint32 hashOffset = be32(blob, 16);
    const quint32 identOffset = be32(blob, 20);
    const quint32 nSpecial = be32(blob, 24);
    const quint32 nCode = be32(blob, 28);
    d.codeLimit = be32(blob, 32);
    d.hashSize = quint8(blob[36]);
    d.hashType = quint8(blob[37]);
    d.pageShift = quint8(blob[39]);
    if (d.version >= 0x20400) {
        d.execSegBase = be64(blob, 64);
        d.execSegLimit = be64(blob, 72);
        d.execSegFlags = be64(blob, 80);
    }
    if (d.hashSize != (d.hashType == 1 ? 20 : 32))
        problems << "code directory hash size does not fit its type";
    if (nCode != (d.codeLimit + 4095) / 4096)
        problems << "code slot count does not cover the code limit";
    if (identOffset >= quint32(blob.size()) || qint64(hashOffset) + qint64(nCode) * d.hashSize > blob.size()
        || qint64(hashOffset) < qint64(nSpecial) * d.hashSize) {
        problems << "code directory offsets out of bounds";
        return d;
    }
    d.identifier = QByteArray(blob.constData() + identOffset);
    if (identOffset + d.identifier.size() + 1 > hashOffset - nSpecial * d.hashSize)
        problems << "identifier overlaps the hashes";
    for (quint32 i = 1; i <= nSpecial; ++i)
        d.special << blob.mid(hashOffset - i * d.hashSize, d.hashSize);
    for (quint32 i = 0; i < nCode; ++i)
        d.code << blob.mid(hashOffset + i * d.hashSize, d.hashSize);
    return d;
}

QList<SliceSignature> readEmbedded(const QByteArray &file, QStringList &problems)
{
    QList<SliceSignature> slices;
    const quint32 magic = be32(file, 0);
    if (magic != 0xcafebabe && magic != 0xcafebabf) {
        slices << readSlice(file, problems, "thin file");
        return slices;
    }
    const bool wide = magic == 0xcafebabf;
    const quint32 count = be32(file, 4);
    const qint64 entry = wide ? 32 : 20;
    QList<QPair<quint64, quint64>> ranges;
    for (quint32 i = 0; i < count; ++i) {
        const qint64 at = 8 + i * entry;
        const quint32 cpu = be32(file, at);
        const quint64 offset = wide ? be64(file, at + 8) : be32(file, at + 8);
        const quint64 size = wide ? be64(file, at + 16) : be32(file, at + 12);
        const quint32 align = wide ? be32(file, at + 24) : be32(file, at + 16);
        const QString where = QString("slice %1").arg(i);
        if (offset % (quint64(1) << align) != 0)
            problems << where + ": offset not aligned";
        if (offset < quint64(8 + count * entry) || offset + size > quint64(file.size())) {
            problems << where + ": out of the file";
            continue;
        }
        for (const auto &r : ranges) {
            if (offset < r.first + r.second && r.first < offset + size)
                problems << where + ": overlaps another slice";
        }
        ranges << qMakePair(offset, size);
        SliceSignature s = readSlice(file.mid(qint64(offset), qint64(size)), problems, where);
        if (s.cpuType != cpu)
            problems << where + ": cpu type differs from the universal table";
        slices << s;
    }
    quint64 end = 0;
    for (const auto &r : ranges)
        end = qMax(end, r.first + r.second);
    if (end != quint64(file.size()))
        problems << "the universal file does not end with its last slice";
    return slices;
}

QStringList checkBundle(const QString &bundle)
{
    QStringList problems;
    const QString contents = bundle + "/Contents";
    const QByteArray infoBytes = readFile(contents + "/Info.plist");
    brindle::PropertyList info;
    try {
        info = brindle::PropertyList::parse(infoBytes, "Info.plist");
    } catch (...) {
        return {"Info.plist is not a property list"};
    }
    const QString name = info.stringValue("CFBundleExecutable").value_or(QString());
    const QByteArray identifier = info.stringValue("CFBundleIdentifier").value_or(name).toUtf8();
    const QString executable = contents + "/MacOS/" + name;
    const QByteArray code = readFile(executable);
    const QByteArray seal = readFile(contents + "/_CodeSignature/CodeResources");
    if (seal.isEmpty())
        problems << "no CodeResources";

    if (isMachO(code.left(8))) {
        const QList<SliceSignature> slices = readEmbedded(code, problems);
        for (const SliceSignature &s : slices) {
            const QString where = QString("cpu %1").arg(s.cpuType, 0, 16);
            QMap<quint32, QByteArray> extra;
            for (const quint32 slot : {5u, 7u}) {
                if (s.blobs.contains(slot))
                    extra.insert(slot, s.blobs.value(slot));
            }
            if (s.packedLength != s.superLength)
                problems << where + ": the super blob length is not the sum of its blobs";
            if (s.blobs.value(2) != emptyRequirements)
                problems << where + ": the requirement set is not empty";
            if (s.blobs.value(0x10000) != emptyWrapper)
                problems << where + ": the signature wrapper is not empty";
            checkDirectory(s.directory, s.slice.left(s.dataOffset), 2, identifier, infoBytes, s.blobs.value(2), seal, extra,
                           problems, where);
            if (s.directory.version < 0x20400 || s.directory.execSegBase != s.textOffset
                || s.directory.execSegLimit != s.textSize)
                problems << where + ": executable segment fields do not match __TEXT";
            if (s.fileType == 2 && !(s.directory.execSegFlags & 1))
                problems << where + ": not marked as the main binary";
        }
    } else {
        const QString folder = contents + "/_CodeSignature/";
        const QByteArray requirements = readFile(folder + "CodeRequirements");
        if (requirements != emptyRequirements)
            problems << "CodeRequirements is not an empty requirement set";
        if (readFile(folder + "CodeSignature") != emptyWrapper)
            problems << "CodeSignature is not an empty signature wrapper";
        const QList<QPair<QString, quint8>> directories{{"CodeDirectory", 1}, {"CodeRequirements-1", 2}};
        for (const auto &[file, type] : directories) {
            const CodeDirectory d = readCodeDirectory(readFile(folder + file), problems);
            checkDirectory(d, code, type, identifier, infoBytes, requirements, seal, {}, problems, file);
        }
    }
    checkSeal(contents, "MacOS/" + name, seal, problems);
    return problems;
}

} // namespace signaturecheck
