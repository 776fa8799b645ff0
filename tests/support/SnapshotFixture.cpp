/*
 * Builds snapshot directories from a SnapshotDescription. writeSnapshot stores the disks, the
 * machine state and the preview, collects a hash for each stored file and an expanded size and
 * hash for each compressed one, and then writes Snapshot.json from them. Content that is not given
 * comes from deterministic patterns, so tests see the same bytes in each run. The two hooks run on
 * either side of the JSON: editMetadata before it is written, damage after it.
 */
#include "support/SnapshotFixture.h"

#include "platform/Sha256.h"
#include "support/Fixtures.h"
#include "support/LzfseWriter.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

namespace fixtures {

namespace {

void appendLittleEndian32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// Hashes the name in the FNV-1a manner, one UTF-16 unit at a time, so that a disk's pattern
// depends on its name but not on the run.
quint32 seedOf(const QString &name)
{
    quint32 seed = 2166136261u;
    for (const QChar c : name)
        seed = (seed ^ c.unicode()) * 16777619u;
    return seed;
}

// Writes a pattern file in pieces, so big disks never sit in memory whole.
QString writePattern(const QString &path, qint64 size, quint32 seed)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("fixture: cannot write %s", qPrintable(path));
    brindle::Sha256 sha;
    constexpr qint64 piece = 1 << 20;
    for (qint64 done = 0; done < size; done += piece) {
        // Each 1 MiB piece restarts the pattern with the seed plus its index: a 2.5 MiB disk with
        // seed s is written as 1, 1 and 0.5 MiB with seeds s, s + 1 and s + 2.
        const QByteArray bytes = patternBytes(qMin(piece, size - done), seed + quint32(done / piece));
        sha.update(bytes.constData(), size_t(bytes.size()));
        if (file.write(bytes) != bytes.size())
            qFatal("fixture: cannot write %s", qPrintable(path));
    }
    return sha.finishHex();
}

} // namespace

QByteArray templateCoreIdentity()
{
    return QByteArray(64, 'C');
}

QByteArray machineStateHeader(const QByteArray &identity, quint32 memoryBytes, const QByteArray &magic)
{
    // Cutting and padding keep the later fields at fixed offsets: the memory size starts at byte 8
    // + 64 + 4 = 76 however long the magic or the identity is.
    QByteArray header = magic.left(8).leftJustified(8, '\0');
    header += identity.left(64).leftJustified(64, ' ');
    header += QByteArray("\x01\x00\x00\x00", 4);
    appendLittleEndian32(header, memoryBytes);
    return header;
}

QByteArray machineState(qint64 size, const QByteArray &identity, quint32 memoryBytes)
{
    QByteArray state = machineStateHeader(identity, memoryBytes);
    // A size of 80 or less yields only the header or its beginning; 4096 yields the header and
    // 4016 bytes of pattern.
    if (size <= state.size())
        return state.left(size);
    return state + patternBytes(size - state.size(), 0x5EED);
}

QByteArray storedLzfseStream(const QByteArray &raw, qsizetype blockSize)
{
    return lzfseUncompressedStream(raw, blockSize);
}

QString sha256Hex(const QByteArray &data)
{
    return brindle::Sha256::hex(data);
}

QByteArray tinyPng()
{
    return QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==");
}

QByteArray patternBytes(qint64 size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // The xorshift steps below can never leave zero, so the low bit is set to start from a nonzero
    // value. Seeds 4 and 5 therefore give the same bytes.
    quint32 x = seed | 1;
    // The first 256 bytes of each 1024 repeat the low byte of the KiB index, and the other 768 are
    // noise. Byte 2100 is 52 bytes into its KiB, so it holds 2100 >> 10 = 2.
    for (qint64 i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // Runs of repeated bytes, like real disks, between noise.
        bytes[i] = (i & 0x300) ? char(x) : char(i >> 10);
    }
    return bytes;
}

void flipByte(const QString &path, qint64 offset)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || !file.seek(offset))
        qFatal("fixture: cannot change %s", qPrintable(path));
    char c = 0;
    file.getChar(&c);
    // Reading moved the position on by one, so it is set back to overwrite the same byte. XOR with
    // a nonzero value changes any byte, and a second flip restores it.
    file.seek(offset);
    file.putChar(char(c ^ 0x5A));
}

QString writeSnapshot(const QString &path, const SnapshotDescription &d)
{
    QDir().mkpath(path + "/Disks");
    SnapshotJson hashes = SnapshotJson::object();
    SnapshotJson payloads = SnapshotJson::object();

    // Stores one entry, compressed or plain, and records its hashes.
    const auto store = [&](const QString &name, const QString &file, const QByteArray &raw, bool compressed) {
        // A stored stream wins over the entry's own content and its compressed flag. The hash is
        // that of the stored bytes, while the expanded size and hash are taken as given and may
        // disagree with the stream.
        if (d.storedStreams.contains(name)) {
            const StoredStream &s = d.storedStreams[name];
            writeFile(file, s.stored);
            hashes[name.toStdString()] = sha256Hex(s.stored).toStdString();
            payloads[name.toStdString()] = {{"size", s.expandedSize}, {"hash", s.expandedHash.toStdString()}};
        } else if (compressed) {
            const QByteArray stream = storedLzfseStream(raw);
            writeFile(file, stream);
            hashes[name.toStdString()] = sha256Hex(stream).toStdString();
            payloads[name.toStdString()] = {{"size", raw.size()}, {"hash", sha256Hex(raw).toStdString()}};
        } else {
            writeFile(file, raw);
            hashes[name.toStdString()] = sha256Hex(raw).toStdString();
        }
    };

    SnapshotJson diskFiles = SnapshotJson::array();
    for (const SnapshotDisk &disk : d.disks) {
        diskFiles.push_back(disk.name.toStdString());
        const QString file = path + "/Disks/" + disk.name;
        // Only a plain generated disk is written in pieces; the others are built in memory. Since
        // only the pieces are reseeded, a disk over 1 MiB need not hold the same bytes both ways.
        if (disk.content.isEmpty() && !disk.compressed && !d.storedStreams.contains(disk.name))
            hashes[disk.name.toStdString()] = writePattern(file, disk.generatedSize, seedOf(disk.name)).toStdString();
        else
            store(disk.name, file,
                  disk.content.isEmpty() ? patternBytes(disk.generatedSize, seedOf(disk.name)) : disk.content,
                  disk.compressed);
    }
    const QByteArray state =
        d.machineState ? *d.machineState : machineState(d.machineStateSize, d.coreIdentity, d.memoryBytes);
    store("Machine.state", path + "/Machine.state", state, d.compressMachineState);
    store("Preview.png", path + "/Preview.png", d.preview, false);

    SnapshotJson mounts = SnapshotJson::array();
    for (const brindle::DiskMount &mount : d.mounts)
        mounts.push_back({{"diskIndex", mount.diskIndex},
                          {"address", {{"slot", mount.address.slot}, {"drive", mount.address.drive}}}});

    // The ordered JSON type keeps keys as inserted, so this sequence is also the order in the
    // written file.
    SnapshotJson j = SnapshotJson::object();
    j["version"] = d.version;
    j["id"] = "6F1C2A4E-8B3D-4C5E-9A7F-0123456789AB";
    j["title"] = d.title.toStdString();
    j["gameName"] = d.gameName.toStdString();
    j["createdAt"] = 756864000.5;
    j["diskFiles"] = diskFiles;
    j["mounts"] = mounts;
    j["hashes"] = hashes;
    // An unset list leaves the key out, while a list that is set but empty still writes an empty
    // array.
    if (d.temporaryDiskFiles) {
        SnapshotJson list = SnapshotJson::array();
        for (const QString &name : *d.temporaryDiskFiles)
            list.push_back(name.toStdString());
        j["temporaryDiskFiles"] = list;
    }
    if (d.expansionMemoryKB)
        j["expansionMemoryKB"] = *d.expansionMemoryKB;
    if (!payloads.empty())
        j["compressedPayloads"] = payloads;
    if (d.editMetadata)
        d.editMetadata(j);
    writeFile(path + "/Snapshot.json", QByteArray::fromStdString(j.dump(2)));
    // The hashes are already recorded, so a file changed here no longer matches its entry in
    // Snapshot.json.
    if (d.damage)
        d.damage(path);
    return path;
}

QString writeChangedSnapshot(const QString &root, const SnapshotChange &change)
{
    SnapshotDescription description;
    change(description);
    return writeSnapshot(root + "/S.a2snapshot", description);
}

} // namespace fixtures
