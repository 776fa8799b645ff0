/*
 * Checks how the builder window is laid out and how it answers input: the fresh form, the frames
 * of its controls in three languages, fonts, tab order, menu letters, the Alt key, pasting and the
 * artwork. Most tests make a BuilderHarness, act on its builder and read the controls through the
 * builder's fields or by object name; a few call a helper such as placedOn or withMnemonic
 * directly. The text tables, the application font and the resource folder belong to the whole
 * process. Language and font are therefore set before the harness is made and put back by scope
 * guards.
 */
#include "app/window/Builder.h"
#include "app/window/BuilderArtworkView.h"
#include "app/window/ElidedLabel.h"
#include "app/window/ElidedLineEdit.h"
#include "app/window/MenuMnemonics.h"
#include "platform/Resources.h"
#include "text/Text.h"

#include "support/BuilderHarness.h"
#include "support/Fixtures.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

using namespace brindle;

namespace {

// The compiled tables are read from the build tree, whose path comes from a build definition; the
// adjacent literals are joined into one string.
const QString builtTables = QStringLiteral(BRINDLE_BINARY_DIR "/share/brindle/translations");

// English texts stand in the source and need no file. For "de" the file brindle_de.qm must exist;
// without it a test would see English texts and prove nothing about German, so callers skip the
// row.
bool translationsBuiltFor(const QString &language)
{
    return language == "en" || QFile::exists(builtTables + "/brindle_" + language + ".qm");
}

// The program's texts in `language` while it lives, English again after.
struct LanguageTables {
    explicit LanguageTables(const QString &language)
    {
        // English gets no folder to load from, only its locale; the other languages are read from
        // the build's tables.
        text::loadTables(language == "en" ? QString() : builtTables, QLocale(language));
    }
    // Runs on each way out of a test, also when a failed check returns early, so the next row does
    // not inherit the language.
    ~LanguageTables() { text::loadTables(QString(), QLocale::c()); }
    // A copy would bring English back when it went out of scope, while the first object was still
    // meant to hold the language.
    LanguageTables(const LanguageTables &) = delete;
    LanguageTables &operator=(const LanguageTables &) = delete;
};

// The frame of a form control with the origin at the form's bottom left.
QRect bottomLeftFrame(const QWidget *w)
{
    // Qt counts y downwards from the top, the tables count upwards from the bottom of a form 760
    // points high. The heading, at y 28 and 32 high, gives 760 - 28 - 32 = 700.
    return QRect(w->x(), 760 - w->y() - w->height(), w->width(), w->height());
}

// A control of the window by its object name.
template <typename T = QWidget>
T *named(const Builder &b, const QString &name)
{
    // Searches the whole tree below the window. The result is null when no object has the name or
    // when the one that has it is not a T.
    return b.window->findChild<T *>(name);
}

// How a placed control may differ from the frame it is given.
enum class Fit {
    exact,
    widensToText,          // as wide as its text where that is wider
    widensToTextAndMargin, // as wide as its text and 4 points where that is wider
    givesWayToLabel,       // starts 6 points after its label and keeps its right edge
};

} // namespace

// Needed for the Fit column of the frame table and for fetching it again.
Q_DECLARE_METATYPE(Fit)

class TestBuilderWindow : public QObject {
    Q_OBJECT
private slots:
    void launchShowsTheFreshForm()
    {
        BuilderHarness h;
        const Builder &b = *h.builder;
        QVERIFY(b.window->isVisible());
        QCOMPARE(shownTitle(*b.window), "Brindle");
        QCOMPARE(b.heading->text(), "Create a standalone Apple IIGS player");
        QCOMPARE(b.summary->text(), "Choose disk images to package.");
        QCOMPARE(b.exportButton->text(), "Create Player…");
#ifdef Q_OS_MACOS
        const QString key = "Option";
#else
        const QString key = "Alt"; // the Linux name of the key
#endif
        QCOMPARE(b.exportButton->toolTip(),
                 "Hold " + key
                     + " to test these settings in a temporary player. Its app and "
                       "saved data are removed when it quits.");
        QCOMPARE(b.snapshotLabel->text(), "No snapshot — normal startup");
        QVERIFY(b.snapshotClearButton->isHidden());
        QCOMPARE(
            itemTitles(b.slot),
            QStringList({"Slot 6 — 5.25-inch floppy", "Slot 5 — 3.5-inch floppy", "Slot 7 — hard disk / SmartPort"}));
        QCOMPARE(b.slot->currentIndex(), 0);
        QCOMPARE(itemTitles(b.speed), QStringList({"1.0 MHz", "2.8 MHz", "8 MHz", "Unlimited"}));
        QCOMPARE(b.speed->currentText(), "2.8 MHz");
        QCOMPARE(itemTitles(b.memory),
                 QStringList({"None (built-in only)", "256 KB", "512 KB", "1 MB", "2 MB", "3 MB", "4 MB", "6 MB",
                              "8 MB", "10 MB", "12 MB", "14 MB"}));
        QCOMPARE(b.memory->currentText(), "8 MB");
        QVERIFY(b.speed->isEnabled() && b.memory->isEnabled());
        QCOMPARE(b.driveCounts.size(), 3);
        QCOMPARE(itemTitles(b.driveCounts[0]), QStringList({"0", "1", "2"}));
        QCOMPARE(itemTitles(b.driveCounts[1]), QStringList({"0", "1", "2"}));
        // 17 entries because the list runs from 0 to 16 drives.
        QCOMPARE(b.driveCounts[2]->count(), 17);
        QCOMPARE(b.driveCounts[2]->itemText(16), "16");
        QCOMPARE(b.driveCounts[0]->currentIndex(), 1);
        QCOMPARE(b.driveCounts[1]->currentIndex(), 0);
        QCOMPARE(b.driveCounts[2]->currentIndex(), 0);
        // Follows from the three counts above: 1, 0 and 0 leave a single drive, the first one of
        // slot 6, and drives are numbered from 0.
        QCOMPARE(b.configuredDrives(), (QList<DriveAddress>{{6, 0}}));
        // The mount list is built by the first rebuild, not by the launch.
        QVERIFY(b.mountList->widget() == nullptr);
        QVERIFY(b.mountChoices.isEmpty() && b.diskNameFields.isEmpty() && b.listedDrives().isEmpty());
        QVERIFY(b.disks().isEmpty());
        QVERIFY(h.desktop.alerts.isEmpty());
    }

    // In every language shipped, so that the longer texts take their widening.
    void controlsSitAtTheirFrames_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("frame"); // origin at the form's bottom left
        QTest::addColumn<Fit>("fit");
        QTest::addColumn<QString>("centredOn"); // the control a label is centred on
        QTest::addColumn<QString>("label");     // the label a pop-up gives way to
        for (const QString language : {"en", "de", "fr"}) {
            // The defaults let a plain control give just its name and frame. The language goes
            // into the row's tag as well, as in "de: speed", since tags must tell the same control
            // apart in three languages.
            const auto row = [&](const char *name, QRect frame, Fit fit = Fit::exact, const QString &centredOn = {},
                                 const QString &label = {}) {
                QTest::addRow("%s: %s", qPrintable(language), name)
                    << language << QString(name) << frame << fit << centredOn << label;
            };
            row("heading", QRect(28, 700, 560, 32));
            row("chooseDisksButton", QRect(28, 658, 160, 32));
            // Where a control to centre on is given, only x and width of the frame are compared.
            // Here 212 and 380 are checked, while 658 and 32 merely record the nominal place.
            row("summary", QRect(212, 658, 380, 32), Fit::exact, "chooseDisksButton");
            row("snapshotButton", QRect(28, 610, 160, 32), Fit::widensToText);
            row("snapshotLabel", QRect(212, 614, 334, 24), Fit::exact, "snapshotButton");
            row("snapshotClearButton", QRect(558, 614, 28, 24));
            row("snapshotSeparator", QRect(28, 598, 564, 1));
            row("appNameLabel", QRect(28, 558, 110, 24), Fit::exact, "appName");
            row("appName", QRect(140, 555, 452, 28));
            row("startupSlotLabel", QRect(28, 511, 110, 24), Fit::exact, "startupSlot");
            row("startupSlot", QRect(140, 508, 452, 28));
            row("speedLabel", QRect(28, 465, 110, 24), Fit::exact, "speed");
            row("speed", QRect(140, 462, 128, 28));
            row("memoryLabel", QRect(284, 465, 112, 24), Fit::exact, "memory");
            row("memory", QRect(398, 462, 194, 28));
            row("driveCountLabel0", QRect(28, 410, 102, 24), Fit::widensToTextAndMargin, "driveCount0");
            // The pop-up's frame is the one beside a label of the least width: 28 + 102 + 6 = 136.
            // With a wider label the test moves the left edge along.
            row("driveCount0", QRect(136, 407, 70, 28), Fit::givesWayToLabel, {}, "driveCountLabel0");
            row("driveCountLabel1", QRect(218, 410, 102, 24), Fit::widensToTextAndMargin, "driveCount1");
            row("driveCount1", QRect(326, 407, 70, 28), Fit::givesWayToLabel, {}, "driveCountLabel1");
            row("driveCountLabel2", QRect(408, 410, 102, 24), Fit::widensToTextAndMargin, "driveCount2");
            row("driveCount2", QRect(516, 407, 70, 28), Fit::givesWayToLabel, {}, "driveCountLabel2");
            row("diskListLabel", QRect(28, 379, 564, 24));
            row("mountList", QRect(28, 198, 564, 180));
            row("diskListHint", QRect(28, 146, 450, 40));
            row("iconPreview", QRect(28, 76, 64, 64));
            row("chooseIconButton", QRect(108, 92, 210, 32));
            row("exportSeparator", QRect(28, 66, 564, 1));
            row("fullScreen", QRect(28, 30, 280, 24));
            row("exportButton", QRect(402, 25, 190, 34));
        }
    }
    void controlsSitAtTheirFrames()
    {
        QFETCH(QString, language);
        QFETCH(QString, name);
        QFETCH(QRect, frame);
        QFETCH(Fit, fit);
        QFETCH(QString, centredOn);
        QFETCH(QString, label);
        if (!translationsBuiltFor(language))
            QSKIP("the translations are not built");
        // Stands before the harness for two reasons: the controls must be made with the language
        // already loaded, and locals are destroyed in reverse order, so the window is gone before
        // English returns.
        const LanguageTables tables(language);
        BuilderHarness h;
        const Builder &b = *h.builder;
        // Exactly one widget may bear the name. Two would make the lookup ambiguous, and none
        // would leave the pointer below null, which is used without a further check.
        QCOMPARE(b.window->findChildren<QWidget *>(name).size(), 1);
        QWidget *widget = named(b, name);
        // Positions are relative to the parent, so the frames can be compared only if the control
        // sits directly on the form, as the heading does.
        QCOMPARE(widget->parentWidget(), b.heading->parentWidget());
        const QRect placed = bottomLeftFrame(widget);

        QRect expected = frame;
        switch (fit) {
        case Fit::exact: break;
        // setWidth keeps the left edge, so a wider text makes the control grow to the right. The
        // size hint already reflects the language and font in use.
        case Fit::widensToText: expected.setWidth(std::max(frame.width(), widget->sizeHint().width())); break;
        case Fit::widensToTextAndMargin:
            expected.setWidth(std::max(frame.width(), widget->sizeHint().width() + 4));
            break;
        case Fit::givesWayToLabel: {
            const QWidget *beside = named(b, label);
            QVERIFY2(beside, qPrintable(label));
            // setLeft moves the left edge alone and so narrows the frame. If the first label grew
            // from 102 to 110 points, its pop-up would start at 28 + 110 + 6 = 144 and be 62 wide
            // instead of 70, still ending at 206.
            expected.setLeft(beside->x() + beside->width() + 6);
            break;
        }
        }
        if (centredOn.isEmpty()) {
            QCOMPARE(placed, expected);
            return;
        }
        // Centred on its control: the frame's x and width, its own height.
        const QWidget *control = named(b, centredOn);
        QVERIFY2(control, qPrintable(centredOn));
        QCOMPARE(placed.x(), expected.x());
        QCOMPARE(placed.width(), expected.width());
        const QRect own = widget->geometry();
        const QRect on = control->geometry();
        // Compares doubled centres to avoid halving odd numbers; a difference of 1 is half a
        // point. The snapshot button, top 118 and 32 high, gives 268. A label 17 high passes at
        // top 125 (267) or 126 (269) and fails at 124 (265).
        QVERIFY2(qAbs(2 * own.top() + own.height() - (2 * on.top() + on.height())) <= 1,
                 qPrintable(QString("%1 at %2+%3, %4 at %5+%6")
                                .arg(name)
                                .arg(own.top())
                                .arg(own.height())
                                .arg(centredOn)
                                .arg(on.top())
                                .arg(on.height())));
        const auto *text = qobject_cast<const QLabel *>(widget);
        // Only labels may be centred on another control, because the height check below relies on
        // wrapping and on the text's own size.
        QVERIFY(text);
        if (text->wordWrap()) // room for its lines, and more for a status that wraps
            QVERIFY(own.height() >= text->heightForWidth(own.width()));
        else
            QCOMPARE(own.height(), text->sizeHint().height());
    }

    // Ties the builder's fields to the object names. Without this the frame tests, which go by
    // name, could pass while a field pointed to some other widget. A missing name fails too, as
    // the lookup gives null.
    void theBuildersControlsAreTheNamedOnes()
    {
        BuilderHarness h;
        const Builder &b = *h.builder;
        const QList<QPair<QString, QWidget *>> fields = {{"heading", b.heading},
                                                         {"summary", b.summary},
                                                         {"snapshotLabel", b.snapshotLabel},
                                                         {"snapshotClearButton", b.snapshotClearButton},
                                                         {"appName", b.appName},
                                                         {"startupSlot", b.slot},
                                                         {"speed", b.speed},
                                                         {"memory", b.memory},
                                                         {"driveCount0", b.driveCounts[0]},
                                                         {"driveCount1", b.driveCounts[1]},
                                                         {"driveCount2", b.driveCounts[2]},
                                                         {"mountList", b.mountList},
                                                         {"iconPreview", b.iconPreview},
                                                         {"fullScreen", b.fullScreen},
                                                         {"exportButton", b.exportButton}};
        for (const auto &[name, field] : fields)
            QVERIFY2(named(b, name) == field, qPrintable(name));
    }

    void labelsAndButtonsShowTheirTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("Choose Disks") << "chooseDisksButton"
                                      << "Choose Disks…";
        QTest::newRow("Startup Snapshot") << "snapshotButton"
                                          << "Startup Snapshot…";
        QTest::newRow("Choose Player Icon") << "chooseIconButton"
                                            << "Choose Player Icon…";
        QTest::newRow("app name") << "appNameLabel"
                                  << "App name:";
        QTest::newRow("start up") << "startupSlotLabel"
                                  << "Start up from:";
        QTest::newRow("speed") << "speedLabel"
                               << "Initial speed:";
        QTest::newRow("memory") << "memoryLabel"
                                << "Expansion RAM:";
        QTest::newRow("5.25-inch drives") << "driveCountLabel0"
                                          << "5.25-inch drives:";
        QTest::newRow("3.5-inch drives") << "driveCountLabel1"
                                         << "3.5-inch drives:";
        QTest::newRow("SmartPort drives") << "driveCountLabel2"
                                          << "SmartPort drives:";
        QTest::newRow("disk list") << "diskListLabel"
                                   << "Disk names and initial drives";
        QTest::newRow("hint under the list")
            << "diskListHint"
            << "Leave extra images unmounted; swap them into a drive later through the Disks menu.";
    }
    void labelsAndButtonsShowTheirTexts()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        BuilderHarness h;
        QWidget *widget = named(*h.builder, name);
        QVERIFY2(widget, qPrintable(name));
        // A row does not say whether its control is a button or a label, so both casts are tried.
        // Any other kind fails outright instead of passing with nothing compared.
        if (const auto *button = qobject_cast<QAbstractButton *>(widget))
            QCOMPARE(button->text(), text);
        else if (const auto *label = qobject_cast<QLabel *>(widget))
            QCOMPARE(label->text(), text);
        else
            QFAIL(qPrintable(name + " shows no text"));
    }

    void windowIsFixedWithTheArtworkBesideTheForm()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        QWidget *content = b.window->centralWidget();
        // 1003 is the artwork's 383 plus the form's 620; both are checked one by one below.
        QCOMPARE(content->size(), QSize(1003, 760));
        // Equal least and greatest sizes are what keeps the window from being resized.
        QCOMPARE(b.window->minimumSize(), b.window->maximumSize());
        const int menuHeight = b.window->menuBar()->height();
        // The menu bar takes its height on top of the content, so the form keeps its full 760
        // points whatever the menu font.
        QCOMPARE(b.window->height(), 760 + menuHeight);
        auto *artwork = content->findChild<BuilderArtworkView *>();
        QVERIFY(artwork);
        QCOMPARE(artwork->geometry(), QRect(0, 0, 383, 760));
        QCOMPARE(b.heading->parentWidget()->geometry(), QRect(383, 0, 620, 760));
        // Asks for more than the fixed size. Qt holds the request to the greatest size, so nothing
        // may have moved afterwards.
        b.window->resize(1400, 1000);
        QCOMPARE(content->size(), QSize(1003, 760));
        QCOMPARE(b.window->height(), 760 + menuHeight);
    }

    void theWindowOpensCentredWithItsTitleOnTheScreen_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("placed");
        // The window is 1003 x 790 here: (1920 - 1003) / 2 is 458 in whole points, and (1080 -
        // 790) / 2 is 145.
        QTest::newRow("large screen: centred") << QRect(0, 0, 1920, 1080) << QPoint(458, 145);
        // The origin of the available area is added to the centring: 1920 + 458 = 2378 across, and
        // 30 + (1050 - 790) / 2 = 160 down.
        QTest::newRow("second screen, panel at its top") << QRect(1920, 30, 1920, 1050) << QPoint(2378, 160);
        // A scale factor of 2 on a 1366 x 768 screen: 2006 x 1580 points do not fit.
        QTest::newRow("smaller than the window") << QRect(0, 27, 683, 357) << QPoint(0, 27);
        // Each direction is decided by itself. Across there is room, so (1400 - 1003) / 2 gives
        // 198; down, 700 is less than 790, so the window starts at the top edge and not at a
        // negative y that would hide its title.
        QTest::newRow("only lower than the window") << QRect(0, 0, 1400, 700) << QPoint(198, 0);
    }
    void theWindowOpensCentredWithItsTitleOnTheScreen()
    {
        QFETCH(QRect, available);
        QFETCH(QPoint, placed);
        // The window starts at a place off these screens, and the same start serves each row: the
        // expected point depends on the window's size and the available area alone.
        QCOMPARE(Builder::placedOn(QRect(QPoint(-50, 900), QSize(1003, 790)), available), placed);
    }
    void theLaunchedWindowHasItsTitleOnTheScreen()
    {
        BuilderHarness h; // the offscreen screen is narrower than the window
        const Builder &b = *h.builder;
        const QRect screen = b.window->screen()->availableGeometry();
        // Makes sure that the case is the one meant. On a wider screen the next check would hold
        // by plain centring.
        QVERIFY(screen.width() < b.window->frameGeometry().width());
        // Only the top left corner can be asked for, since a window wider than the screen must run
        // over its right edge.
        QVERIFY(screen.contains(b.window->frameGeometry().topLeft()));
    }

    void aLargeDesktopFontStillFitsTheForm_data()
    {
        QTest::addColumn<qreal>("points");
        // 0 stands for leaving the application font as it is.
        QTest::newRow("default") << qreal(0);
        QTest::newRow("11 points") << qreal(11);
        QTest::newRow("12 points") << qreal(12);
        QTest::newRow("16 points") << qreal(16);
    }
    void aLargeDesktopFontStillFitsTheForm()
    {
        QFETCH(qreal, points);
        const QFont before = QApplication::font();
        // A failed check returns from the function at once, so the font is put back by a guard. It
        // is declared before the harness and therefore runs after the window is destroyed.
        const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
        if (points > 0) {
            QFont large = before;
            large.setPointSizeF(points);
            // Must come before the harness, so that the form is made and measured with the larger
            // font from the start.
            QApplication::setFont(large);
        }
        BuilderHarness h;
        Builder &b = *h.builder;
        // One disk adds a row to the mount list, so its controls are measured along with the fixed
        // ones.
        b.selectDisks({h.disk("Disk 1.po")});
        QWidget *form = b.heading->parentWidget();
        // Passed over are labels that cope with long text by wrapping or shortening, labels with
        // nothing to show, and the heading. The rest must show their text in full, so the width
        // they ask for may not exceed the one they have.
        for (QLabel *label : form->findChildren<QLabel *>()) {
            if (label->wordWrap() || label->text().isEmpty() || qobject_cast<ElidedLabel *>(label)
                || label == b.heading)
                continue;
            QVERIFY2(label->sizeHint().width() <= label->width(),
                     qPrintable(
                         QString("%1: %2 > %3").arg(label->text()).arg(label->sizeHint().width()).arg(label->width())));
        }
        for (QComboBox *popUp : form->findChildren<QComboBox *>()) {
            QVERIFY2(popUp->sizeHint().width() <= popUp->width(),
                     qPrintable(QString("%1: %2 > %3")
                                    .arg(popUp->currentText())
                                    .arg(popUp->sizeHint().width())
                                    .arg(popUp->width())));
        }
        for (QAbstractButton *button : form->findChildren<QAbstractButton *>()) {
            // A button without a text has none that could be cut off.
            if (button->text().isEmpty())
                continue;
            QVERIFY2(
                button->sizeHint().width() <= button->width(),
                qPrintable(
                    QString("%1: %2 > %3").arg(button->text()).arg(button->sizeHint().width()).arg(button->width())));
        }
    }

    void labelsAreCentredOnTheirControls()
    {
        BuilderHarness h;
        const Builder &b = *h.builder;
        const QList<QPair<QString, QWidget *>> pairs = {{"appNameLabel", b.appName},
                                                        {"startupSlotLabel", b.slot},
                                                        {"speedLabel", b.speed},
                                                        {"memoryLabel", b.memory}};
        for (const auto &[name, control] : pairs) {
            QLabel *label = named<QLabel>(b, name);
            QVERIFY2(label, qPrintable(name));
            // Centres are rounded to whole points, so an odd height beside an even one may differ
            // by 1 without being out of line.
            QVERIFY2(qAbs(label->geometry().center().y() - control->geometry().center().y()) <= 1, qPrintable(name));
        }
        QVERIFY(qAbs(b.summary->geometry().center().y() - named(b, "chooseDisksButton")->geometry().center().y()) <= 1);
        QCOMPARE(named(b, "appNameLabel")->x(), 28);
        QCOMPARE(named(b, "memoryLabel")->x(), 284);
        QCOMPARE(named(b, "memoryLabel")->width(), 112);
    }

    void driveCountGroupsSizeTheirLabels()
    {
        BuilderHarness h;
        const Builder &b = *h.builder;
        const QStringList texts = {"5.25-inch drives:", "3.5-inch drives:", "SmartPort drives:"};
        for (int k = 0; k < 3; ++k) {
            QLabel *label = named<QLabel>(b, QString("driveCountLabel%1").arg(k));
            QVERIFY2(label, qPrintable(texts[k]));
            QCOMPARE(label->text(), texts[k]);
            // The same rule as widensToTextAndMargin in the frame table: 102 points at least,
            // otherwise the text and 4 more.
            const int width = std::max(102, label->sizeHint().width() + 4);
            QCOMPARE(label->x(), 28 + 190 * k);
            QCOMPARE(label->width(), width);
            const QRect popUp = bottomLeftFrame(b.driveCounts[k]);
            // Groups lie 190 points apart, and the pop-up takes what its label leaves. For the
            // second group with a label of 102 that is x = 28 + 190 + 102 + 6 = 326 and width 172
            // - 102 = 70. Each point the label gains is one the pop-up loses.
            QCOMPARE(popUp, QRect(28 + 190 * k + width + 6, 407, 172 - width, 28));
            // Label and pop-up together always take the same 178 points.
            QCOMPARE(popUp.right() + 1 - label->x(), 178);
        }
    }

    void tabWalksTheFormFromTopToBottom_data()
    {
        QTest::addColumn<int>("diskCount");
        QTest::newRow("no disks") << 0;
        QTest::newRow("two disk rows") << 2;
    }
    void tabWalksTheFormFromTopToBottom()
    {
        QFETCH(int, diskCount);
        BuilderHarness h;
        Builder &b = *h.builder;
        QStringList paths;
        for (int i = 0; i < diskCount; ++i)
            paths << h.disk(QString("Disk %1.po").arg(i + 1));
        // With no disks the form is left as launched, so that row covers the order before a mount
        // list exists.
        if (diskCount > 0)
            b.selectDisks(paths);
        // The order in which Tab is to visit the controls. The button that clears the snapshot is
        // absent because it is hidden while no snapshot is chosen.
        QList<QWidget *> expected{
            named(b, "chooseDisksButton"), named(b, "snapshotButton"), b.appName, b.slot, b.speed, b.memory};
        expected << b.driveCounts[0] << b.driveCounts[1] << b.driveCounts[2];
        // Each disk row adds two stops, its name and then its drive, before the walk leaves the
        // list.
        for (int i = 0; i < diskCount; ++i)
            expected << b.diskNameFields[i] << b.mountChoices[i];
        expected << named(b, "chooseIconButton") << b.fullScreen << b.exportButton;
        expected << expected.first(); // and round again

        expected.first()->setFocus(Qt::TabFocusReason);
        // The window's own focusWidget is asked, not the application's, as it remembers the
        // focused child even when the window is not the active one.
        QList<QWidget *> visited{b.window->focusWidget()};
        for (int i = 1; i < expected.size(); ++i) {
            QTest::keyClick(b.window->focusWidget(), Qt::Key_Tab);
            visited << b.window->focusWidget();
        }
        // Turns widgets into something readable for the failure message: a button's text, else the
        // class name, and "none" where nothing has the focus.
        const auto names = [](const QList<QWidget *> &widgets) {
            QStringList out;
            for (const QWidget *w : widgets) {
                const auto *button = qobject_cast<const QAbstractButton *>(w);
                out << (button ? button->text() : w ? QString(w->metaObject()->className()) : QString("none"));
            }
            return out;
        };
        // Compared first because a difference in names can be read. It cannot tell two line edits
        // or two pop-ups apart, so the pointers are compared after it and settle the matter.
        QCOMPARE(names(visited), names(expected));
        QCOMPARE(visited, expected);
    }

    void menusHoldTheirItems()
    {
        BuilderHarness h;
        const Builder &b = *h.builder;
        QStringList menus;
        QStringList items;
        for (QAction *menu : b.window->menuBar()->actions()) {
            menus << menu->text();
            // The items of the four menus run together in one list. An item without a shortcut
            // keeps the blank at its end, which is why several expected texts below end in one.
            for (QAction *item : menu->menu()->actions())
                items << (item->isSeparator() ? QString("---") : item->text() + " " + item->shortcut().toString());
        }
        QCOMPARE(menus, QStringList({"&Brindle", "&File", "&Edit", "&Help"}));
        QCOMPARE(items,
                 QStringList({"&Quit Ctrl+Q", "&New Player Ctrl+N", "&Open Player… Ctrl+O", "New &Blank Disk Image… ",
                              "New &Players from Folder… ", "&Share as Disk Image… ", "---", "&Run Now Ctrl+R",
                              "&Paste Ctrl+V", "&Use Disk Titles ", "&Brindle Help F1", "---", "&About Brindle "}));
    }

    // The manual is the man page, set as a local page beside the resources.
    void theHelpItemOpensTheManual()
    {
        BuilderHarness h;
        // The build's own resources, where the build sets the page.
        const QString built = QFileInfo(QStringLiteral(BRINDLE_TEMPLATE_BUNDLE)).absolutePath();
        // Set once the harness exists, so the page must be looked up when the item is triggered
        // and not when the menu is made.
        resources::setBuilderResourceDirForTesting(built);
        const QString page = built + "/manual.html";
        // Found by its raw text, mnemonic included, so a change of the marked letter must be made
        // here too. It stays null if no item matches, which is checked before the trigger.
        QAction *help = nullptr;
        for (QAction *menu : h.builder->window->menuBar()->actions())
            for (QAction *item : menu->menu()->actions())
                if (item->text() == "&Brindle Help")
                    help = item;
        QVERIFY(help);
        help->trigger();
        QCOMPARE(h.desktop.openedUrls, QList<QUrl>{QUrl::fromLocalFile(page)});
        QFile manual(page);
        // The address alone would match even if the build had made no page, so the file itself is
        // opened and searched for its title, a section heading and a usage line.
        QVERIFY2(manual.open(QIODevice::ReadOnly), qPrintable(page));
        const QString text = QString::fromUtf8(manual.readAll());
        QVERIFY(text.contains("<title>Brindle Help</title>"));
        QVERIFY(text.contains("SYNOPSIS"));
        QVERIFY(text.contains("brindle --update PLAYER.app [SETTINGS] [--no-snapshot]"));
    }

    void menuLettersAreChosenFromTheText_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("shown");
        // Letters are handed out in list order. "New Player" takes n, so "New Blank Disk" moves on
        // to the start of its next word, b, and "Open" takes o.
        QTest::newRow("word starts first") << QStringList{"New Player", "New Blank Disk", "Open"}
                                           << QStringList{"&New Player", "New &Blank Disk", "&Open"};
        // The second "Ab" finds a taken and falls back on b inside the word. The third has nothing
        // left and stays without a mark.
        QTest::newRow("then any letter") << QStringList{"Ab", "Ab", "Ab"} << QStringList{"&Ab", "A&b", "Ab"};
        // The e of "edit" also blocks the capital E of "Eject", which gets its j instead, since
        // Alt and a letter make no difference of case.
        QTest::newRow("case-blind") << QStringList{"edit", "Eject"} << QStringList{"&edit", "E&ject"};
        // An ampersand in a text is doubled so that Qt draws it and does not take it for a mark.
        // "&" alone has no letter to offer.
        QTest::newRow("ampersands shown as they are")
            << QStringList{"Tom & Jerry", "&"} << QStringList{"&Tom && Jerry", "&&"};
        // A digit at the start of a word counts like a letter. In "Édition" the plain d inside the
        // word goes before the accented first letter, and "éteindre" gets its t in the same way.
        QTest::newRow("digits, and plain letters before accented ones")
            << QStringList{"3.5-inch", "Édition", "éteindre"} << QStringList{"&3.5-inch", "É&dition", "é&teindre"};
        // "Éa" finds its a taken and only then uses É. The last text has just that letter, taken
        // by now, and gets none.
        QTest::newRow("an accented letter when no plain one is free")
            << QStringList{"a", "Éa", "É"} << QStringList{"&a", "&Éa", "É"};
    }
    void menuLettersAreChosenFromTheText()
    {
        QFETCH(QStringList, texts);
        QFETCH(QStringList, shown);
        // Collects the letters given out so far from one call to the next; it is what makes the
        // result depend on the order of the texts.
        QString taken;
        QStringList made;
        for (const QString &text : texts)
            made << menuMnemonics::withMnemonic(text, taken);
        QCOMPARE(made, shown);
    }

    void everyMenuHasLettersOfItsOwn_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("German") << "de";
        QTest::newRow("French") << "fr";
    }
    // Alt and a letter must open one menu, and a letter one item of it, in
    // every language shipped, with letters a keyboard types.
    void everyMenuHasLettersOfItsOwn()
    {
        QFETCH(QString, language);
        if (!translationsBuiltFor(language))
            QSKIP("the translations are not built");
        const LanguageTables tables(language);
        BuilderHarness h;
        const auto letterOf = [](const QString &text) {
            // Doubled ampersands are removed before the search, as they are drawn and mark
            // nothing: "Tom && &Jerry" gives j. The letter is lowered to compare without case, and
            // a text without a mark gives a null character.
            const qsizetype at = QString(text).replace("&&", "").indexOf('&');
            return at < 0 ? QChar() : QString(text).replace("&&", "").at(at + 1).toLower();
        };
        // The letters are gathered anew in each call, so two menus may use the same one. A failed
        // check leaves just this function; the failure is recorded and the remaining menus are
        // still looked at.
        const auto checkDistinct = [&](const QList<QAction *> &actions, const QString &where) {
            QString letters;
            for (const QAction *action : actions) {
                // A separator has no text and cannot carry a letter.
                if (action->isSeparator())
                    continue;
                const QChar letter = letterOf(action->text());
                QVERIFY2(!letter.isNull(), qPrintable(where + ": no letter in " + action->text()));
                QVERIFY2(!letters.contains(letter), qPrintable(where + ": " + letter + " twice"));
                // Alt with it must be typable on most keyboards: no accented letter.
                QVERIFY2(letter.unicode() < 0x80, qPrintable(where + ": " + action->text()));
                letters += letter;
            }
        };
        const QList<QAction *> titles = h.builder->window->menuBar()->actions();
        // Without this count an empty menu bar would pass, as there would be no letters to
        // compare.
        QCOMPARE(titles.size(), 4);
        checkDistinct(titles, "menu bar");
        for (const QAction *title : titles)
            checkDistinct(title->menu()->actions(), title->text());
    }

    void altKeyDecidesTheButtonTitle_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("released");
        QTest::newRow("new player") << false << "Create Player…";
        QTest::newRow("editing") << true << "Save";
    }
    void altKeyDecidesTheButtonTitle()
    {
        QFETCH(bool, editing);
        QFETCH(QString, released);
        BuilderHarness h;
        Builder &b = *h.builder;
        // Set directly, without loading a player: the title of the button depends on whether a
        // player is being edited, and the file need not exist for that.
        if (editing)
            b.editingPlayer = h.path("Some.app");
        QTest::keyPress(b.appName, Qt::Key_Alt, Qt::AltModifier);
        QCOMPARE(b.exportButton->text(), "Run Now");
        QTest::keyRelease(b.appName, Qt::Key_Alt, Qt::NoModifier);
        QCOMPARE(b.exportButton->text(), released);
        // Alt released while another program was active: becoming active re-reads the key.
        h.desktop.altHeld = true;
        // No key event comes with the change of altHeld, so the title can change only because
        // activation asks the desktop. sendEvent delivers at once, and the result can be checked
        // on the next line.
        QEvent activate(QEvent::ApplicationActivate);
        QApplication::sendEvent(qApp, &activate);
        QCOMPARE(b.exportButton->text(), "Run Now");
        h.desktop.altHeld = false;
        QApplication::sendEvent(qApp, &activate);
        QCOMPARE(b.exportButton->text(), released);
        // Alt pressed here and let go over another window: leaving forgets it,
        // and the pointer coming back asks the keyboard again.
        QTest::keyPress(b.appName, Qt::Key_Alt, Qt::AltModifier);
        // No release is sent for the key pressed above, as another window would receive it.
        // Without the reset on leaving, the button would go on offering Run Now.
        QEvent deactivate(QEvent::ApplicationDeactivate);
        QApplication::sendEvent(qApp, &deactivate);
        QCOMPARE(b.exportButton->text(), released);
        h.desktop.altHeld = true;
        QEvent enter(QEvent::Enter);
        // Sent to the window itself while the program has not been made active again, so the
        // pointer's arrival alone must be enough to read the key.
        QApplication::sendEvent(b.window, &enter);
        QCOMPARE(b.exportButton->text(), "Run Now");
        h.desktop.altHeld = false;
        QApplication::sendEvent(b.window, &enter);
        QCOMPARE(b.exportButton->text(), released);
    }

    void altHeldAtLaunchShowsRunNow()
    {
        // Made without the harness, because the key must be held before the builder launches. The
        // desktop is declared first and so outlives the builder that uses it.
        ScriptedDesktop desktop;
        desktop.altHeld = true;
        Builder builder(desktop);
        // The launch has to ask for the key by itself, since a key already down sends this program
        // no press.
        builder.applicationDidFinishLaunching();
        QCOMPARE(builder.exportButton->text(), "Run Now");
    }

    void showErrorIsOneAlert()
    {
        BuilderHarness h;
        // The message given becomes the smaller text of the alert; the line above it is a fixed
        // one.
        h.builder->showError("Something broke.");
        QCOMPARE(h.desktop.alerts.size(), 1);
        QCOMPARE(h.desktop.alerts[0].text, "Could not update player");
        QCOMPARE(h.desktop.alerts[0].informativeText, "Something broke.");
    }

    void pasteInTheNameFieldGoesToTheBuilder()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        QApplication::clipboard()->setText("Pasted");
        b.window->activateWindow();
        b.appName->setFocus();
        // A menu shortcut is carried out only in the active window, and the offscreen platform may
        // not make it active by request alone, so it is forced here.
        QApplication::setActiveWindow(b.window);
        // Sent as a key and not as a call, so that it passes the menu's shortcut. If both menu and
        // field handled it, the field would read "PastedPasted".
        QTest::keyClick(b.appName, Qt::Key_V, Qt::ControlModifier);
        // The menu's Paste ran (once) and handed the text to the field.
        QCOMPARE(b.appName->text(), "Pasted");
    }

    void longTextsWrapOrShortenInTheMiddle()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        QVERIFY(b.summary->wordWrap());
        const QString longTitle = "A very long snapshot title that cannot possibly fit in the label beside the button";
        b.snapshotLabel->setText(longTitle);
        auto *elided = qobject_cast<ElidedLabel *>(b.snapshotLabel);
        QVERIFY(elided);
        // What is painted and what is stored are two things: the painted text loses its middle,
        // while text() must go on giving the full title, as is checked below.
        const QString shown = elided->shownText();
        QVERIFY(shown.contains(QChar(0x2026)));
        QVERIFY(shown.startsWith("A very"));
        QVERIFY(shown.endsWith("button"));
        QCOMPARE(b.snapshotLabel->text(), longTitle);

        // A status that wraps keeps both of its lines whole.
        b.summary->setText("Saved changes to A player with a name so long that its status wraps into a second "
                           "line.app");
        // First makes sure that the status really needs more than one line at this width;
        // otherwise the height check after it would prove nothing.
        QVERIFY(b.summary->heightForWidth(b.summary->width()) > b.summary->fontMetrics().lineSpacing());
        QVERIFY2(b.summary->height() >= b.summary->heightForWidth(b.summary->width()),
                 qPrintable(QString::number(b.summary->height())));
        // The label has grown taller for its second line and must have been moved up with it to
        // stay level with the button.
        QVERIFY(qAbs(b.summary->geometry().center().y() - named(b, "chooseDisksButton")->geometry().center().y()) <= 1);

        // A disk name too long for its field keeps its end in view until it is edited.
        const QString disk = h.disk("Marble Madness Construction Set and Tournament Edition.2mg", 819200);
        b.selectDisks({disk});
        // The cast confirms that the row's field is the kind that shortens; a plain line edit has
        // no shownText to ask for.
        auto *field = qobject_cast<ElidedLineEdit *>(b.diskNameFields.first());
        QVERIFY(field);
        QVERIFY(field->shownText().contains(QChar(0x2026)));
        QVERIFY(field->shownText().startsWith("Marble"));
        QVERIFY(field->shownText().endsWith(".2mg"));
        QCOMPARE(field->text(), QFileInfo(disk).fileName());
        field->setFocus();
        // Focus may arrive only after events have been handled, so this waits for it. Once the
        // field is being edited it must show its text uncut, or the user could not see what is
        // changed.
        QTRY_VERIFY(field->hasFocus());
        QCOMPARE(field->shownText(), field->text());
    }

    void artworkIsDrawnAnchoredAtTheBottomRight()
    {
        QTemporaryDir dir;
        resources::setBuilderResourceDirForTesting(dir.path());
        {
            // The folder is still empty, so a view made now has no picture to load. The block ends
            // its life before the picture is written, and a new view is made afterwards.
            BuilderArtworkView blank;
            QVERIFY(!blank.artwork());
        }
        QImage picture(100, 100, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        // The painter is a temporary that ends with this statement, so painting is finished before
        // the picture is saved.
        QPainter(&picture).fillRect(0, 0, 75, 100, Qt::blue); // left three quarters blue
        QVERIFY(picture.save(dir.filePath("BuilderIcon.png")));
        BuilderArtworkView view;
        view.resize(383, 760);
        QVERIFY(view.artwork());
        // The picture is scaled to a square as high as the view and set against its right edge, so
        // it starts at 383 - 760 = -377 and its left part is cut off.
        QCOMPARE(view.artworkSquare(), QRect(383 - 760, 0, 760, 760));
        QImage drawn(view.size(), QImage::Format_ARGB32);
        drawn.fill(Qt::white);
        view.render(&drawn);
        // Drawn 760 wide, the blue 570 points reach 193 points into the view.
        QCOMPARE(QColor(drawn.pixel(180, 380)), QColor(Qt::blue));
        // The colours meet at 570 - 377 = 193. The two probes keep 13 and 12 points away from it,
        // so that blending by the scaling cannot tint them.
        QCOMPARE(QColor(drawn.pixel(205, 380)), QColor(Qt::red));
        // The opposite corners show that the picture fills the view from edge to edge; white there
        // would mean a gap.
        QCOMPARE(QColor(drawn.pixel(0, 0)), QColor(Qt::blue));
        QCOMPARE(QColor(drawn.pixel(382, 759)), QColor(Qt::red));
        // The folder is set for the whole process and is deleted with dir at the end of this test,
        // so the override is taken back before that.
        resources::setBuilderResourceDirForTesting(QString());
    }
};

// Supplies main with a QApplication, which widgets need, and runs each private slot, using a slot
// whose name ends in _data to fill the table of the test it is named after.
QTEST_MAIN(TestBuilderWindow)
#include "TestBuilderWindow.moc"
