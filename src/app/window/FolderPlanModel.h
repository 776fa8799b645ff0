#pragma once

#include "disk/DiskCollection.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

namespace brindle {

// The plan of New Players from Folder as a table a person reads and
// trims: one row a title, ticked at first, with its disks in order, the slot
// it starts from and what stands in its way (a startup disk that does not
// start, an output that is there already).
class FolderPlanModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { titleColumn, disksColumn, slotColumn, notesColumn, columnCount_ };

    // `exists` holds, per title, whether its output is already there.
    FolderPlanModel(diskCollection::Plan plan, QList<bool> exists, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const diskCollection::Plan &plan() const { return m_plan; }
    bool isTicked(int row) const { return m_ticked.value(row); }
    void setTicked(int row, bool ticked);
    // Existing outputs are replaced (updated in place) instead of skipped.
    void setReplacing(bool replacing);
    bool isReplacing() const { return m_replacing; }
    bool hasExisting() const { return m_exists.contains(true); }
    // Which outputs are there, per title: they change with the kind of output.
    void setExisting(QList<bool> exists);

    // The ticked titles, in the plan's order, with the plan's skipped files.
    diskCollection::Plan chosenPlan() const;
    // How many players the chosen plan would make or replace.
    int playersToMake() const;

signals:
    void choiceChanged();

private:
    QString notes(int row) const;

    diskCollection::Plan m_plan;
    QList<bool> m_exists;
    QList<bool> m_ticked;
    bool m_replacing = false;
};

} // namespace brindle
