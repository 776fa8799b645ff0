#pragma once

#include "support/Fixtures.h"
#include "support/Programs.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// The built stand-in template as the export benchmarks copy and sign it,
// the same program the builder ships (its 7.7 MB executable, Info.plist and
// resources), at `app`.
inline QString copyBuiltTemplate(const QString &app)
{
    QProcess cp;
    cp.start(QStringLiteral("cp"), {QStringLiteral("-a"), programs::builtTemplate(), app});
    if (!cp.waitForFinished(60000) || cp.exitStatus() != QProcess::NormalExit || cp.exitCode() != 0) {
        std::fprintf(stderr, "could not copy the built template %s\n", qPrintable(programs::builtTemplate()));
        std::exit(1);
    }
    return app;
}

// Says how large the built stand-in's executable is: the shape of every
// export measured depends on it, and it is many times larger in a build
// with debugging information than in a release build.
inline void printBuiltTemplate()
{
    qint64 executable = 0;
    const QString folder = programs::builtTemplate() + QStringLiteral("/Contents/MacOS");
    for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files))
        executable = std::max(executable, file.size());
    std::printf("built stand-in template %s: executable of %.1f MB\n", qPrintable(programs::builtTemplate()),
                double(executable) / (1 << 20));
}

// Bytes that no coder or file system finds easier than a real file's.
inline QByteArray noiseBytes(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    for (qsizetype i = size / 4 * 4; i < size; ++i)
        bytes[i] = char(random.generate());
    return bytes;
}

// A file of `size` bytes of noise, written a few megabytes at a time.
inline QString writeNoiseFile(const QString &path, qint64 size, quint32 seed)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        std::exit(1);
    }
    for (qint64 left = size, piece = 0; left > 0; ++piece) {
        const qint64 n = std::min<qint64>(left, 8 << 20);
        if (file.write(noiseBytes(n, seed + quint32(piece))) != n) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
            std::exit(1);
        }
        left -= n;
    }
    return path;
}

// The template of a large player: the built stand-in template with 500
// files of 80 KB of noise (40 MB) in nested frameworks, and their links.
inline void buildLargeTemplate(const QString &app)
{
    copyBuiltTemplate(app);
    for (int f = 0; f < 500; ++f) {
        const QString dir = QString("%1/Contents/Frameworks/Lib%2.framework/Versions/A/Resources").arg(app).arg(f / 25);
        fixtures::writeFile(QString("%1/res%2.bin").arg(dir).arg(f), noiseBytes(80 * 1024, quint32(f)));
        if (f % 25 == 0) {
            const QString versions = QString("%1/Contents/Frameworks/Lib%2.framework/Versions").arg(app).arg(f / 25);
            QFile::link("A", versions + "/Current");
            QFile::link("Versions/Current/Resources", versions + "/../Resources");
        }
    }
}
