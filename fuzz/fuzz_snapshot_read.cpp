// PlayerSnapshot::read over a small snapshot directory made once: the input
// is a layout byte and the Snapshot.json text. Whatever read accepts is then
// unpacked, checked against a template and asked for its RAM size; every
// failure must be an Error, and nothing may be written outside the work area.
//
// With BRINDLE_FUZZ_SEED_DIR set, writes a valid seed input there first.
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Sha256.h"
#include "snapshot/PlayerSnapshot.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

using namespace brindle;

namespace {

QString root;

QByteArray littleEndian32(quint32 v)
{
    const char bytes[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    return QByteArray(bytes, 4);
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}

QString snapshotDir()
{
    return root + "/S.a2snapshot";
}

QByteArray seed()
{
    const auto hash = [](const QString &path) { return PlayerSnapshot::digest(path).toStdString(); };
    const QString s = snapshotDir();
    const QByteArray packed = QByteArray(300, 'p');
    std::string json = R"({"version":2,"id":"6F1C2A4E-8B3D-4C5E-9A7F-0123456789AB","title":"T","gameName":"G",)"
                       R"("createdAt":1.5,"diskFiles":["Game.po","Packed.po"],)"
                       R"("mounts":[{"diskIndex":0,"address":{"slot":6,"drive":0}},)"
                       R"({"diskIndex":1,"address":{"slot":7,"drive":15}}],"hashes":{)";
    json += "\"Game.po\":\"" + hash(s + "/Disks/Game.po") + "\",";
    json += "\"Packed.po\":\"" + hash(s + "/Disks/Packed.po") + "\",";
    json += "\"Machine.state\":\"" + hash(s + "/Machine.state") + "\",";
    json += "\"Preview.png\":\"" + hash(s + "/Preview.png") + "\"},";
    json += R"("temporaryDiskFiles":["Packed.po"],"compressedPayloads":{"Packed.po":{"size":300,"hash":")"
        + Sha256::hex(packed).toStdString() + "\"}}}";
    return QByteArray(1, '\0') + QByteArray::fromStdString(json);
}

void makeWorkArea()
{
    char pattern[] = "/tmp/fuzz-snapshot-XXXXXX";
    if (!::mkdtemp(pattern))
        std::abort();
    root = QString::fromLocal8Bit(pattern);
    std::atexit([] { files::removeIgnoringErrors(root); });
    QDir().mkpath(root + "/tmp");
    qputenv("TMPDIR", QFile::encodeName(root + "/tmp"));
    const QString s = snapshotDir();
    QDir().mkpath(s + "/Disks");
    QDir().mkpath(root + "/OtherDisks");
    put(s + "/Disks/Game.po", QByteArray(512, 'g'));
    put(s + "/Disks/Packed.po", "bvx-" + littleEndian32(300) + QByteArray(300, 'p') + "bvx$");
    put(s + "/Disks/Short.po", "bvx-" + littleEndian32(10) + "0123");
    QByteArray state = "A2STATE1" + QByteArray(64, 'C') + littleEndian32(1) + littleEndian32(9437184);
    put(s + "/Machine.state", state + QByteArray(100, 's'));
    put(s + "/Preview.png", "\x89PNG\r\n\x1a\n");
    QDir().mkpath(root + "/T.app/Contents/Resources");
    put(root + "/T.app/Contents/Resources/Snapshot-Core-ID.txt", QByteArray(64, 'C') + "\n");
}

// Layout bits: 1 Disks is a link, 2 Preview.png is missing.
void arrangeLayout(uint8_t layout)
{
    const QString s = snapshotDir();
    const bool linked = QFileInfo(s + "/Disks").isSymLink();
    if ((layout & 1) != linked) {
        if (linked) {
            ::unlink(QFile::encodeName(s + "/Disks").constData());
            QDir().rename(root + "/RealDisks", s + "/Disks");
        } else {
            QDir().rename(s + "/Disks", root + "/RealDisks");
            QFile::link(root + "/RealDisks", s + "/Disks");
        }
    }
    const bool present = QFileInfo::exists(s + "/Preview.png");
    if (bool(layout & 2) == present) {
        if (present)
            QFile::rename(s + "/Preview.png", root + "/Preview.png");
        else
            QFile::rename(root + "/Preview.png", s + "/Preview.png");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    makeWorkArea();
    const QByteArray seedDir = qgetenv("BRINDLE_FUZZ_SEED_DIR");
    if (!seedDir.isEmpty())
        put(QString::fromLocal8Bit(seedDir) + "/valid", seed());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    arrangeLayout(data[0]);
    put(snapshotDir() + "/Snapshot.json", QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)));
    PlayerSnapshot snapshot;
    try {
        snapshot = PlayerSnapshot::read(snapshotDir());
    } catch (const Error &) {
        return 0;
    }
    const QString out = root + "/out";
    QDir().mkpath(out);
    for (const QString &name : snapshot.diskFiles + QStringList{"Machine.state", "Preview.png"}) {
        try {
            snapshot.extract(name, snapshotDir(), out + "/entry");
        } catch (const Error &) {
        }
        files::removeIgnoringErrors(out + "/entry");
    }
    try {
        (void)snapshot.capturedExpansionMemoryKB(snapshotDir());
    } catch (const Error &) {
    }
    try {
        PlayerSnapshot::checkCore(snapshotDir(), root + "/T.app");
    } catch (const Error &) {
    }
    // Work folders never outlive the call.
    if (!QDir(root + "/tmp").isEmpty())
        std::abort();
    return 0;
}
