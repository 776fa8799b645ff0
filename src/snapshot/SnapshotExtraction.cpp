// The operations that look inside the entries of a read snapshot: unpacking
// one entry, the emulator-core check and the captured expansion RAM.
#include "snapshot/PlayerSnapshot.h"
#include "snapshot/SnapshotLayout.h"

#include "lzfse/Lzfse.h"
#include "model/BundleLayout.h"
#include "platform/FileCopy.h"
#include "platform/FileDescriptor.h"
#include "platform/Files.h"
#include "platform/Sha256.h"
#include "text/Text.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brindle {

namespace {

using namespace snapshotLayout;

constexpr qint64 headerCheckLength = 73; // magic, identity and one byte more
constexpr qint64 headerLength = 80;      // up to the memory size
const QByteArray stateMagic = QByteArrayLiteral("A2STATE1");
// The identity is 64 bytes and what surrounds it is white space, so a
// longer identity file can never match: it is not read further. A player
// read back comes from outside, and a pipe or device may sit in its place.
constexpr qint64 coreIdentityReadLimit = 65536;

[[noreturn]] void readError(const QString &path, int err)
{
    throw Error::fromErrno(QStringLiteral("Could not read"), path, err);
}

Error payloadInvalid()
{
    //: PlayerSnapshot: User-visible label, instruction, or error message.
    return Error::failure(text::localized("PlayerSnapshot", "The compressed snapshot payload is invalid.",
                                          "theCompressedSnapshotPayloadIsInvalid"));
}

Error unsupportedRam()
{
    //: PlayerSnapshot: User-visible label, instruction, or error message.
    return Error::failure(text::localized("PlayerSnapshot", "This snapshot uses an unsupported RAM configuration.",
                                          "thisSnapshotUsesAnUnsupportedRam"));
}

// The stored bytes of a compressed entry. Sizes are checked before the
// read, so a huge file is refused without being loaded.
QByteArray readStored(const QString &path, const QString &name)
{
    const FileDescriptor fd(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        readError(path, errno);
    struct stat info;
    if (::fstat(fd.get(), &info) < 0)
        readError(path, errno);
    if (!S_ISREG(info.st_mode))
        throw incompleteOrDamaged(name); // replaced since it was read
    if (info.st_size > PlayerSnapshot::maximumExpandedSize)
        throw payloadInvalid();
    // One byte past the limit tells a file that grew since fstat.
    const QByteArray stored = files::readUpTo(fd.get(), path, PlayerSnapshot::maximumExpandedSize + 1);
    if (stored.isEmpty() || stored.size() > PlayerSnapshot::maximumExpandedSize)
        throw payloadInvalid();
    return stored;
}

QByteArray expand(const QByteArray &stored, const ExpandedPayload &payload, const QString &name)
{
    QByteArray expanded(qsizetype(payload.size), Qt::Uninitialized);
    size_t produced = 0;
    try {
        produced = lzfse::decode(reinterpret_cast<const uint8_t *>(stored.constData()), size_t(stored.size()),
                                 reinterpret_cast<uint8_t *>(expanded.data()), size_t(expanded.size()));
    } catch (const lzfse::DecodeError &) {
        throw payloadDamaged(name); // malformed, or longer than announced
    }
    if (produced != size_t(payload.size))
        throw payloadDamaged(name);
    if (Sha256::hex(expanded) != payload.hash)
        throw payloadDamaged(name);
    return expanded;
}

// How much of a compressed machine state is decoded to read its head.
enum class Expansion {
    headOnly, // only as far as the head needs: its stored bytes were verified when the snapshot was read
    verified, // all of it, in memory, checked against its recorded size and hash
};

// The first `length` bytes of the expanded machine state (fewer when it is shorter).
QByteArray machineStateHead(const PlayerSnapshot &snapshot, const QString &snapshotDir, qint64 length,
                            Expansion expansion)
{
    const QString stored = location(snapshot, snapshotDir, machineStateName);
    if (snapshot.compressedPayloads) {
        const auto payload = snapshot.compressedPayloads->find(machineStateName);
        if (payload != snapshot.compressedPayloads->end()) {
            if (payload->second.size < 1 || payload->second.size > PlayerSnapshot::maximumExpandedSize)
                //: PlayerSnapshot: User-visible label, instruction, or error message.
                throw Error::failure(text::localized("PlayerSnapshot", "The expanded snapshot payload is too large.",
                                                     "theExpandedSnapshotPayloadIsToo"));
            const QByteArray bytes = readStored(stored, machineStateName);
            if (expansion == Expansion::verified)
                return expand(bytes, payload->second, machineStateName).left(qsizetype(length));
            // Pages of the buffer past the first blocks are never touched.
            QByteArray expanded(qsizetype(payload->second.size), Qt::Uninitialized);
            size_t produced = 0;
            try {
                produced = lzfse::decodePrefix(reinterpret_cast<const uint8_t *>(bytes.constData()),
                                               size_t(bytes.size()), reinterpret_cast<uint8_t *>(expanded.data()),
                                               size_t(expanded.size()), size_t(length));
            } catch (const lzfse::DecodeError &) {
                throw payloadDamaged(machineStateName);
            }
            return expanded.left(qsizetype(std::min<size_t>(produced, size_t(length))));
        }
    }
    const FileDescriptor fd(
        ::open(QFile::encodeName(stored).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ELOOP || errno == ENOENT)
            throw incompleteOrDamaged(machineStateName); // replaced or removed since it was read
        readError(stored, errno);
    }
    struct stat info;
    if (::fstat(fd.get(), &info) < 0)
        readError(stored, errno);
    if (!S_ISREG(info.st_mode))
        throw incompleteOrDamaged(machineStateName);
    return files::readUpTo(fd.get(), stored, length);
}

// Strict UTF-8: invalid bytes never equal any text. A byte order mark is
// dropped only where asked; the header's 64 bytes count exactly.
std::optional<QString> strictUtf8(const QByteArray &bytes, bool keepByteOrderMark)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           keepByteOrderMark ? QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom
                                             : QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The trimmed identity of a bundle's core; none when the file is too long
// to hold one.
std::optional<QString> coreIdentity(const QString &bundle)
{
    const QString path = bundleLayout::resource(bundle, bundleLayout::coreIdentityName);
    // Non-blocking, so a pipe without writer reads as empty instead of hanging.
    // A link is no identity: it could lead anywhere, an endless device too.
    const FileDescriptor fd(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0 && errno == ELOOP)
        return std::nullopt;
    if (fd.get() < 0)
        readError(path, errno);
    const QByteArray bytes = files::readUpTo(fd.get(), path, coreIdentityReadLimit + 1);
    if (bytes.size() > coreIdentityReadLimit)
        return std::nullopt;
    const std::optional<QString> text = strictUtf8(bytes, false);
    if (!text)
        throw Error(Error::platformDomain, 0,
                    QStringLiteral("Could not read \"%1\": the file is not UTF-8 text.").arg(path));
    return text->trimmed();
}

bool sameText(const QString &a, const QString &b)
{
    // Texts compare as characters, whatever their composition.
    return a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

qint64 expansionKBFromHeader(quint32 memoryBytes)
{
    if (memoryBytes == 0xDF0000)
        return 14336;
    const qint64 base = (memoryBytes & 0xFFFFF) == 0x20000 ? 131072 : 1048576;
    const qint64 expansion = qMax<qint64>(0, qint64(memoryBytes) - base);
    return expansion / 1024;
}

} // namespace

void PlayerSnapshot::extract(const QString &name, const QString &snapshotDir, const QString &destination) const
{
    const QString stored = location(*this, snapshotDir, name);
    if (compressedPayloads) {
        const auto payload = compressedPayloads->find(name);
        if (payload != compressedPayloads->end()) {
            if (payload->second.size < 1 || payload->second.size > maximumExpandedSize)
                //: PlayerSnapshot: User-visible label, instruction, or error message.
                throw Error::failure(text::localized("PlayerSnapshot", "The expanded snapshot payload is too large.",
                                                     "theExpandedSnapshotPayloadIsToo"));
            const QByteArray expanded = expand(readStored(stored, name), payload->second, name);
            files::writeAtomically(destination, expanded);
            return;
        }
    }
    // read() refused links; one put in place since is not followed either.
    struct stat info;
    if (::lstat(QFile::encodeName(stored).constData(), &info) == 0 && !S_ISREG(info.st_mode))
        throw incompleteOrDamaged(name);
    files::copy(stored, destination);
}

void PlayerSnapshot::checkCore(const QString &snapshotDir, const QString &bundle)
{
    read(snapshotDir).checkCoreMatches(snapshotDir, bundle);
}

void PlayerSnapshot::checkCoreMatches(const QString &snapshotDir, const QString &bundle) const
{
    // The whole state is checked once here, in memory: a damaged one is
    // refused before it goes into a player.
    const QByteArray head = machineStateHead(*this, snapshotDir, headerCheckLength, Expansion::verified);
    const std::optional<QString> identity = coreIdentity(bundle);

    bool matches = identity && head.size() == headerCheckLength && head.left(8) == stateMagic;
    if (matches) {
        const std::optional<QString> written = strictUtf8(head.mid(8, 64), true);
        matches = written && sameText(*written, *identity);
    }
    if (!matches)
        //: PlayerSnapshot: User-visible label, instruction, or error message.
        throw Error::failure(text::localized("PlayerSnapshot",
                                             "This snapshot was saved by a different emulator build. "
                                             "Capture a new one with this player version.",
                                             "thisSnapshotWasSavedByA"));
}

qint64 PlayerSnapshot::capturedExpansionMemoryKB(const QString &snapshotDir) const
{
    const QList<qint64> &choices = PlayerManifest::expansionMemoryChoices();
    if (expansionMemoryKB) {
        if (!choices.contains(*expansionMemoryKB))
            throw unsupportedRam();
        return *expansionMemoryKB;
    }
    const QByteArray head = machineStateHead(*this, snapshotDir, headerLength, Expansion::headOnly);
    if (head.size() < headerLength)
        //: PlayerSnapshot: User-visible label, instruction, or error message.
        throw Error::failure(
            text::localized("PlayerSnapshot", "The snapshot header is incomplete.", "theSnapshotHeaderIsIncomplete"));
    const auto *bytes = reinterpret_cast<const uchar *>(head.constData());
    const quint32 memoryBytes =
        quint32(bytes[76]) | quint32(bytes[77]) << 8 | quint32(bytes[78]) << 16 | quint32(bytes[79]) << 24;
    const qint64 kb = expansionKBFromHeader(memoryBytes);
    if (!choices.contains(kb))
        throw unsupportedRam();
    return kb;
}

} // namespace brindle
