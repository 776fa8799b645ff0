/*
 * Tests how file paths given to a builder start reach a window, whether it is the starting
 * process's own or one that is already running. The first tests call the argument parser and
 * Builder::applicationOpenFiles directly, then come tests in which a real second process hands its
 * paths over a local socket. The last ones check where that socket may live and who may be
 * listening on it. Tests with a stranger fork a child that gives up root, so they skip themselves
 * for other users. The helper classes undo their work in destructors, which matters because a
 * failing QVERIFY or QCOMPARE returns from the test at once.
 */
#include "app/window/Builder.h"
#include "app/window/OpenRequests.h"
#include "app/window/SingleInstance.h"
#include "support/BuilderHarness.h"
#include "support/Fixtures.h"
#include "support/Programs.h"

#include <QDataStream>
#include <QDir>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMainWindow>
#include <QTest>

#include <csignal>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace brindle;

namespace {

// Runs a second `brindle` with the arguments while this process keeps
// serving its builder; its exit status, or -1 when it did not end.
int secondStart(const QString &socket, const QStringList &arguments, QString *errorOutput = nullptr,
                const QString &workingDirectory = {})
{
    programs::Running second(programs::brindle(), arguments,
                             {"BRINDLE_SINGLE_INSTANCE_SOCKET=" + socket, "QT_QPA_PLATFORM=offscreen"},
                             workingDirectory);
    // The event loop runs meanwhile: this process answers the request.
    const std::optional<programs::Outcome> outcome = second.waitFor(60000, true);
    // Nothing is written to errorOutput on this path, so the caller's string keeps its old value.
    if (!outcome)
        return -1;
    if (errorOutput)
        *errorOutput = outcome->err;
    // A second start killed by a signal gives -1 too, so a crash can't pass for exit status 0.
    return outcome->signal == 0 ? outcome->exitCode : -1;
}

// Sets an environment variable for one scope; empty `value` removes it.
class ScopedSetting {
public:
    // The initialisers read the old value before the body changes it. The name is kept as a bare
    // pointer, so it must outlive the object; the tests pass string literals.
    ScopedSetting(const char *name, const QString &value)
        : m_name(name)
        , m_old(qgetenv(name))
        , m_had(qEnvironmentVariableIsSet(name))
    {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, QFile::encodeName(value));
    }
    ~ScopedSetting()
    {
        // qgetenv gives an empty array both for an unset variable and for one set to nothing.
        // m_had tells them apart, so that an unset variable does not come back as an empty one.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    QByteArray m_old;
    bool m_had;
};

// The user that stands for a stranger on this machine.
constexpr uid_t strangerUid = 65534;

// A folder owned by the stranger (root makes it; false for anyone else).
bool makeStrangersFolder(const QString &path, mode_t mode = 0700)
{
    const QByteArray native = QFile::encodeName(path);
    // The root check comes first, so other users create nothing. chmod repeats the mode because
    // mkdir's is cut by the umask: with umask 022, a wanted 0777 would end up as 0755.
    return ::geteuid() == 0 && ::mkdir(native.constData(), mode) == 0 && ::chmod(native.constData(), mode) == 0
        && ::chown(native.constData(), strangerUid, strangerUid) == 0;
}

// A local server run by the stranger, in a child process: it answers every
// client "opened" at once and reports how many bytes its first client sent.
// Needs root, to become the stranger.
class StrangersServer {
public:
    explicit StrangersServer(const QString &socketPath)
    {
        // When the pipe can't be made, both members keep their -1, listening() stays false and the
        // destructor has nothing to undo.
        int report[2];
        if (::pipe(report) != 0)
            return;
        const QByteArray native = QFile::encodeName(socketPath);
        m_child = ::fork();
        if (m_child == 0) {
            ::close(report[0]);
            // serve() never returns, so the child can't run on into the parent's code below or
            // into the rest of the test.
            serve(native, report[1]);
        }
        ::close(report[1]);
        m_report = report[0];
        char ready = 0;
        // Blocks until the child has bound and is listening, so a client can connect as soon as
        // listening() is true. If the child exits early, read returns 0, because the parent has
        // closed its own copy of the write end. Reading the 'L' also leaves the byte count as the
        // next thing in the pipe.
        m_listening = m_child > 0 && ::read(m_report, &ready, 1) == 1 && ready == 'L';
    }
    ~StrangersServer()
    {
        // After a failed fork m_child is -1, and kill(-1, ...) would signal every process this
        // user may signal, hence the test for a positive id.
        if (m_child > 0) {
            ::kill(m_child, SIGKILL);
            ::waitpid(m_child, nullptr, 0);
        }
        if (m_report >= 0)
            ::close(m_report);
    }
    bool listening() const { return m_listening; }

    // What the first client sent, once it has gone; empty when no client
    // came within `waitMs`.
    std::optional<int> bytesOfFirstClient(int waitMs)
    {
        // The child reports once, so the count can be fetched only once; a second call finds
        // nothing to read.
        pollfd ready{m_report, POLLIN, 0};
        int received = -1;
        // A child that died without reporting makes poll return 1 for the hang-up, but read then
        // gives 0 bytes and the result is still nullopt. A result of 0 means something else: a
        // client came and left without sending a byte.
        if (::poll(&ready, 1, waitMs) != 1 || ::read(m_report, &received, sizeof received) != sizeof received)
            return std::nullopt;
        return received;
    }

private:
    [[noreturn]] static void serve(const QByteArray &path, int report)
    {
        ::alarm(60);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // One byte less than the array is copied into zeroed memory, so the path always ends in a
        // zero.
        std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
        const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // The group changes before the user, since the process has no right to change its group
        // once it has stopped being root. bind comes after both, so the socket file and the
        // listening process belong to the stranger.
        if (::setgid(strangerUid) != 0 || ::setuid(strangerUid) != 0 || server < 0
            || ::bind(server, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(server, 4) != 0)
            ::_exit(1);
        (void)!::write(report, "L", 1);
        // Accepts a single client and answers it before reading anything, so a client that trusted
        // the answer alone would believe its request was taken.
        const int client = ::accept(server, nullptr, nullptr);
        (void)!::write(client, "1", 1);
        int received = 0;
        char buffer[4096];
        // Runs until the client closes its end or the read fails, which is why the count is
        // reported only after the client has gone.
        for (ssize_t n; (n = ::read(client, buffer, sizeof buffer)) > 0;)
            received += int(n);
        (void)!::write(report, &received, sizeof received);
        ::pause();
        ::_exit(0);
    }

    pid_t m_child = -1;
    int m_report = -1;
    bool m_listening = false;
};

} // namespace

// Qt Test runs each private slot as a test; a slot whose name ends in _data runs before its
// namesake and fills the table of rows that one is repeated for.
class TestOpenRequests : public QObject {
    Q_OBJECT

private slots:
    void argumentsThatArePaths()
    {
        const QString here = QDir::currentPath();
        // A relative path is made absolute against the current folder, so it still means the same
        // file in a process with another working folder.
        QCOMPARE(openRequests::fromArguments({"Game.app"}), QStringList{here + "/Game.app"});
        QCOMPARE(openRequests::fromArguments({"/a/B.app"}), QStringList{"/a/B.app"});
        // The values of --template and --output end in .app but belong to their options, so
        // neither counts as a path to open.
        QCOMPARE(openRequests::fromArguments({"--template", "T.app", "--output", "G.app"}), QStringList());
        // The unknown -x does not swallow the argument after it, unlike the two options above.
        QCOMPARE(openRequests::fromArguments({"--EXPORT", "-x", "/a/b.app"}), QStringList{"/a/b.app"});
        QCOMPARE(openRequests::fromArguments({}), QStringList());
    }

    void anOpenRequestNamesExactlyOnePlayer()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        const QStringList before = visibleState(b);
        // False means the request is refused: two players and an empty list both leave the
        // window's state as it was and raise no alert.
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
        // A second builder on the same desktop that has not finished launching, so requests reach
        // it before its window is ready.
        Builder late(h.desktop);
        QVERIFY(late.applicationOpenFiles({app}));
        // The path is only parked here. applicationDidFinishLaunching() opens it and empties
        // pendingPlayer, so it can't be opened twice.
        QCOMPARE(late.pendingPlayer, std::optional<QString>(app));
        QVERIFY(!late.editingPlayer);
        late.applicationDidFinishLaunching();
        QCOMPARE(late.pendingPlayer, std::nullopt);
        QCOMPARE(late.editingPlayer, std::optional<QString>(app));
    }

    // A file manager's Open With, `brindle game.woz`: disk images join the
    // player as dropped ones do, before the window or once it is there.
    void diskImagesHandedOverJoinThePlayer()
    {
        BuilderHarness h;
        const QString first = h.disk("Karateka.dsk");
        const QString second = h.disk("Side B.po", 819200);
        Builder late(h.desktop);
        QVERIFY(late.applicationOpenFiles({first}));
        QCOMPARE(late.pendingDisks, QStringList{first});
        late.applicationDidFinishLaunching();
        QCOMPARE(late.disks(), QStringList{first});
        // The player has no name yet, so it takes the first disk's file name without its ending:
        // Karateka.dsk gives "Karateka".
        QCOMPARE(late.appName->text(), "Karateka");
        QVERIFY(late.pendingDisks.isEmpty());

        // The running window adds them; one already there changes nothing.
        QVERIFY(late.applicationOpenFiles({second, first}));
        // The list was {first}; second is appended and the repeated first is skipped, so the order
        // is that of joining, not that of the request. The extra parentheses keep the macro from
        // splitting its argument at the comma.
        QCOMPARE(late.disks(), (QStringList{first, second}));
        QVERIFY(h.desktop.alerts.isEmpty());
        // Disks and a player together are no request the window takes.
        QVERIFY(!late.applicationOpenFiles({first, h.path("A.app")}));
        QCOMPARE(late.disks().size(), 2);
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
        // Retries while the event loop runs, so it also passes when the player opens only after
        // the second start has had its answer.
        QTRY_COMPARE(b.editingPlayer, std::optional<QString>(app));
        QVERIFY(h.desktop.alerts.isEmpty());

        // A relative path is the second start's own working folder's, and
        // Qt's own options are not paths.
        b.newPlayer();
        // Only the bare file name is passed, with the player's folder as working folder. If
        // "offscreen" were taken for a path, the request would name two files and be refused with
        // status 1.
        QCOMPARE(
            secondStart(socket, {"-platform", "offscreen", QFileInfo(app).fileName()}, nullptr, QFileInfo(app).path()),
            0);
        QTRY_COMPARE(b.editingPlayer, std::optional<QString>(app));

        // Two players: refused, nothing opened, and the second start says so.
        b.newPlayer();
        QString error;
        QCOMPARE(secondStart(socket, {app, app}, &error), 1);
        QVERIFY(!error.isEmpty());
        // Gives a wrongly accepted request time to open something; without the wait, the check
        // below could pass too early.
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
        // Makes sure that something occupies the path, whether or not the server above removed its
        // own socket file. The first instance has to get past it to listen.
        fixtures::writeFile(socket, ""); // whatever is left there
        int requests = 0;
        SingleInstance first([&](const QStringList &) {
            ++requests;
            return true;
        });
        QVERIFY(first.listen(socket));
        SingleInstance second([](const QStringList &) { return true; });
        QVERIFY(!second.listen(socket)); // never steals a running builder's socket
        // The failed attempt must also leave the first instance reachable: this request still
        // arrives there, and exactly once.
        QCOMPARE(secondStart(socket, {"/x/Game.app"}), 0);
        QCOMPARE(requests, 1);
    }

    void malformedRequestsAreDroppedAndServingGoesOn_data()
    {
        QTest::addColumn<QByteArray>("request");
        QByteArray huge;
        // A request starts with its length as four big-endian bytes. This one announces 2147483647
        // bytes but sends 64 and keeps the connection open, so the server has to give up on the
        // length alone and not wait for the rest.
        QDataStream(&huge, QIODevice::WriteOnly) << quint32(0x7fffffff);
        QTest::newRow("claims two gigabytes") << huge + QByteArray(64, 'x');
        QByteArray wrong;
        QDataStream(&wrong, QIODevice::WriteOnly) << quint32(8);
        // The length of 8 is correct, so only the content is wrong. The size is passed explicitly
        // because the constructor would otherwise stop at the first zero byte.
        QTest::newRow("not a request") << wrong + QByteArray("NOPE\0\0\0\0", 8);
        QByteArray unterminated;
        QDataStream(&unterminated, QIODevice::WriteOnly) << quint32(9);
        // Here the length and the leading BRN1 are right, 4 + 5 = 9 bytes, which leaves the
        // unfinished path as the only reason to drop the request.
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
        // The client never disconnects by itself, so reaching this state shows that the server
        // hung up.
        QTRY_COMPARE(client.state(), QLocalSocket::UnconnectedState);
        QVERIFY(received.isEmpty());

        // The next, well-formed request is still served.
        QString path = QStringLiteral("/tmp/new\nline \u00e9.app");
        // The line break and the accented letter must arrive unchanged within one path, so a line
        // break can't serve as the separator between paths.
        QCOMPARE(secondStart(socket, {path}), 0);
        QCOMPARE(received, QList<QStringList>({{path}}));
    }

    void theSocketLivesOnlyInAFolderOfTheUsersOwn_data()
    {
        QTest::addColumn<QString>("runtime");  // the runtime folder: "own", "wide" (0755) or "none"
        QTest::addColumn<QString>("fallback"); // what "brindle-<uid>" in the temporary folder is beforehand
        QTest::addColumn<QString>("expected"); // "runtime", "fallback" or "none"
        QTest::newRow("the runtime folder") << "own"
                                            << "missing"
                                            << "runtime";
        QTest::newRow("no runtime folder: one of the user's own is made") << "none"
                                                                          << "missing"
                                                                          << "fallback";
        // The folder is the user's own, but its mode of 0755 rules it out, and the search moves on
        // to the temporary folder.
        QTest::newRow("a runtime folder others can enter") << "wide"
                                                           << "missing"
                                                           << "fallback";
        QTest::newRow("the user's own folder from before") << "none"
                                                           << "own"
                                                           << "fallback";
        // From here on the fallback name is already taken by something unsuitable. The answer is
        // then no socket at all, not another name or a repaired folder.
        QTest::newRow("a stranger's folder") << "none"
                                             << "stranger's"
                                             << "none";
        QTest::newRow("a link to the user's own folder") << "none"
                                                         << "link"
                                                         << "none";
        QTest::newRow("the user's folder, open to all") << "none"
                                                        << "wide"
                                                        << "none";
        QTest::newRow("a file") << "none"
                                << "file"
                                << "none";
    }
    void theSocketLivesOnlyInAFolderOfTheUsersOwn()
    {
        QFETCH(QString, runtime);
        QFETCH(QString, fallback);
        QFETCH(QString, expected);
        QTemporaryDir scratch;
        const QString runtimeFolder = scratch.filePath("run");
        const QString temporary = scratch.filePath("tmp");
        QVERIFY(QDir().mkpath(temporary));
        const QString perUser = temporary + QStringLiteral("/brindle-%1").arg(::geteuid());
        if (runtime != "none") {
            QVERIFY(QDir().mkdir(runtimeFolder));
            // The mode is set separately because the umask affects mkdir, and these rows depend on
            // the exact bits.
            QVERIFY(::chmod(QFile::encodeName(runtimeFolder).constData(), runtime == "own" ? 0700 : 0755) == 0);
        }
        const QByteArray nativePerUser = QFile::encodeName(perUser);
        // "missing" matches none of these branches, so nothing exists at the path and socketPath()
        // has to make the folder itself.
        if (fallback == "own" || fallback == "wide") {
            QVERIFY(::mkdir(nativePerUser.constData(), 0700) == 0);
            QVERIFY(::chmod(nativePerUser.constData(), fallback == "own" ? 0700 : 0777) == 0);
        } else if (fallback == "stranger's") {
            if (!makeStrangersFolder(perUser))
                QSKIP("only root can make a stranger's folder");
        } else if (fallback == "link") {
            QVERIFY(QDir().mkdir(scratch.filePath("elsewhere")));
            QVERIFY(QFile::link(scratch.filePath("elsewhere"), perUser));
        } else if (fallback == "file") {
            fixtures::writeFile(perUser, "");
        }

        // Removed so that a value from the tester's own environment can't decide the result. These
        // objects need names: an unnamed one would restore its variable at the end of its own
        // statement.
        const ScopedSetting noSetting("BRINDLE_SINGLE_INSTANCE_SOCKET", {});
        const ScopedSetting runtimeSetting("XDG_RUNTIME_DIR", runtime == "none" ? QString() : runtimeFolder);
        const ScopedSetting temporarySetting("TMPDIR", temporary);
        const std::optional<QString> socket = SingleInstance::socketPath();
        const QString name = QStringLiteral("/brindle-%1.socket").arg(::geteuid());
        if (expected == "runtime")
            QCOMPARE(socket, std::optional<QString>(runtimeFolder + name));
        else if (expected == "fallback")
            QCOMPARE(socket, std::optional<QString>(perUser + name));
        else
            QCOMPARE(socket, std::nullopt);
        if (expected == "fallback") {
            struct stat status { };
            // lstat looks at the entry itself and does not follow a link. The mask below drops the
            // file type bits, leaving the permissions, which must be exactly 0700.
            QVERIFY(::lstat(nativePerUser.constData(), &status) == 0);
            QCOMPARE(status.st_mode & 07777, mode_t(0700));
        }
    }

    void theSettingNeedsAFolderOfTheUsersOwnToo()
    {
        QTemporaryDir scratch;
        QVERIFY(QDir().mkdir(scratch.filePath("open")));
        QVERIFY(::chmod(QFile::encodeName(scratch.filePath("open")).constData(), 0755) == 0);
        {
            // QTemporaryDir creates its folder with mode 0700, so a socket directly inside it is
            // accepted. The inner scope ends before the variable is set again.
            const ScopedSetting setting("BRINDLE_SINGLE_INSTANCE_SOCKET", scratch.filePath("builder.socket"));
            QCOMPARE(SingleInstance::socketPath(), std::optional<QString>(scratch.filePath("builder.socket")));
        }
        const ScopedSetting setting("BRINDLE_SINGLE_INSTANCE_SOCKET", scratch.filePath("open/builder.socket"));
        // An unsuitable setting gives no path at all; the search does not fall back to the runtime
        // or temporary folder.
        QCOMPARE(SingleInstance::socketPath(), std::nullopt);
    }

    void aStrangersServerIsToldNothing()
    {
        QTemporaryDir scratch;
        const QString folder = scratch.filePath("stranger");
        // The temporary folder is root's with mode 0700. Search permission for others (0711) lets
        // the stranger pass through it to bind in the folder below.
        if (!makeStrangersFolder(folder) || ::chmod(QFile::encodeName(scratch.path()).constData(), 0711) != 0)
            QSKIP("only root can run a server as a stranger");
        StrangersServer stranger(folder + "/brindle.socket");
        QVERIFY(stranger.listening());
        QCOMPARE(SingleInstance::handOff(folder + "/brindle.socket", {"/x/Secret.app"}), SingleInstance::HandOff::none);
        // Zero, not nullopt: handOff() did connect, then left without sending the path, although
        // the server had already answered.
        QCOMPARE(stranger.bytesOfFirstClient(10000), std::optional<int>(0));
    }

    void aSquattedTemporaryFolderGivesAWindowWithoutTheHandoff()
    {
        // Without a runtime folder, a stranger made the folders a builder
        // would use in the temporary folder first ("brindle-<uid>", and
        // Qt's own "runtime-<user>"), and listens in the first and at the
        // name a builder once used beside them.
        QTemporaryDir scratch;
        const QString perUser = scratch.filePath(QStringLiteral("brindle-%1").arg(::geteuid()));
        const passwd *user = ::getpwuid(::geteuid());
        // Mode 01777 on the outer folder copies a usual shared temporary folder. The stranger
        // needs write access there to bind the second socket beside the folders.
        if (!user || !makeStrangersFolder(perUser, 0777)
            || !makeStrangersFolder(
                scratch.filePath(QStringLiteral("runtime-") + QString::fromLocal8Bit(user->pw_name)))
            || ::chmod(QFile::encodeName(scratch.path()).constData(), 01777) != 0)
            QSKIP("only root can squat as a stranger");
        const QString name = QStringLiteral("brindle-%1.socket").arg(::geteuid());
        StrangersServer inside(perUser + QLatin1Char('/') + name);
        StrangersServer beside(scratch.filePath(name));
        QVERIFY(inside.listening());
        QVERIFY(beside.listening());

        programs::Running builder(programs::brindle(), {"/x/Secret.app"},
                                  {"BRINDLE_SINGLE_INSTANCE_SOCKET", "XDG_RUNTIME_DIR", "TMPDIR=" + scratch.path(),
                                   "QT_QPA_PLATFORM=offscreen"});
        // A builder that handed over would have ended at once with status 0.
        QCOMPARE(builder.waitFor(3000), std::nullopt);
        // Nullopt is stricter than the 0 of the previous test: no client has come and gone at
        // either socket. No waiting is needed, as the builder has already had its three seconds.
        QCOMPARE(inside.bytesOfFirstClient(0), std::nullopt);
        QCOMPARE(beside.bytesOfFirstClient(0), std::nullopt);
    }
};

// QTEST_MAIN creates the application object that the widgets and the event loop need before it
// runs the tests. The moc file is included after the class because a Q_OBJECT class defined in a
// .cpp file needs its generated code in the same unit.
QTEST_MAIN(TestOpenRequests)
#include "TestOpenRequests.moc"
