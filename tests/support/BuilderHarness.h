#pragma once

#include <QUrl>

#include "app/window/Builder.h"
#include "app/window/Desktop.h"

#include <QComboBox>
#include <QMimeData>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

// A desktop whose person is a script: panels return queued answers, alerts
// are recorded, and the Alt key is a flag.
class ScriptedDesktop : public brindle::Desktop {
public:
    struct Alert {
        QString text;
        QString informativeText;
    };

    QList<QStringList> openAnswers;            // one per open panel; an empty list cancels
    QList<OpenPanel> openPanels;               // what was asked
    QList<std::optional<QString>> saveAnswers; // one per save panel
    QStringList suggestedNames;
    QList<Alert> alerts;
    std::function<void()> onAlert; // runs as an alert is shown
    std::function<int(QDialog &)> modal;
    // One per question whether to stop the work in progress; none left: go on.
    QList<bool> stopWorkAnswers;
    QStringList stopWorkQuestions;
    // Runs while the question is shown (a job may end meanwhile).
    std::function<void()> whileAskingToStop;
    bool altHeld = false;
    QStringList revealed;
    QStringList running;
    struct Start {
        QString executable;
        QStringList arguments;
        QString folder;
    };
    QList<Start> starts;
    // Runs a started temporary player; by default the real detached launcher.
    std::function<void(const Start &)> starter;
    QMimeData clipboard;

    QStringList runOpenPanel(QWidget *parent, const OpenPanel &panel) override;
    QStringList saveTitles;
    QList<SavePanel> savePanels; // what was asked
    std::optional<QString> runSavePanel(QWidget *parent, const SavePanel &panel) override;
    void showAlert(QWidget *parent, const QString &text, const QString &informativeText) override;
    bool askToStopWork(QWidget *parent, const QString &text, const QString &informativeText, const QString &stopTitle,
                       const QString &goOnTitle) override;
    // One per question whether to save changes; none left: don't save.
    QList<UnsavedChanges> saveChangesAnswers;
    QStringList saveChangesQuestions;
    UnsavedChanges askToSaveChanges(QWidget *parent, const QString &text, const QString &informativeText) override;
    int runModal(QDialog &dialog) override;
    bool isAltHeld() const override { return altHeld; }
    void revealFile(const QString &path) override { revealed.append(path); }
    QStringList openedFolders;
    void openFolder(const QString &path) override { openedFolders.append(path); }
    bool windowActive = true; // whether the window is the one the person works in
    bool isActiveWindow(const QWidget *) const override { return windowActive; }
    struct Notification {
        QString title;
        QString message;
    };
    QList<Notification> notifications;
    void notify(QWidget *, const QString &title, const QString &message) override
    {
        notifications.append({title, message});
    }
    QList<QUrl> openedUrls;
    void openUrl(const QUrl &url) override { openedUrls.append(url); }
    QStringList runningExecutables() const override { return running; }
    void startTemporaryPlayer(const QString &executable, const QStringList &arguments, const QString &folder) override;
    const QMimeData *clipboardContents() const override { return &clipboard; }
    QIcon workspaceIcon(const QString &path) const override;
};

// A launched Builder over a scripted desktop, with its own resources folder
// (a template player) and a signing tool that records its calls.
struct BuilderHarness {
    BuilderHarness();
    ~BuilderHarness();

    QTemporaryDir dir;
    QString resources;
    ScriptedDesktop desktop;
    std::unique_ptr<brindle::Builder> builder;

    QString path(const QString &relative) const { return dir.filePath(relative); }
    // A disk image in the harness folder; 143360 bytes is a 5.25-inch
    // floppy, 819200 a 3.5-inch one, 33553920 a hard disk.
    QString disk(const QString &name, qint64 size = 143360);
    // The person picks item `index` of a pop-up, which sends its action.
    static void choose(QComboBox *popUp, int index);
    // Exports a player through the window: disks chosen, a name, the save
    // panel; returns once the export has ended.
    QString exportPlayer(const QStringList &disks, const QString &name);
    // Runs the event loop until the window's long work has ended (and its
    // results are shown); false when it is still running after 30 seconds.
    [[nodiscard]] bool waitForWork();
    // Runs the event loop until every disk row shows what is on its disk
    // (read off the window's thread); false when still reading after 30 seconds.
    [[nodiscard]] bool waitForDiskRows();
};

// A window's title as the desktop shows it: the modified mark as "*".
QString shownTitle(const QWidget &window);

// Everything the window shows, one line per fact, so a changed state shows
// up as a readable difference. The disk rows' reads are waited for first,
// so their tips are whole.
QStringList visibleState(const brindle::Builder &builder);

// The titles of a pop-up's items.
QStringList itemTitles(const QComboBox *popUp);

// The selected item of every disk row's initial-drive pop-up, in row order.
QList<int> mountItems(const brindle::Builder &builder);
