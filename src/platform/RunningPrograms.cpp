#include "platform/RunningPrograms.h"

#include <QDir>
#include <QFile>

namespace brindle::runningPrograms {

QStringList executables()
{
    QStringList executables;
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &process : processes) {
        bool numeric = false;
        process.toLongLong(&numeric);
        if (!numeric)
            continue;
        // Processes of other users cannot be read; they cannot be this user's player either.
        const QString target = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(process));
        if (!target.isEmpty())
            executables.append(target);
    }
    return executables;
}

} // namespace brindle::runningPrograms
