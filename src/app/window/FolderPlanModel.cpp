#include "app/window/FolderPlanModel.h"

#include "app/BatchPlayers.h"
#include "text/Text.h"

#include <QFileInfo>

#include <vector>

namespace brindle {

FolderPlanModel::FolderPlanModel(diskCollection::Plan plan, QList<bool> exists, QObject *parent)
    : QAbstractTableModel(parent)
    , m_plan(std::move(plan))
    , m_exists(std::move(exists))
    , m_ticked(m_plan.titles.size(), true)
{
    m_exists.resize(m_plan.titles.size());
}

int FolderPlanModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_plan.titles.size());
}

int FolderPlanModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

QString FolderPlanModel::notes(int row) const
{
    QStringList lines = m_plan.titles[row].warnings;
    if (m_exists[row] && m_replacing)
        //: Builder: The plan of New Players from Folder: this title's player is there and is replaced.
        lines.prepend(text::localized("Builder", "exists, will be updated", "folderPlanReplaced"));
    else if (m_exists[row])
        //: Builder: The plan of New Players from Folder: this title's player is there and is left.
        lines.prepend(text::localized("Builder", "exists, skipped", "folderPlanExists"));
    return lines.join(QLatin1Char('\n'));
}

QVariant FolderPlanModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_plan.titles.size())
        return {};
    const diskCollection::Title &title = m_plan.titles[index.row()];
    if (role == Qt::CheckStateRole && index.column() == titleColumn)
        return m_ticked[index.row()] ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::ToolTipRole && index.column() == disksColumn) {
        QStringList paths;
        for (const diskCollection::Disk &disk : title.disks)
            paths.append(disk.path);
        return paths.join(QLatin1Char('\n'));
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case titleColumn: return title.name;
    case disksColumn: {
        QStringList names;
        for (qsizetype i = 0; i < title.disks.size(); ++i)
            names.append(QStringLiteral("%1. %2").arg(i + 1).arg(QFileInfo(title.disks[i].path).fileName()));
        return names.join(QLatin1Char('\n'));
    }
    case slotColumn: return QString::number(batchPlayers::startupSlot(title, std::nullopt));
    case notesColumn: return notes(index.row());
    default: return {};
    }
}

bool FolderPlanModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != titleColumn || role != Qt::CheckStateRole)
        return false;
    setTicked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags FolderPlanModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == titleColumn)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant FolderPlanModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    //: Builder: A column of the plan of New Players from Folder.
    case titleColumn: return text::localized("Builder", "Title", "folderPlanTitle");
    //: Builder: A column of the plan of New Players from Folder: the disk images, in order.
    case disksColumn: return text::localized("Builder", "Disks", "folderPlanDisks");
    //: Builder: A column of the plan of New Players from Folder: the slot the player starts from.
    case slotColumn: return text::localized("Builder", "Slot", "folderPlanSlot");
    //: Builder: A column of the plan of New Players from Folder: warnings and existing players.
    case notesColumn: return text::localized("Builder", "Notes", "folderPlanNotes");
    default: return {};
    }
}

void FolderPlanModel::setTicked(int row, bool ticked)
{
    if (row < 0 || row >= m_ticked.size() || m_ticked[row] == ticked)
        return;
    m_ticked[row] = ticked;
    const QModelIndex cell = index(row, titleColumn);
    emit dataChanged(cell, cell, {Qt::CheckStateRole});
    emit choiceChanged();
}

void FolderPlanModel::setReplacing(bool replacing)
{
    if (m_replacing == replacing)
        return;
    m_replacing = replacing;
    if (!m_plan.titles.isEmpty())
        emit dataChanged(index(0, notesColumn), index(int(m_plan.titles.size()) - 1, notesColumn));
    emit choiceChanged();
}

void FolderPlanModel::setExisting(QList<bool> exists)
{
    exists.resize(m_plan.titles.size());
    if (exists == m_exists)
        return;
    m_exists = std::move(exists);
    if (!m_plan.titles.isEmpty())
        emit dataChanged(index(0, notesColumn), index(int(m_plan.titles.size()) - 1, notesColumn));
    emit choiceChanged();
}

diskCollection::Plan FolderPlanModel::chosenPlan() const
{
    // Gathered in a vector and copied whole: appending to the QList would
    // make this module hold its own copy of the core's Title assignment.
    std::vector<diskCollection::Title> ticked;
    for (qsizetype i = 0; i < m_plan.titles.size(); ++i) {
        if (m_ticked[i])
            ticked.push_back(m_plan.titles[i]);
    }
    diskCollection::Plan chosen;
    chosen.skipped = m_plan.skipped;
    chosen.titles = QList<diskCollection::Title>(ticked.begin(), ticked.end());
    return chosen;
}

int FolderPlanModel::playersToMake() const
{
    int count = 0;
    for (qsizetype i = 0; i < m_plan.titles.size(); ++i) {
        if (m_ticked[i] && (m_replacing || !m_exists[i]))
            ++count;
    }
    return count;
}

} // namespace brindle
