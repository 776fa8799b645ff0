// brindle --batch stopped by a signal in the middle of large exports: no
// new player starts, the running ones remove their own work, the summary is
// printed and the program ends with the signal; the output folder holds
// only whole players and no work folders.
#include "support/Fixtures.h"
#include "support/Programs.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>

namespace {

QStringList everything(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestBatchStop : public QObject {
    Q_OBJECT

private slots:
    void signalsInTheMiddleOfLargeExports_data();
    void signalsInTheMiddleOfLargeExports();
};

void TestBatchStop::signalsInTheMiddleOfLargeExports_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("Ctrl-C") << SIGINT;
    QTest::newRow("SIGTERM") << SIGTERM;
}

void TestBatchStop::signalsInTheMiddleOfLargeExports()
{
    QFETCH(int, signalNumber);
    QTemporaryDir dir;
    const QString root = dir.filePath("collection");
    const QString out = dir.filePath("out");
    constexpr int titles = 4;
    for (int i = 0; i < titles; ++i)
        fixtures::writeDataFile(QString("%1/Volume %2.hdv").arg(root).arg(i), qint64(192) << 20);
    const QString templateBundle = fixtures::makeTemplateBundle(dir.filePath("Template.app"));

    programs::Running running(programs::brindle(),
                              {"--batch", root, "--template", templateBundle, "--output-dir", out, "--jobs", "2"}, {},
                              dir.path());
    // Stopped while the disks of the first players are being copied.
    std::optional<programs::Outcome> early;
    while (!early && fixtures::hiddenWork(out).isEmpty())
        early = running.waitFor(2);
    QVERIFY2(!early, "the batch ended before it could be stopped");
    QTest::qWait(30);
    const bool underWay = !fixtures::hiddenWork(out).isEmpty();
    running.signal(signalNumber);
    const programs::Outcome stopped = running.wait();
    QVERIFY2(underWay, "no export was under way when the signal came");

    QCOMPARE(stopped.signal, signalNumber); // ended by the signal itself
    QVERIFY2(stopped.out.contains("; stopped before "), qPrintable(stopped.out));
    QVERIFY2(stopped.out.contains(QString(" of %1 players.").arg(titles)), qPrintable(stopped.out));
    QVERIFY2(!stopped.out.contains("It was still running"), qPrintable(stopped.out));
    // The players under way were told to stop and ended, each with its line, before the summary.
    const QStringList lines = stopped.out.split('\n');
    const qsizetype summary = lines.indexOf(QRegularExpression("^Made .*; stopped before .*"));
    QVERIFY(summary > 0);
    QVERIFY2(lines.mid(0, summary).filter(QRegularExpression("^stopped " + QRegularExpression::escape(out))).size()
                 >= 1,
             qPrintable(stopped.out));
    QVERIFY2(!stopped.out.contains("\nfailed "), qPrintable(stopped.out));

    const QStringList left = everything(out);
    QVERIFY2(fixtures::hiddenWork(out).isEmpty(), qPrintable(left.join(", ")));
    QVERIFY(left.size() < titles);
    for (const QString &name : left) {
        QVERIFY2(!name.startsWith('.'), qPrintable(name));
        const programs::Outcome info = programs::run(programs::brindle(), {"--info", out + "/" + name}, {}, dir.path());
        QVERIFY2(info.exitCode == 0, qPrintable(name + ": " + info.err));
    }
}

QTEST_GUILESS_MAIN(TestBatchStop)
#include "TestBatchStop.moc"
