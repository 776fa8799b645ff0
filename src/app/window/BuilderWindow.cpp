// The menu bar and the window: every control placed at its frame, with its
// text, tooltip and action. Frames are given with the origin at the bottom
// left of the form, as the layout was drawn, and converted in one place.
#include "app/window/Builder.h"

#include "app/window/BuilderArtworkView.h"
#include "app/window/ElidedLabel.h"
#include "app/window/PlayerDropView.h"
#include "model/DriveConfiguration.h"
#include "model/PlayerDefaults.h"
#include "model/PlayerManifest.h"
#include "text/Intl.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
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

#include <cmath>

namespace brindle {

namespace {

constexpr int formWidth = 620;
constexpr int formHeight = 760;
constexpr int artworkWidth = 383;

void place(QWidget *widget, int x, int y, int width, int height)
{
    widget->setGeometry(Builder::frameFromBottomLeft(x, y, width, height, formHeight));
}

QLabel *addLabel(QWidget *form, const QString &text, int x, int y, int width, int height)
{
    auto *label = new QLabel(text, form);
    place(label, x, y, width, height);
    return label;
}

int naturalWidth(const QWidget *widget)
{
    return widget->sizeHint().width();
}

QString memoryTitle(qint64 kilobytes)
{
    const BuilderIntl &texts = builderIntl();
    if (kilobytes == 0)
        return texts.text("noneBuiltInOnly", "None (built-in only)");
    if (kilobytes < 1024)
        return text::format(texts.text("kilobytes", "%1$ld KB"), {qlonglong(kilobytes)});
    return text::format(texts.text("megabytes", "%1$ld MB"), {qlonglong(kilobytes / 1024)});
}

QString speedTitle(EmulationSpeed speed)
{
    const PlayerManifestIntl &texts = playerManifestIntl();
    switch (speed) {
    case EmulationSpeed::oneMHz: return texts.text("oneMHz", "1.0 MHz");
    case EmulationSpeed::twoPointEightMHz: return texts.text("twoPointEightMHz", "2.8 MHz");
    case EmulationSpeed::eightMHz: return texts.text("eightMHz", "8 MHz");
    case EmulationSpeed::unlimited: return texts.text("unlimited", "Unlimited");
    }
    return {};
}

QFrame *addSeparator(QWidget *form, int y)
{
    auto *line = new QFrame(form);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(1);
    line->setForegroundRole(QPalette::Mid);
    place(line, 28, y, 564, 1);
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
    const BuilderIntl &texts = builderIntl();
    snapshotClearButton = new QPushButton(form);
    snapshotLabel = new ElidedLabel(texts.text("normalStartup", "No snapshot — normal startup"), form);
    iconPreview = new QLabel(form);
    heading = new QLabel(texts.text("createPlayerHeading", "Create a standalone Apple IIGS player"), form);
    appName = new QLineEdit(form);
    mountList = new QScrollArea(form);
    summary = new QLabel(texts.text("chooseDisksHint", "Choose disk images to package."), form);
    fullScreen = new QCheckBox(texts.text("startInFullScreen", "Start in full screen"), form);
    speed = new QComboBox(form);
    slot = new QComboBox(form);
    memory = new QComboBox(form);
    exportButton = new QPushButton(texts.text("createPlayer", "Create Player…"), form);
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
    const BuilderIntl &texts = builderIntl();
    const CommonIntl &common = commonIntl();

    QMenu *application = bar->addMenu(texts.text("brindle", "Brindle"));
    QAction *about = application->addAction(texts.text("aboutBrindle", "About Brindle"));
    about->setMenuRole(QAction::AboutRole);
    connect(about, &QAction::triggered, this, [this] { showAbout(); });
    application->addSeparator();
    QAction *quit = application->addAction(common.text("quit", "Quit"));
    quit->setMenuRole(QAction::QuitRole);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);

    QMenu *file = bar->addMenu(common.text("file", "File"));
    QAction *newItem = file->addAction(texts.text("newPlayer", "New Player"));
    newItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(newItem, &QAction::triggered, this, [this] { newPlayer(); });
    QAction *open = file->addAction(texts.text("openPlayer", "Open Player…"));
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(open, &QAction::triggered, this, [this] { openPlayerPanel(); });
    QAction *blank = file->addAction(texts.text("newBlankDiskImage", "New Blank Disk Image…"));
    connect(blank, &QAction::triggered, this, [this] { createBlankDisk(); });

    QMenu *edit = bar->addMenu(texts.text("editMenu", "Edit"));
    QAction *pasteItem = edit->addAction(texts.text("paste", "Paste"));
    pasteItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    pasteItem->setShortcutContext(Qt::WindowShortcut);
    connect(pasteItem, &QAction::triggered, this, [this] { paste(); });
    qApp->installEventFilter(new PasteShortcutRouter(window));
}

void Builder::buildWindow()
{
    window->setWindowTitle(builderIntl().text("brindle", "Brindle"));

    // The content: the artwork beside the form, 1003 x 760 below the menu
    // bar, all of it taking drops of files and pictures.
    auto *content = new PlayerDropView;
    QPointer<Builder> self(this);
    content->openFiles = [self](const QStringList &paths) {
        if (self)
            self->acceptDroppedFiles(paths);
    };
    content->openImage = [self](const QImage &picture) {
        if (self)
            self->selectIconImage(picture, {});
    };
    content->setFixedSize(artworkWidth + formWidth, formHeight);
    auto *artwork = new BuilderArtworkView(content);
    artwork->setGeometry(0, 0, artworkWidth, formHeight);

    QWidget *form = m_unplacedForm.release();
    form->setParent(content);
    form->setGeometry(artworkWidth, 0, formWidth, formHeight);
    placeControls(form);

    window->setCentralWidget(content);
    window->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    window->layout()->setSizeConstraint(QLayout::SetFixedSize);
    window->adjustSize();
    window->setFixedSize(window->size());
}

void Builder::placeControls(QWidget *form)
{
    const BuilderIntl &texts = builderIntl();
    const CommonIntl &common = commonIntl();

    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPixelSize(20);
    heading->setFont(headingFont);
    place(heading, 28, 700, 560, 32);

    summary->setWordWrap(true);
    place(summary, 212, 658, 380, 32);
    auto *chooseDisksButton = new QPushButton(texts.text("chooseDisks", "Choose Disks…"), form);
    place(chooseDisksButton, 28, 658, 160, 32);
    connect(chooseDisksButton, &QPushButton::clicked, this, [this] { chooseDisks(); });
    align(summary, chooseDisksButton);
    // Room for the two lines a long status wraps into, still centred on the button.
    const int twoLines = 2 * summary->fontMetrics().lineSpacing();
    if (summary->height() < twoLines) {
        const QRect button = chooseDisksButton->geometry();
        summary->setGeometry(summary->x(), button.center().y() - twoLines / 2 + 1, summary->width(), twoLines);
        summary->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

    QLabel *startUpLabel = addLabel(form, texts.text("startUpFrom", "Start up from:"), 28, 511, 110, 24);
    for (const char *key : {"bootFloppy525", "bootFloppy35", "bootSmartPort"}) {
        static const QHash<QByteArray, const char *> defaults = {
            {"bootFloppy525", "Slot 6 — 5.25-inch floppy"},
            {"bootFloppy35", "Slot 5 — 3.5-inch floppy"},
            {"bootSmartPort", "Slot 7 — hard disk / SmartPort"},
        };
        slot->addItem(texts.text(key, defaults.value(key)));
    }
    slot->setCurrentIndex(*driveConfiguration::indexOfSlot(playerDefaults::newPlayerStartupSlot));
    place(slot, 140, 508, 452, 28);

    QLabel *speedLabel = addLabel(form, texts.text("initialSpeed", "Initial speed:"), 28, 465, 110, 24);
    for (EmulationSpeed choice : emulationSpeed::allCases())
        speed->addItem(speedTitle(choice));
    speed->setCurrentIndex(int(emulationSpeed::allCases().indexOf(playerDefaults::newPlayerSpeed)));
    place(speed, 140, 462, 128, 28);
    connect(speed, &QComboBox::activated, this, [this] { speedChanged(); });

    QLabel *memoryLabel = addLabel(form, texts.text("expansionRam", "Expansion RAM:"), 284, 465, 112, 24);
    for (qint64 kilobytes : PlayerManifest::expansionMemoryChoices())
        memory->addItem(memoryTitle(kilobytes));
    memory->setCurrentIndex(int(PlayerManifest::expansionMemoryChoices().indexOf(playerDefaults::expansionMemoryKB)));
    memory->setToolTip(texts.text("expansionRAMHint",
                                  "Additional RAM beyond the ROM model's built-in memory. "
                                  "ROM 01 starts with 256 KB; ROM 03 has about 1 MB."));
    place(memory, 398, 462, 194, 28);
    align(memoryLabel, memory);
    align(startUpLabel, slot);
    align(speedLabel, speed);
    connect(slot, &QComboBox::activated, this, [this] { startupChanged(); });

    QLabel *appNameLabel = addLabel(form, texts.text("appName", "App name:"), 28, 558, 110, 24);
    appName->setPlaceholderText(texts.text("appNamePlaceholder", "Name of the exported app"));
    place(appName, 140, 555, 452, 28);
    align(appNameLabel, appName);

    addLabel(form, texts.text("diskNamesAndInitialDrives", "Disk names and initial drives"), 28, 379, 564, 24);

    const QString kinds[3] = {common.text("floppy525Type", "5.25-inch"), common.text("floppy35Type", "3.5-inch"),
                              QStringLiteral("SmartPort")};
    for (int k = 0; k < 3; ++k) {
        auto *label = new QLabel(text::format(texts.text("drives", "%1$@ drives:"), {kinds[k]}), form);
        const int width = std::max(102, naturalWidth(label) + 4);
        const int x = 28 + 190 * k;
        place(label, x, 410, width, 24);
        auto *count = new QComboBox(form);
        const int most = driveConfiguration::maximumDrives(*driveConfiguration::slotAtIndex(k));
        for (int n = 0; n <= most; ++n)
            count->addItem(QString::number(n));
        count->setCurrentIndex(
            driveConfiguration::countsForStartupSlot(playerDefaults::newPlayerStartupSlot)[size_t(k)]);
        place(count, x + width + 6, 407, 172 - width, 28);
        connect(count, &QComboBox::activated, this, [this] { drivesChanged(); });
        driveCounts.append(count);
        align(label, count);
    }

    mountList->setFrameShape(QFrame::StyledPanel);
    mountList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mountList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mountList->setWidgetResizable(false);
    place(mountList, 28, 198, 564, 180);

    auto *hint = addLabel(form,
                          texts.text("unmountedDisksHint",
                                     "Leave extra images unmounted; swap them into a drive "
                                     "later through the Disks menu."),
                          28, 146, 450, 40);
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    iconPreview->setAlignment(Qt::AlignCenter);
    place(iconPreview, 28, 76, 64, 64);
    showDefaultIconWhenLoaded();
    auto *chooseIconButton = new QPushButton(texts.text("choosePlayerIcon", "Choose Player Icon…"), form);
    place(chooseIconButton, 108, 92, 210, 32);
    connect(chooseIconButton, &QPushButton::clicked, this, [this] { chooseIcon(); });

    place(fullScreen, 28, 30, 280, 24);

    place(exportButton, 402, 25, 190, 34);
    exportButton->setDefault(true);
    connect(exportButton, &QPushButton::clicked, this, [this] { createPlayer(); });

    auto *snapshotButton = new QPushButton(texts.text("startupSnapshot", "Startup Snapshot…"), form);
    snapshotButton->setToolTip(
        texts.text("startupSnapshotHint", "Optional: restore the captured speed and disk state on every launch."));
    place(snapshotButton, 28, 610, std::max(160, naturalWidth(snapshotButton)), 32);
    connect(snapshotButton, &QPushButton::clicked, this, [this] { chooseSnapshot(); });
    place(snapshotLabel, 212, 614, 334, 24);
    align(snapshotLabel, snapshotButton);

    snapshotClearButton->setFlat(true);
    // The style's own clear icon: a theme lookup would search icon folders at start-up.
    snapshotClearButton->setIcon(form->style()->standardIcon(QStyle::SP_LineEditClearButton));
    snapshotClearButton->setAccessibleName(texts.text("removeStartupSnapshot", "Remove startup snapshot"));
    snapshotClearButton->setToolTip(texts.text("removeSnapshotHint", "Remove startup snapshot and use normal startup"));
    place(snapshotClearButton, 558, 614, 28, 24);
    snapshotClearButton->setHidden(!startupSnapshot().has_value());
    connect(snapshotClearButton, &QPushButton::clicked, this, [this] { clearSnapshot(); });

    addSeparator(form, 598);
    addSeparator(form, 66);
}

} // namespace brindle
