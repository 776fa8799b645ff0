#include "app/window/FolderPlanDialog.h"

#include "app/BatchPlayers.h"
#include "model/PlayerManifest.h"
#include "text/Text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace brindle {

FolderPlanDialog::FolderPlanDialog(QWidget *parent, const QString &folder, const QString &outputFolder,
                                   FolderPlanModel *model, const QStringList &speedTitles,
                                   const QStringList &memoryTitles)
    : QDialog(parent)
    , m_outputFolder(outputFolder)
    , m_model(model)
{
    model->setParent(this);
    //: Builder: The title of the window that shows the plan of New Players from Folder.
    setWindowTitle(text::localized("Builder", "New Players from Folder", "folderPlanWindowTitle"));
    auto *layout = new QVBoxLayout(this);

    auto *heading = new QLabel(
        text::format(
            //: Builder: Above the plan of New Players from Folder. folder: runtime text; keep its placeholder; output: runtime text; keep its placeholder
            text::localized("Builder", "Players for the disk images in “%1$@”, made in “%2$@”:", "folderPlanHeading"),
            {QDir::toNativeSeparators(folder), QDir::toNativeSeparators(outputFolder)}),
        this);
    heading->setWordWrap(true);
    layout->addWidget(heading);

    addTable();

    addSharedSettings(speedTitles, memoryTitles);

    m_replace = new QCheckBox(
        //: Builder: A choice of New Players from Folder: players already there are updated instead of skipped.
        text::localized("Builder", "Update players that are already there", "folderPlanReplace"), this);
    connect(m_replace, &QCheckBox::toggled, model, &FolderPlanModel::setReplacing);
    layout->addWidget(m_replace);
    m_updateNote = new QLabel(
        //: Builder: Below the choice of New Players from Folder to update existing players: which settings an update changes.
        text::localized("Builder",
                        "An updated player keeps its own speed unless one is chosen above; it takes the expansion "
                        "RAM and full screen set here.",
                        "folderPlanUpdateNote"),
        this);
    m_updateNote->setWordWrap(true);
    m_updateNote->setContentsMargins(m_replace->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 6, 0, 0, 0);
    layout->addWidget(m_updateNote);
    refreshExisting();

    auto *buttons = new QDialogButtonBox(this);
    //: Builder: The button of the plan of New Players from Folder that makes the players.
    m_make =
        buttons->addButton(text::localized("Builder", "Make Players", "folderPlanMake"), QDialogButtonBox::AcceptRole);
    //: Common: User-visible label, instruction, or error message.
    buttons->addButton(text::localized("Common", "Cancel", "cancel"), QDialogButtonBox::RejectRole);
    m_make->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(model, &FolderPlanModel::choiceChanged, this, [this] { refreshMakeButton(); });
    connect(model, &FolderPlanModel::renamed, this, [this] { refreshExisting(); });
    refreshMakeButton();
    resize(860, 620);
}

namespace {

// Rows that will not be made are drawn greyed, check box and all, yet stay
// selectable so that their details can be read.
class SkippedRowsGreyed : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.data(FolderPlanModel::skippedRole).toBool()) {
            option->state &= ~QStyle::State_Enabled;
            option->palette.setCurrentColorGroup(QPalette::Disabled);
        }
    }
};

} // namespace

void FolderPlanDialog::addTable()
{
    m_table = new QTableView(this);
    m_table->setModel(m_model);
    m_table->setItemDelegate(new SkippedRowsGreyed(m_table));
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::SelectedClicked);
    // One line a row in every language: long texts are shortened, the details below hold them whole.
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideMiddle);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(
        std::max(m_table->fontMetrics().height(), m_table->style()->pixelMetric(QStyle::PM_SmallIconSize)) + 8);
    QHeaderView *columns = m_table->horizontalHeader();
    columns->setStretchLastSection(false);
    m_table->resizeColumnsToContents();
    columns->setSectionResizeMode(FolderPlanModel::titleColumn, QHeaderView::Interactive);
    columns->resizeSection(FolderPlanModel::titleColumn,
                           std::clamp(columns->sectionSize(FolderPlanModel::titleColumn), 160, 320));
    columns->setSectionResizeMode(FolderPlanModel::disksColumn, QHeaderView::Stretch);
    columns->setSectionResizeMode(FolderPlanModel::slotColumn, QHeaderView::ResizeToContents);
    columns->setSectionResizeMode(FolderPlanModel::notesColumn, QHeaderView::Fixed);
    columns->resizeSection(FolderPlanModel::notesColumn, m_table->style()->pixelMetric(QStyle::PM_SmallIconSize) + 16);
    layout()->addWidget(m_table);
    static_cast<QVBoxLayout *>(layout())->setStretchFactor(m_table, 1);

    m_refusal = new QLabel(this);
    m_refusal->setWordWrap(true);
    m_refusal->hide();
    layout()->addWidget(m_refusal);
    connect(m_model, &FolderPlanModel::renameRefused, this, [this](const QString &reason) {
        m_refusal->setText(reason);
        m_refusal->show();
    });
    connect(m_model, &FolderPlanModel::renamed, m_refusal, &QWidget::hide);

    m_details = new QPlainTextEdit(this);
    m_details->setReadOnly(true);
    m_details->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_details->setFixedHeight(m_details->fontMetrics().lineSpacing() * 4 + 12);
    //: Builder: The tip of the pane below the plan of New Players from Folder that shows the selected row in full.
    m_details->setToolTip(
        text::localized("Builder", "The selected title in full: its disks and every note.", "folderPlanDetailsHint"));
    layout()->addWidget(m_details);
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showDetails(); });
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this] { showDetails(); });
    if (m_model->rowCount() > 0)
        m_table->setCurrentIndex(m_model->index(0, FolderPlanModel::titleColumn));
    showDetails();
}

void FolderPlanDialog::showDetails()
{
    const QModelIndex current = m_table->currentIndex();
    const QString text = current.isValid() ? m_model->details(current.row()) : QString();
    if (m_details->toPlainText() != text)
        m_details->setPlainText(text);
}

void FolderPlanDialog::addSharedSettings(const QStringList &speedTitles, const QStringList &memoryTitles)
{
    auto *group = new QGroupBox(
        //: Builder: The title of the settings every player of New Players from Folder shares.
        text::localized("Builder", "Every player", "folderPlanEveryPlayer"), this);
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint); // pop-ups as wide as their longest title

    m_speed = new QComboBox(group);
    //: Builder: The first speed of New Players from Folder: each title's disks pick its speed.
    m_speed->addItem(text::localized("Builder", "As the disks suit (1.0 or 2.8 MHz)", "folderPlanSpeedAsDisksSuit"));
    //: Builder: The tip of the speed of New Players from Folder.
    m_speed->setToolTip(text::localized("Builder",
                                        "As the disks suit: 1.0 MHz for a title that starts from a 5.25-inch disk, "
                                        "2.8 MHz for a 3.5-inch or hard disk.",
                                        "folderPlanSpeedHint"));
    m_speed->addItems(speedTitles);
    m_speed->setCurrentIndex(0);
    //: Builder: User-visible label, instruction, or error message.
    form->addRow(text::localized("Builder", "Initial speed:", "initialSpeed"), m_speed);

    m_memory = new QComboBox(group);
    m_memory->addItems(memoryTitles);
    m_memory->setCurrentIndex(int(PlayerManifest::expansionMemoryChoices().indexOf(playerDefaults::expansionMemoryKB)));
    //: Builder: User-visible label, instruction, or error message.
    form->addRow(text::localized("Builder", "Expansion RAM:", "expansionRam"), m_memory);

    m_output = new QComboBox(group);
    //: Builder: A choice of New Players from Folder's output kind: each player is written as an app bundle.
    m_output->addItem(text::localized("Builder", "App (.app)", "folderPlanOutputApp"));
    //: Builder: A choice of New Players from Folder's output kind: each player is written as a zip archive.
    m_output->addItem(text::localized("Builder", "Zip archive (.zip)", "folderPlanOutputZip"));
    //: Builder: A choice of New Players from Folder's output kind: each player is written as a Mac disk image.
    m_output->addItem(text::localized("Builder", "Disk image (.dmg)", "folderPlanOutputDiskImage"));
    //: Builder: The label of New Players from Folder's output kind: an app, a zip archive or a disk image.
    form->addRow(text::localized("Builder", "Write each player as:", "folderPlanOutputKind"), m_output);

    //: Builder: User-visible label, instruction, or error message.
    m_fullScreen = new QCheckBox(text::localized("Builder", "Start in full screen", "startInFullScreen"), group);
    form->addRow(m_fullScreen);
    group->setLayout(form);
    layout()->addWidget(group);
    connect(m_output, &QComboBox::currentIndexChanged, this, [this] { refreshExisting(); });
}

QList<std::optional<playerArchive::Format>> FolderPlanDialog::outputKinds()
{
    return {std::nullopt, playerArchive::Format::zip, playerArchive::Format::diskImage};
}

QList<bool> FolderPlanDialog::outputsThere(const QString &outputFolder, const diskCollection::Plan &plan,
                                           std::optional<playerArchive::Format> archive)
{
    QList<bool> there;
    for (const diskCollection::Title &title : plan.titles)
        there.append(batchPlayers::somethingAt(batchPlayers::outputOf(outputFolder, title, archive)));
    return there;
}

FolderPlanSettings FolderPlanDialog::settings() const
{
    FolderPlanSettings chosen;
    if (m_speed->currentIndex() > 0)
        chosen.speed = emulationSpeed::allCases().value(m_speed->currentIndex() - 1);
    chosen.expansionMemoryKB =
        PlayerManifest::expansionMemoryChoices().value(m_memory->currentIndex(), playerDefaults::expansionMemoryKB);
    chosen.startInFullScreen = m_fullScreen->isChecked();
    chosen.archive = outputKinds().value(m_output->currentIndex());
    return chosen;
}

// The outputs there are apps or archives as the output kind says; only they can be updated.
void FolderPlanDialog::refreshExisting()
{
    m_model->setExisting(outputsThere(m_outputFolder, m_model->plan(), outputKinds().value(m_output->currentIndex())));
    m_replace->setEnabled(m_model->hasExisting());
    m_updateNote->setEnabled(m_model->hasExisting());
}

void FolderPlanDialog::refreshMakeButton()
{
    // Two players of one name would be one file: a name must change first.
    m_make->setEnabled(m_model->playersToMake() > 0 && !m_model->hasNameClash());
}

} // namespace brindle
