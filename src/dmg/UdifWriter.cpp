#include "dmg/UdifWriter.h"

#include "dmg/UdifLayout.h"
#include "dmg/VolumeReader.h"

#include "platform/Error.h"
#include "platform/FileDescriptor.h"
#include "platform/HelperThreads.h"
#include "platform/Interrupted.h"
#include "platform/Uuid.h"

#include <QFile>

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace brindle::dmg {

namespace {

using udif::ChunkType;
using udif::sectorBytes;

// 2048 sectors (1 MiB) a chunk, as the format's own tool makes them.
constexpr quint64 chunkSectors = 2048;
constexpr quint64 chunkBytes = chunkSectors * sectorBytes;
// Chunks claimed but not yet written, per thread: enough to keep every core
// busy while the oldest one is written, few enough to bound the memory.
constexpr size_t chunksInFlightPerThread = 2;
// zlib's default level: what a person downloads is smaller, and on every
// core it still outpaces a one-thread zip of the same files.
constexpr int compressionLevel = 6;
// The partition of a disk image made as one volume, named as the format's
// own tool names it.
const QString partitionName = QStringLiteral("whole disk (Apple_HFS : 0)");

// One chunk as it goes into the data fork.
struct Chunk {
    ChunkType type = ChunkType::zeroFill;
    QByteArray data;     // empty for zeros
    quint32 crc = 0;     // of its uncompressed sectors
    quint32 dataCrc = 0; // of `data`, computed on the worker's core
    quint64 bytes = 0;   // uncompressed
};

[[noreturn]] void failPlanning(const QString &reason)
{
    throw Error(Error::platformDomain, 1, QStringLiteral("The disk image's volume is not sound: %1").arg(reason));
}

// The volume's pieces are in order, within it, and as long as they say:
// whatever planned it, the image never says more than the volume holds.
void requireSoundPlan(const VolumeImage &volume)
{
    quint64 end = 0;
    for (const VolumePiece &piece : volume.pieces) {
        if (piece.offset < end)
            failPlanning(QStringLiteral("its pieces overlap or are out of order"));
        if (piece.length > volume.size || piece.offset > volume.size - piece.length)
            failPlanning(QStringLiteral("a piece lies past its end"));
        if (piece.kind == VolumePiece::Kind::Bytes && quint64(piece.bytes.size()) != piece.length)
            failPlanning(QStringLiteral("a piece holds another number of bytes than it says"));
        if (piece.kind == VolumePiece::Kind::FileRange
            && (piece.fileOffset > piece.fileSize || piece.length > piece.fileSize - piece.fileOffset))
            failPlanning(QStringLiteral("a piece reads past the end of \"%1\"").arg(piece.path));
        end = piece.offset + piece.length;
    }
}

// Reads chunk `index` of a disk of `diskBytes` (whole sectors) with this
// thread's reader and stores it the smallest way: nothing for zeros, zlib
// when it shrinks, else as it is.
Chunk makeChunk(VolumeReader &reader, quint64 index, quint64 diskBytes)
{
    Chunk chunk;
    const quint64 offset = index * chunkBytes;
    chunk.bytes = std::min(chunkBytes, diskBytes - offset);
    QByteArray sectors(qsizetype(chunk.bytes), Qt::Uninitialized);
    reader.seek(offset);
    const qint64 read = reader.read(sectors.data(), qint64(chunk.bytes));
    // A volume whose size is not whole sectors ends in one padded with zeros.
    std::memset(sectors.data() + read, 0, size_t(qint64(chunk.bytes) - read));
    if (reader.lastWasZeros()) {
        chunk.crc = udif::crcOfZeros(chunk.bytes);
        return chunk;
    }
    chunk.crc = quint32(crc32(0L, reinterpret_cast<const Bytef *>(sectors.constData()), uInt(sectors.size())));
    uLongf packedLength = compressBound(uLong(sectors.size()));
    QByteArray packed(qsizetype(packedLength), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(packed.data()), &packedLength,
                  reinterpret_cast<const Bytef *>(sectors.constData()), uLong(sectors.size()), compressionLevel)
        != Z_OK)
        throw std::bad_alloc(); // with room enough to compress into, only memory can fail
    if (packedLength < uLongf(sectors.size())) {
        packed.truncate(qsizetype(packedLength));
        chunk.type = ChunkType::zlib;
        chunk.data = std::move(packed);
    } else {
        chunk.type = ChunkType::raw;
        chunk.data = std::move(sectors);
    }
    chunk.dataCrc =
        quint32(crc32(0L, reinterpret_cast<const Bytef *>(chunk.data.constData()), uInt(chunk.data.size())));
    return chunk;
}

// The image file as it grows: the data fork, then the property list and
// the trailer, with the checksums gathered on the way.
class ImageFile {
public:
    ImageFile(const QString &path, QString shownName)
        : m_path(path)
        , m_shownName(std::move(shownName))
    {
        m_fd = FileDescriptor(retryOnInterrupt([&] {
            return ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          0666);
        }));
        if (m_fd.get() < 0)
            throw Error::fromErrno(QStringLiteral("Could not write"), m_shownName, errno);
    }
    ~ImageFile()
    {
        if (!m_complete)
            ::unlink(QFile::encodeName(m_path).constData());
    }
    ImageFile(const ImageFile &) = delete;
    ImageFile &operator=(const ImageFile &) = delete;

    void addChunk(const Chunk &chunk)
    {
        const quint64 sectors = chunk.bytes / sectorBytes;
        m_partition.sectorsCrc = udif::combinedCrc(m_partition.sectorsCrc, chunk.crc, chunk.bytes);
        std::vector<udif::ChunkRun> &runs = m_partition.runs;
        if (chunk.type == ChunkType::zeroFill && !runs.empty() && runs.back().type == ChunkType::zeroFill) {
            // A run of zeros is one entry however long, so a sparse disk costs nothing.
            runs.back().sectorCount += sectors;
        } else {
            runs.push_back({.type = chunk.type,
                            .firstSector = m_partition.sectorCount,
                            .sectorCount = sectors,
                            .dataOffset = m_written,
                            .dataLength = chunk.type == ChunkType::zeroFill ? 0 : quint64(chunk.data.size())});
            m_dataCrc = udif::combinedCrc(m_dataCrc, chunk.dataCrc, quint64(chunk.data.size()));
            append(chunk.data);
        }
        m_partition.sectorCount += sectors;
    }

    // Writes the property list and the trailer, and flushes the image to
    // disk: only a finished image is ever moved into place.
    void finish()
    {
        m_partition.buffersNeeded = quint32(chunkSectors);
        const quint64 dataForkLength = m_written;
        const QByteArray list = udif::propertyList(udif::blockTable(m_partition), partitionName);
        append(list);
        const QByteArray segmentId = QByteArray::fromHex(newUuidString().remove(QLatin1Char('-')).toLatin1());
        append(udif::trailer({.dataForkLength = dataForkLength,
                              .dataForkCrc = m_dataCrc,
                              .propertyListOffset = dataForkLength,
                              .propertyListLength = quint64(list.size()),
                              .masterCrc = udif::masterCrc({m_partition.sectorsCrc}),
                              .sectorCount = m_partition.sectorCount,
                              .segmentId = segmentId}));
        if (::fsync(m_fd.get()) != 0 || ::close(m_fd.release()) != 0)
            throw Error::fromErrno(QStringLiteral("Could not write"), m_shownName, errno);
        m_complete = true;
    }

private:
    void append(const QByteArray &bytes)
    {
        if (!writeAll(m_fd.get(), bytes.constData(), size_t(bytes.size())))
            throw Error::fromErrno(QStringLiteral("Could not write"), m_shownName, errno);
        m_written += quint64(bytes.size());
    }

    QString m_path;
    QString m_shownName;
    FileDescriptor m_fd;
    udif::Partition m_partition;
    quint32 m_dataCrc = quint32(crc32(0L, Z_NULL, 0));
    quint64 m_written = 0;
    bool m_complete = false;
};

// Compresses the chunks on every core and hands them to the image in
// order, never more than `window` chunks ahead of the one written last.
class ChunkPipeline {
public:
    ChunkPipeline(const VolumeImage &volume, quint64 diskBytes, ImageFile &image)
        : m_volume(volume)
        , m_diskBytes(diskBytes)
        , m_chunks(diskBytes / chunkBytes + (diskBytes % chunkBytes ? 1 : 0))
        , m_image(image)
    { }

    void run()
    {
        const size_t threads = std::max(1u, std::thread::hardware_concurrency());
        m_window = threads * chunksInFlightPerThread;
        runOnHelperThreads(std::min<size_t>(threads, std::max<quint64>(m_chunks, 1)), [this] { work(); });
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    void work()
    {
        // A reader a thread: each keeps its own file open from chunk to chunk.
        VolumeReader reader(m_volume);
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_turn.wait(lock, [&] { return m_failure || m_claimed >= m_chunks || m_claimed < m_written + m_window; });
            if (m_failure || m_claimed >= m_chunks)
                return;
            const quint64 index = m_claimed++;
            lock.unlock();
            try {
                Chunk chunk = makeChunk(reader, index, m_diskBytes);
                lock.lock();
                m_done.emplace(index, std::move(chunk));
                writeFinishedInOrder();
            } catch (...) {
                if (!lock.owns_lock())
                    lock.lock();
                if (!m_failure)
                    m_failure = std::current_exception();
            }
            m_turn.notify_all();
        }
    }

    // Called with the lock held: one thread writes at a time, in order.
    void writeFinishedInOrder()
    {
        for (auto next = m_done.find(m_written); next != m_done.end() && !m_failure; next = m_done.find(m_written)) {
            m_image.addChunk(next->second);
            m_done.erase(next);
            ++m_written;
        }
    }

    const VolumeImage &m_volume;
    const quint64 m_diskBytes;
    const quint64 m_chunks;
    ImageFile &m_image;
    size_t m_window = 1;
    std::mutex m_mutex;
    std::condition_variable m_turn;
    quint64 m_claimed = 0;
    quint64 m_written = 0;
    std::map<quint64, Chunk> m_done;
    std::exception_ptr m_failure;
};

} // namespace

void writeUdif(const VolumeImage &volume, const QString &path, const QString &shownName)
{
    requireSoundPlan(volume);
    // A volume whose size is not whole sectors ends in one padded with zeros.
    const quint64 diskBytes = (volume.size + sectorBytes - 1) / sectorBytes * sectorBytes;
    ImageFile image(path, shownName);
    ChunkPipeline(volume, diskBytes, image).run();
    image.finish();
}

} // namespace brindle::dmg
