#include "app/window/BlankDiskDialog.h"

#include "text/Intl.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QVBoxLayout>

namespace brindle {

namespace {

// Places a control at a frame given from the bottom-left corner of a
// container of the given height, as the dialog's layout is drawn.
void place(QWidget *control, int x, int y, int width, int height, int containerHeight)
{
    control->setGeometry(x, containerHeight - y - height, width, height);
}

// Centres a label vertically on the control beside it, at its natural height.
void alignLabel(QLabel *label, const QWidget *control)
{
    const QRect frame = label->geometry();
    const int height = label->sizeHint().height();
    label->setGeometry(frame.x(), control->geometry().center().y() - height / 2, frame.width(), height);
}

// A row of the accessory: a right-aligned label and beside it a pop-up of
// every case's title, `y` points above the accessory's bottom edge.
template <typename Cases, typename Title>
QComboBox *addChoiceRow(QWidget *accessory, const QString &label, const Cases &cases, Title title, int current, int y)
{
    auto *caption = new QLabel(label, accessory);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(caption, 0, y, 100, 24, accessory->height());
    auto *popUp = new QComboBox(accessory);
    for (const auto &item : cases)
        popUp->addItem(title(item));
    popUp->setCurrentIndex(current);
    place(popUp, 104, y, 296, 28, accessory->height());
    alignLabel(caption, popUp);
    return popUp;
}

} // namespace

BlankDiskDialog::BlankDiskDialog(bool startupSnapshotSet, QWidget *parent)
    : QDialog(parent)
{
    //: Builder: User-visible label, instruction, or error message.
    setWindowTitle(text::localized("Builder", "New Blank Disk Image", "blankDiskTitle"));
    setModal(true);

    //: Builder: User-visible label, instruction, or error message.
    auto *title = new QLabel(text::localized("Builder", "New Blank Disk Image", "blankDiskTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    //: Builder: User-visible label, instruction, or error message.
    auto *explanation = new QLabel(text::localized(
        "Builder",
        "Create a writable disk in the chosen format, or leave it unformatted. No operating system files are "
        "included.",
        "blankDiskExplanation"));
    explanation->setWordWrap(true);
    explanation->setFixedWidth(400);

    // The accessory: 400 x 112, laid out from its bottom-left corner.
    constexpr int accessoryHeight = 112;
    auto *accessory = new QWidget;
    accessory->setFixedSize(400, accessoryHeight);

    //: Disk creation option or validation message.
    const QString capacity = text::localized("Builder", "Capacity:", "diskCapacity");
    m_capacity = addChoiceRow(accessory, capacity, blankDiskImage::allCases, blankDiskImage::title, 1, 82);
    //: Disk creation option or validation message.
    const QString format = text::localized("Builder", "Format:", "diskFormat");
    m_format = addChoiceRow(accessory, format, blankDiskFormat::allCases, blankDiskFormat::title, 0, 44);

    //: Builder: User-visible label, instruction, or error message.
    m_addToPlayer =
        new QCheckBox(text::localized("Builder", "Add to this player's disks", "addToPlayerDisks"), accessory);
    place(m_addToPlayer, 0, 0, 340, 28, accessoryHeight);
    if (startupSnapshotSet) {
        m_addToPlayer->setChecked(false);
        m_addToPlayer->setEnabled(false);
        m_addToPlayer->setToolTip(
            //: Builder: User-visible label, instruction, or error message.
            text::localized("Builder", "Clear the startup snapshot before changing its disk set.",
                            "snapshotDiskSetHint"));
    } else {
        m_addToPlayer->setChecked(true);
    }

    connect(m_capacity, &QComboBox::currentIndexChanged, this, [this] { applyEnablingRule(*m_capacity, m_format); });
    applyEnablingRule(*m_capacity, m_format);

    auto *buttons = new QDialogButtonBox;
    //: Common: User-visible label, instruction, or error message.
    m_continue =
        buttons->addButton(text::localized("Common", "Continue…", "continueAction"), QDialogButtonBox::AcceptRole);
    //: Common: User-visible label, instruction, or error message.
    buttons->addButton(text::localized("Common", "Cancel", "cancel"), QDialogButtonBox::RejectRole);
    m_continue->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // An alert's shape: the program's icon on the left, the texts and the
    // controls on the right, the buttons below.
    auto *texts = new QVBoxLayout;
    texts->setSpacing(8);
    texts->addWidget(title);
    texts->addWidget(explanation);
    texts->addSpacing(10);
    texts->addWidget(accessory);
    auto *body = new QHBoxLayout;
    body->setSpacing(16);
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull()) {
        auto *picture = new QLabel;
        picture->setPixmap(icon.pixmap(64, 64));
        picture->setAlignment(Qt::AlignTop);
        body->addWidget(picture, 0, Qt::AlignTop);
    }
    body->addLayout(texts);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(16);
    layout->addLayout(body);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void BlankDiskDialog::applyEnablingRule(const QComboBox &capacity, QComboBox *format)
{
    if (!format)
        return;
    const int index = capacity.currentIndex();
    if (index < 0 || index >= int(blankDiskImage::allCases.size()))
        return;
    const BlankDiskImage image = blankDiskImage::allCases[std::size_t(index)];
    auto *model = qobject_cast<QStandardItemModel *>(format->model());
    for (std::size_t i = 0; i < blankDiskFormat::allCases.size() && int(i) < format->count(); ++i) {
        if (QStandardItem *item = model ? model->item(int(i)) : nullptr)
            item->setEnabled(blankDiskImage::supports(image, blankDiskFormat::allCases[i]));
    }
    const int selected = format->currentIndex();
    if (selected < 0 || selected >= int(blankDiskFormat::allCases.size())
        || !blankDiskImage::supports(image, blankDiskFormat::allCases[std::size_t(selected)]))
        format->setCurrentIndex(0);
}

BlankDiskImage BlankDiskDialog::kind() const
{
    const int index = m_capacity->currentIndex();
    return blankDiskImage::allCases[std::size_t(qBound(0, index, int(blankDiskImage::allCases.size()) - 1))];
}

BlankDiskFormat BlankDiskDialog::format() const
{
    const int index = m_format->currentIndex();
    return blankDiskFormat::allCases[std::size_t(qBound(0, index, int(blankDiskFormat::allCases.size()) - 1))];
}

bool BlankDiskDialog::addToPlayer() const
{
    return m_addToPlayer->isEnabled() && m_addToPlayer->isChecked();
}

QString BlankDiskDialog::suggestedFileName() const
{
    return builderIntl().untitledDisk(blankDiskImage::fileExtension(kind(), format()));
}

} // namespace brindle
