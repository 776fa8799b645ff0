#pragma once

#include "app/window/FolderPlanModel.h"
#include "bundle/PlayerArchive.h"
#include "model/DriveTypes.h"
#include "model/PlayerDefaults.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace brindle {

// What every player of one New Players from Folder run shares, as its plan
// sets it; the window's own form plays no part.
struct FolderPlanSettings {
    std::optional<EmulationSpeed> speed; // none: each title's disks pick it (an update keeps the player's)
    qint64 expansionMemoryKB = playerDefaults::expansionMemoryKB;
    bool startInFullScreen = false;
    std::optional<playerArchive::Format> archive; // set: each player is written as OUT/<title>.zip or .dmg
};

// The plan of New Players from Folder, shown before anything is made: the
// two folders, a table of one line a row (the titles to untick or rename,
// then the files left out, greyed), the selected row in full below it, the
// settings every player shares, the choice to replace existing players, and
// the buttons to make the players or cancel.
class FolderPlanDialog : public QDialog {
    Q_OBJECT
public:
    // The speed and memory pop-ups take the titles of the window's own:
    // `speedTitles` in emulationSpeed::allCases() order, `memoryTitles` in
    // PlayerManifest::expansionMemoryChoices() order.
    FolderPlanDialog(QWidget *parent, const QString &folder, const QString &outputFolder, FolderPlanModel *model,
                     const QStringList &speedTitles, const QStringList &memoryTitles);

    // Per title of `plan`, whether its output (a player, or an archive in `archive`) is in `outputFolder`.
    static QList<bool> outputsThere(const QString &outputFolder, const diskCollection::Plan &plan,
                                    std::optional<playerArchive::Format> archive);

    FolderPlanModel *model() const { return m_model; }
    QTableView *table() const { return m_table; }
    // The selected row in full: its disks' paths and every note.
    QPlainTextEdit *detailsPane() const { return m_details; }
    // Why the last edit of a title's name was refused; hidden when none was.
    QLabel *refusalLabel() const { return m_refusal; }
    QComboBox *speedBox() const { return m_speed; }
    QComboBox *memoryBox() const { return m_memory; }
    QCheckBox *fullScreenBox() const { return m_fullScreen; }
    // What each player is written as: an app, a zip archive or a disk image (outputKinds() order).
    QComboBox *outputBox() const { return m_output; }
    // The output box's kinds: none for an app, then the archive formats.
    static QList<std::optional<playerArchive::Format>> outputKinds();
    QCheckBox *replaceBox() const { return m_replace; }
    QPushButton *makeButton() const { return m_make; }

    FolderPlanSettings settings() const;

private:
    void addTable();
    void showDetails();
    void addSharedSettings(const QStringList &speedTitles, const QStringList &memoryTitles);
    void refreshExisting();
    void refreshMakeButton();

    QString m_outputFolder;
    FolderPlanModel *m_model;
    QTableView *m_table = nullptr;
    QPlainTextEdit *m_details = nullptr;
    QLabel *m_refusal = nullptr;
    QComboBox *m_speed = nullptr;
    QComboBox *m_memory = nullptr;
    QCheckBox *m_fullScreen = nullptr;
    QComboBox *m_output = nullptr;
    QCheckBox *m_replace;
    QLabel *m_updateNote = nullptr;
    QPushButton *m_make;
};

} // namespace brindle
