#include "app/window/BundleFileDialog.h"
#include "app/window/QtDesktop.h"
#include "app/window/QuitOnSignals.h"

#include "support/Fixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>

using namespace brindle;

class TestQtDesktop : public QObject {
    Q_OBJECT
private slots:
    void runningProcessesAreReadFromProc()
    {
        QtDesktop desktop;
        const QStringList running = desktop.runningExecutables();
        QVERIFY(running.contains(QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath()));
    }

    void terminationSignalsQuitTheEventLoop()
    {
        quitOnSignals::install();
        for (int signal : {SIGTERM, SIGHUP}) {
            bool quitting = false;
            QMetaObject::Connection c = connect(qApp, &QCoreApplication::aboutToQuit, this, [&] { quitting = true; });
            QTimer::singleShot(0, [signal] { ::raise(signal); });
            QTimer failsafe;
            failsafe.setSingleShot(true);
            connect(&failsafe, &QTimer::timeout, qApp, [] { QCoreApplication::exit(2); });
            failsafe.start(5000);
            QCOMPARE(QCoreApplication::exec(), 0); // quit, not the failsafe
            QVERIFY(quitting);
            disconnect(c);
        }
    }

    void aBundleIsChosenLikeAFile_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("typed and Enter") << "typed";
        QTest::newRow("double-clicked (entered)") << "entered";
    }
    void aBundleIsChosenLikeAFile()
    {
        QFETCH(QString, how);
        QTemporaryDir dir;
        const QString player = dir.filePath("Game.app");
        fixtures::writeFile(player + "/Contents/Info.plist", "x");
        BundleFileDialog dialog(nullptr, "Open", {"app"});
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDirectory(dir.path());
        QTimer::singleShot(0, &dialog, [&] {
            if (how == "typed") {
                dialog.selectFile(player);
                dialog.accept();
            } else {
                dialog.setDirectory(player);
                emit dialog.directoryEntered(player);
            }
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(dialog.chosenPaths(), QStringList({QDir::cleanPath(player)}));
    }

    void anOrdinaryFolderIsStillOpened()
    {
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath("Games"));
        BundleFileDialog dialog(nullptr, "Open", {"app"});
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDirectory(dir.path());
        bool stillOpen = false;
        QTimer::singleShot(0, &dialog, [&] {
            emit dialog.directoryEntered(dir.filePath("Games"));
            stillOpen = dialog.isVisible();
            dialog.reject();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY(stillOpen);
    }
};

QTEST_MAIN(TestQtDesktop)
#include "TestQtDesktop.moc"
