#include "app/window/FolderPlanDialog.h"

#include "text/Text.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace brindle {

FolderPlanDialog::FolderPlanDialog(QWidget *parent, const QString &folder, const QString &outputFolder,
                                   FolderPlanModel *model)
    : QDialog(parent)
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

    m_table = new QTableView(this);
    m_table->setModel(model);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->resizeColumnsToContents();
    m_table->setWordWrap(true); // the notes, once the rows are fitted to the laid-out columns (showEvent)
    layout->addWidget(m_table, 1);

    const QList<diskCollection::Skipped> &skipped = model->plan().skipped;
    if (!skipped.isEmpty()) {
        layout->addWidget(new QLabel(
            //: Builder: Above the files New Players from Folder leaves out, each with its reason.
            text::localized("Builder", "%n files are left out:", "folderPlanLeftOut", int(skipped.size())), this));
        QStringList lines;
        for (const diskCollection::Skipped &file : skipped)
            lines.append(text::format(
                //: Builder: A file New Players from Folder leaves out. path: runtime text; keep its placeholder; reason: runtime text; keep its placeholder
                text::localized("Builder", "%1$@: %2$@", "folderPlanLeftOutFile"),
                {QDir::toNativeSeparators(file.path), file.reason}));
        auto *list = new QPlainTextEdit(lines.join(QLatin1Char('\n')), this);
        list->setReadOnly(true);
        list->setLineWrapMode(QPlainTextEdit::NoWrap);
        list->setMaximumHeight(list->fontMetrics().lineSpacing() * 5 + 12);
        layout->addWidget(list);
    }

    m_replace = new QCheckBox(
        //: Builder: A choice of New Players from Folder: players already there are updated instead of skipped.
        text::localized("Builder", "Update players that are already there", "folderPlanReplace"), this);
    m_replace->setEnabled(model->hasExisting());
    connect(m_replace, &QCheckBox::toggled, model, &FolderPlanModel::setReplacing);
    layout->addWidget(m_replace);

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
    refreshMakeButton();
    resize(860, 520);
}

void FolderPlanDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The notes column has its width only once the dialog is laid out.
    QTimer::singleShot(0, m_table, [table = m_table] { table->resizeRowsToContents(); });
}

void FolderPlanDialog::refreshMakeButton()
{
    m_make->setEnabled(m_model->playersToMake() > 0);
}

} // namespace brindle
