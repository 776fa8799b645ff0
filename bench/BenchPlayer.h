#pragma once

#include "support/Fixtures.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// The 200 MB player the packing benchmarks carry: the template with 400
// files of 420 KB (168 MB) and framework links, and a 32 MB hard disk.
namespace benchPlayer {

// Bytes that deflate about as well as program code and artwork do: a
// pseudo-random stream over a small alphabet, with runs of repeated text.
inline QByteArray mixedBlock(qsizetype size, quint32 seed)
{
    QByteArray block(size, '\0');
    quint32 state = seed * 2654435761u + 1;
    for (qsizetype i = 0; i < size; ++i) {
        state = state * 1664525u + 1013904223u;
        block[i] = (i / 4096) % 4 == 3 ? "player resources "[i % 17] : char((state >> 24) & 0x3F);
    }
    return block;
}

// The template with 400 files of 420 KB (168 MB) and framework links; the
// player adds a 32 MB hard disk.
inline QString buildPlayer(const QString &dir)
{
    const QString app = dir + "/Player.app";
    fixtures::makeTemplateBundle(app);
    for (int f = 0; f < 400; ++f) {
        const QString folder =
            QString("%1/Contents/Frameworks/Lib%2.framework/Versions/A/Resources").arg(app).arg(f / 20);
        fixtures::writeFile(QString("%1/part%2.bin").arg(folder).arg(f), mixedBlock(420 * 1024, quint32(f)));
        if (f % 20 == 0) {
            const QString versions = QString("%1/Contents/Frameworks/Lib%2.framework/Versions").arg(app).arg(f / 20);
            QFile::link("A", versions + "/Current");
            QFile::link("Versions/Current/Resources", versions + "/../Resources");
        }
    }
    QByteArray disk(32 << 20, '\0');
    const QByteArray used = mixedBlock(8 << 20, 99);
    disk.replace(0, used.size(), used);
    fixtures::writeFile(app + "/Contents/Resources/HardDisk.hdv", disk);
    fixtures::writeFile(app + "/Contents/Resources/Player.json",
                        R"({"version":1,"diskFiles":["HardDisk.hdv"],"bootSlot":7,"bram1":[)"
                            + QByteArray("0,").repeated(40) + "7," + QByteArray("0,").repeated(214) + R"(0],"bram3":[)"
                            + QByteArray("0,").repeated(40) + "7," + QByteArray("0,").repeated(214) + "0]}");
    return app;
}

} // namespace benchPlayer
