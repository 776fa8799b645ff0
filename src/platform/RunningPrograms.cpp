#include "platform/RunningPrograms.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_MACOS
#include <libproc.h>
#include <vector>
#endif

namespace brindle::runningPrograms {

#ifdef Q_OS_MACOS
QStringList executables()
{
    // No /proc here: the kernel lists the processes and names their programs.
    std::vector<pid_t> pids(1024);
    int count = 0;
    for (;;) {
        count = proc_listallpids(pids.data(), int(pids.size() * sizeof(pid_t)));
        if (count < int(pids.size()))
            break;
        pids.resize(pids.size() * 2);
    }
    QStringList executables;
    char path[PROC_PIDPATHINFO_MAXSIZE];
    for (int i = 0; i < count; ++i) {
        if (proc_pidpath(pids[size_t(i)], path, sizeof path) > 0)
            executables.append(QFile::decodeName(path));
    }
    return executables;
}
#else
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
#endif

} // namespace brindle::runningPrograms
