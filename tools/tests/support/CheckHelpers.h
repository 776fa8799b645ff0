#pragma once

// Small pieces shared by the signature reader and the seal checker.

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QtEndian>

namespace signaturecheck {

inline QByteArray hashOf(quint8 type, const QByteArray &data)
{
    return QCryptographicHash::hash(data, type == 1 ? QCryptographicHash::Sha1 : QCryptographicHash::Sha256);
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool isMachO(const QByteArray &head)
{
    if (head.size() < 8)
        return false;
    const quint32 little = qFromLittleEndian<quint32>(head.constData());
    const quint32 big = qFromBigEndian<quint32>(head.constData());
    return little == 0xfeedfacf || little == 0xfeedface
        || ((big == 0xcafebabe || big == 0xcafebabf) && qFromBigEndian<quint32>(head.constData() + 4) < 32);
}

// The seal of a bundle's Contents checked against the files on disk.
void checkSeal(const QString &contents, const QString &mainExecutable, const QByteArray &sealBytes,
               QStringList &problems);

} // namespace signaturecheck
