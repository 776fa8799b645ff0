#pragma once

#include "app/window/Desktop.h"
#include "model/DriveTypes.h"
#include "model/PlayerForm.h"
#include "model/PlayerSettings.h"
#include "platform/Error.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QWidget;

namespace brindle {

class AppAbout;
class IconPicker;
class LongWork;
class WorkProgress;
namespace diskCollection {
struct Plan;
}
namespace batchPlayers {
struct Outcome;
}
namespace diskRowInfo {
struct Info;
class Reader;
} // namespace diskRowInfo
struct FolderPlanSettings;

// The windowed builder: a view of one PlayerForm, which holds the player
// being configured and every rule of it. Each control shows a field of the
// form and hands edits to it; the form reports back what changed. All that
// waits for a person or reaches outside goes through `desktop`.
//
// Operations are grouped by concern, one file each:
//   BuilderState.cpp        life cycle, the Alt-key watcher, the export-button
//                           title, the error alert, the builder's resources
//   BuilderWindow.cpp       every control made and placed, the menus, label
//                           alignment and frame conversion
//   BuilderFormView.cpp     the controls bound to the form: edits in, changes out
//   BuilderDrives.cpp       the disk rows, and the drive operations as calls into the form
//   BuilderDisks.cpp        choosing disks, replacing and adding to the list
//   BuilderPlayers.cpp      opening a player, New Player
//   BuilderCreatePlayer.cpp exporting, saving in place, temporary players
//   BuilderSnapshots.cpp    the startup snapshot and its unpacked disks
//   BuilderIcon.cpp         the icon preview, the picker, given pictures
//   BuilderDrops.cpp        drops, Paste and the desktop's open requests
//   BuilderBlankDisk.cpp    New Blank Disk Image
//   BuilderFolderPlayers.cpp New Players from Folder
//   BuilderAbout.cpp        the About item
// The artwork beside the form is its own view, BuilderArtworkView.
class Builder : public QObject {
    Q_OBJECT
public:
    explicit Builder(Desktop &desktop, QObject *parent = nullptr);
    // What runs once long work has ended, with its error (none on success).
    using WorkFinished = std::function<void(const std::optional<Error> &failure)>;
    ~Builder() override;

    Desktop &desktop;

    AppAbout *const aboutPanel; // the About box and its credits window
    // The player being configured, with its rules; the controls show it.
    PlayerForm form;
    // --- State (construction values in brackets) -------------------------
    QMainWindow *window = nullptr;                 // [none] made once at launch
    std::optional<QString> snapshotDisksDirectory; // [none] unpacked snapshot disks
    QPushButton *snapshotClearButton;              // hidden exactly while no snapshot
    QLabel *snapshotLabel;
    QPointer<QObject> iconPicker; // [none] keeps the picker window alive
    QLabel *iconPreview;
    QLabel *heading;
    QLineEdit *appName;
    QScrollArea *mountList;
    QList<QComboBox *> driveCounts;    // slot order; selected index = count
    QList<QLineEdit *> diskNameFields; // one per disk
    QList<QComboBox *> mountChoices;   // one per disk; 0 = not mounted
    QLabel *summary;
    QCheckBox *fullScreen;
    QComboBox *speed;                     // EmulationSpeed cases in order
    QComboBox *slot;                      // slot order
    QComboBox *memory;                    // PlayerManifest::expansionMemoryChoices
    std::optional<QString> editingPlayer; // [none] player saved in place
    std::optional<QString> pendingPlayer; // [none] asked to open before the window
    QStringList pendingDisks;             // [empty] disk images handed over before the window
    QPushButton *exportButton;
    QObject *modifierMonitor = nullptr;      // the Alt-key watcher
    QPointer<QComboBox> blankDiskFormatMenu; // while the blank-disk dialog is open

    // The form's fields under the names the window's operations use.
    const QStringList &disks() const { return form.disks(); } // disk index = position
    const std::optional<QByteArray> &iconData() const { return form.icon(); }
    const QList<DriveAddress> &listedDrives() const { return form.listedDrives(); }
    bool hasChosenSpeed() const { return form.hasChosenSpeed(); }
    // The startup snapshot: a chosen snapshot or the one inside an edited
    // player. Setting it shows or hides `snapshotClearButton`.
    const std::optional<QString> &startupSnapshot() const { return form.startupSnapshot(); }
    void setStartupSnapshot(const std::optional<QString> &snapshot);

    // --- Life cycle ------------------------------------------------------
    // Builds the menus and the window, shows it and opens a pending player.
    void applicationDidFinishLaunching();
    void applicationDidBecomeActive();
    // Deletes the snapshot working folder.
    void applicationWillTerminate();
    // The desktop's request to open files (a path argument, a second start,
    // a file-open event): disk images, added to the player now or once the
    // window is up, or exactly one path, a player, opened then. False, with
    // nothing opened, for several paths that are not all disk images.
    bool applicationOpenFiles(const QStringList &paths);

    // --- Shared operations -----------------------------------------------
    void refreshExportButton(bool altHeld);
    // What an alert's heading says could not be done.
    enum class Failure { updatingPlayer, creatingPlayer, savingChanges, openingPlayer, sharingPlayer };
    // The one error alert: its heading ("Could not update player", "Could not
    // create player", …) with `message` below it.
    void showError(const QString &message, Failure what = Failure::updatingPlayer);
    // True when the form holds edits that were never saved: of an opened
    // player, or of a new one that has disks.
    bool hasUnsavedChanges() const;
    // Before the form is given up: with unsaved changes, asks whether to save
    // them. Don't Save runs `proceed` at once; Save saves first and runs
    // `afterSaving` once the save has ended well; Cancel keeps everything.
    // Without unsaved changes `proceed` runs at once.
    void settleUnsavedChanges(const std::function<void()> &proceed, const std::function<void()> &afterSaving);
    // Centres a label vertically on a control, keeping its x and width.
    static void align(QWidget *label, const QWidget *control);
    // A frame given with its origin at the bottom left of a container
    // `containerHeight` high, as Qt geometry (origin top left).
    static QRect frameFromBottomLeft(int x, int y, int width, int height, int containerHeight);
    // Where the window's frame goes on a screen: centred in its free area,
    // but never with its top or left edge off it.
    static QPoint placedOn(QRect frame, const QRect &available);

    // --- Window actions (menus and buttons) -------------------------------
    void showAbout();
    void newPlayer();
    void openPlayerPanel();
    // File > New Player and Open Player…: the same, once unsaved changes are settled.
    void requestNewPlayer();
    void requestOpenPlayer();
    void createBlankDisk();
    // File > New Players from Folder: a collection folder and an output
    // folder chosen, the plan shown to untick titles, then a player a title
    // made as long work, the output folder revealed and the outcome shown.
    void newPlayersFromFolder();
    void paste();
    // Edit > Use Disk Titles: the app name from the first disk's WOZ META
    // title, each disk's name from its title and side, where disks carry them.
    void useDiskTitles();
    void chooseDisks();
    void startupChanged();
    void speedChanged();
    void drivesChanged();
    void chooseIcon();
    void createPlayer();
    // File > Run Now (and the main button with Alt held): a temporary player of these settings.
    void runNow();
    // Exports the new player (asking where) or saves the opened one; then
    // `then` with whether it was saved.
    void savePlayer(std::function<void(bool saved)> then);
    // File > Share as Disk Image: a disk image (.dmg) of the opened player,
    // as a Mac person receives an application, made as long work where the
    // person chose; unsaved changes are saved first.
    void shareAsDiskImage();
    void writeDiskImageOf(const QString &player);
    void chooseSnapshot();
    void clearSnapshot();

    // --- Drives and mounts -----------------------------------------------
    QList<DriveAddress> configuredDrives() const;
    void rebuildMounts();
    // The slot of the selected `slot` item, none when nothing is selected.
    std::optional<qint64> selectedStartupSlot() const;
    // Selects the `slot` item of a startup slot (6, 5 or 7).
    void selectStartupSlot(qint64 startupSlot);
    // Selects each drive-count pop-up's count (slot order).
    void selectDriveCounts(const std::array<int, 3> &counts);
    // True while disk rows wait for what is on their disks: read off the
    // window's thread, their tool tips and marks come once it arrives.
    bool isReadingDisks() const;

    // --- Settings --------------------------------------------------------
    // The settings the form holds (PlayerForm::settings).
    PlayerSettings chosenSettings() const { return form.settings(); }

    // --- Players ---------------------------------------------------------
    bool loadPlayer(const QString &app, bool reportError);
    // A player dropped or handed over by the desktop: loadPlayer, once the
    // unsaved changes are settled. False only for a player that cannot be
    // opened; true when the person chose to keep the form instead.
    bool openPlayerOverEdits(const QString &app, bool reportError);
    void runTemporaryPlayer(const QString &name, const QList<DiskMount> &mounts, const QStringList &diskNames);

    // --- Snapshots -------------------------------------------------------
    // Throws the snapshot's error and then changes nothing visible.
    void selectSnapshot(const QString &snapshotDir);
    // The same as long work: the checks and the unpacking off the window's
    // thread, the snapshot taken on it; then `finished` with the error.
    void selectSnapshotInBackground(const QString &snapshotDir, WorkFinished finished);
    void removeSnapshotWorkingDisks();

    // --- Disks -----------------------------------------------------------
    void selectDisks(const QStringList &paths);
    void appendDroppedDisks(const QStringList &paths);

    // --- Icons, drops and open requests (filled in by their own files) ----
    void selectIconImage(const QImage &image, std::function<void(bool)> completion);
    // The icon-result step: the icon becomes this PNG and the preview shows it.
    void takeIcon(const QByteArray &png);
    // What the icon search looks for: the player's name, else the first disk's file name.
    QString iconSearchName() const;
    void acceptDroppedFiles(const QStringList &paths);
    void processDroppedFiles(QStringList paths, QStringList unhandled);

    // --- Long work (BuilderWork.cpp) -------------------------------------
    // An export, a save, a temporary player, an unpacking or a blank disk
    // runs on a thread of its own; meanwhile the window stays drawn, its
    // controls are disabled and the status line shows the step and Cancel.
    // Runs `job` (which must touch nothing of the Builder) and then
    // `finished` on the window's thread, once the controls are back.
    // `subject`, when given, names what the job handles right now (called on
    // the window's thread while it runs; empty: nothing in particular).
    void runLongWork(std::function<void(WorkProgress &)> job, WorkFinished finished,
                     std::function<QString()> subject = {});
    bool isWorking() const;
    // Stops the running work as a failure would: nothing of it stays.
    void cancelWork();
    // Quit (the menu, the window's close button): while work runs, asks
    // first; stopping it, quits once it has ended. False when not quitting now.
    bool requestQuit();
    // True once a quit waits for the running work to end.
    bool isQuitting() const { return m_quitAfterWork; }
    // How the program ends once a quit is decided (tests replace it).
    std::function<void()> quitProgram;
    // Shows `failure` in the error alert unless it is the cancellation.
    void showFailure(const Error &failure, Failure what = Failure::updatingPlayer);
    QWidget *workRow = nullptr;      // in the status line while work runs
    QLabel *workStep = nullptr;      // the step, as a person reads it
    QProgressBar *workBar = nullptr; // the share of the step done
    QPushButton *workCancelButton = nullptr;

    // The template player bundle from the builder's resources.
    static QString templateBundle();
    // The picture shown while no icon is chosen (resource PlayerIcon.png).
    static QImage defaultPlayerIcon();

private:
    // The controls follow the form: what changed is shown, the disk rows
    // made afresh when the form made its rows afresh.
    void showForm(PlayerForm::Changes changes);
    // Shows or hides `snapshotClearButton`, giving it its icon when first shown.
    void showSnapshotClearButton(bool shown);
    // Every control hands its edits to the form (BuilderFormView.cpp).
    void bindControls();
    void makeDiskRows();
    // The rows' names and drives as the form holds them, after an edit elsewhere.
    void showRowChoices();
    void showStartupDiskMarks();
    // A row's tool tip and marks from what is on its disk; true when it
    // gained a mark that shows only in the startup drive.
    bool showDiskRowInfo(QLineEdit *name, const diskRowInfo::Info &info);
    // A disk's info read off the window's thread, for the rows still showing it.
    void diskRowInfoArrived(const QString &path, const diskRowInfo::Info &info);
    // Reads the rows' disks on two threads of its own; a child, so it goes
    // with the Builder, waiting for the reads then running.
    diskRowInfo::Reader *m_diskReads = nullptr;
    QHash<QString, QList<qsizetype>> m_rowsAwaitingDisk; // path -> rows showing it, until it arrives
    bool m_startupMarksPending = false;                  // marks arrived; shown in the startup drive at the next turn
    // Set while the controls are being made to show the form, so their
    // signals are not taken for a person's edits.
    bool m_showingForm = false;
    // Set while the form is replaced whole (a player opened, a new player):
    // that is no edit.
    bool m_replacingForm = false;
    // The window title, with the modified mark's place.
    void setTitle(const QString &title);
    // Makes every control of the form, unplaced; buildWindow places them.
    void makeControls(QWidget *form);
    // Starts decoding the default icon while the window is built.
    void loadDefaultIconEarly();
    void buildMenus();
    void buildWindow();
    void buildWorkRow(QWidget *content);
    void showWorking(bool working);
    void showWorkProgress();
    struct UnpackedSnapshot;
    // The part of selecting a snapshot that may fail and takes time; touches
    // nothing of the Builder.
    static std::unique_ptr<UnpackedSnapshot> unpackSnapshot(const QString &snapshotDir, WorkProgress *progress);
    void takeUnpackedSnapshot(std::unique_ptr<UnpackedSnapshot> unpacked);
    // A new blank disk joins the player: the only one, or one more, not mounted.
    void addBlankDisk(const QString &destination);
    // Scrolls the disk list to its last row, where added disks go.
    void revealLastDiskRow();
    // The steps of New Players from Folder: a folder panel (the chosen
    // folder, or none when cancelled), the plan with the settings every
    // player shares, the making, the summary.
    QStringList chooseFolder(const QString &title, Desktop::Place place);
    void choosePlayersToMake(const QString &folder, const QString &outputFolder, const diskCollection::Plan &plan);
    void makeFolderPlayers(const QString &outputFolder, const diskCollection::Plan &plan, bool replace,
                           const FolderPlanSettings &settings);
    void showFolderSummary(const QString &outputFolder, const diskCollection::Plan &plan,
                           const QList<batchPlayers::Outcome> &outcomes, bool stopped);
    void placeControls(QWidget *form);
    // Tab walks the form as it reads, top to bottom, the disk rows in their place.
    void orderFocus();
    void showIcon(const QImage &image);
    void showDefaultIconWhenLoaded();
    // A fresh picker in `iconPicker`, replacing (and closing) the previous one.
    IconPicker *newIconPicker();

    bool m_defaultIconPending = false;
    std::unique_ptr<QWidget> m_unplacedForm; // holds the controls until the window takes them
    QWidget *m_form = nullptr;               // the controls, once placed
    QPushButton *m_chooseDisksButton = nullptr;
    QPushButton *m_snapshotButton = nullptr;
    QPushButton *m_chooseIconButton = nullptr;
    QWidget *m_content = nullptr;        // the window's content, taking drops
    class QTimer *m_workTimer = nullptr; // redraws the progress while work runs
    LongWork *m_work = nullptr;
    std::function<QString()> m_workSubject; // what the running work handles now, for the status line
    QList<QAction *> m_workLockedActions;   // menu items that change the player
    bool m_quitAfterWork = false;
    std::optional<QString> m_openAfterWork; // a player the desktop asked to open meanwhile
    QStringList m_disksAfterWork;           // disk images the desktop handed over meanwhile
};

} // namespace brindle
