// The Qt desktop's own panels on a real X display, driven by keystrokes
// from xdotool as a person would type them.
#include "app/window/FocusAfterDialogs.h"
#include "app/window/QtDesktop.h"
#include "bundle/PlayerExporter.h"
#include "platform/PropertyList.h"
#include "support/Fixtures.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace brindle;

namespace {

// Runs `steps` (xdotool commands, one a line) once the window titled
// `title` is shown, while the caller's panel runs modally.
class Keystrokes {
public:
    Keystrokes(const QString &title, const QStringList &steps)
    {
        QString script =
            QStringLiteral("xdotool search --sync --onlyvisible --name '^%1$' windowactivate --sync\n").arg(title);
        for (const QString &step : steps)
            script += QStringLiteral("sleep 0.4\nxdotool %1\n").arg(step);
        QTimer::singleShot(0, [this, script] { m_process.start(QStringLiteral("bash"), {"-c", script}); });
    }
    ~Keystrokes() { m_process.waitForFinished(20000); }

private:
    QProcess m_process;
};

QString typed(const QString &text)
{
    return QStringLiteral("type --delay 15 '%1'").arg(text);
}

} // namespace

class TestRealPanels : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs a real X display (runs under xvfb-run)");
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool is not installed");
    }

    // Without a window manager (as under xvfb-run) nothing else gives the
    // keyboard back once a dialog closes.
    void aClosedDialogGivesTheKeyboardBack_data()
    {
        QTest::addColumn<bool>("overTheWindow");
        QTest::newRow("dialog over the window") << true;
        QTest::newRow("alert without a parent") << false;
    }
    void aClosedDialogGivesTheKeyboardBack()
    {
        QFETCH(bool, overTheWindow);
        static const bool installed = [] {
            focusAfterDialogs::install();
            return true;
        }();
        Q_UNUSED(installed);
        QMainWindow window;
        window.resize(300, 200);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QMessageBox box(QMessageBox::Warning, "Alert Test", "Something", QMessageBox::Ok,
                        overTheWindow ? &window : nullptr);
        QTimer::singleShot(300, &box, [&box] { box.accept(); });
        box.exec();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &window, 3000);
    }

    void replacingAFileIsAskedAndRefusing()
    {
        QTemporaryDir dir;
        const QString notes = fixtures::writeFile(dir.filePath("notes.app"), "someone's notes");
        QtDesktop desktop;
        std::optional<QString> chosen;
        {
            // Enter, then the question's default (No), then Escape closes the panel.
            const Keystrokes person("Save Test",
                                    {"key ctrl+a", typed(notes), "key Return", "key Return", "key Escape"});
            chosen =
                desktop.runSavePanel(nullptr, {.title = "Save Test", .suggestedName = "x.app", .extensions = {"app"}});
        }
        QCOMPARE(chosen, std::nullopt);
        QCOMPARE(fixtures::entries(dir.path()), QStringList{"notes.app"});
        QCOMPARE(QFile(notes).size(), qint64(15));

        {
            // Cancel is the default: Tab reaches Replace, Space presses it.
            const Keystrokes person("Save Test", {"key ctrl+a", typed(notes), "key Return", "key Tab", "key space"});
            chosen =
                desktop.runSavePanel(nullptr, {.title = "Save Test", .suggestedName = "x.app", .extensions = {"app"}});
        }
        QCOMPARE(chosen, std::optional(notes));
    }

    void theExtensionIsAdded()
    {
        QTemporaryDir dir;
        QtDesktop desktop;
        std::optional<QString> chosen;
        {
            const Keystrokes person("Save Test", {"key ctrl+a", typed(dir.filePath("NoExt")), "key Return"});
            chosen =
                desktop.runSavePanel(nullptr, {.title = "Save Test", .suggestedName = "x.app", .extensions = {"app"}});
        }
        QCOMPARE(chosen, std::optional(dir.filePath("NoExt.app")));
    }

    // A panel offering archives beside players: the chosen type's extension
    // is the one a bare name gets, and its refusal the one shown.
    void theChosenTypeGivesTheExtension_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("players") << 0 << "NoExt.app";
        QTest::newRow("zip archives") << 1 << "NoExt.zip";
        QTest::newRow("disk images") << 2 << "NoExt.dmg";
    }

    void theChosenTypeGivesTheExtension()
    {
        QFETCH(int, filter);
        QFETCH(QString, chosen);
        QTemporaryDir dir;
        QtDesktop desktop;
        QStringList offered;
        // As a person picks the type from the panel's list, then types a bare name.
        QTimer::singleShot(500, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            auto *types = dialog ? dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo")) : nullptr;
            if (!types) {
                if (dialog)
                    dialog->reject();
                return;
            }
            offered = dialog->nameFilters();
            types->setCurrentIndex(filter);
            // What the list says when a person picks an entry.
            emit types->activated(filter);
            emit types->textActivated(types->itemText(filter));
            dialog->setDirectory(dir.path());
            if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                name->setText(QStringLiteral("NoExt"));
            static_cast<QDialog *>(dialog)->accept(); // as its Save button does
        });
        const std::optional<QString> result = desktop.runSavePanel(
            nullptr,
            {.title = "Save Test",
             .suggestedName = "x.app",
             .extensions = {"app"},
             .filterName = "Players",
             .otherTypes = {{.filterName = "Zip archive", .extension = "zip", .refusal = "taken"},
                            {.filterName = "Disk image", .extension = "dmg", .refusal = "taken"}}});
        QCOMPARE(offered, QStringList({"Players (*.app)", "Zip archive (*.zip)", "Disk image (*.dmg)"}));
        QCOMPARE(result.value_or("(cancelled)"), dir.filePath(chosen));
    }

    void aTypedFileThatIsNoDiskIsRefused()
    {
        QTemporaryDir dir;
        const QString picture = fixtures::writeFile(dir.filePath("fake.png"), QByteArray(5000, 'p'));
        const QString notes = fixtures::writeFile(dir.filePath("notes.dsk"), "shopping list\n");
        const QString disk = fixtures::makeDiskImage(dir.filePath("Game.po"), 143360);
        QtDesktop desktop;
        const Desktop::OpenPanel panel{.title = "Open Test",
                                       .extensions = {"po", "dsk"},
                                       .filterName = "Disk images",
                                       .allowsMultiple = true,
                                       .offersAllFiles = true,
                                       .accepts = [](const QString &path) { return QFileInfo(path).size() == 143360; },
                                       .refusal = "Not a disk."};
        for (const QString &refused : {picture, notes}) {
            QStringList chosen;
            {
                // Enter, the refusal's OK, then Escape: the panel stayed open.
                const Keystrokes person("Open Test",
                                        {"key ctrl+a", typed(refused), "key Return", "key Return", "key Escape"});
                chosen = desktop.runOpenPanel(nullptr, panel);
            }
            QCOMPARE(chosen, QStringList());
        }
        QStringList chosen;
        {
            const Keystrokes person("Open Test", {"key ctrl+a", typed(disk), "key Return"});
            chosen = desktop.runOpenPanel(nullptr, panel);
        }
        QCOMPARE(chosen, QStringList{disk});
    }

    void theStandInPlayerShowsAWindowThatItsKeysClose_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::newRow("Escape") << "Escape";
        QTest::newRow("Ctrl+Q") << "ctrl+q";
    }
    void theStandInPlayerShowsAWindowThatItsKeysClose()
    {
        QFETCH(QString, keys);
        QTemporaryDir dir;
        qputenv("BRINDLE_CODESIGN", fixtures::makeRecordingTool(dir.filePath("sign"), dir.filePath("log"), 0).toUtf8());
        const QString app = dir.filePath("Karateka.app");
        PlayerExporter::exportPlayer(
            {.settings = {.disks = {fixtures::makeDiskImage(dir.filePath("Karateka.dsk"), 143360)},
                          .diskNames = QStringList{"Karateka Disk"},
                          .startupSlot = 6},
             .templateBundle = QStringLiteral(BRINDLE_TEMPLATE_BUNDLE),
             .destination = app});
        qunsetenv("BRINDLE_CODESIGN");
        const QString executable =
            *PropertyList::readFile(app + "/Contents/Info.plist").stringValue("CFBundleExecutable");

        QProcess player;
        player.start(app + "/Contents/MacOS/" + executable, {"--temporary-player"});
        QVERIFY(player.waitForStarted());
        // It shows its own window (named after the player) and stays until a key closes it.
        QProcess find;
        find.start("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^Karateka$"});
        QVERIFY(find.waitForFinished(20000));
        QVERIFY2(find.exitCode() == 0, "no window of the player");
        QVERIFY(!player.waitForFinished(500));
        QCOMPARE(QProcess::execute("xdotool", {"key", keys}), 0);
        QVERIFY(player.waitForFinished(10000));
        QCOMPARE(player.exitCode(), 0);
        const QString out = QString::fromUtf8(player.readAllStandardOutput());
        QVERIFY2(out.contains("Disk 1: Karateka Disk (Karateka.dsk)"), qPrintable(out));
        QVERIFY2(out.contains("Drive: slot 6, 5.25-inch drive 1: Karateka Disk"), qPrintable(out));
    }
};

QTEST_MAIN(TestRealPanels)
#include "TestRealPanels.moc"
