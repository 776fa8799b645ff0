#pragma once

#include "BenchRatio.h"
#include "Median.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

// Whole programs timed as a person runs them: each run a fresh process,
// from its start to its end, measured interleaved against a reference.
namespace interleaved {

struct Figures {
    std::vector<double> ms;
    double min() const { return *std::min_element(ms.begin(), ms.end()); }
    double max() const { return *std::max_element(ms.begin(), ms.end()); }
    double median() const { return ::median(ms); }
};

// What one whole program took, as the kernel counts it when it is reaped:
// its CPU and its peak memory include every descendant it waited for, so a
// shell floor counts the tools it ran. The peak is that of the program's own
// memory: runProcess starts it from the small OwnUsage program, so no
// benchmark's memory is carried into it across its exec.
struct Usage {
    double wallMs = 0;
    double cpuMs = 0;  // user + system
    double peakMb = 0; // largest resident set of the program or of one of its waited-for descendants
};

inline double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// One line of OwnUsage's report; fails the benchmark when it ended without.
inline QByteArray reportLine(int fd, const char *program)
{
    QByteArray line;
    char c = 0;
    for (;;) {
        const ssize_t got = read(fd, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || line.size() > 200) {
            std::fprintf(stderr, "no usage reported for %s\n", program);
            std::exit(1);
        }
        if (c == '\n')
            return line;
        line.append(c);
    }
}

// A process started with its standard streams on /dev/null, in `environment`.
// `started` (optional) is called with its id and its start (on nowMs) right
// after the start, and may end it, saying so by returning true; the process is then reaped and its usage returned. A program given
// without a slash is looked up in PATH. Fails the benchmark when the process
// cannot start or ends other than with `expectedStatus` (a process that
// `started` ended counts as expected).
inline Usage runProcess(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
                        int expectedStatus = 0, const std::function<bool(pid_t, double)> &started = {})
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        std::fprintf(stderr, "could not make a pipe\n");
        std::exit(1);
    }
    // The report goes to descriptor 3 of OwnUsage; the write end must not
    // already be 3, or duplicating it there would keep it closed on exec.
    if (ends[1] == 3) {
        ends[1] = fcntl(3, F_DUPFD_CLOEXEC, 4);
        close(3);
    }
    // Beside this benchmark, found without a Qt application object: not
    // every benchmark makes one.
    const QByteArray wrapper =
        (QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath() + QStringLiteral("/OwnUsage"))
            .toLocal8Bit();
    std::vector<QByteArray> argumentBytes{wrapper, QByteArrayLiteral("3"), program.toLocal8Bit()};
    for (const QString &argument : arguments)
        argumentBytes.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &argument : argumentBytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> environmentBytes;
    for (const QString &setting : environment.toStringList())
        environmentBytes.push_back(setting.toLocal8Bit());
    std::vector<char *> envp;
    for (QByteArray &setting : environmentBytes)
        envp.push_back(setting.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 3);
    pid_t wrapperPid = 0;
    const int failed = posix_spawn(&wrapperPid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    const char *name = argumentBytes[2].constData();
    if (failed != 0) {
        std::fprintf(stderr, "could not start %s (is OwnUsage built beside the benchmark?)\n", argv[0]);
        std::exit(1);
    }
    const QList<QByteArray> start = reportLine(ends[0], name).split(' ');
    if (start.size() != 3 || start[0] != "started") {
        std::fprintf(stderr, "could not start %s\n", name);
        std::exit(1);
    }
    const pid_t pid = pid_t(start[1].toInt());
    const double startMs = start[2].toDouble();
    const bool endedByWatcher = started && started(pid, startMs);
    const QList<QByteArray> end = reportLine(ends[0], name).split(' ');
    close(ends[0]);
    int wrapperStatus = 0;
    while (waitpid(wrapperPid, &wrapperStatus, 0) < 0) {
        if (errno != EINTR) {
            std::fprintf(stderr, "could not wait for %s\n", name);
            std::exit(1);
        }
    }
    if (end.size() != 5 || end[0] != "ended") {
        std::fprintf(stderr, "no usage reported for %s\n", name);
        std::exit(1);
    }
    const int status = end[1].toInt();
    Usage figures;
    figures.wallMs = end[2].toDouble() - startMs;
    figures.cpuMs = end[3].toDouble();
    figures.peakMb = end[4].toDouble() / 1024;
    if (!endedByWatcher && !(WIFEXITED(status) && WEXITSTATUS(status) == expectedStatus)) {
        std::fprintf(stderr, "%s %s did not run as expected (status %d)\n", name,
                     qPrintable(arguments.join(' ').left(200)), status);
        std::exit(1);
    }
    return figures;
}

// Fails the benchmark unless the peaks it reports are the programs' own:
// while this process holds 500 MB, /bin/true must show a few MB, and a
// shell holding 40 MB (in a child shell it waited for) must show them.
inline void checkOwnPeaks(const QProcessEnvironment &environment)
{
    std::vector<char> held(size_t(500) << 20);
    for (size_t i = 0; i < held.size(); i += 4096)
        held[i] = char(i);
    const Usage idle = runProcess(QStringLiteral("/bin/true"), {}, environment);
    const Usage holding = runProcess(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("sh -c 'x=$(head -c 40000000 /dev/zero | tr \\\\0 a); echo ${#x}'")},
        environment);
    std::printf("peak memory as measured, while the benchmark holds %zu MB: /bin/true %.1f MB, a shell holding 40 MB "
                "%.1f MB\n",
                held.size() >> 20, idle.peakMb, holding.peakMb);
    if (idle.peakMb > 16 || holding.peakMb < 38 || holding.peakMb > 120) {
        std::fprintf(stderr, "the peak memory measured is not the programs' own\n");
        std::exit(1);
    }
}

// A shell script run by /bin/sh as one process.
inline Usage runShell(const QString &script, const QProcessEnvironment &environment)
{
    return runProcess(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}, environment);
}

// One measured run: `prepare` (untimed) makes what it needs, `work` runs the
// process and returns its usage, `cleanUp` (untimed) removes what it wrote.
// Each gets the number of the run.
struct Step {
    std::function<void(int)> prepare;
    std::function<Usage(int)> work;
    std::function<void(int)> cleanUp;
};

inline Usage measured(const Step &step, int run)
{
    if (step.prepare)
        step.prepare(run);
    const Usage usage = step.work(run);
    if (step.cleanUp)
        step.cleanUp(run);
    return usage;
}

enum class Measure { wall, cpu };

inline double value(const Usage &usage, Measure what)
{
    return what == Measure::cpu ? usage.cpuMs : usage.wallMs;
}

struct Comparison {
    double ratio = 0; // median of the ratios of the pairs
    std::vector<Usage> a, b;
};

// `pairs` pairs of runs of A and B after one warm-up run of each, in the
// order A B, B A, A B, ... so that a change of load weighs on both. Prints
// min, median and max of each, the ratios of the pairs (min, median, max),
// and the median ratio of the pairs in the form bench/run-all.sh collects.
inline Comparison compareSteps(const char *measure, const char *goal, const char *nameA, const Step &a,
                               const char *nameB, const Step &b, int pairs, Measure what = Measure::wall)
{
    measured(a, 1000); // warms the page cache and the dynamic loader for both
    measured(b, 1001);
    Comparison comparison;
    std::vector<double> ratios;
    for (int p = 0; p < pairs; ++p) {
        Usage ua, ub;
        if (p % 2 == 0) {
            ua = measured(a, 2 * p);
            ub = measured(b, 2 * p + 1);
        } else {
            ub = measured(b, 2 * p);
            ua = measured(a, 2 * p + 1);
        }
        comparison.a.push_back(ua);
        comparison.b.push_back(ub);
        ratios.push_back(value(ua, what) / value(ub, what));
    }
    Figures fa, fb, fr;
    for (const Usage &u : comparison.a)
        fa.ms.push_back(value(u, what));
    for (const Usage &u : comparison.b)
        fb.ms.push_back(value(u, what));
    fr.ms = ratios;
    const char *unit = what == Measure::cpu ? "ms CPU" : "ms";
    std::printf("%s\n", measure);
    for (const auto &[name, f] : {std::pair{nameA, &fa}, std::pair{nameB, &fb}})
        std::printf("  %-52s min %8.1f  median %8.1f  max %8.1f %s (%zu runs)\n", name, f->min(), f->median(), f->max(),
                    unit, f->ms.size());
    comparison.ratio = fr.median();
    std::printf("  ratio of the %d interleaved pairs: median %.3f (min %.3f, max %.3f; goal %s)\n", pairs,
                comparison.ratio, fr.min(), fr.max(), goal);
    std::fflush(stdout);
    printRatio(measure, comparison.ratio, goal);
    return comparison;
}

struct Program {
    const char *name; // as the figures name it
    QString path;
    QStringList arguments;
    // The status a run must end with; anything else ends the benchmark.
    int expectedStatus = 0;
};

// `rounds` rounds of A, B, B, A (two pairs each) of whole programs.
inline double compare(const char *measure, const char *goal, const Program &a, const Program &b, int rounds,
                      const QProcessEnvironment &environment)
{
    const auto step = [&environment](const Program &program) {
        return Step{{},
                    [&environment, program](int) {
                        return runProcess(program.path, program.arguments, environment, program.expectedStatus);
                    },
                    {}};
    };
    return compareSteps(measure, goal, a.name, step(a), b.name, step(b), 2 * rounds).ratio;
}

} // namespace interleaved
