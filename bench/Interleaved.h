#pragma once

#include "BenchRatio.h"
#include "Median.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

// Whole programs timed as a person runs them: each run a fresh process,
// from its start to its end, measured interleaved against a reference.
namespace interleaved {

struct Figures {
    std::vector<double> ms;
    double min() const { return *std::min_element(ms.begin(), ms.end()); }
    double max() const { return *std::max_element(ms.begin(), ms.end()); }
    double median() const { return ::median(ms); }
};

struct Program {
    const char *name; // as the figures name it
    QString path;
    QStringList arguments;
    // The status a run must end with; anything else ends the benchmark.
    int expectedStatus = 0;
};

// Milliseconds from the start of one run to its end.
inline double timeRun(const Program &program, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program.path, program.arguments);
    const bool ended = process.waitForFinished(60000);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (!ended || process.exitStatus() != QProcess::NormalExit || process.exitCode() != program.expectedStatus) {
        std::fprintf(stderr, "%s did not run as expected (%s)\n", program.name, qPrintable(program.path));
        std::exit(1);
    }
    return ms;
}

// `rounds` rounds of A, B, B, A, so that a change of load during the run
// weighs on both; prints min, median and max of each and the ratio of the
// medians (A over B) in the form bench/run-all.sh collects.
inline double compare(const char *measure, const char *goal, const Program &a, const Program &b, int rounds,
                      const QProcessEnvironment &environment)
{
    timeRun(a, environment); // warms the page cache and the dynamic loader for both
    timeRun(b, environment);
    Figures fa, fb;
    for (int r = 0; r < rounds; ++r) {
        fa.ms.push_back(timeRun(a, environment));
        fb.ms.push_back(timeRun(b, environment));
        fb.ms.push_back(timeRun(b, environment));
        fa.ms.push_back(timeRun(a, environment));
    }
    std::printf("%s\n", measure);
    for (const auto &[name, f] : {std::pair{a.name, &fa}, std::pair{b.name, &fb}})
        std::printf("  %-44s min %7.1f  median %7.1f  max %7.1f ms (%zu runs)\n", name, f->min(), f->median(), f->max(),
                    f->ms.size());
    const double ratio = fa.median() / fb.median();
    std::printf("  ratio of medians %.3f (goal %s)\n", ratio, goal);
    printRatio(measure, ratio, goal);
    return ratio;
}

} // namespace interleaved
