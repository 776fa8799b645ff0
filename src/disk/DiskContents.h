#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace brindle {

// What a disk image holds, as far as its container and file system tell:
// every field is read from the file with its lengths checked, and whatever
// cannot be known stays empty rather than guessed.
struct DiskContents {
    QString container; // "raw", "2img", "nib", "woz"

    // WOZ INFO (the members after creator exist from INFO version 2 on).
    struct WozInfo {
        int wozVersion = 0;  // 1 or 2 (2.1 is version 2 with INFO version 3)
        int infoVersion = 0; // 1, 2 or 3
        int diskType = 0;    // 1: 5.25-inch, 2: 3.5-inch
        bool writeProtected = false;
        bool synchronized = false;
        bool cleaned = false;
        QString creator;
        std::optional<int> sides;
        std::optional<int> bootSectorFormat; // 0 unknown, 1 16-sector, 2 13-sector, 3 both
        QStringList compatibleHardware;
        std::optional<int> requiredRamKB; // 0: unknown
        std::optional<int> bitTiming;     // the bit cell in 125 ns ticks
    };
    std::optional<WozInfo> woz;
    // The META members as written, empty values too, in the file's order.
    QList<std::pair<QString, QString>> meta;

    struct TwoImgInfo {
        QString creator; // four characters
        int format = 0;  // 0 DOS order, 1 ProDOS order, 2 nibbles
        bool locked = false;
        std::optional<int> volumeNumber;
        QString comment;
        qint64 creatorDataLength = 0;
    };
    std::optional<TwoImgInfo> twoImg;

    QString fileSystem = QStringLiteral("unknown"); // "ProDOS", "DOS 3.3", "HFS", "unknown"
    QString volumeName;
    QStringList files;     // the root folder's names, in directory order
    QStringList fileTypes; // each root entry's type, beside `files`
    std::optional<qint64> totalBlocks;
    std::optional<qint64> freeBlocks;
    std::optional<qint64> freeSectors; // DOS 3.3 counts 256-byte sectors
    std::optional<int> fileCount;      // files in every folder the walk reached
    std::optional<bool> startable;
    QString startableReason;
    int badSectors = 0;     // sectors whose checksum failed, with no good copy on the track
    int missingSectors = 0; // sectors of a bit stream or disk-byte image never found at all
    QString contentsNote;   // why the contents were not read, when they were not

    // The META value of `key`, empty when absent.
    QString metaValue(const QString &key) const;
    // Whether META has `key`, even with an empty value.
    bool hasMeta(const QString &key) const;
};

namespace diskContents {

// Reads what is on the disk image at `path`. Opens it for reading only and
// never follows more than the file itself. Throws brindle::Error when the
// file cannot be opened or read; a file whose contents make no sense is not
// an error: it gets the container facts found and an unknown file system.
DiskContents read(const QString &path);

// The same on bytes already in memory, `name` giving the name extension.
DiskContents readBytes(const QByteArray &bytes, const QString &name);

} // namespace diskContents

} // namespace brindle
