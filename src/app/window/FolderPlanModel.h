#pragma once

#include "disk/DiskCollection.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace brindle {

// The plan of New Players from Folder as a table a person reads and
// trims: one row a title, ticked at first, with its disks in order, the slot
// it starts from and a mark where something stands in its way (a startup
// disk that does not start, an output that is there already, a name another
// title has); then one row for each file left out, with its reason. Rows
// that will not be made are unticked and cannot be ticked: the files left
// out always, a title whose output is there unless outputs are replaced.
// A title's name is the player's and can be edited; a name the form would
// refuse is refused with the form's message.
class FolderPlanModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { titleColumn, disksColumn, slotColumn, notesColumn, columnCount_ };
    // True for a row that will not be made whatever is ticked (shown greyed).
    static constexpr int skippedRole = Qt::UserRole + 1;

    // `exists` holds, per title, whether its output is already there.
    FolderPlanModel(diskCollection::Plan plan, QList<bool> exists, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The plan as trimmed and renamed so far (every title, ticked or not).
    const diskCollection::Plan &plan() const { return m_plan; }
    // Rows of titles come first: row i < plan().titles.size() is title i.
    bool isTitleRow(int row) const { return row >= 0 && row < m_plan.titles.size(); }
    // Whether the row will be made: ticked, and not in the way of anything.
    bool isTicked(int row) const;
    // A row that can never be made, or an existing output that is not replaced, stays unticked.
    void setTicked(int row, bool ticked);
    bool isSkipped(int row) const;
    // Existing outputs are replaced (updated in place) instead of skipped.
    void setReplacing(bool replacing);
    bool isReplacing() const { return m_replacing; }
    bool hasExisting() const { return m_exists.contains(true); }
    // Which outputs are there, per title: they change with the kind of output and the names.
    void setExisting(QList<bool> exists);

    // Gives title `row` the name `name`, checked as the form checks a
    // player's name (trimmed); its disks' names that began with the old name
    // begin with the new one. An empty text when it was taken, else the
    // reason it was refused (the title then keeps its name).
    QString rename(int row, const QString &name);
    // Whether another title has the name of title `row` (file names that
    // differ only in case are one on a Mac).
    bool sharesName(int row) const;
    // Whether two titles that would be made share a name: nothing can be made then.
    bool hasNameClash() const;

    // What stands in the way of the row, one note a line: why it is skipped, then its warnings.
    QStringList notes(int row) const;
    // The row in full, for the details below the table: its disks' paths, the slot, the notes.
    QString details(int row) const;

    // The ticked titles and those skipped for their existing outputs (the
    // run says so), in the plan's order, with the plan's skipped files.
    diskCollection::Plan chosenPlan() const;
    // How many players the chosen plan would make or replace.
    int playersToMake() const;

signals:
    void choiceChanged();
    // A title's name changed: which outputs are there may have changed with it.
    void renamed();
    // An edit of a title's name was refused, for `reason`.
    void renameRefused(const QString &reason);

private:
    // A title's warnings or a name it shares: its mark is a warning, else a note.
    bool hasWarning(int row) const;
    void refreshAllRows();

    diskCollection::Plan m_plan;
    QList<bool> m_exists;
    QList<bool> m_ticked;
    bool m_replacing = false;
    // How many titles have each name, case-folded: a table of thousands is drawn without comparing them all.
    QHash<QString, int> m_titlesNamed;
};

} // namespace brindle
