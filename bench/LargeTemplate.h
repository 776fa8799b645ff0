#pragma once

#include "support/Fixtures.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// The template the export benchmarks copy and sign: the stand-in template with
// about 500 files of about 80 KB in nested frameworks, and some links.
inline void buildLargeTemplate(const QString &app)
{
    fixtures::makeTemplateBundle(app);
    QByteArray block(80 * 1024, '\0');
    for (int i = 0; i < block.size(); ++i)
        block[i] = char((i * 131 + 7) & 0xFF);
    // About 500 files of about 80 KB in nested folders, and some links.
    for (int f = 0; f < 500; ++f) {
        const QString dir = QString("%1/Contents/Frameworks/Lib%2.framework/Versions/A/Resources").arg(app).arg(f / 25);
        block[0] = char(f);
        fixtures::writeFile(QString("%1/res%2.bin").arg(dir).arg(f), block);
        if (f % 25 == 0) {
            const QString versions = QString("%1/Contents/Frameworks/Lib%2.framework/Versions").arg(app).arg(f / 25);
            QFile::link("A", versions + "/Current");
            QFile::link("Versions/Current/Resources", versions + "/../Resources");
        }
    }
}
