// The menu bar and the window: every control placed at its frame, with its
// text, tooltip and action. The frames are in BuilderFrames.h, with the
// origin at the bottom left of the form, and converted in one place.
#include "app/window/Builder.h"

#include "app/window/BuilderArtworkView.h"
#include "app/window/BuilderFrames.h"
#include "app/window/Desktop.h"
#include "app/window/ElidedLabel.h"
#include "app/window/MenuMnemonics.h"
#include "app/window/PlayerDropView.h"
#include "model/DriveConfiguration.h"
#include "model/PlayerDefaults.h"
#include "model/PlayerManifest.h"
#include "platform/Resources.h"
#include "text/Intl.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QUrl>

#include <cmath>

namespace brindle {

namespace {

using builderFrames::artworkWidth;
using builderFrames::formHeight;
using builderFrames::formWidth;
using builderFrames::Frame;

// A placed control takes its frame's name, so that it can be found by it.
void place(QWidget *widget, const Frame &frame)
{
    widget->setObjectName(QLatin1String(frame.name));
    widget->setGeometry(Builder::frameFromBottomLeft(frame.x, frame.y, frame.width, frame.height, formHeight));
}

// A frame made wide enough for a text that does not fit it.
Frame widenedTo(Frame frame, int width)
{
    frame.width = std::max(frame.width, width);
    return frame;
}

QLabel *addLabel(QWidget *form, const QString &text, const Frame &frame)
{
    auto *label = new QLabel(text, form);
    place(label, frame);
    return label;
}

int naturalWidth(const QWidget *widget)
{
    return widget->sizeHint().width();
}

QString memoryTitle(qint64 kilobytes)
{
    if (kilobytes == 0)
        //: Builder: User-visible label, instruction, or error message.
        return text::localized("Builder", "None (built-in only)", "noneBuiltInOnly");
    if (kilobytes < 1024)
        //: Builder: User-visible label, instruction, or error message.
        return text::format(text::localized("Builder", "%1$ld KB", "kilobytes"), {qlonglong(kilobytes)});
    //: Builder: User-visible label, instruction, or error message.
    return text::format(text::localized("Builder", "%1$ld MB", "megabytes"), {qlonglong(kilobytes / 1024)});
}

QString speedTitle(EmulationSpeed speed)
{
    switch (speed) {
    //: PlayerManifest: User-visible label, instruction, or error message.
    case EmulationSpeed::oneMHz: return text::localized("PlayerManifest", "1.0 MHz", "oneMHz");
    //: PlayerManifest: User-visible label, instruction, or error message.
    case EmulationSpeed::twoPointEightMHz: return text::localized("PlayerManifest", "2.8 MHz", "twoPointEightMHz");
    //: PlayerManifest: User-visible label, instruction, or error message.
    case EmulationSpeed::eightMHz: return text::localized("PlayerManifest", "8 MHz", "eightMHz");
    //: PlayerManifest: User-visible label, instruction, or error message.
    case EmulationSpeed::unlimited: return text::localized("PlayerManifest", "Unlimited", "unlimited");
    }
    return {};
}

QFrame *addSeparator(QWidget *form, const Frame &frame)
{
    auto *line = new QFrame(form);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(1);
    line->setForegroundRole(QPalette::Mid);
    place(line, frame);
    return line;
}

// The Edit menu's Paste belongs to the builder even while a text field has
// the focus: a field would otherwise claim the key for its own paste.
class PasteShortcutRouter : public QObject {
public:
    PasteShortcutRouter(QMainWindow *window)
        : QObject(window)
        , m_window(window)
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget->window() != m_window)
            return false;
        if (static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste)) {
            event->ignore();
            return true;
        }
        return false;
    }

private:
    QMainWindow *m_window;
};

} // namespace

void Builder::makeControls(QWidget *form)
{
    snapshotClearButton = new QPushButton(form);
    //: Builder: User-visible label, instruction, or error message.
    snapshotLabel = new ElidedLabel(text::localized("Builder", "No snapshot — normal startup", "normalStartup"), form);
    iconPreview = new QLabel(form);
    //: Builder: User-visible label, instruction, or error message.
    heading =
        new QLabel(text::localized("Builder", "Create a standalone Apple IIGS player", "createPlayerHeading"), form);
    appName = new QLineEdit(form);
    mountList = new QScrollArea(form);
    //: Builder: User-visible label, instruction, or error message.
    summary = new QLabel(text::localized("Builder", "Choose disk images to package.", "chooseDisksHint"), form);
    //: Builder: User-visible label, instruction, or error message.
    fullScreen = new QCheckBox(text::localized("Builder", "Start in full screen", "startInFullScreen"), form);
    speed = new QComboBox(form);
    slot = new QComboBox(form);
    memory = new QComboBox(form);
    //: Builder: User-visible label, instruction, or error message.
    exportButton = new QPushButton(text::localized("Builder", "Create Player…", "createPlayer"), form);
    snapshotClearButton->setHidden(true);
}

void Builder::align(QWidget *label, const QWidget *control)
{
    const int x = label->x();
    const int width = label->width();
    int height = label->sizeHint().height();
    if (const auto *text = qobject_cast<const QLabel *>(label); text && text->wordWrap())
        height = text->heightForWidth(width);
    const QRect frame = control->geometry();
    label->setGeometry(x, frame.top() + (frame.height() - height) / 2, width, height);
}

QRect Builder::frameFromBottomLeft(int x, int y, int width, int height, int containerHeight)
{
    return QRect(x, containerHeight - y - height, width, height);
}

void Builder::buildMenus()
{
    // The window's own menu bar; made with the window so it can be its main menu.
    window = new QMainWindow;
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    QMenuBar *bar = window->menuBar();
    bar->setNativeMenuBar(false);

    //: Builder: User-visible label, instruction, or error message.
    QMenu *application = bar->addMenu(text::localized("Builder", "Brindle", "brindle"));
    //: Common: User-visible label, instruction, or error message.
    QAction *quit = application->addAction(text::localized("Common", "Quit", "quit"));
    quit->setMenuRole(QAction::QuitRole);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(
        quit, &QAction::triggered, this,
        [this] {
            if (requestQuit())
                quitProgram();
        },
        Qt::QueuedConnection);

    //: Common: User-visible label, instruction, or error message.
    QMenu *file = bar->addMenu(text::localized("Common", "File", "file"));
    //: Builder: User-visible label, instruction, or error message.
    QAction *newItem = file->addAction(text::localized("Builder", "New Player", "newPlayer"));
    newItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(newItem, &QAction::triggered, this, [this] { requestNewPlayer(); });
    //: Builder: User-visible label, instruction, or error message.
    QAction *open = file->addAction(text::localized("Builder", "Open Player…", "openPlayer"));
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(open, &QAction::triggered, this, [this] { requestOpenPlayer(); });
    //: Builder: User-visible label, instruction, or error message.
    QAction *blank = file->addAction(text::localized("Builder", "New Blank Disk Image…", "newBlankDiskImage"));
    connect(blank, &QAction::triggered, this, [this] { createBlankDisk(); });
    //: Builder: File menu command: a player for every title in a folder of disk images.
    QAction *fromFolder =
        file->addAction(text::localized("Builder", "New Players from Folder…", "newPlayersFromFolder"));
    connect(fromFolder, &QAction::triggered, this, [this] { newPlayersFromFolder(); });
    //: Builder: File menu command: a disk image (.dmg) of the opened player, to give to a Mac person.
    QAction *share = file->addAction(text::localized("Builder", "Share as Disk Image…", "shareAsDiskImage"));
    connect(share, &QAction::triggered, this, [this] { shareAsDiskImage(); });
    // Only an opened player can be shared, and not while work runs.
    connect(file, &QMenu::aboutToShow, share, [this, share] { share->setEnabled(editingPlayer && !isWorking()); });
    file->addSeparator();
    // Alt+click is the window manager's on many desktops; the menu has its own key.
    //: Launch a temporary player while Option is held.
    QAction *runNowItem = file->addAction(text::localized("Builder", "Run Now", "runNow"));
    runNowItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(runNowItem, &QAction::triggered, this, [this] { runNow(); });

    //: Edit menu title.
    QMenu *edit = bar->addMenu(text::localized("Builder", "Edit", "editMenu"));
    //: Paste menu command.
    QAction *pasteItem = edit->addAction(text::localized("Builder", "Paste", "paste"));
    pasteItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    pasteItem->setShortcutContext(Qt::WindowShortcut);
    connect(pasteItem, &QAction::triggered, this, [this] { paste(); });
    //: Builder: Edit menu command: names the player and its disks after the titles the disks carry.
    QAction *diskTitles = edit->addAction(text::localized("Builder", "Use Disk Titles", "useDiskTitles"));
    connect(diskTitles, &QAction::triggered, this, [this] { useDiskTitles(); });
    // Help last, with About, as Linux programs have them.
    //: Builder: The Help menu's title.
    QMenu *help = bar->addMenu(text::localized("Builder", "Help", "helpMenu"));
    //: Builder: Help menu command: opens the manual.
    QAction *manual = help->addAction(text::localized("Builder", "Brindle Help", "brindleHelp"));
    manual->setShortcut(QKeySequence::HelpContents);
    connect(manual, &QAction::triggered, this, [this] {
        desktop.openUrl(QUrl::fromLocalFile(resources::builderResourceDir() + QStringLiteral("/manual.html")));
    });
    help->addSeparator();
    //: Builder: User-visible label, instruction, or error message.
    QAction *about = help->addAction(text::localized("Builder", "About Brindle", "aboutBrindle"));
    about->setMenuRole(QAction::AboutRole);
    connect(about, &QAction::triggered, this, [this] { showAbout(); });
    m_workLockedActions = {newItem, open, blank, fromFolder, runNowItem, pasteItem, diskTitles};
    menuMnemonics::assign(bar);
    qApp->installEventFilter(new PasteShortcutRouter(window));
}

void Builder::buildWindow()
{
    //: Builder: User-visible label, instruction, or error message.
    setTitle(text::localized("Builder", "Brindle", "brindle"));

    // The content: the artwork beside the form, 1003 x 760 below the menu
    // bar, all of it taking drops of files and pictures.
    auto *content = new PlayerDropView;
    QPointer<Builder> self(this);
    content->openFiles = [self](const QStringList &paths) {
        if (self && !self->isWorking())
            self->acceptDroppedFiles(paths);
    };
    content->openImage = [self](const QImage &picture) {
        if (self && !self->isWorking())
            self->selectIconImage(picture, {});
    };
    content->setFixedSize(artworkWidth + formWidth, formHeight);
    // The frames are drawn for a system font of 13 pixels at most; a larger
    // desktop font would clip their texts, so the form keeps to that size.
    constexpr int largestFontPixels = 13;
    if (QFontInfo(content->font()).pixelSize() > largestFontPixels) {
        QFont font = content->font();
        font.setPixelSize(largestFontPixels);
        content->setFont(font);
    }
    auto *artwork = new BuilderArtworkView(content);
    artwork->setGeometry(0, 0, artworkWidth, formHeight);

    QWidget *page = m_unplacedForm.release();
    page->setParent(content);
    page->setGeometry(artworkWidth, 0, formWidth, formHeight);
    placeControls(page);
    m_form = page;
    bindControls();
    // The controls show the form's first choices; its rows are made at the first rebuild.
    showForm(PlayerForm::everyFieldButRows());
    buildWorkRow(content);
    orderFocus();

    window->setCentralWidget(content);
    window->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    window->layout()->setSizeConstraint(QLayout::SetFixedSize);
    window->adjustSize();
    window->setFixedSize(window->size());
}

void Builder::placeControls(QWidget *form)
{
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPixelSize(20);
    heading->setFont(headingFont);
    place(heading, builderFrames::heading);

    summary->setWordWrap(true);
    place(summary, builderFrames::summary);
    //: Builder: User-visible label, instruction, or error message.
    auto *chooseDisksButton = new QPushButton(text::localized("Builder", "Choose Disks…", "chooseDisks"), form);
    m_chooseDisksButton = chooseDisksButton;
    place(chooseDisksButton, builderFrames::chooseDisksButton);
    connect(chooseDisksButton, &QPushButton::clicked, this, [this] { chooseDisks(); });
    align(summary, chooseDisksButton);
    // Room for the two lines a long status wraps into, still centred on the button.
    const int twoLines = 2 * summary->fontMetrics().lineSpacing();
    if (summary->height() < twoLines) {
        const QRect button = chooseDisksButton->geometry();
        summary->setGeometry(summary->x(), button.center().y() - twoLines / 2 + 1, summary->width(), twoLines);
        summary->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

    //: Builder: User-visible label, instruction, or error message.
    QLabel *startUpLabel =
        addLabel(form, text::localized("Builder", "Start up from:", "startUpFrom"), builderFrames::startupSlotLabel);
    //: Builder: User-visible label, instruction, or error message.
    slot->addItem(text::localized("Builder", "Slot 6 — 5.25-inch floppy", "bootFloppy525"));
    //: Builder: User-visible label, instruction, or error message.
    slot->addItem(text::localized("Builder", "Slot 5 — 3.5-inch floppy", "bootFloppy35"));
    //: Builder: User-visible label, instruction, or error message.
    slot->addItem(text::localized("Builder", "Slot 7 — hard disk / SmartPort", "bootSmartPort"));
    place(slot, builderFrames::startupSlot);

    //: Builder: User-visible label, instruction, or error message.
    QLabel *speedLabel =
        addLabel(form, text::localized("Builder", "Initial speed:", "initialSpeed"), builderFrames::speedLabel);
    for (EmulationSpeed choice : emulationSpeed::allCases())
        speed->addItem(speedTitle(choice));
    place(speed, builderFrames::speed);

    //: Builder: User-visible label, instruction, or error message.
    QLabel *memoryLabel =
        addLabel(form, text::localized("Builder", "Expansion RAM:", "expansionRam"), builderFrames::memoryLabel);
    for (qint64 kilobytes : PlayerManifest::expansionMemoryChoices())
        memory->addItem(memoryTitle(kilobytes));
    //: Builder: User-visible label, instruction, or error message.
    memory->setToolTip(text::localized("Builder",
                                       "Additional RAM beyond the ROM model's built-in memory. "
                                       "ROM 01 starts with 256 KB; ROM 03 has about 1 MB.",
                                       "expansionRAMHint"));
    place(memory, builderFrames::memory);
    align(memoryLabel, memory);
    align(startUpLabel, slot);
    align(speedLabel, speed);

    //: Builder: User-visible label, instruction, or error message.
    QLabel *appNameLabel =
        addLabel(form, text::localized("Builder", "App name:", "appName"), builderFrames::appNameLabel);
    //: Builder: User-visible label, instruction, or error message.
    appName->setPlaceholderText(text::localized("Builder", "Name of the exported app", "appNamePlaceholder"));
    place(appName, builderFrames::appName);
    align(appNameLabel, appName);

    //: Builder: User-visible label, instruction, or error message.
    addLabel(form, text::localized("Builder", "Disk names and initial drives", "diskNamesAndInitialDrives"),
             builderFrames::diskListLabel);

    //: Floppy drive size used in a UI label. Preserve the numeric size.
    const QString kinds[3] = {text::localized("Common", "5.25-inch", "floppy525Type"),
                              /*: Floppy drive size used in a UI label. Preserve the numeric size. */
                              text::localized("Common", "3.5-inch", "floppy35Type"), QStringLiteral("SmartPort")};
    for (int k = 0; k < 3; ++k) {
        //: Builder: User-visible label, instruction, or error message.
        auto *label = new QLabel(text::format(text::localized("Builder", "%1$@ drives:", "drives"), {kinds[k]}), form);
        const Frame labelFrame = widenedTo(builderFrames::driveCountLabels[size_t(k)],
                                           naturalWidth(label) + builderFrames::driveCountLabelMargin);
        place(label, labelFrame);
        // What the label took beyond its frame, the pop-up beside it gives up.
        const int taken = labelFrame.width - builderFrames::driveCountLabels[size_t(k)].width;
        Frame countFrame = builderFrames::driveCounts[size_t(k)];
        countFrame.x += taken;
        countFrame.width -= taken;
        auto *count = new QComboBox(form);
        const int most = driveConfiguration::maximumDrives(*driveConfiguration::slotAtIndex(k));
        for (int n = 0; n <= most; ++n)
            count->addItem(QString::number(n));
        place(count, countFrame);
        driveCounts.append(count);
        align(label, count);
    }

    // Tab reaches the rows themselves; the list is no stop of its own.
    mountList->setFocusPolicy(Qt::NoFocus);
    mountList->setFrameShape(QFrame::StyledPanel);
    mountList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mountList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mountList->setWidgetResizable(false);
    place(mountList, builderFrames::mountList);

    auto *hint = addLabel(form,
                          //: Builder: User-visible label, instruction, or error message.
                          text::localized("Builder",
                                          "Leave extra images unmounted; swap them into a drive "
                                          "later through the Disks menu.",
                                          "unmountedDisksHint"),
                          builderFrames::diskListHint);
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    iconPreview->setAlignment(Qt::AlignCenter);
    place(iconPreview, builderFrames::iconPreview);
    showDefaultIconWhenLoaded();
    //: Builder: User-visible label, instruction, or error message.
    auto *chooseIconButton =
        new QPushButton(text::localized("Builder", "Choose Player Icon…", "choosePlayerIcon"), form);
    m_chooseIconButton = chooseIconButton;
    place(chooseIconButton, builderFrames::chooseIconButton);
    connect(chooseIconButton, &QPushButton::clicked, this, [this] { chooseIcon(); });

    place(fullScreen, builderFrames::fullScreen);

    place(exportButton, builderFrames::exportButton);
    exportButton->setDefault(true);
    connect(exportButton, &QPushButton::clicked, this, [this] { createPlayer(); });

    //: Builder: User-visible label, instruction, or error message.
    auto *snapshotButton = new QPushButton(text::localized("Builder", "Startup Snapshot…", "startupSnapshot"), form);
    snapshotButton->setToolTip(
        //: Builder: User-visible label, instruction, or error message.
        text::localized("Builder", "Optional: restore the captured speed and disk state on every launch.",
                        "startupSnapshotHint"));
    m_snapshotButton = snapshotButton;
    place(snapshotButton, widenedTo(builderFrames::snapshotButton, naturalWidth(snapshotButton)));
    connect(snapshotButton, &QPushButton::clicked, this, [this] { chooseSnapshot(); });
    place(snapshotLabel, builderFrames::snapshotLabel);
    align(snapshotLabel, snapshotButton);

    snapshotClearButton->setFlat(true);
    //: Accessibility label for the clear snapshot button.
    snapshotClearButton->setAccessibleName(
        text::localized("Builder", "Remove startup snapshot", "removeStartupSnapshot"));
    //: Builder: User-visible label, instruction, or error message.
    snapshotClearButton->setToolTip(
        text::localized("Builder", "Remove startup snapshot and use normal startup", "removeSnapshotHint"));
    place(snapshotClearButton, builderFrames::snapshotClearButton);
    showSnapshotClearButton(startupSnapshot().has_value());
    connect(snapshotClearButton, &QPushButton::clicked, this, [this] { clearSnapshot(); });

    addSeparator(form, builderFrames::snapshotSeparator);
    addSeparator(form, builderFrames::exportSeparator);
}

void Builder::showSnapshotClearButton(bool shown)
{
    // The style's own clear icon rather than a theme's; even that one is
    // looked up in the icon folders first, which the window need not wait
    // for while no snapshot is chosen, as at start-up.
    if (shown && snapshotClearButton->icon().isNull())
        snapshotClearButton->setIcon(snapshotClearButton->style()->standardIcon(QStyle::SP_LineEditClearButton));
    snapshotClearButton->setHidden(!shown);
}

void Builder::orderFocus()
{
    // Widgets join the focus chain in the order they are made, and the disk
    // rows are made anew at its end: the order is set here, once per rebuild.
    if (!m_chooseDisksButton)
        return;
    QList<QWidget *> order{m_chooseDisksButton, m_snapshotButton, snapshotClearButton, appName, slot, speed, memory};
    for (QComboBox *count : std::as_const(driveCounts))
        order.append(count);
    for (int i = 0; i < diskNameFields.size() && i < mountChoices.size(); ++i)
        order << diskNameFields[i] << mountChoices[i];
    order << m_chooseIconButton << fullScreen << exportButton;
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

} // namespace brindle
