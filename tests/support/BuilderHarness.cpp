/*
 * Lets tests drive the real Builder without a person at the screen. ScriptedDesktop stands in for
 * the panels, alerts and questions: it records what it was asked, then answers from queues the
 * test fills beforehand, or with a fixed default when a queue is empty. BuilderHarness sets up a
 * template, recording tools and the environment in a temporary directory before it starts a
 * Builder on that desktop, and takes them down in the opposite order. The free functions turn the
 * window into plain strings and numbers that tests can compare.
 */
#include "support/BuilderHarness.h"

#include "app/window/TemporaryPlayerLauncher.h"
#include "platform/Resources.h"
#include "support/Fixtures.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

using namespace brindle;

// Answers are used up in the order they were queued. An unexpected panel only warns and returns an
// empty list, so the test goes on and does not hang.
QStringList ScriptedDesktop::runOpenPanel(QWidget *, const OpenPanel &panel)
{
    openPanels.append(panel);
    if (openAnswers.isEmpty()) {
        qWarning("an open panel was shown that the test did not expect");
        return {};
    }
    return openAnswers.takeFirst();
}

std::optional<QString> ScriptedDesktop::runSavePanel(QWidget *, const SavePanel &panel)
{
    savePanels.append(panel);
    suggestedNames.append(panel.suggestedName);
    saveTitles.append(panel.title);
    if (saveAnswers.isEmpty()) {
        qWarning("a save panel was shown that the test did not expect");
        return std::nullopt;
    }
    return saveAnswers.takeFirst();
}

void ScriptedDesktop::showAlert(QWidget *, const QString &text, const QString &informativeText)
{
    // Recorded before the hook runs, so onAlert already finds this alert in the list.
    alerts.append({text, informativeText});
    if (onAlert)
        onAlert();
}

bool ScriptedDesktop::askToStopWork(QWidget *, const QString &text, const QString &informativeText,
                                    const QString &stopTitle, const QString &goOnTitle)
{
    // The four texts are joined with bars into one string, so a test can compare a whole question
    // at once.
    stopWorkQuestions.append(QStringList{text, informativeText, stopTitle, goOnTitle}.join('|'));
    // Runs while the question is open, so a test can let the work move on or end in the meantime.
    // The answer is taken afterwards, so the hook may still queue it.
    if (whileAskingToStop)
        whileAskingToStop();
    // With no answer queued the work is not stopped.
    return !stopWorkAnswers.isEmpty() && stopWorkAnswers.takeFirst();
}

Desktop::UnsavedChanges ScriptedDesktop::askToSaveChanges(QWidget *, const QString &text,
                                                          const QString &informativeText)
{
    saveChangesQuestions.append(text + '|' + informativeText);
    // Discarding is the default, and unlike the panels it gives no warning.
    return saveChangesAnswers.isEmpty() ? UnsavedChanges::discard : saveChangesAnswers.takeFirst();
}

int ScriptedDesktop::runModal(QDialog &dialog)
{
    // 0 is QDialog::Rejected, so a dialog without a script counts as dismissed.
    return modal ? modal(dialog) : 0;
}

void ScriptedDesktop::startTemporaryPlayer(const QString &executable, const QStringList &arguments,
                                           const QString &folder)
{
    const Start start{executable, arguments, folder};
    starts.append(start);
    // Without a starter the player is really launched; a test that wants no process has to set
    // one.
    if (starter)
        starter(start);
    else
        temporaryPlayer::launch(executable, arguments, folder);
}

QIcon ScriptedDesktop::workspaceIcon(const QString &) const
{
    // A fixed picture in place of the desktop's own icon, the same on every machine.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::magenta);
    return QIcon(pixmap);
}

BuilderHarness::BuilderHarness()
{
    // The resources and both tool variables are in place before the Builder is constructed and
    // launched, so it cannot start with the real ones.
    resources = dir.filePath("resources");
    fixtures::makeTemplateBundle(resources + "/PlayerTemplate.app");
    resources::setBuilderResourceDirForTesting(resources);
    qputenv("BRINDLE_CODESIGN",
            fixtures::makeRecordingTool(dir.filePath("tools/sign"), dir.filePath("sign.log"), 0).toUtf8());
    qputenv("BRINDLE_XATTR",
            fixtures::makeRecordingTool(dir.filePath("tools/xattr"), dir.filePath("xattr.log"), 0).toUtf8());
    builder = std::make_unique<Builder>(desktop);
    builder->applicationDidFinishLaunching();
}

BuilderHarness::~BuilderHarness()
{
    // The Builder goes first, while the resource directory and the tools it was started with are
    // still set.
    builder.reset();
    resources::setBuilderResourceDirForTesting(QString());
    qunsetenv("BRINDLE_CODESIGN");
    qunsetenv("BRINDLE_XATTR");
}

QString BuilderHarness::disk(const QString &name, qint64 size)
{
    return fixtures::makeDiskImage(dir.filePath(name), size);
}

void BuilderHarness::choose(QComboBox *popUp, int index)
{
    popUp->setCurrentIndex(index);
    // setCurrentIndex() does not emit activated, which Qt keeps for a choice by the user, so it is
    // emitted here to reach the slots that listen to it.
    emit popUp->activated(index);
}

QString BuilderHarness::exportPlayer(const QStringList &disks, const QString &name)
{
    builder->selectDisks(disks);
    builder->appName->setText(name);
    const QString destination = dir.filePath(name + ".app");
    // Queued before createPlayer() asks for it. An answer left over from earlier would be taken
    // first, and the returned path would then not be the one used.
    desktop.saveAnswers.append(destination);
    builder->createPlayer();
    if (!waitForWork())
        qWarning("the export did not end");
    // Returned even if the export failed or timed out; the caller has to check the result.
    return destination;
}

bool BuilderHarness::waitForWork()
{
    // Runs the event loop while waiting and returns at once when nothing is working. False means
    // 30 seconds were not enough.
    return QTest::qWaitFor([this] { return !builder->isWorking(); }, 30000);
}

QStringList itemTitles(const QComboBox *popUp)
{
    QStringList titles;
    for (int i = 0; i < popUp->count(); ++i)
        titles.append(popUp->itemText(i));
    return titles;
}

QList<int> mountItems(const Builder &b)
{
    QList<int> items;
    for (const QComboBox *c : b.mountChoices)
        items.append(c->currentIndex());
    // An entry is -1 where nothing is selected.
    return items;
}

QString shownTitle(const QWidget &window)
{
    QString title = window.windowTitle();
    // Qt marks the place of the modified sign with [*]. "Game[*]" gives "Game*" for a modified
    // window and "Game" otherwise.
    return title.replace(QStringLiteral("[*]"), window.isWindowModified() ? QStringLiteral("*") : QString());
}

bool BuilderHarness::waitForDiskRows()
{
    return QTest::qWaitFor([this] { return !builder->isReadingDisks(); }, 30000);
}

QStringList visibleState(const Builder &b)
{
    // Rows still being read would make the result depend on timing. After a timeout the state is
    // taken anyway, with a warning.
    if (!QTest::qWaitFor([&b] { return !b.isReadingDisks(); }, 30000))
        qWarning("the disk rows were still reading after 30 seconds");
    auto popUp = [](const QComboBox *c) {
        return QStringLiteral("%1 [%2] enabled=%3 tip=%4")
            .arg(c->currentIndex())
            .arg(itemTitles(c).join('|'))
            .arg(c->isEnabled())
            .arg(c->toolTip());
    };
    QStringList state;
    // isHidden() tells whether the button itself was hidden, which does not depend on the window
    // being on screen as isVisible() does.
    state << "title: " + shownTitle(*b.window) << "heading: " + b.heading->text() << "summary: " + b.summary->text()
          << "button: " + b.exportButton->text()
          << "snapshot: " + b.snapshotLabel->text() + " tip=" + b.snapshotLabel->toolTip()
          << QStringLiteral("clear hidden: %1").arg(b.snapshotClearButton->isHidden())
          << "app name: " + b.appName->text() << "slot: " + popUp(b.slot) << "speed: " + popUp(b.speed)
          << "memory: " + popUp(b.memory) << QStringLiteral("full screen: %1").arg(b.fullScreen->isChecked());
    for (const QComboBox *count : b.driveCounts)
        state << "drives: " + popUp(count);
    state << "disks: " + b.disks().join('|');
    for (int i = 0; i < b.diskNameFields.size(); ++i)
        state << "row name: " + b.diskNameFields[i]->text() + " tip=" + b.diskNameFields[i]->toolTip();
    for (const QComboBox *choice : b.mountChoices)
        state << "row drive: " + popUp(choice);
    // -1 stands for a list without a widget, to keep it apart from a height of 0.
    state << QStringLiteral("list height: %1").arg(b.mountList->widget() ? b.mountList->widget()->height() : -1);
    const QPixmap icon = b.iconPreview->pixmap();
    QByteArray pixels;
    if (!icon.isNull()) {
        const QImage image = icon.toImage();
        // The pixels are hashed, so a changed picture shows up as a short differing line. Without
        // an icon the array stays empty and the hash is that of no data.
        pixels = QByteArray(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes());
    }
    state << "icon: " + QCryptographicHash::hash(pixels, QCryptographicHash::Sha1).toHex();
    // Data that is present but empty gives 0, not "none".
    state << "icon data: " + (b.iconData() ? QString::number(b.iconData()->size()) : QString("none"));
    state << "editing: " + b.editingPlayer.value_or("none")
          << "startup snapshot: " + b.startupSnapshot().value_or("none");
    state << "snapshot disks: " + b.snapshotDisksDirectory.value_or("none");
    return state;
}
