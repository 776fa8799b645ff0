#include "support/SignatureCheck.h"

#include "platform/PropertyList.h"
#include "support/CheckHelpers.h"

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
    s.linkeditVmSize = linkeditVm;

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
    // The header ends where its version's last field does.
    d.version = be32(blob, 8);
    const qint64 headerSize = d.version >= 0x20400 ? 88 : d.version >= 0x20300 ? 64 : d.version >= 0x20200 ? 52 : 48;
    if (be32(blob, 0) != 0xfade0c02 || be32(blob, 4) != quint32(blob.size()) || d.version < 0x20100
        || blob.size() < headerSize) {
        problems << "bad code directory header";
        return d;
    }
    d.flags = be32(blob, 12);
    const quint32 hashOffset = be32(blob, 16);
    const quint32 identOffset = be32(blob, 20);
    const quint32 nSpecial = be32(blob, 24);
    const quint32 nCode = be32(blob, 28);
    d.codeLimit = be32(blob, 32);
    d.hashSize = quint8(blob[36]);
    d.hashType = quint8(blob[37]);
    d.pageShift = quint8(blob[39]);
    // Nothing here uses the platform, scatter, team or 64-bit limit fields.
    if (quint8(blob[38]) != 0 || be32(blob, 40) != 0 || be32(blob, 44) != 0)
        problems << "platform, spare2 or scatterOffset is not zero";
    if (d.version >= 0x20200 && be32(blob, 48) != 0)
        problems << "teamOffset is not zero";
    if (d.version >= 0x20300 && (be32(blob, 52) != 0 || be64(blob, 56) != 0))
        problems << "spare3 or codeLimit64 is not zero";
    if (identOffset != quint32(headerSize))
        problems
            << QString("the identifier is at %1, not right after the %2-byte header").arg(identOffset).arg(headerSize);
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
    if (identOffset + d.identifier.size() + 1 != hashOffset - nSpecial * d.hashSize)
        problems << "the special slots do not follow the identifier directly";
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
            checkDirectory(s.directory, s.slice.left(s.dataOffset), 2, identifier, infoBytes, s.blobs.value(2), seal,
                           extra, problems, where);
            if (s.directory.version != 0x20400 || s.directory.execSegBase != s.textOffset
                || s.directory.execSegLimit != s.textSize)
                problems << where + ": executable segment fields do not match __TEXT";
            // Grown segments are mapped in whole pages: 16 KiB on arm64, 4 KiB elsewhere.
            const quint64 page = s.cpuType == 0x0100000c ? 0x4000 : 0x1000;
            if (s.linkeditVmSize % page != 0)
                problems << where
                        + QString(": __LINKEDIT vmsize %1 is not a multiple of the %2-byte page")
                              .arg(s.linkeditVmSize)
                              .arg(page);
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
            // No executable segment to state: the scatter-version header.
            if (d.version != 0x20100)
                problems << file + QString(": version %1, expected 20100").arg(d.version, 0, 16);
            checkDirectory(d, code, type, identifier, infoBytes, requirements, seal, {}, problems, file);
        }
    }
    checkSeal(contents, "MacOS/" + name, seal, problems);
    return problems;
}

} // namespace signaturecheck