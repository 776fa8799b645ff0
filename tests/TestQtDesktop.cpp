#include "app/window/AlertText.h"
#include "app/window/BundleFileDialog.h"
#include "app/window/QtDesktop.h"
#include "app/window/QuitOnSignals.h"
#include "bundle/PlayerExporter.h"

#include "platform/Resources.h"
#include "support/Fixtures.h"

#include <QImage>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include <csignal>
#include <functional>

using namespace brindle;

namespace {

// An alert's text as typed: without the marks that keep its paths whole.
QString unbroken(QString text)
{
    return text.remove(QChar(0x200B)).replace(QChar(0x00A0), ' ').replace(QChar(0x2011), '-');
}

// Runs `run` (which shows one panel) and answers the panel: `answer` gets
// it once shown and chooses or cancels; returns the folder it opened in.
QString folderShownBy(const std::function<void()> &run, const std::function<void(BundleFileDialog &)> &answer)
{
    QString shown;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<BundleFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = dialog->directory().absolutePath();
        answer(*dialog);
    });
    run();
    return shown;
}

} // namespace

class TestQtDesktop : public QObject {
    Q_OBJECT
    // The home of this test: Qt would keep its panels' history under it.
    QTemporaryDir m_home;
    QString m_qtHistory;

private slots:
    void initTestCase()
    {
        qputenv("HOME", m_home.path().toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
        m_qtHistory = QSettings(QSettings::UserScope, "QtProject").fileName();
    }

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

    void saveNamesGetTheirExtension_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("extensions");
        QTest::addColumn<QString>("chosen");
        const QStringList player{"app"};
        const QStringList disk{"po", "woz", "dsk", "do", "2mg", "2img", "hdv", "nib"};
        QTest::newRow("player without one") << "NoExt" << player << "NoExt.app";
        QTest::newRow("player with one") << "Game.app" << player << "Game.app";
        QTest::newRow("player in capitals") << "Game.APP" << player << "Game.APP";
        QTest::newRow("player with a dot in its name") << "Dr. J" << player << "Dr. J.app";
        QTest::newRow("player named only the extension") << ".app" << player << ".app.app";
        QTest::newRow("disk without one") << "Work" << disk << "Work.po";
        QTest::newRow("disk with another disk extension") << "Work.dsk" << disk << "Work.dsk";
        QTest::newRow("disk with a version number") << "Work 1.2" << disk << "Work 1.2.po";
        QTest::newRow("no extension asked") << "Notes" << QStringList{} << "Notes";
    }
    void saveNamesGetTheirExtension()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, extensions);
        QFETCH(QString, chosen);
        QTemporaryDir dir;
        BundleFileDialog dialog(nullptr, "Save", {"app"});
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setSaveExtensions(extensions);
        dialog.setDirectory(dir.path());
        bool asked = false;
        dialog.confirmReplace = [&](const QString &) { return asked = true; };
        QTimer::singleShot(0, &dialog, [&] {
            dialog.selectFile(typed);
            dialog.accept();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(dialog.chosenPaths(), QStringList({QDir(dir.path()).filePath(chosen)}));
        QVERIFY(!asked); // nothing was there
    }

    void theFileListShowsWholeSizesTypesAndDates()
    {
        QTemporaryDir dir;
        fixtures::makeDiskImage(dir.filePath("Game.po"), 143360);
        fixtures::writeFile(dir.filePath("Read Me.txt"), "a few words\n");
        BundleFileDialog dialog(nullptr, "Open", {});
        dialog.setDirectory(dir.path());
        auto *list = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
        QVERIFY(list);
        dialog.show();
        QTRY_COMPARE(list->model()->rowCount(list->rootIndex()), 2);
        QVERIFY(dialog.width() >= 860);
        // The columns follow their texts, whatever widths Qt kept from its last panel.
        for (int column = 1; column < list->header()->count(); ++column)
            QCOMPARE(list->header()->sectionResizeMode(column), QHeaderView::ResizeToContents);
        for (int column = 1; column < list->header()->count(); ++column)
            for (int row = 0; row < 2; ++row) {
                const QModelIndex index = list->model()->index(row, column, list->rootIndex());
                QTRY_VERIFY2(list->header()->sectionSize(column) >= list->sizeHintForIndex(index).width(),
                             qPrintable(index.data().toString()));
            }
    }

    void aSavePanelListsItsOwnType_data()
    {
        QTest::addColumn<QString>("filterName");
        QTest::addColumn<QStringList>("extensions");
        QTest::addColumn<QString>("listed");
        QTest::newRow("player") << "Players" << QStringList{"app"} << "Players (*.app)";
        QTest::newRow("blank disk, other disk names kept")
            << "Disk images" << QStringList{"2mg", "po", "woz"} << "Disk images (*.2mg)";
    }
    void aSavePanelListsItsOwnType()
    {
        QFETCH(QString, filterName);
        QFETCH(QStringList, extensions);
        QFETCH(QString, listed);
        QtDesktop desktop;
        QStringList filters;
        QTimer::singleShot(0, [&] {
            if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                filters = dialog->nameFilters();
                dialog->reject();
            }
        });
        const std::optional<QString> chosen = desktop.runSavePanel(
            nullptr, {.title = "Save", .suggestedName = "x", .extensions = extensions, .filterName = filterName});
        QCOMPARE(chosen, std::nullopt);
        QCOMPARE(filters, QStringList{listed});
    }

    void replacingIsAskedAndCanBeRefused_data()
    {
        QTest::addColumn<QString>("existing"); // "file" or "folder"
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("replace");
        QTest::newRow("a file, refused") << "file"
                                         << "Notes.app" << false;
        QTest::newRow("a file, replaced") << "file"
                                          << "Notes.app" << true;
        QTest::newRow("a player, refused") << "folder"
                                           << "Game.app" << false;
        QTest::newRow("a player typed without its extension, replaced") << "folder"
                                                                        << "Game" << true;
        QTest::newRow("a player double-clicked, refused") << "entered"
                                                          << "Game.app" << false;
    }
    void replacingIsAskedAndCanBeRefused()
    {
        QFETCH(QString, existing);
        QFETCH(QString, typed);
        QFETCH(bool, replace);
        QTemporaryDir dir;
        const QString target = dir.filePath(existing == "file" ? "Notes.app" : "Game.app");
        if (existing == "file")
            fixtures::writeFile(target, "someone's file");
        else
            fixtures::writeFile(target + "/Contents/Info.plist", "x");
        BundleFileDialog dialog(nullptr, "Save", {"app"});
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setSaveExtensions({"app"});
        dialog.setDirectory(dir.path());
        QStringList asked;
        dialog.confirmReplace = [&](const QString &path) {
            asked << path;
            return replace;
        };
        bool stillOpen = false;
        QTimer::singleShot(0, &dialog, [&] {
            if (existing == "entered") {
                dialog.setDirectory(target);
                emit dialog.directoryEntered(target);
            } else {
                dialog.selectFile(typed);
                dialog.accept();
            }
            stillOpen = dialog.isVisible();
            if (stillOpen)
                dialog.reject(); // the person then cancels the panel
        });
        const int result = dialog.exec();
        QCOMPARE(asked, QStringList({QDir::cleanPath(target)}));
        QCOMPARE(stillOpen, !replace);
        QCOMPARE(result, int(replace ? QDialog::Accepted : QDialog::Rejected));
        if (replace)
            QCOMPARE(dialog.chosenPaths(), QStringList({QDir::cleanPath(target)}));
        // The panel itself writes nothing.
        QCOMPARE(fixtures::entries(dir.path()), QStringList({QFileInfo(target).fileName()}));
    }

    // A player is never replaced by an export, so its panel offers no
    // replacement: it says so and waits for another name.
    void aSavePanelThatRefusesExistingNamesStaysOpen_data()
    {
        QTest::addColumn<QString>("how"); // "typed" or "entered" (double-clicked)
        QTest::addColumn<QString>("typed");
        QTest::newRow("typed with its extension") << "typed"
                                                  << "Game.app";
        QTest::newRow("typed without its extension") << "typed"
                                                     << "Game";
        QTest::newRow("double-clicked") << "entered"
                                        << "Game.app";
    }
    void aSavePanelThatRefusesExistingNamesStaysOpen()
    {
        QFETCH(QString, how);
        QFETCH(QString, typed);
        QTemporaryDir dir;
        const QString existing = dir.filePath("Game.app");
        fixtures::writeFile(existing + "/Contents/Info.plist", "someone's player");
        QtDesktop desktop;
        QStringList shown;
        bool stayedOpen = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<BundleFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // The refusal is a message box over the panel; it is read and dismissed.
            QTimer::singleShot(0, [&] {
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                    shown << box->text() << unbroken(box->informativeText());
                    box->accept();
                }
            });
            if (how == "entered") {
                dialog->setDirectory(existing);
                emit dialog->directoryEntered(existing);
            } else {
                dialog->selectFile(dir.filePath(typed));
                dialog->accept();
            }
            stayedOpen = dialog->isVisible();
            dialog->selectFile(dir.filePath("Game 2"));
            dialog->accept();
        });
        const std::optional<QString> chosen = desktop.runSavePanel(nullptr,
                                                                   {.suggestedName = "Game.app",
                                                                    .extensions = {"app"},
                                                                    .filterName = "Players",
                                                                    .existing = Desktop::SavePanel::Existing::refuse,
                                                                    .refusal = PlayerExporter::existingAppText()});
        QCOMPARE(shown, QStringList({"That app already exists. Choose a new name or location.", existing}));
        QVERIFY(stayedOpen);
        QCOMPARE(chosen, std::optional(dir.filePath("Game 2.app")));
        QCOMPARE(fixtures::entries(existing + "/Contents"), QStringList{"Info.plist"});
        QCOMPARE(fixtures::entries(dir.path()), QStringList{"Game.app"});
    }

    // Blank disk images may be replaced: the question names the folder and
    // its buttons say what they do, Cancel first.
    void theReplaceQuestionNamesTheFolder_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("cancelled") << false;
        QTest::newRow("replaced") << true;
    }
    void theReplaceQuestionNamesTheFolder()
    {
        QFETCH(bool, replace);
        QTemporaryDir dir;
        const QString folder = dir.filePath("Work Disks");
        const QString existing = fixtures::makeDiskImage(folder + "/Work.po", 143360);
        QtDesktop desktop;
        QString question;
        QString details;
        QStringList buttons;
        QString defaultButton;
        bool stayedOpen = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<BundleFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QTimer::singleShot(0, [&] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (!box)
                    return;
                question = box->text();
                details = unbroken(box->informativeText());
                QAbstractButton *pressed = nullptr;
                for (QAbstractButton *button : box->buttons()) {
                    buttons << button->text();
                    if (button->text() == (replace ? "Replace" : "Cancel"))
                        pressed = button;
                }
                if (box->defaultButton())
                    defaultButton = box->defaultButton()->text();
                QVERIFY(pressed);
                pressed->click();
            });
            dialog->selectFile(existing);
            dialog->accept();
            stayedOpen = dialog->isVisible();
            if (stayedOpen)
                dialog->reject();
        });
        const std::optional<QString> chosen = desktop.runSavePanel(
            nullptr, {.suggestedName = "Blank.po", .extensions = {"po", "dsk"}, .filterName = "Disk images"});
        QCOMPARE(question, "Work.po already exists in the folder Work Disks.\nDo you want to replace it?");
        QCOMPARE(details, folder);
        buttons.sort();
        QCOMPARE(buttons, QStringList({"Cancel", "Replace"}));
        QCOMPARE(defaultButton, "Cancel");
        QCOMPARE(stayedOpen, !replace);
        QCOMPARE(chosen, replace ? std::optional(existing) : std::nullopt);
        QCOMPARE(QFileInfo(existing).size(), qint64(143360));
    }

    void anOpenPanelTakesOnlyItsTypes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("allFiles");
        QTest::addColumn<bool>("taken");
        QTest::newRow("a disk") << "Game.po" << false << true;
        QTest::newRow("a picture") << "fake.png" << false << false;
        QTest::newRow("a picture under all files, refused by its content") << "fake.png" << true << false;
        QTest::newRow("a text named as a disk") << "notes.dsk" << false << false;
        QTest::newRow("a disk of another extension under all files") << "Game.img" << true << true;
    }
    void anOpenPanelTakesOnlyItsTypes()
    {
        QFETCH(QString, typed);
        QFETCH(bool, allFiles);
        QFETCH(bool, taken);
        QTemporaryDir dir;
        fixtures::makeDiskImage(dir.filePath("Game.po"), 143360);
        fixtures::makeDiskImage(dir.filePath("Game.img"), 819200);
        fixtures::writeFile(dir.filePath("fake.png"), QByteArray(140000, 'p'));
        fixtures::writeFile(dir.filePath("notes.dsk"), "shopping list\n");
        BundleFileDialog dialog(nullptr, "Open", {});
        dialog.setFileMode(QFileDialog::ExistingFiles);
        dialog.setNameFilters({"Disk images (*.po *.dsk)", BundleFileDialog::allFilesFilter()});
        if (allFiles)
            dialog.selectNameFilter(BundleFileDialog::allFilesFilter());
        dialog.setOfferedFiles(
            {"po", "dsk"},
            [](const QString &path) {
                return QList<qint64>{143360, 819200}.contains(QFileInfo(path).size());
            },
            "Not a disk.");
        dialog.setDirectory(dir.path());
        QStringList refused;
        dialog.showRefusal = [&](const QString &text, const QString &path) { refused << text + " " + path; };
        QTimer::singleShot(0, &dialog, [&] {
            dialog.selectFile(dir.filePath(typed));
            dialog.accept();
            if (dialog.isVisible())
                dialog.reject();
        });
        const int result = dialog.exec();
        QCOMPARE(result, int(taken ? QDialog::Accepted : QDialog::Rejected));
        QCOMPARE(refused, taken ? QStringList() : QStringList({"Not a disk. " + dir.filePath(typed)}));
        if (taken)
            QCOMPARE(dialog.chosenPaths(), QStringList({dir.filePath(typed)}));
    }

    // Within a run each kind of panel opens where its last choice was; a
    // panel of another kind, or of none, opens in the home folder.
    void panelsOpenWhereTheirKindWasLastChosen()
    {
        QTemporaryDir dir;
        const QString disk = fixtures::makeDiskImage(dir.filePath("Disks/Game.po"), 143360);
        QDir().mkpath(dir.filePath("Collections/Games"));
        QtDesktop desktop;
        const Desktop::OpenPanel disks{
            .extensions = {"po"}, .filterName = "Disk images", .place = Desktop::Place::disks};
        const Desktop::OpenPanel collections{.kind = Desktop::OpenPanel::Kind::folders,
                                             .place = Desktop::Place::collections};
        const Desktop::SavePanel players{.suggestedName = "Game.app",
                                         .extensions = {"app"},
                                         .filterName = "Players",
                                         .place = Desktop::Place::players};
        const auto cancel = [](BundleFileDialog &dialog) { dialog.reject(); };
        const auto openIn = [&](const Desktop::OpenPanel &panel) {
            return folderShownBy([&] { desktop.runOpenPanel(nullptr, panel); }, cancel);
        };
        const auto saveIn = [&](const Desktop::SavePanel &panel) {
            return folderShownBy([&] { desktop.runSavePanel(nullptr, panel); }, cancel);
        };
        const QString home = QDir::homePath();
        QCOMPARE(openIn(disks), home);

        QStringList chosen;
        folderShownBy([&] { chosen = desktop.runOpenPanel(nullptr, disks); },
                      [&](BundleFileDialog &dialog) {
                          dialog.selectFile(disk);
                          dialog.accept();
                      });
        QCOMPARE(chosen, QStringList{disk});
        QCOMPARE(openIn(disks), dir.filePath("Disks"));
        QCOMPARE(saveIn(players), home);
        QCOMPARE(openIn({.extensions = {"po"}, .filterName = "Disk images"}), home);

        std::optional<QString> saved;
        folderShownBy([&] { saved = desktop.runSavePanel(nullptr, players); },
                      [&](BundleFileDialog &dialog) {
                          dialog.selectFile(dir.filePath("Collections/Game"));
                          dialog.accept();
                      });
        QCOMPARE(saved, std::optional(dir.filePath("Collections/Game.app")));
        QCOMPARE(saveIn(players), dir.filePath("Collections"));
        QCOMPARE(openIn(disks), dir.filePath("Disks"));

        // A folder panel shows the last folder chosen among its siblings.
        folderShownBy([&] { chosen = desktop.runOpenPanel(nullptr, collections); },
                      [&](BundleFileDialog &dialog) {
                          dialog.selectFile(dir.filePath("Collections/Games"));
                          dialog.accept();
                      });
        QCOMPARE(chosen, QStringList{dir.filePath("Collections/Games")});
        QStringList selected;
        QCOMPARE(folderShownBy([&] { desktop.runOpenPanel(nullptr, collections); },
                               [&](BundleFileDialog &dialog) {
                                   selected = dialog.selectedFiles();
                                   dialog.reject();
                               }),
                 dir.filePath("Collections"));
        QCOMPARE(selected, QStringList{dir.filePath("Collections/Games")});

        // A folder that is gone is not offered again.
        QVERIFY(QDir(dir.filePath("Disks")).removeRecursively());
        QCOMPARE(openIn(disks), home);
        // Another run starts over.
        QtDesktop another;
        QCOMPARE(folderShownBy([&] { another.runSavePanel(nullptr, players); }, cancel), home);
    }

    // Qt would keep the panels' history and last folder in the person's
    // QtProject.conf; the builder keeps nothing.
    void panelsWriteNothingInTheHomeFolder()
    {
        QVERIFY2(m_qtHistory.startsWith(m_home.path() + "/"), qPrintable(m_qtHistory));
        QTemporaryDir dir;
        const QString disk = fixtures::makeDiskImage(dir.filePath("Game.po"), 143360);
        {
            QtDesktop desktop;
            folderShownBy([&] { desktop.runOpenPanel(nullptr, {.extensions = {"po"}, .filterName = "Disks"}); },
                          [&](BundleFileDialog &dialog) {
                              dialog.selectFile(disk);
                              dialog.accept();
                          });
            folderShownBy([&] { desktop.runSavePanel(nullptr, {.suggestedName = "x", .extensions = {"app"}}); },
                          [&](BundleFileDialog &dialog) {
                              dialog.selectFile(dir.filePath("Game"));
                              dialog.accept();
                          });
        }
        QVERIFY(!QFile::exists(m_qtHistory));
        QCOMPARE(fixtures::entries(m_home.path()), QStringList());
    }

    void alertPathsBreakOnlyAtSlashes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown"); // | marks a break after a slash, _ a kept space, ~ a kept hyphen
        QTest::newRow("a quoted path") << "Could not copy \"/a b/c-d\" to \"/e\": No such file"
                                       << "Could not copy \"/|a_b/|c~d\" to \"/|e\": No such file";
        QTest::newRow("paths on lines of their own") << "These files could not be handled:\n/x y/z\n/w"
                                                     << "These files could not be handled:\n/|x_y/|z\n/|w";
        QTest::newRow("a slash inside a sentence") << "Use 5/6 or 7 - not 4."
                                                   << "Use 5/6 or 7 - not 4.";
    }
    void alertPathsBreakOnlyAtSlashes()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QString made = alertText::breakingPathsAtSlashes(text);
        made.replace(QChar(0x200B), '|').replace(QChar(0x00A0), '_').replace(QChar(0x2011), '~');
        QCOMPARE(made, shown);
    }

    void aPlayerFolderShowsThePlayerIconItsExportWrites()
    {
        QTemporaryDir dir;
        const QString resources = dir.filePath("resources");
        QDir().mkpath(resources);
        QImage red(32, 32, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(resources + "/PlayerIcon.png"));
        resources::setBuilderResourceDirForTesting(resources);
        QDir().mkpath(dir.filePath("Game.app/Contents/Resources"));
        QDir().mkpath(dir.filePath("Games"));
        QtDesktop desktop;
        const QImage player = desktop.workspaceIcon(dir.filePath("Game.app")).pixmap(16, 16).toImage();
        QCOMPARE(player.pixelColor(8, 8), QColor(Qt::red));
        // The template's own icon comes first.
        QImage blue = red;
        blue.fill(Qt::blue);
        QDir().mkpath(resources + "/PlayerTemplate.app/Contents/Resources");
        QVERIFY(blue.save(resources + "/PlayerTemplate.app/Contents/Resources/PlayerIcon.png"));
        QCOMPARE(desktop.workspaceIcon(dir.filePath("Game.app")).pixmap(16, 16).toImage().pixelColor(8, 8),
                 QColor(Qt::blue));
        // A plain folder stays a folder.
        QVERIFY(desktop.workspaceIcon(dir.filePath("Games")).pixmap(16, 16).toImage().pixelColor(8, 8)
                != QColor(Qt::blue));
        resources::setBuilderResourceDirForTesting(QString());
    }

    // Open Folder shows what is in the folder, where a reveal without a file
    // manager opens the folder around it.
    void aFolderIsOpenedItselfAndARevealOpensItsParent()
    {
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath("bin"));
        QDir().mkpath(dir.filePath("Players/Game.app"));
        const QString log = dir.filePath("opened.log");
        fixtures::makeRecordingTool(dir.filePath("bin/xdg-open"), log, 0);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", dir.filePath("bin").toUtf8() + ":" + path);
        QtDesktop desktop;
        desktop.openFolder(dir.filePath("Players"));
        QVERIFY(QTest::qWaitFor([&] { return fixtures::recordedCalls(log).size() == 1; }, 10000));
        qputenv("PATH", path);
        QCOMPARE(fixtures::recordedCalls(log)[0], QStringList{QUrl::fromLocalFile(dir.filePath("Players")).toString()});
        // Neither asks anything of a window that is not there.
        QVERIFY(!desktop.isActiveWindow(nullptr));
        desktop.notify(nullptr, "New Players from Folder", "Made 1");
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
