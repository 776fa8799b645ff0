#include "app/window/FolderPlanModel.h"

#include "app/BatchPlayers.h"
#include "model/PlayerManifest.h"
#include "platform/Error.h"
#include "platform/Utf8.h"
#include "text/Text.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStyle>

#include <vector>

namespace brindle {

namespace {

// A file name holds at most this many bytes, with the ".app" or ".zip" after the title.
constexpr qsizetype longestFileName = 255;
constexpr qsizetype outputExtension = 4;

// A stranger's file names may hold line breaks and invisible characters:
// shown as marks, a name keeps to its one line and tells its lookalikes apart.
QString fileNameOf(const QString &path)
{
    return visibleControls(QFileInfo(path).fileName());
}

QString shownPath(const QString &path)
{
    return visibleControls(QDir::toNativeSeparators(path));
}

} // namespace

FolderPlanModel::FolderPlanModel(diskCollection::Plan plan, QList<bool> exists, QObject *parent)
    : QAbstractTableModel(parent)
    , m_plan(std::move(plan))
    , m_exists(std::move(exists))
    , m_ticked(m_plan.titles.size(), true)
{
    m_exists.resize(m_plan.titles.size());
    for (const diskCollection::Title &title : m_plan.titles)
        ++m_titlesNamed[title.name.toCaseFolded()];
}

int FolderPlanModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_plan.titles.size() + m_plan.skipped.size());
}

int FolderPlanModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

bool FolderPlanModel::isSkipped(int row) const
{
    if (!isTitleRow(row))
        return true;
    return m_exists[row] && !m_replacing;
}

bool FolderPlanModel::isTicked(int row) const
{
    return isTitleRow(row) && !isSkipped(row) && m_ticked[row];
}

bool FolderPlanModel::sharesName(int row) const
{
    return isTitleRow(row) && m_titlesNamed.value(m_plan.titles[row].name.toCaseFolded()) > 1;
}

bool FolderPlanModel::hasNameClash() const
{
    QSet<QString> names;
    for (qsizetype row = 0; row < m_plan.titles.size(); ++row) {
        if (!isTicked(int(row)))
            continue;
        const QString name = m_plan.titles[row].name.toCaseFolded();
        if (names.contains(name))
            return true;
        names.insert(name);
    }
    return false;
}

QStringList FolderPlanModel::notes(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    if (!isTitleRow(row))
        return {visibleControls(m_plan.skipped[row - m_plan.titles.size()].reason)};
    QStringList lines;
    if (m_exists[row] && m_replacing)
        //: Builder: The plan of New Players from Folder: this title's player is there and is replaced.
        lines.append(text::localized("Builder", "exists, will be updated", "folderPlanReplaced"));
    else if (m_exists[row])
        //: Builder: The plan of New Players from Folder: this title's player is there and is left.
        lines.append(text::localized("Builder", "exists, skipped", "folderPlanExists"));
    if (sharesName(row))
        lines.append(text::format(
            //: Builder: The plan of New Players from Folder: two titles were given one name. name: runtime text; keep its placeholder
            text::localized("Builder", "Another title is named “%1$@” too: rename one of them.", "folderPlanSameName"),
            {m_plan.titles[row].name}));
    for (const QString &warning : m_plan.titles[row].warnings)
        lines.append(visibleControls(warning));
    return lines;
}

bool FolderPlanModel::hasWarning(int row) const
{
    return isTitleRow(row) && (sharesName(row) || !m_plan.titles[row].warnings.isEmpty());
}

QString FolderPlanModel::details(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    QStringList lines;
    if (isTitleRow(row)) {
        const diskCollection::Title &title = m_plan.titles[row];
        for (qsizetype i = 0; i < title.disks.size(); ++i)
            lines.append(QStringLiteral("%1. %2").arg(i + 1).arg(shownPath(title.disks[i].path)));
    } else {
        lines.append(shownPath(m_plan.skipped[row - m_plan.titles.size()].path));
    }
    lines.append(notes(row));
    return lines.join(QLatin1Char('\n'));
}

QVariant FolderPlanModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    if (!index.isValid() || row >= rowCount())
        return {};
    if (role == skippedRole)
        return isSkipped(row);
    if (role == Qt::CheckStateRole && index.column() == titleColumn)
        return isTicked(row) ? Qt::Checked : Qt::Unchecked;
    if (index.column() == notesColumn) {
        const QStringList lines = notes(row);
        if (lines.isEmpty())
            return {};
        if (role == Qt::ToolTipRole)
            return lines.join(QLatin1Char('\n'));
        if (role == Qt::DecorationRole)
            return QApplication::style()->standardIcon(hasWarning(row) ? QStyle::SP_MessageBoxWarning
                                                                       : QStyle::SP_MessageBoxInformation);
        if (role == Qt::AccessibleTextRole)
            return lines.join(QLatin1Char(' '));
        return {};
    }
    if (!isTitleRow(row)) {
        const diskCollection::Skipped &file = m_plan.skipped[row - m_plan.titles.size()];
        if (index.column() == titleColumn && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
            return role == Qt::DisplayRole ? fileNameOf(file.path) : shownPath(file.path);
        return {};
    }
    const diskCollection::Title &title = m_plan.titles[row];
    if (role == Qt::EditRole && index.column() == titleColumn)
        return title.name;
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case titleColumn: return title.name;
    case disksColumn: {
        // One line: the details below the table list them one a line, with their folders.
        QStringList names;
        for (const diskCollection::Disk &disk : title.disks)
            names.append(role == Qt::DisplayRole ? fileNameOf(disk.path) : shownPath(disk.path));
        return names.join(role == Qt::DisplayRole ? QStringLiteral(", ") : QStringLiteral("\n"));
    }
    case slotColumn: return QString::number(batchPlayers::startupSlot(title, std::nullopt));
    default: return {};
    }
}

bool FolderPlanModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != titleColumn || !isTitleRow(index.row()))
        return false;
    if (role == Qt::CheckStateRole) {
        if (isSkipped(index.row()))
            return false;
        setTicked(index.row(), value.toInt() == Qt::Checked);
        return true;
    }
    if (role != Qt::EditRole)
        return false;
    const QString refusal = rename(index.row(), value.toString());
    if (!refusal.isEmpty()) {
        emit renameRefused(refusal);
        return false;
    }
    return true;
}

QString FolderPlanModel::rename(int row, const QString &name)
{
    if (!isTitleRow(row))
        return {};
    QString checked;
    try {
        checked = PlayerManifest::checkedName(name);
    } catch (const Error &error) {
        return error.description();
    }
    if (QFile::encodeName(checked).size() + outputExtension > longestFileName)
        //: Builder: The plan of New Players from Folder refuses a title's new name.
        return text::localized("Builder", "Enter a shorter name: this one is too long for a file name.",
                               "folderPlanNameTooLong");
    diskCollection::Title &title = m_plan.titles[row];
    if (checked == title.name)
        return {};
    const QString before = title.name;
    if (--m_titlesNamed[before.toCaseFolded()] == 0)
        m_titlesNamed.remove(before.toCaseFolded());
    ++m_titlesNamed[checked.toCaseFolded()];
    title.name = checked;
    for (diskCollection::Disk &disk : title.disks) {
        if (disk.name.startsWith(before))
            disk.name = checked + disk.name.mid(before.size());
    }
    refreshAllRows(); // the clash marks of the other rows follow
    emit renamed();
    emit choiceChanged();
    return {};
}

Qt::ItemFlags FolderPlanModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == titleColumn && isTitleRow(index.row())) {
        // A title whose output is there can still be renamed, out of its way.
        flags |= Qt::ItemIsEditable;
        if (!isSkipped(index.row()))
            flags |= Qt::ItemIsUserCheckable;
    }
    return flags;
}

QVariant FolderPlanModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    // The notes column is as narrow as its marks: its name is its tip.
    if (section == notesColumn && (role == Qt::ToolTipRole || role == Qt::AccessibleTextRole))
        //: Builder: A column of the plan of New Players from Folder: warnings and existing players.
        return text::localized("Builder", "Notes", "folderPlanNotes");
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    //: Builder: A column of the plan of New Players from Folder.
    case titleColumn: return text::localized("Builder", "Title", "folderPlanTitle");
    //: Builder: A column of the plan of New Players from Folder: the disk images, in order.
    case disksColumn: return text::localized("Builder", "Disks", "folderPlanDisks");
    //: Builder: A column of the plan of New Players from Folder: the slot the player starts from.
    case slotColumn: return text::localized("Builder", "Slot", "folderPlanSlot");
    default: return {};
    }
}

void FolderPlanModel::setTicked(int row, bool ticked)
{
    if (!isTitleRow(row) || isSkipped(row) || m_ticked[row] == ticked)
        return;
    m_ticked[row] = ticked;
    refreshAllRows();
    emit choiceChanged();
}

void FolderPlanModel::refreshAllRows()
{
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount_ - 1));
}

void FolderPlanModel::setReplacing(bool replacing)
{
    if (m_replacing == replacing)
        return;
    m_replacing = replacing;
    refreshAllRows();
    emit choiceChanged();
}

void FolderPlanModel::setExisting(QList<bool> exists)
{
    exists.resize(m_plan.titles.size());
    if (exists == m_exists)
        return;
    m_exists = std::move(exists);
    refreshAllRows();
    emit choiceChanged();
}

diskCollection::Plan FolderPlanModel::chosenPlan() const
{
    // Gathered in a vector and copied whole: appending to the QList would
    // make this module hold its own copy of the core's Title assignment.
    // A title skipped for its existing output goes too: the run says it skipped it.
    std::vector<diskCollection::Title> chosen;
    for (qsizetype i = 0; i < m_plan.titles.size(); ++i) {
        if (isTicked(int(i)) || isSkipped(int(i)))
            chosen.push_back(m_plan.titles[i]);
    }
    diskCollection::Plan plan;
    plan.skipped = m_plan.skipped;
    plan.titles = QList<diskCollection::Title>(chosen.begin(), chosen.end());
    return plan;
}

int FolderPlanModel::playersToMake() const
{
    int count = 0;
    for (qsizetype i = 0; i < m_plan.titles.size(); ++i) {
        if (isTicked(int(i)))
            ++count;
    }
    return count;
}

} // namespace brindle
