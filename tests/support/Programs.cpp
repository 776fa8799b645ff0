#include "support/Programs.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char **environ;

namespace programs {

namespace {

QString binary(const char *name)
{
    return QStringLiteral(BRINDLE_BINARY_DIR "/bin/") + QLatin1String(name);
}

qint64 nowMs()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

// The program's path and its arguments, as exec takes them. The program is
// named from here, as the working folder changes before it starts.
std::vector<QByteArray> argumentsOf(const QString &program, const QList<QByteArray> &arguments)
{
    const QString path = program.contains(QLatin1Char('/')) ? QFileInfo(program).absoluteFilePath() : program;
    std::vector<QByteArray> store{QFile::encodeName(path)};
    for (const QByteArray &a : arguments)
        store.push_back(a);
    return store;
}

// The caller's environment with the settings given. A setting replaces the
// caller's of that name, and a later setting an earlier one: with both
// present, the program would see whichever comes first.
std::vector<QByteArray> environmentWith(const QStringList &environment)
{
    QMap<QByteArray, std::optional<QByteArray>> settings;
    for (const QString &setting : environment) {
        const QByteArray entry = setting.toUtf8();
        const qsizetype equals = entry.indexOf('=');
        if (equals < 0)
            settings[entry] = std::nullopt;
        else
            settings[entry.left(equals)] = entry;
    }
    std::vector<QByteArray> store;
    for (char **e = environ; *e; ++e) {
        const QByteArray entry(*e);
        if (!settings.contains(entry.left(entry.indexOf('='))))
            store.push_back(entry);
    }
    for (const std::optional<QByteArray> &entry : std::as_const(settings))
        if (entry)
            store.push_back(*entry);
    return store;
}

// A null-ended list of pointers into `store`, which must outlive it.
std::vector<char *> pointersTo(std::vector<QByteArray> &store)
{
    std::vector<char *> pointers;
    for (QByteArray &item : store)
        pointers.push_back(item.data());
    pointers.push_back(nullptr);
    return pointers;
}

QString readAndRemove(const QString &path)
{
    QFile file(path);
    QString text;
    if (file.open(QIODevice::ReadOnly))
        text = QString::fromUtf8(file.readAll());
    file.remove();
    return text;
}

} // namespace

QString brindle()
{
    const QString configured = qEnvironmentVariable("BRINDLE_EXECUTABLE");
    return configured.isEmpty() ? binary("brindle") : configured;
}

QString codesign()
{
    // Set to run the suite against an installed copy instead of the build tree.
    const QString configured = qEnvironmentVariable("BRINDLE_CODESIGN_EXECUTABLE");
    return configured.isEmpty() ? binary("brindle-codesign") : configured;
}

QString builtTemplate()
{
    return QStringLiteral(BRINDLE_TEMPLATE_BUNDLE);
}

Running::Running(const QString &program, const QStringList &arguments, const QStringList &environment,
                 const QString &workingDirectory)
{
    start(program, utf8(arguments), environment, workingDirectory);
}

Running Running::withBytes(const QString &program, const QList<QByteArray> &arguments, const QStringList &environment,
                           const QString &workingDirectory)
{
    Running running;
    running.start(program, arguments, environment, workingDirectory);
    return running;
}

void Running::start(const QString &program, const QList<QByteArray> &arguments, const QStringList &environment,
                    const QString &workingDirectory)
{
    const QString stem = QDir::tempPath() + QStringLiteral("/programs-") + QUuid::createUuid().toString(QUuid::Id128);
    m_outPath = stem + QStringLiteral(".out");
    m_errPath = stem + QStringLiteral(".err");

    std::vector<QByteArray> argStore = argumentsOf(program, arguments);
    std::vector<QByteArray> envStore = environmentWith(environment);
    std::vector<char *> argv = pointersTo(argStore);
    std::vector<char *> envp = pointersTo(envStore);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray outPath = QFile::encodeName(m_outPath);
    const QByteArray errPath = QFile::encodeName(m_errPath);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const QByteArray folder = QFile::encodeName(workingDirectory);
    if (!workingDirectory.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    // Started in its own process group, as a shell starts a job.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    m_started = nowMs();
    if (posix_spawn(&m_pid, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0)
        m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
}

Running::Running(Running &&other) noexcept
    : m_pid(std::exchange(other.m_pid, -1))
    , m_outPath(std::exchange(other.m_outPath, QString()))
    , m_errPath(std::exchange(other.m_errPath, QString()))
    , m_started(other.m_started)
{ }

Running::~Running()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    // Empty once wait() has read them; a moved-from object has none.
    if (!m_outPath.isEmpty()) {
        QFile::remove(m_outPath);
        QFile::remove(m_errPath);
    }
}

void Running::signal(int number) const
{
    if (m_pid > 0)
        ::kill(m_pid, number);
}

Outcome Running::ended(int status)
{
    Outcome outcome;
    m_pid = -1;
    outcome.milliseconds = nowMs() - m_started;
    if (WIFEXITED(status))
        outcome.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        outcome.signal = WTERMSIG(status);
    outcome.out = readAndRemove(m_outPath);
    outcome.err = readAndRemove(m_errPath);
    return outcome;
}

Outcome Running::wait()
{
    if (m_pid <= 0) {
        Outcome outcome;
        outcome.err = QStringLiteral("the program could not be started");
        QFile::remove(m_outPath);
        QFile::remove(m_errPath);
        return outcome;
    }
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    return ended(status);
}

std::optional<Outcome> Running::waitFor(int milliseconds, bool serveEvents)
{
    if (m_pid <= 0)
        return wait();
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid)
            return ended(status);
        if (timer.hasExpired(milliseconds))
            return std::nullopt;
        if (serveEvents)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        else
            ::usleep(2000);
    }
}

Outcome run(const QString &program, const QStringList &arguments, const QStringList &environment,
            const QString &workingDirectory)
{
    return Running(program, arguments, environment, workingDirectory).wait();
}

Outcome runWithBytes(const QString &program, const QList<QByteArray> &arguments, const QStringList &environment,
                     const QString &workingDirectory)
{
    return Running::withBytes(program, arguments, environment, workingDirectory).wait();
}

QList<QByteArray> utf8(const QStringList &arguments)
{
    QList<QByteArray> bytes;
    for (const QString &a : arguments)
        bytes.append(a.toUtf8());
    return bytes;
}

Outcome runOnTerminal(const QString &program, const QList<QByteArray> &arguments, const QStringList &environment,
                      const QString &workingDirectory, int columns, int timeoutMs)
{
    Outcome outcome;
    struct winsize size { };
    size.ws_row = 50;
    size.ws_col = static_cast<unsigned short>(columns);
    int terminal = -1;
    int side = -1;
    if (::openpty(&terminal, &side, nullptr, nullptr, &size) != 0) {
        outcome.err = QStringLiteral("no pseudo-terminal: ") + QString::fromLocal8Bit(std::strerror(errno));
        return outcome;
    }
    ::fcntl(terminal, F_SETFD, FD_CLOEXEC);
    const QString errPath =
        QDir::tempPath() + QStringLiteral("/programs-") + QUuid::createUuid().toString(QUuid::Id128) + ".err";

    std::vector<QByteArray> argStore = argumentsOf(program, arguments);
    std::vector<QByteArray> envStore = environmentWith(environment);
    std::vector<char *> argv = pointersTo(argStore);
    std::vector<char *> envp = pointersTo(envStore);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray errName = QFile::encodeName(errPath);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, side, 1);
    posix_spawn_file_actions_addopen(&actions, 2, errName.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addclose(&actions, side);
    const QByteArray folder = QFile::encodeName(workingDirectory);
    if (!workingDirectory.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    const qint64 started = nowMs();
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(side);
    if (spawned != 0) {
        ::close(terminal);
        QFile::remove(errPath);
        outcome.err = QStringLiteral("the program could not be started");
        return outcome;
    }

    // Read until the program's side closes (EIO), so that a full terminal
    // buffer never holds the program up; then reap it.
    QByteArray out;
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        struct pollfd ready {
            terminal, POLLIN, 0
        };
        const int polled = ::poll(&ready, 1, 100);
        if (polled < 0 && errno == EINTR)
            continue;
        if (timer.hasExpired(timeoutMs)) {
            ::kill(pid, SIGKILL);
            break;
        }
        if (polled == 0)
            continue;
        char buffer[4096];
        const ssize_t got = ::read(terminal, buffer, sizeof buffer);
        if (got > 0)
            out.append(buffer, got);
        else if (got < 0 && errno == EINTR)
            continue;
        else
            break;
    }
    ::close(terminal);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    outcome.milliseconds = nowMs() - started;
    if (WIFEXITED(status))
        outcome.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        outcome.signal = WTERMSIG(status);
    outcome.out = QString::fromUtf8(out.replace("\r\n", "\n"));
    outcome.err = readAndRemove(errPath);
    return outcome;
}

QList<pid_t> childrenOf(pid_t pid)
{
    QList<pid_t> children;
    const QStringList tasks =
        QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &task : tasks) {
        QFile file(QStringLiteral("/proc/%1/task/%2/children").arg(pid).arg(task));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &id : file.readAll().split(' ')) {
            if (!id.trimmed().isEmpty())
                children.append(pid_t(id.trimmed().toInt()));
        }
    }
    return children;
}

} // namespace programs
