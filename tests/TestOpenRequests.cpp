#include "app/SingleInstance.h"
#include "app/window/Builder.h"
#include "app/window/OpenRequests.h"
#include "support/BuilderHarness.h"
#include "support/Fixtures.h"

#include <QDataStream>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMainWindow>
#include <QProcess>
#include <QTest>

using namespace brindle;

namespace {

QString brindleExecutable()
{
    return qEnvironmentVariable("BRINDLE_EXECUTABLE", BRINDLE_BINARY_DIR "/bin/brindle");
}

// Runs a second `brindle` with the arguments while this process keeps
// serving its builder; its exit status, or -1 when it did not end.
int secondStart(const QString &socket, const QStringList &arguments, QString *errorOutput = nullptr,
                const QString &workingDirectory = {})
{
    QProcess process;
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("BRINDLE_SINGLE_INSTANCE_SOCKET", socket);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.start(brindleExecutable(), arguments);
    // Wait with the event loop running: this process answers the request.
    QDeadlineTimer deadline(60000);
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired())
        QTest::qWait(20);
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (errorOutput)
        *errorOutput = QString::fromUtf8(process.readAllStandardError());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

class TestOpenRequests : public QObject {
    Q_OBJECT

private slots:
    void argumentsThatArePaths()
    {
        const QString here = QDir::currentPath();
        QCOMPARE(openRequests::fromArguments({"Game.app"}), QStringList{here + "/Game.app"});
        QCOMPARE(openRequests::fromArguments({"/a/B.app"}), QStringList{"/a/B.app"});
        QCOMPARE(openRequests::fromArguments({"--template", "T.app", "--output", "G.app"}), QStringList());
        QCOMPARE(openRequests::fromArguments({"--EXPORT", "-x", "/a/b.app"}), QStringList{"/a/b.app"});
        QCOMPARE(openRequests::fromArguments({}), QStringList());
    }

    void anOpenRequestNamesExactlyOnePlayer()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        const QStringList before = visibleState(b);
        QVERIFY(!b.applicationOpenFiles({h.path("A.app"), h.path("B.app")}));
        QVERIFY(!b.applicationOpenFiles({}));
        QCOMPARE(visibleState(b), before);
        QVERIFY(h.desktop.alerts.isEmpty());

        // One player that cannot be opened: answered with success, and the
        // window says why it did not open.
        QVERIFY(b.applicationOpenFiles({h.path("Missing.app")}));
        QCOMPARE(h.desktop.alerts.size(), 1);
        QVERIFY(!b.editingPlayer);
    }

    void beforeTheWindowThePlayerWaits()
    {
        BuilderHarness h;
        const QString app = h.exportPlayer({h.disk("Early.po")}, "Early");
        QVERIFY(QFileInfo::exists(app));
        Builder late(h.desktop);
        QVERIFY(late.applicationOpenFiles({app}));
        QCOMPARE(late.pendingPlayer, std::optional<QString>(app));
        QVERIFY(!late.editingPlayer);
        late.applicationDidFinishLaunching();
        QCOMPARE(late.pendingPlayer, std::nullopt);
        QCOMPARE(late.editingPlayer, std::optional<QString>(app));
    }

    void aSecondStartHandsThePlayerToTheRunningWindow()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        const QString app = h.exportPlayer({h.disk("Handed.po")}, "Handed");
        b.newPlayer();
        const QString socket = h.path("builder.socket");
        const auto instance = openRequests::serve(b, socket);
        QVERIFY(instance);

        QCOMPARE(secondStart(socket, {app}), 0);
        QTRY_COMPARE(b.editingPlayer, std::optional<QString>(app));
        QVERIFY(h.desktop.alerts.isEmpty());

        // A relative path is the second start's own working folder's, and
        // Qt's own options are not paths.
        b.newPlayer();
        QCOMPARE(
            secondStart(socket, {"-platform", "offscreen", QFileInfo(app).fileName()}, nullptr, QFileInfo(app).path()),
            0);
        QTRY_COMPARE(b.editingPlayer, std::optional<QString>(app));

        // Two players: refused, nothing opened, and the second start says so.
        b.newPlayer();
        QString error;
        QCOMPARE(secondStart(socket, {app, app}, &error), 1);
        QVERIFY(!error.isEmpty());
        QTest::qWait(50);
        QVERIFY(!b.editingPlayer);

        // A plain second start only brings the window forward.
        QCOMPARE(secondStart(socket, {}), 0);
        QVERIFY(h.desktop.alerts.isEmpty());
    }

    void aStaleSocketIsTakenOverButALiveOneIsNot()
    {
        BuilderHarness h;
        const QString socket = h.path("stale.socket");
        {
            QLocalServer crashed; // leaves its file behind when it is not closed cleanly
            QVERIFY(crashed.listen(socket));
            QVERIFY(QFileInfo::exists(socket));
        }
        fixtures::writeFile(socket, ""); // whatever is left there
        int requests = 0;
        SingleInstance first([&](const QStringList &) {
            ++requests;
            return true;
        });
        QVERIFY(first.listen(socket));
        SingleInstance second([](const QStringList &) { return true; });
        QVERIFY(!second.listen(socket)); // never steals a running builder's socket
        QCOMPARE(secondStart(socket, {"/x/Game.app"}), 0);
        QCOMPARE(requests, 1);
    }

    void malformedRequestsAreDroppedAndServingGoesOn_data()
    {
        QTest::addColumn<QByteArray>("request");
        QByteArray huge;
        QDataStream(&huge, QIODevice::WriteOnly) << quint32(0x7fffffff);
        QTest::newRow("claims two gigabytes") << huge + QByteArray(64, 'x');
        QByteArray wrong;
        QDataStream(&wrong, QIODevice::WriteOnly) << quint32(8);
        QTest::newRow("not a request") << wrong + QByteArray("NOPE\0\0\0\0", 8);
        QByteArray unterminated;
        QDataStream(&unterminated, QIODevice::WriteOnly) << quint32(9);
        QTest::newRow("path without its end") << unterminated + QByteArray("BRN1/a/b.");
    }
    void malformedRequestsAreDroppedAndServingGoesOn()
    {
        QFETCH(QByteArray, request);
        QTemporaryDir dir;
        const QString socket = dir.filePath("s");
        QList<QStringList> received;
        SingleInstance server([&](const QStringList &paths) {
            received << paths;
            return true;
        });
        QVERIFY(server.listen(socket));

        QLocalSocket client;
        client.connectToServer(socket);
        QVERIFY(client.waitForConnected(2000));
        client.write(request);
        client.flush();
        QTRY_COMPARE(client.state(), QLocalSocket::UnconnectedState);
        QVERIFY(received.isEmpty());

        // The next, well-formed request is still served.
        QString path = QStringLiteral("/tmp/new\nline \u00e9.app");
        QCOMPARE(secondStart(socket, {path}), 0);
        QCOMPARE(received, QList<QStringList>({{path}}));
    }
};

QTEST_MAIN(TestOpenRequests)
#include "TestOpenRequests.moc"
