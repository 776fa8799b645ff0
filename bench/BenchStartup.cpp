// Start-up times, as whole processes: the builder's window until it is on
// the screen against a minimal Qt Widgets program showing an empty window,
// and the headless forms against a bare Qt Core program printing one line.
// Each pair is measured interleaved (A, B, B, A); the window probes end as
// soon as their window is shown.
#include "Interleaved.h"

#include <QCoreApplication>
#include <QTemporaryDir>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString bin = QCoreApplication::applicationDirPath();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains("DISPLAY") && !environment.contains("WAYLAND_DISPLAY"))
        environment.insert("QT_QPA_PLATFORM", "offscreen");
    // The probes' own socket, so that they never hand over to a builder
    // someone else runs meanwhile.
    QTemporaryDir socketFolder;
    environment.insert("BRINDLE_SINGLE_INSTANCE_SOCKET", socketFolder.filePath("builder.socket"));
    const int rounds = 10;

    interleaved::compare("builder window shown / empty Qt Widgets window shown", "<= 2",
                         {"builder window (WindowStartProbe)", bin + "/WindowStartProbe"},
                         {"empty Qt Widgets window (EmptyWindowProbe)", bin + "/EmptyWindowProbe"}, rounds,
                         environment);

    QTemporaryDir dir;
    const interleaved::Program bareCore{"bare Qt Core program (PrintLineProbe)", bin + "/PrintLineProbe"};
    // A failing export: it stops at the missing template, before any work.
    interleaved::compare(
        "--export start (a failing export) / bare Qt Core program", "<= 2",
        {"brindle --export x.po (no template)", bin + "/brindle", {"--export", dir.filePath("x.po")}, 1}, bareCore,
        rounds, environment);
    interleaved::compare("--blank-disk / bare Qt Core program", "<= 4",
                         {"brindle --blank-disk floppy525 proDOS",
                          bin + "/brindle",
                          {"--blank-disk", "floppy525", "proDOS", dir.filePath("blank.po")}},
                         bareCore, rounds, environment);
    return 0;
}
