// File > New Players from Folder over the scripted desktop: the plan table
// (one line a row, skipped rows greyed, titles renamed) and what unticking
// it makes, the whole flow with the names and settings the plan sets (never
// the form's), archives, existing players skipped or updated, the count while
// it runs, Open Folder and the notification, and Cancel in the middle.
#include "app/window/Builder.h"
#include "app/window/FolderPlanDialog.h"
#include "app/window/FolderPlanModel.h"

#include "bundle/PlayerArchive.h"
#include "bundle/PlayerReader.h"
#include "disk/DiskCollection.h"
#include "model/BundleLayout.h"
#include "model/PlayerManifest.h"
#include "support/BuilderHarness.h"
#include "support/Fixtures.h"
#include "support/GcrEncoder.h"
#include "support/Pictures.h"
#include "support/Programs.h"
#include "support/VolumeFixtures.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>

using namespace brindle;

namespace {

QByteArray bootable()
{
    return fixtures::volumes::proDos(fixtures::volumes::startableProDos());
}

// Three titles (one of two disks, one whose only disk does not start) and a stray file.
void writeCollection(const QString &root)
{
    fixtures::writeFile(root + "/Marble Madness (1985)(Electronic Arts)(Disk 2 of 2).po", bootable());
    fixtures::writeFile(root + "/Marble Madness (1985)(Electronic Arts)(Disk 1 of 2).po", bootable());
    fixtures::writeFile(root + "/Game - Disk 1, Side A.woz",
                        fixtures::gcr::woz525(fixtures::volumes::dos33({"HELLO"}, true)));
    fixtures::writeFile(root + "/Scores.po", fixtures::volumes::proDos(fixtures::volumes::dataProDos()));
    fixtures::writeFile(root + "/notes.txt", "not a disk\n");
}

// One title that starts from a 5.25-inch disk and one from a 3.5-inch disk.
void writeTwoKinds(const QString &root)
{
    fixtures::writeFile(root + "/Game - Disk 1, Side A.woz",
                        fixtures::gcr::woz525(fixtures::volumes::dos33({"HELLO"}, true)));
    fixtures::volumes::ProDosVolume big = fixtures::volumes::startableProDos();
    big.totalBlocks = 1600;
    fixtures::writeFile(root + "/Tower [Disk 1].po", fixtures::volumes::proDos(big));
}

// The manifest of the player inside a zip archive or a disk image (read by
// 7-Zip, the volume named as the player is); empty when it is not there.
QByteArray manifestInArchive(const QString &archive, const QString &app)
{
    const QString inPlayer = app + "/" + bundleLayout::resourcesPath + "/" + bundleLayout::manifestName;
    if (!archive.endsWith(".dmg"))
        return fixtures::archiveEntry(archive, inPlayer);
    const programs::Outcome read =
        programs::run(QStandardPaths::findExecutable("7zz"),
                      {"x", "-so", archive, QFileInfo(app).completeBaseName() + "/" + inPlayer});
    return read.exitCode == 0 ? read.out.toUtf8() : QByteArray();
}

int speedItem(EmulationSpeed speed)
{
    return int(emulationSpeed::allCases().indexOf(speed)) + 1; // after "as the disks suit"
}

int memoryItem(qint64 kilobytes)
{
    return int(PlayerManifest::expansionMemoryChoices().indexOf(kilobytes));
}

// The form shows what the plan must not take.
void setFormToOtherValues(BuilderHarness &h)
{
    h.builder->speed->setCurrentIndex(int(emulationSpeed::allCases().indexOf(EmulationSpeed::unlimited)));
    h.builder->memory->setCurrentIndex(memoryItem(1024));
    h.builder->fullScreen->setChecked(true);
    QByteArray icon;
    QBuffer buffer(&icon);
    buffer.open(QIODevice::WriteOnly);
    fixtures::filled(1024, 1024, Qt::yellow).save(&buffer, "PNG");
    h.builder->form.setIcon(icon);
}

QStringList itemTexts(const QComboBox &box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts.append(box.itemText(i));
    return texts;
}

QStringList column(const QAbstractItemModel &model, int column)
{
    QStringList cells;
    for (int row = 0; row < model.rowCount(); ++row)
        cells.append(model.data(model.index(row, column), Qt::DisplayRole).toString());
    return cells;
}

// Every row's notes, one text a row.
QStringList allNotes(const FolderPlanModel &model)
{
    QStringList notes;
    for (int row = 0; row < model.rowCount(); ++row)
        notes.append(model.notes(row).join('\n'));
    return notes;
}

int rowOf(const FolderPlanModel &model, const QString &title)
{
    return int(column(model, FolderPlanModel::titleColumn).indexOf(title));
}

QStringList players(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A person who goes through New Players from Folder: both folders chosen,
// `onPlan` applied to the plan before Make Players, the summary read.
struct FolderFlow {
    explicit FolderFlow(BuilderHarness &h)
        : harness(h)
        , collection(h.path("collection"))
        , out(h.path("out"))
    {
        QDir().mkpath(collection);
        QDir().mkpath(out);
        h.desktop.modal = [this](QDialog &dialog) {
            dialogs.append(&dialog);
            if (auto *plan = qobject_cast<FolderPlanDialog *>(&dialog)) {
                planRows = column(*plan->model(), FolderPlanModel::titleColumn);
                if (onPlan)
                    onPlan(*plan);
                return accept ? int(QDialog::Accepted) : int(QDialog::Rejected);
            }
            if (auto *box = qobject_cast<QMessageBox *>(&dialog)) {
                summaries.append(box->text() + "\n" + box->informativeText());
                // A box without an escape button refuses to close, and so refuses to quit.
                summaryEscapes.append(box->escapeButton() == box->button(QMessageBox::Ok));
                for (QAbstractButton *button : box->buttons()) {
                    if (button->text() == "Open Folder") {
                        summaryButtons.append(button->text());
                        if (openFolder)
                            button->click();
                    }
                }
            }
            return int(QMessageBox::Ok);
        };
    }
    // Runs the command and waits for its summary; false when none came.
    [[nodiscard]] bool run()
    {
        harness.desktop.openAnswers = {{collection}, {out}};
        harness.builder->newPlayersFromFolder();
        return QTest::qWaitFor([this] { return !summaries.isEmpty() && !harness.builder->isWorking(); }, 60000);
    }

    BuilderHarness &harness;
    QString collection;
    QString out;
    bool accept = true;
    bool openFolder = false;    // the person clicks Open Folder in the summary
    QList<bool> summaryEscapes; // whether Escape and closing the summary are its OK
    std::function<void(FolderPlanDialog &)> onPlan;
    QList<QDialog *> dialogs;
    QStringList planRows;
    QStringList summaries;
    QStringList summaryButtons;
};

} // namespace

class TestFolderPlayers : public QObject {
    Q_OBJECT

private slots:
    void planTableShowsAndTrimsThePlan();
    void rowsAreOneLineInEveryLanguage();
    void renamingTitles_data();
    void renamingTitles();
    void titlesOfOneNameAreFlagged();
    void renamedTitlesReachThePlayers();
    void progressCountsThePlayers();
    void notifiesWhenTheWindowIsNotActive_data();
    void notifiesWhenTheWindowIsNotActive();
    void planOffersTheSharedSettings();
    void makesTheTickedTitlesWithThePlansSettings();
    void sharedSettingsReachEveryPlayer_data();
    void sharedSettingsReachEveryPlayer();
    void archivesInsteadOfApps_data();
    void archivesInsteadOfApps();
    void existingPlayers_data();
    void existingPlayers();
    void cancelledChoicesMakeNothing_data();
    void cancelledChoicesMakeNothing();
    void cancelInTheMiddleLeavesOnlyWholePlayers();
    void quitInTheMiddleShowsNoSummary();
    void anOutputFolderInsideAnAppIsRefused();
};

void TestFolderPlayers::planTableShowsAndTrimsThePlan()
{
    QTemporaryDir dir;
    writeCollection(dir.filePath("c"));
    const diskCollection::Plan plan = diskCollection::plan(dir.filePath("c"));
    FolderPlanModel model(plan, {false, true, false}); // Marble Madness's player is there

    // The titles, then the file left out.
    QCOMPARE(column(model, FolderPlanModel::titleColumn),
             QStringList({"Game", "Marble Madness", "Scores", "notes.txt"}));
    QCOMPARE(column(model, FolderPlanModel::slotColumn), QStringList({"6", "6", "6", ""}));
    QCOMPARE(column(model, FolderPlanModel::disksColumn)[1],
             QString("Marble Madness (1985)(Electronic Arts)(Disk 1 of 2).po, "
                     "Marble Madness (1985)(Electronic Arts)(Disk 2 of 2).po"));
    QCOMPARE(model.notes(0), QStringList());
    QCOMPARE(model.notes(1), QStringList({"exists, skipped"}));
    QCOMPARE(model.notes(2).size(), 1);
    QVERIFY2(model.notes(2)[0].startsWith("The startup disk \"Scores.po\" does not start: "),
             qPrintable(model.notes(2)[0]));
    QCOMPARE(model.notes(3), QStringList({"Not a disk image."}));

    // The notes are a mark with a tip, never text in the row.
    QCOMPARE(column(model, FolderPlanModel::notesColumn), QStringList({"", "", "", ""}));
    QVERIFY(model.data(model.index(0, FolderPlanModel::notesColumn), Qt::DecorationRole).isNull());
    for (int row = 1; row < 4; ++row) {
        const QModelIndex mark = model.index(row, FolderPlanModel::notesColumn);
        QVERIFY(!qvariant_cast<QIcon>(model.data(mark, Qt::DecorationRole)).isNull());
        QCOMPARE(model.data(mark, Qt::ToolTipRole).toString(), model.notes(row).join('\n'));
    }
    QCOMPARE(model.details(1),
             QString("1. " + dir.filePath("c/Marble Madness (1985)(Electronic Arts)(Disk 1 of 2).po") + "\n2. "
                     + dir.filePath("c/Marble Madness (1985)(Electronic Arts)(Disk 2 of 2).po") + "\nexists, skipped"));
    QCOMPARE(model.details(3), dir.filePath("c/notes.txt") + "\nNot a disk image.");

    // Rows that will be skipped are unticked, greyed and cannot be ticked.
    const auto ticks = [&model] {
        QList<int> states;
        for (int row = 0; row < model.rowCount(); ++row)
            states.append(model.data(model.index(row, FolderPlanModel::titleColumn), Qt::CheckStateRole).toInt());
        return states;
    };
    const auto greyed = [&model] {
        QList<bool> rows;
        for (int row = 0; row < model.rowCount(); ++row)
            rows.append(model.data(model.index(row, 0), FolderPlanModel::skippedRole).toBool());
        return rows;
    };
    QCOMPARE(ticks(), QList<int>({Qt::Checked, Qt::Unchecked, Qt::Checked, Qt::Unchecked}));
    QCOMPARE(greyed(), QList<bool>({false, true, false, true}));
    for (int row : {1, 3}) {
        QVERIFY(!model.flags(model.index(row, FolderPlanModel::titleColumn)).testFlag(Qt::ItemIsUserCheckable));
        QVERIFY(!model.setData(model.index(row, FolderPlanModel::titleColumn), Qt::Checked, Qt::CheckStateRole));
    }
    QVERIFY(model.flags(model.index(0, FolderPlanModel::titleColumn)).testFlag(Qt::ItemIsUserCheckable));
    QCOMPARE(model.playersToMake(), 2);

    // Unticking through the table, as a click does.
    QVERIFY(model.setData(model.index(0, FolderPlanModel::titleColumn), Qt::Unchecked, Qt::CheckStateRole));
    QVERIFY(!model.setData(model.index(0, FolderPlanModel::slotColumn), Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(model.playersToMake(), 1);
    diskCollection::Plan chosen = model.chosenPlan();
    // The skipped one goes too, so that the summary says it was skipped.
    QCOMPARE(chosen.titles.size(), 2);
    QCOMPARE(chosen.titles[0].name, QString("Marble Madness"));
    QCOMPARE(chosen.titles[0].disks.size(), 2);
    QCOMPARE(chosen.titles[1].name, QString("Scores"));
    QCOMPARE(chosen.skipped.size(), 1); // notes.txt stays in the summary

    // With replacing, an existing player is ticked and can be unticked; a file left out stays as it was.
    model.setReplacing(true);
    QCOMPARE(model.notes(1), QStringList({"exists, will be updated"}));
    QCOMPARE(ticks(), QList<int>({Qt::Unchecked, Qt::Checked, Qt::Checked, Qt::Unchecked}));
    QCOMPARE(greyed(), QList<bool>({false, false, false, true}));
    QCOMPARE(model.playersToMake(), 2);
    model.setTicked(1, false);
    QCOMPARE(model.playersToMake(), 1);
    model.setReplacing(false);
    model.setReplacing(true);
    QVERIFY(!model.isTicked(1)); // the person's choice is kept

    // The dialog: Make Players only while something is to be made.
    FolderPlanDialog dialog(nullptr, dir.filePath("c"), dir.filePath("out"), new FolderPlanModel(plan, {}), {}, {});
    QVERIFY(dialog.makeButton()->isEnabled());
    QVERIFY(!dialog.replaceBox()->isEnabled()); // nothing is there to replace
    for (int row = 0; row < 3; ++row)
        dialog.model()->setTicked(row, false);
    QVERIFY(!dialog.makeButton()->isEnabled());
    // The details follow the selected row.
    QCOMPARE(dialog.detailsPane()->toPlainText(), dialog.model()->details(0));
    dialog.table()->selectRow(3);
    QCOMPARE(dialog.detailsPane()->toPlainText(), dir.filePath("c/notes.txt") + "\nNot a disk image.");
}

void TestFolderPlayers::rowsAreOneLineInEveryLanguage()
{
    QTemporaryDir dir;
    writeCollection(dir.filePath("c"));
    diskCollection::Plan plan = diskCollection::plan(dir.filePath("c"));
    plan.titles[0].warnings = {QString("A warning long enough to need many lines in a narrow column: ").repeated(6),
                               "and a second one"};
    FolderPlanDialog dialog(nullptr, dir.filePath("c"), dir.filePath("out"),
                            new FolderPlanModel(plan, {false, true, false}), {}, {});
    dialog.resize(640, 560);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTableView *table = dialog.table();
    const int line = table->fontMetrics().height();
    for (int row = 0; row < table->model()->rowCount(); ++row)
        QVERIFY2(table->rowHeight(row) < 2 * line,
                 qPrintable(QString("row %1 is %2 pixels").arg(row).arg(table->rowHeight(row))));
    // The mark's column stays narrow, whatever its notes.
    QVERIFY(table->columnWidth(FolderPlanModel::notesColumn) < 4 * line);
    QVERIFY(!table->wordWrap());
    // The notes in full below the table.
    QVERIFY(dialog.detailsPane()->toPlainText().contains("and a second one"));
}

void TestFolderPlayers::renamingTitles_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("refusal"); // empty: taken
    QTest::addColumn<QString>("nameAfter");
    const QString form = "Enter an app name without slashes, colons or control characters.";
    QTest::newRow("a new name, trimmed") << 0 << "  Hello World "
                                         << ""
                                         << "Hello World";
    QTest::newRow("empty") << 0 << "   " << form << "Game";
    QTest::newRow("slash") << 0 << "Game/Two" << form << "Game";
    QTest::newRow("colon") << 0 << "Game: Two" << form << "Game";
    QTest::newRow("control character") << 0 << "Game\x1bTwo" << form << "Game";
    QTest::newRow("zero-width space") << 0 << QString("Game\u200bTwo") << form << "Game";
    QTest::newRow("too long for a file name")
        << 0 << QString(252, 'x') << "Enter a shorter name: this one is too long for a file name."
        << "Game";
    QTest::newRow("as long as a file name can be") << 0 << QString(251, 'x') << "" << QString(251, 'x');
    // A multi-byte name counts in bytes.
    QTest::newRow("too long in bytes") << 0 << QString(126, QChar(0x00e9))
                                       << "Enter a shorter name: this one is too long for a file name."
                                       << "Game";
    // The existing player's title, renamed out of its way.
    QTest::newRow("out of the way of an existing player") << 1 << "Marble Madness II"
                                                          << ""
                                                          << "Marble Madness II";
}

void TestFolderPlayers::renamingTitles()
{
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(QString, refusal);
    QFETCH(QString, nameAfter);
    QTemporaryDir dir;
    writeCollection(dir.filePath("c"));
    QDir().mkpath(dir.filePath("out/Marble Madness.app"));
    FolderPlanDialog dialog(nullptr, dir.filePath("c"), dir.filePath("out"),
                            new FolderPlanModel(diskCollection::plan(dir.filePath("c")), {}), {}, {});
    FolderPlanModel &model = *dialog.model();
    QVERIFY(model.isSkipped(1));
    QSignalSpy refused(&model, &FolderPlanModel::renameRefused);

    // As the table's editor hands it over.
    QCOMPARE(model.setData(model.index(row, FolderPlanModel::titleColumn), name, Qt::EditRole), refusal.isEmpty());
    QCOMPARE(model.data(model.index(row, FolderPlanModel::titleColumn), Qt::DisplayRole).toString(), nameAfter);
    QCOMPARE(model.plan().titles[row].name, nameAfter);
    if (refusal.isEmpty()) {
        QCOMPARE(refused.size(), 0);
        QVERIFY(dialog.refusalLabel()->isHidden());
    } else {
        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused[0][0].toString(), refusal);
        QCOMPARE(dialog.refusalLabel()->text(), refusal);
        QVERIFY(!dialog.refusalLabel()->isHidden());
    }
    // Renamed, the existing player is no longer in its way: it is made.
    QCOMPARE(model.isSkipped(1), !(row == 1 && refusal.isEmpty()));
    QCOMPARE(model.isTicked(1), row == 1 && refusal.isEmpty());
}

void TestFolderPlayers::titlesOfOneNameAreFlagged()
{
    QTemporaryDir dir;
    writeCollection(dir.filePath("c"));
    FolderPlanDialog dialog(nullptr, dir.filePath("c"), dir.filePath("out"),
                            new FolderPlanModel(diskCollection::plan(dir.filePath("c")), {}), {}, {});
    FolderPlanModel &model = *dialog.model();
    QVERIFY(dialog.makeButton()->isEnabled());
    // One name on a Mac, whose file names ignore case.
    QCOMPARE(model.rename(0, "marble MADNESS"), QString());
    const QString flag = "Another title is named “%1” too: rename one of them.";
    QVERIFY(model.notes(0).contains(flag.arg("marble MADNESS")));
    QVERIFY(model.notes(1).contains(flag.arg("Marble Madness")));
    QVERIFY(!model.notes(2).join('\n').contains("Another title"));
    QVERIFY(
        !qvariant_cast<QIcon>(model.data(model.index(0, FolderPlanModel::notesColumn), Qt::DecorationRole)).isNull());
    QVERIFY(model.hasNameClash());
    QVERIFY(!dialog.makeButton()->isEnabled());
    // Only one of them made: nothing clashes, though both stay flagged.
    model.setTicked(1, false);
    QVERIFY(!model.hasNameClash());
    QVERIFY(dialog.makeButton()->isEnabled());
    model.setTicked(1, true);
    QVERIFY(!dialog.makeButton()->isEnabled());
    QCOMPARE(model.rename(0, "Game"), QString());
    QVERIFY(!model.notes(1).join('\n').contains("Another title"));
    QVERIFY(dialog.makeButton()->isEnabled());
}

void TestFolderPlayers::makesTheTickedTitlesWithThePlansSettings()
{
    BuilderHarness h;
    FolderFlow flow(h);
    writeCollection(flow.collection);
    flow.openFolder = true;
    flow.onPlan = [](FolderPlanDialog &plan) {
        plan.model()->setTicked(rowOf(*plan.model(), "Scores"), false);
        plan.speedBox()->setCurrentIndex(speedItem(EmulationSpeed::eightMHz));
        plan.fullScreenBox()->setChecked(true);
    };
    QVERIFY(flow.run());

    QCOMPARE(h.desktop.openPanels.size(), 2);
    QCOMPARE(h.desktop.openPanels[0].kind, Desktop::OpenPanel::Kind::folders);
    QCOMPARE(h.desktop.openPanels[1].kind, Desktop::OpenPanel::Kind::folders);
    QCOMPARE(flow.planRows, QStringList({"Game", "Marble Madness", "Scores", "notes.txt"}));
    QCOMPARE(players(flow.out), QStringList({"Game.app", "Marble Madness.app"}));
    // Open Folder in the summary opens the folder, and only then.
    QCOMPARE(flow.summaryButtons, QStringList{"Open Folder"});
    QCOMPARE(flow.summaryEscapes, QList<bool>{true});
    QCOMPARE(h.desktop.openedFolders, QStringList{flow.out});
    QVERIFY(h.desktop.revealed.isEmpty());
    QVERIFY(h.desktop.notifications.isEmpty()); // the window is the active one
    QCOMPARE(flow.summaries.size(), 1);
    QVERIFY2(flow.summaries[0].startsWith("Made 2, updated 0, skipped 0, failed 0 of 2 players; 1 file was not"),
             qPrintable(flow.summaries[0]));
    QCOMPARE(h.builder->summary->text(), QString("Made 2, updated 0, skipped 0, failed 0 of 2 players."));
    QVERIFY(h.desktop.alerts.isEmpty());

    const OpenedPlayer marble = playerReader::read(flow.out + "/Marble Madness.app");
    QCOMPARE(marble.name(), QString("Marble Madness"));
    QCOMPARE(*marble.manifest.diskNames, QStringList({"Marble Madness \u2014 Disk 1", "Marble Madness \u2014 Disk 2"}));
    QCOMPARE(marble.manifest.diskFiles[0], QString("Marble Madness (1985)(Electronic Arts)(Disk 1 of 2).po"));
    QCOMPARE(marble.manifest.bootSlot, qint64(6));
    QCOMPARE(marble.manifest.drives().size(), 2); // disk i in drive i
    QCOMPARE(marble.manifest.mounts()[1].address.drive, qint64(1));
    QCOMPARE(*marble.manifest.initialSpeed, EmulationSpeed::eightMHz);
    QCOMPARE(*marble.manifest.startInFullScreen, true);
}

void TestFolderPlayers::planOffersTheSharedSettings()
{
    BuilderHarness h;
    FolderFlow flow(h);
    writeCollection(flow.collection);
    setFormToOtherValues(h);
    flow.accept = false;
    std::optional<FolderPlanSettings> shown;
    QStringList speeds;
    QStringList memories;
    QStringList outputs;
    flow.onPlan = [&](FolderPlanDialog &plan) {
        shown = plan.settings();
        speeds = itemTexts(*plan.speedBox());
        memories = itemTexts(*plan.memoryBox());
        outputs = itemTexts(*plan.outputBox());
        QCOMPARE(plan.memoryBox()->currentText(), QString("8 MB"));
    };
    h.desktop.openAnswers = {{flow.collection}, {flow.out}};
    h.builder->newPlayersFromFolder();
    QVERIFY(h.waitForWork());
    QVERIFY(shown);

    // The form's own titles, after the choice that leaves the speed to the disks.
    QCOMPARE(speeds, QStringList({"As the disks suit (1.0 or 2.8 MHz)", "1.0 MHz", "2.8 MHz", "8 MHz", "Unlimited"}));
    QCOMPARE(memories, itemTexts(*h.builder->memory));
    QCOMPARE(memories.size(), PlayerManifest::expansionMemoryChoices().size());
    // Its first values are its own, whatever the form shows.
    QVERIFY(!shown->speed);
    QCOMPARE(shown->expansionMemoryKB, qint64(8192));
    QCOMPARE(shown->startInFullScreen, false);
    QVERIFY(!shown->archive);
    // What each player is written as, as --zip and --dmg choose it.
    QCOMPARE(outputs, QStringList({"App (.app)", "Zip archive (.zip)", "Disk image (.dmg)"}));
}

void TestFolderPlayers::sharedSettingsReachEveryPlayer_data()
{
    QTest::addColumn<int>("speed"); // an item of the plan's speed pop-up
    QTest::addColumn<qint64>("memoryKB");
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<EmulationSpeed>("gameSpeed");  // 5.25-inch
    QTest::addColumn<EmulationSpeed>("towerSpeed"); // 3.5-inch
    QTest::newRow("as the disks suit, first values")
        << 0 << qint64(8192) << false << EmulationSpeed::oneMHz << EmulationSpeed::twoPointEightMHz;
    QTest::newRow("8 MHz, 4 MB, full screen") << speedItem(EmulationSpeed::eightMHz) << qint64(4096) << true
                                              << EmulationSpeed::eightMHz << EmulationSpeed::eightMHz;
    QTest::newRow("1.0 MHz, no expansion")
        << speedItem(EmulationSpeed::oneMHz) << qint64(0) << false << EmulationSpeed::oneMHz << EmulationSpeed::oneMHz;
}

void TestFolderPlayers::sharedSettingsReachEveryPlayer()
{
    QFETCH(int, speed);
    QFETCH(qint64, memoryKB);
    QFETCH(bool, fullScreen);
    QFETCH(EmulationSpeed, gameSpeed);
    QFETCH(EmulationSpeed, towerSpeed);
    BuilderHarness h;
    FolderFlow flow(h);
    writeTwoKinds(flow.collection);
    setFormToOtherValues(h);
    flow.onPlan = [&](FolderPlanDialog &plan) {
        plan.speedBox()->setCurrentIndex(speed);
        plan.memoryBox()->setCurrentIndex(memoryItem(memoryKB));
        plan.fullScreenBox()->setChecked(fullScreen);
    };
    QVERIFY(flow.run());
    QCOMPARE(players(flow.out), QStringList({"Game.app", "Tower.app"}));

    const OpenedPlayer game = playerReader::read(flow.out + "/Game.app");
    const OpenedPlayer tower = playerReader::read(flow.out + "/Tower.app");
    QCOMPARE(game.manifest.bootSlot, qint64(6));
    QCOMPARE(tower.manifest.bootSlot, qint64(5));
    QCOMPARE(*game.manifest.initialSpeed, gameSpeed);
    QCOMPARE(*tower.manifest.initialSpeed, towerSpeed);
    for (const OpenedPlayer *player : {&game, &tower}) {
        QCOMPARE(*player->manifest.expansionMemoryKB, memoryKB);
        QCOMPARE(*player->manifest.startInFullScreen, fullScreen);
        QVERIFY(!player->icon); // nor the form's icon
    }
    // The form is as it was.
    QCOMPARE(h.builder->speed->currentText(), QString("Unlimited"));
    QCOMPARE(h.builder->memory->currentText(), QString("1 MB"));
}

void TestFolderPlayers::archivesInsteadOfApps_data()
{
    QTest::addColumn<int>("kind"); // an item of the plan's output pop-up
    QTest::addColumn<QString>("extension");
    QTest::newRow("zip archives") << 1 << ".zip";
    QTest::newRow("disk images") << 2 << ".dmg";
}

void TestFolderPlayers::archivesInsteadOfApps()
{
    QFETCH(int, kind);
    QFETCH(QString, extension);
    if (extension == ".dmg" && QStandardPaths::findExecutable("7zz").isEmpty())
        QSKIP("7zz is not installed (Debian package 7zip): the disk images cannot be read");
    BuilderHarness h;
    FolderFlow flow(h);
    writeCollection(flow.collection);
    QVERIFY(flow.run()); // apps first: they are not the archives' outputs

    QStringList notes;
    bool replaceOffered = true;
    std::optional<FolderPlanSettings> chosen;
    flow.summaries.clear();
    flow.onPlan = [&](FolderPlanDialog &plan) {
        QCOMPARE(allNotes(*plan.model())[0], QString("exists, skipped"));
        plan.outputBox()->setCurrentIndex(kind);
        notes = allNotes(*plan.model());
        replaceOffered = plan.replaceBox()->isEnabled();
        chosen = plan.settings();
    };
    QVERIFY(flow.run());
    QVERIFY(chosen && chosen->archive);
    QCOMPARE(playerArchive::extensionOf(*chosen->archive), extension);
    QCOMPARE(notes[0], QString());
    QVERIFY(!replaceOffered);
    QVERIFY2(flow.summaries[0].startsWith("Made 3, updated 0, skipped 0, failed 0"), qPrintable(flow.summaries[0]));
    QCOMPARE(players(flow.out),
             QStringList({"Game.app", "Game" + extension, "Marble Madness.app", "Marble Madness" + extension,
                          "Scores.app", "Scores" + extension}));
    const QString archive = flow.out + "/Marble Madness" + extension;
    const PlayerManifest made = PlayerManifest::decode(manifestInArchive(archive, "Marble Madness.app"));
    QCOMPARE(made.diskFiles.size(), 2);
    QCOMPARE(*made.initialSpeed, EmulationSpeed::oneMHz);

    // The archives are there now: they are updated, each replaced whole.
    flow.summaries.clear();
    flow.onPlan = [&](FolderPlanDialog &plan) {
        plan.outputBox()->setCurrentIndex(kind);
        notes = allNotes(*plan.model());
        plan.replaceBox()->setChecked(true);
        plan.speedBox()->setCurrentIndex(speedItem(EmulationSpeed::eightMHz));
        plan.fullScreenBox()->setChecked(true);
    };
    QVERIFY(flow.run());
    QCOMPARE(notes[0], QString("exists, skipped"));
    QVERIFY2(flow.summaries[0].startsWith("Made 0, updated 3, skipped 0, failed 0"), qPrintable(flow.summaries[0]));
    QCOMPARE(players(flow.out).size(), 6);
    const PlayerManifest updated = PlayerManifest::decode(manifestInArchive(archive, "Marble Madness.app"));
    QCOMPARE(*updated.initialSpeed, EmulationSpeed::eightMHz);
    QCOMPARE(*updated.startInFullScreen, true);
    QCOMPARE(*playerReader::read(flow.out + "/Marble Madness.app").manifest.initialSpeed, EmulationSpeed::oneMHz);
}

void TestFolderPlayers::existingPlayers_data()
{
    QTest::addColumn<bool>("replace");
    QTest::addColumn<int>("speed"); // of the second run's plan
    QTest::addColumn<EmulationSpeed>("speedAfter");
    QTest::newRow("skipped") << false << speedItem(EmulationSpeed::unlimited) << EmulationSpeed::eightMHz;
    QTest::newRow("updated in place") << true << speedItem(EmulationSpeed::unlimited) << EmulationSpeed::unlimited;
    // "As the disks suit" leaves an update its own speed.
    QTest::newRow("updated, keeping its speed") << true << 0 << EmulationSpeed::eightMHz;
}

void TestFolderPlayers::existingPlayers()
{
    QFETCH(bool, replace);
    QFETCH(int, speed);
    QFETCH(EmulationSpeed, speedAfter);
    BuilderHarness h;
    FolderFlow flow(h);
    writeCollection(flow.collection);
    flow.onPlan = [](FolderPlanDialog &plan) {
        plan.speedBox()->setCurrentIndex(speedItem(EmulationSpeed::eightMHz));
        plan.memoryBox()->setCurrentIndex(memoryItem(4096));
        plan.fullScreenBox()->setChecked(true);
    };
    QVERIFY(flow.run());
    const OpenedPlayer before = playerReader::read(flow.out + "/Game.app");
    QCOMPARE(*before.manifest.initialSpeed, EmulationSpeed::eightMHz);

    setFormToOtherValues(h);
    flow.summaries.clear();
    QStringList notes;
    flow.onPlan = [&](FolderPlanDialog &plan) {
        QVERIFY(plan.replaceBox()->isEnabled());
        plan.replaceBox()->setChecked(replace);
        plan.speedBox()->setCurrentIndex(speed);
        notes = allNotes(*plan.model());
    };
    QVERIFY(flow.run());
    QCOMPARE(notes[0], replace ? QString("exists, will be updated") : QString("exists, skipped"));
    const OpenedPlayer after = playerReader::read(flow.out + "/Game.app");
    QCOMPARE(after.bundleIdentifier, before.bundleIdentifier);
    QCOMPARE(*after.manifest.initialSpeed, speedAfter);
    if (replace) {
        QVERIFY2(flow.summaries[0].startsWith("Made 0, updated 3, skipped 0, failed 0"), qPrintable(flow.summaries[0]));
        QVERIFY(after.manifest.configurationRevision != before.manifest.configurationRevision);
        // The plan's memory and full screen, as it shows them, whatever the form's.
        QCOMPARE(*after.manifest.expansionMemoryKB, qint64(8192));
        QCOMPARE(*after.manifest.startInFullScreen, false);
        QVERIFY(!after.icon);
    } else {
        QVERIFY2(flow.summaries[0].startsWith("Made 0, updated 0, skipped 3, failed 0"), qPrintable(flow.summaries[0]));
        QVERIFY(flow.summaries[0].contains("\nskipped Game: exists\n"));
        QCOMPARE(after.manifest, before.manifest);
    }
    QCOMPARE(players(flow.out), QStringList({"Game.app", "Marble Madness.app", "Scores.app"}));
}

void TestFolderPlayers::renamedTitlesReachThePlayers()
{
    BuilderHarness h;
    FolderFlow flow(h);
    writeCollection(flow.collection);
    flow.onPlan = [](FolderPlanDialog &plan) {
        FolderPlanModel &model = *plan.model();
        QVERIFY(model.setData(model.index(rowOf(model, "Marble Madness"), FolderPlanModel::titleColumn),
                              "Marble Madness Deluxe", Qt::EditRole));
        QVERIFY(model.setData(model.index(rowOf(model, "Game"), FolderPlanModel::titleColumn), "Kyrie's Quest",
                              Qt::EditRole));
        model.setTicked(rowOf(model, "Scores"), false);
    };
    QVERIFY(flow.run());
    QCOMPARE(players(flow.out), QStringList({"Kyrie's Quest.app", "Marble Madness Deluxe.app"}));
    const OpenedPlayer marble = playerReader::read(flow.out + "/Marble Madness Deluxe.app");
    QCOMPARE(marble.name(), QString("Marble Madness Deluxe"));
    // The disks named after the title follow it; the files are the collection's.
    QCOMPARE(*marble.manifest.diskNames,
             QStringList({"Marble Madness Deluxe \u2014 Disk 1", "Marble Madness Deluxe \u2014 Disk 2"}));
    QCOMPARE(marble.manifest.diskFiles[0], QString("Marble Madness (1985)(Electronic Arts)(Disk 1 of 2).po"));
    const OpenedPlayer game = playerReader::read(flow.out + "/Kyrie's Quest.app");
    QCOMPARE(game.name(), QString("Kyrie's Quest"));
    // The identifier is made from the new name too.
    QVERIFY(game.bundleIdentifier);
    QVERIFY2(game.bundleIdentifier->endsWith(".kyrie-s-quest"), qPrintable(*game.bundleIdentifier));
    QVERIFY2(flow.summaries[0].startsWith("Made 2, updated 0, skipped 0, failed 0 of 2 players"),
             qPrintable(flow.summaries[0]));
}

void TestFolderPlayers::progressCountsThePlayers()
{
    BuilderHarness h;
    FolderFlow flow(h);
    writeTwoKinds(flow.collection);
    fixtures::writeFile(flow.collection + "/Zork (1981).po", bootable());
    // Every player waits in its signing until let go, so the count is seen as it stands.
    const QString release = h.path("held/release");
    QDir().mkpath(h.path("held"));
    qputenv("BRINDLE_CODESIGN",
            fixtures::makeWaitingProgram(h.path("held/sign"), QString("touch \"%1/$$\"").arg(h.path("held")), release)
                .toUtf8());
    h.desktop.openAnswers = {{flow.collection}, {flow.out}};
    h.builder->newPlayersFromFolder();
    QVERIFY(QTest::qWaitFor([&] { return QDir(h.path("held")).count() > 3; }, 30000)); // one signing at least
    // While they are made: "N of M" on the bar, the earliest title being made beside it.
    QTRY_COMPARE_WITH_TIMEOUT(h.builder->workBar->text(), QString("0 of 3"), 10000);
    QTRY_COMPARE(h.builder->workStep->text(), QString("Making “Game”…"));
    fixtures::writeFile(release, "");
    QVERIFY(QTest::qWaitFor([&] { return !flow.summaries.isEmpty(); }, 30000));
    QVERIFY2(flow.summaries[0].startsWith("Made 3, updated 0, skipped 0, failed 0 of 3 players"),
             qPrintable(flow.summaries[0]));
}

void TestFolderPlayers::notifiesWhenTheWindowIsNotActive_data()
{
    QTest::addColumn<bool>("active");
    QTest::newRow("the window is active") << true;
    QTest::newRow("the person works elsewhere") << false;
}

void TestFolderPlayers::notifiesWhenTheWindowIsNotActive()
{
    QFETCH(bool, active);
    BuilderHarness h;
    FolderFlow flow(h);
    writeTwoKinds(flow.collection);
    h.desktop.windowActive = active;
    QVERIFY(flow.run());
    if (active) {
        QVERIFY(h.desktop.notifications.isEmpty());
    } else {
        QCOMPARE(h.desktop.notifications.size(), 1);
        QCOMPARE(h.desktop.notifications[0].title, QString("New Players from Folder"));
        QCOMPARE(h.desktop.notifications[0].message, QString("Made 2, updated 0, skipped 0, failed 0 of 2 players."));
    }
    QVERIFY(h.desktop.openedFolders.isEmpty());
}

void TestFolderPlayers::cancelledChoicesMakeNothing_data()
{
    QTest::addColumn<QList<QStringList>>("answers");
    QTest::addColumn<bool>("acceptPlan");
    QTest::addColumn<int>("panels");
    QTest::newRow("collection panel") << QList<QStringList>{{}} << true << 1;
    QTest::newRow("output panel") << QList<QStringList>{{"COLLECTION"}, {}} << true << 2;
    QTest::newRow("plan") << QList<QStringList>{{"COLLECTION"}, {"OUT"}} << false << 2;
}

void TestFolderPlayers::cancelledChoicesMakeNothing()
{
    QFETCH(QList<QStringList>, answers);
    QFETCH(bool, acceptPlan);
    QFETCH(int, panels);
    BuilderHarness h;
    FolderFlow flow(h);
    writeCollection(flow.collection);
    flow.accept = acceptPlan;
    for (QStringList &answer : answers)
        answer.replaceInStrings("COLLECTION", flow.collection).replaceInStrings("OUT", flow.out);
    h.desktop.openAnswers = answers;
    h.builder->newPlayersFromFolder();
    QVERIFY(h.waitForWork());
    QCOMPARE(h.desktop.openPanels.size(), panels);
    QCOMPARE(flow.planRows.isEmpty(), acceptPlan);
    QVERIFY(players(flow.out).isEmpty());
    QVERIFY(flow.summaries.isEmpty());
    QVERIFY(h.desktop.openedFolders.isEmpty());
    QVERIFY(h.desktop.notifications.isEmpty());
    QVERIFY(h.desktop.alerts.isEmpty());
}

void TestFolderPlayers::cancelInTheMiddleLeavesOnlyWholePlayers()
{
    BuilderHarness h;
    FolderFlow flow(h);
    constexpr int titles = 80;
    const QByteArray disk = bootable();
    for (int i = 0; i < titles; ++i)
        fixtures::writeFile(flow.collection + QString("/Title %1 (1986).po").arg(i, 2, 10, QLatin1Char('0')), disk);
    h.desktop.openAnswers = {{flow.collection}, {flow.out}};
    h.builder->newPlayersFromFolder();
    // Cancel once the first players are in place and others are under way.
    QVERIFY(QTest::qWaitFor(
        [&] { return !QDir(flow.out).entryList({"*.app"}, QDir::Dirs).isEmpty() || !flow.summaries.isEmpty(); },
        30000));
    QVERIFY2(flow.summaries.isEmpty(), "every player was made before Cancel");
    QVERIFY(h.builder->workCancelButton->isVisible() || h.builder->isWorking());
    h.builder->workCancelButton->click();
    QVERIFY(QTest::qWaitFor([&] { return !flow.summaries.isEmpty(); }, 30000));

    QVERIFY2(flow.summaries[0].contains("; stopped before "), qPrintable(flow.summaries[0]));
    QCOMPARE(flow.summaryButtons, QStringList{"Open Folder"});
    QVERIFY(h.desktop.openedFolders.isEmpty()); // not asked for
    const QStringList made = players(flow.out);
    QVERIFY(!made.isEmpty());
    QVERIFY(made.size() < titles);
    QVERIFY2(fixtures::hiddenWork(flow.out).isEmpty(), qPrintable(fixtures::hiddenWork(flow.out).join(", ")));
    for (const QString &name : made) {
        QVERIFY2(!name.startsWith('.'), qPrintable(name));
        QVERIFY2(fixtures::errorOf([&] { playerReader::read(flow.out + "/" + name); }).isEmpty(), qPrintable(name));
    }
    QVERIFY2(flow.summaries[0].startsWith(QString("Made %1, updated 0, skipped 0, failed 0; stopped before %2 of %3")
                                              .arg(made.size())
                                              .arg(titles - made.size())
                                              .arg(titles)),
             qPrintable(flow.summaries[0]));
}

// Players made inside another app would break its signature: the folder is
// refused, naming the app, before the collection is read or anything written.
void TestFolderPlayers::anOutputFolderInsideAnAppIsRefused()
{
    BuilderHarness h;
    FolderFlow flow(h);
    writeCollection(flow.collection);
    const QString host = h.path("Host.APP");
    QVERIFY(QDir().mkpath(host + "/Contents/Resources"));
    const auto before = fixtures::treeState(host);
    h.desktop.openAnswers = {{flow.collection}, {host + "/Contents/Resources"}};
    h.builder->newPlayersFromFolder();
    QVERIFY(h.waitForWork());
    QVERIFY(flow.planRows.isEmpty());
    QCOMPARE(h.desktop.alerts.size(), 1);
    QCOMPARE(h.desktop.alerts[0].informativeText,
             QString("Could not write \"%1/Contents/Resources\": it would lie inside the app \"%1\", whose "
                     "signature it would break. Choose a place outside every app.")
                 .arg(QFileInfo(host).canonicalFilePath()));
    QCOMPARE(fixtures::treeState(host), before);
}

void TestFolderPlayers::quitInTheMiddleShowsNoSummary()
{
    BuilderHarness h;
    FolderFlow flow(h);
    const QByteArray disk = bootable();
    for (int i = 0; i < 80; ++i)
        fixtures::writeFile(flow.collection + QString("/Title %1 (1986).po").arg(i, 2, 10, QLatin1Char('0')), disk);
    bool quit = false;
    h.builder->quitProgram = [&quit] { quit = true; };
    h.desktop.stopWorkAnswers = {true};
    h.desktop.openAnswers = {{flow.collection}, {flow.out}};
    h.builder->newPlayersFromFolder();
    QVERIFY(QTest::qWaitFor([&] { return !QDir(flow.out).entryList({"*.app"}, QDir::Dirs).isEmpty() || quit; }, 30000));
    QVERIFY(!h.builder->requestQuit()); // it asks, stops the work, and quits once it has ended
    QCOMPARE(h.desktop.stopWorkQuestions.size(), 1);
    QVERIFY(QTest::qWaitFor([&] { return quit; }, 30000));

    QVERIFY(flow.summaries.isEmpty());
    QVERIFY(h.desktop.openedFolders.isEmpty());
    QVERIFY(h.desktop.notifications.isEmpty());
    QVERIFY(fixtures::hiddenWork(flow.out).isEmpty());
    QVERIFY(players(flow.out).size() < 80);
}

QTEST_MAIN(TestFolderPlayers)
#include "TestFolderPlayers.moc"
