#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// Writes disk images the way a drive would see them, so that the readers of
// bit streams and disk bytes are tested against an independent writer:
// 5.25-inch 6-and-2 and 3.5-inch GCR tracks, .nib images and WOZ files.
namespace fixtures::gcr {

// A sector to spoil: its data field keeps its checksum but one data byte changes.
struct Damage {
    int track = 0;
    int side = 0;
    int sector = 0; // physical sector number
};

struct WozOptions {
    int version = 2;                     // 1 or 2
    QList<QPair<QString, QString>> meta; // written as a META chunk when not empty
    QList<Damage> damaged;
    // Tracks that exist only as flux timings (WOZ 2.1), by track number.
    bool asFlux = false;
    // Track 0 mapped only at quarter track 0.25, none at 0.00 (5.25-inch).
    bool trackZeroOnlyAtQuarter = false;
};

// A .nib file (35 tracks of 6,656 disk bytes) of a 140 KB DOS-order image.
QByteArray nibImage(const QByteArray &dosOrderImage, const QList<Damage> &damaged = {});

// A 5.25-inch WOZ file of a 140 KB DOS-order image.
QByteArray woz525(const QByteArray &dosOrderImage, const WozOptions &options = {});

// A 3.5-inch WOZ file of an 800 KB (two sides) or 400 KB (one side) block image.
QByteArray woz35(const QByteArray &blockImage, const WozOptions &options = {});

// A 5.25-inch WOZ 2 file whose 160 map slots all name one stored track,
// track 0 of a 140 KB DOS-order image. With `trackBytes` 0 its stream is
// stored once; else it is repeated until it fills `trackBytes` or more (bit
// stream bytes, or flux bytes with asFlux) and its count claims all of it,
// more than one revolution a drive could hold (at most 32 MiB - 512 bytes).
QByteArray wozOneTrackEverywhere(const QByteArray &dosOrderImage, qsizetype trackBytes, bool asFlux = false);

} // namespace fixtures::gcr
