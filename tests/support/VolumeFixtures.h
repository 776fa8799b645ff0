#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Small ProDOS, DOS 3.3 and HFS volumes with named files, written directly
// so that the contents reader is checked against structures laid out by hand.
namespace fixtures::volumes {

struct ProDosFile {
    QString name;
    int fileType = 0x06;        // BIN
    QList<ProDosFile> children; // a folder when not empty
    bool folder = false;
    int caseBits = 0; // the version word GS/OS keeps lower-case letters in
};

struct ProDosVolume {
    int totalBlocks = 280;
    QString name = QStringLiteral("FIXTURE");
    QList<ProDosFile> root;
    bool bootBlock = true;
    int caseBits = 0;
};

// The version word that marks these characters of a name (0 the first) lower case.
int proDosCaseBits(const QList<int> &lowerCase);

// The image in ProDOS block order: boot block, volume directory at block 2,
// bitmap at block 6, folders from block 7 on (one block each).
QByteArray proDos(const ProDosVolume &volume);

// A volume that starts: the PRODOS system file in its root folder.
ProDosVolume startableProDos(const QString &name = QStringLiteral("FIXTURE"));

// A volume that does not start: one text file in its root folder.
ProDosVolume dataProDos(const QString &name = QStringLiteral("FIXTURE"));

// Where the key block of the n-th folder written lies (in writing order).
int proDosFolderBlock(int n);

// A 140 KB DOS-order image: VTOC and catalog on track 17, the files in the
// catalog, and with `withDos` boot code in track 0, sector 0 and data on
// tracks 0 to 2, which the VTOC keeps in use.
QByteArray dos33(const QStringList &files, bool withDos);

struct HfsEntry {
    QByteArray name; // as stored, in the Mac's script
    bool folder = false;
    QByteArray type = "TEXT";
};

// An 800 KB HFS volume: the master directory block and a catalog of one
// header node and one leaf holding the root folder, its thread and the
// entries of the root folder, in the order given.
QByteArray hfs(const QByteArray &volumeName, const QList<HfsEntry> &root);

} // namespace fixtures::volumes
