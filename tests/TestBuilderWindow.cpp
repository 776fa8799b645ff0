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

// The frame of a form control with the origin at the form's bottom left.
QRect bottomLeftFrame(const QWidget *w)
{
    return QRect(w->x(), 760 - w->y() - w->height(), w->width(), w->height());
}

QWidget *findButton(const Builder &b, const QString &text)
{
    for (QPushButton *button : b.window->findChildren<QPushButton *>())
        if (button->text() == text)
            return button;
    return nullptr;
}

QLabel *findLabel(const Builder &b, const QString &text)
{
    for (QLabel *label : b.window->findChildren<QLabel *>())
        if (label->text() == text)
            return label;
    return nullptr;
}

} // namespace

class TestBuilderWindow : public QObject {
    Q_OBJECT
private slots:
    void launchShowsTheFreshForm()
    {
        BuilderHarness h;
        const Builder &b = *h.builder;
        QVERIFY(b.window->isVisible());
        QCOMPARE(b.window->windowTitle(), "Brindle");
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
        QCOMPARE(b.driveCounts[2]->count(), 17);
        QCOMPARE(b.driveCounts[2]->itemText(16), "16");
        QCOMPARE(b.driveCounts[0]->currentIndex(), 1);
        QCOMPARE(b.driveCounts[1]->currentIndex(), 0);
        QCOMPARE(b.driveCounts[2]->currentIndex(), 0);
        QCOMPARE(b.configuredDrives(), (QList<DriveAddress>{{6, 0}}));
        // The mount list is built by the first rebuild, not by the launch.
        QVERIFY(b.mountList->widget() == nullptr);
        QVERIFY(b.mountChoices.isEmpty() && b.diskNameFields.isEmpty() && b.listedDrives().isEmpty());
        QVERIFY(b.disks().isEmpty());
        QVERIFY(h.desktop.alerts.isEmpty());
    }

    void controlsSitAtTheirFrames_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("frame");
        QTest::newRow("heading") << "heading" << QRect(28, 700, 560, 32);
        QTest::newRow("Choose Disks") << "Choose Disks…" << QRect(28, 658, 160, 32);
        QTest::newRow("app name") << "appName" << QRect(140, 555, 452, 28);
        QTest::newRow("slot") << "slot" << QRect(140, 508, 452, 28);
        QTest::newRow("speed") << "speed" << QRect(140, 462, 128, 28);
        QTest::newRow("memory") << "memory" << QRect(398, 462, 194, 28);
        QTest::newRow("mount list") << "mountList" << QRect(28, 198, 564, 180);
        QTest::newRow("icon preview") << "iconPreview" << QRect(28, 76, 64, 64);
        QTest::newRow("Choose Player Icon") << "Choose Player Icon…" << QRect(108, 92, 210, 32);
        QTest::newRow("full screen") << "fullScreen" << QRect(28, 30, 280, 24);
        QTest::newRow("export button") << "exportButton" << QRect(402, 25, 190, 34);
        QTest::newRow("clear snapshot") << "snapshotClearButton" << QRect(558, 614, 28, 24);
    }
    void controlsSitAtTheirFrames()
    {
        QFETCH(QString, control);
        QFETCH(QRect, frame);
        BuilderHarness h;
        const Builder &b = *h.builder;
        const QHash<QString, QWidget *> fields = {{"heading", b.heading},
                                                  {"appName", b.appName},
                                                  {"slot", b.slot},
                                                  {"speed", b.speed},
                                                  {"memory", b.memory},
                                                  {"mountList", b.mountList},
                                                  {"iconPreview", b.iconPreview},
                                                  {"fullScreen", b.fullScreen},
                                                  {"exportButton", b.exportButton},
                                                  {"snapshotClearButton", b.snapshotClearButton}};
        QWidget *widget = fields.contains(control) ? fields[control] : findButton(b, control);
        QVERIFY2(widget, qPrintable(control));
        QCOMPARE(bottomLeftFrame(widget), frame);
    }

    void windowIsFixedWithTheArtworkBesideTheForm()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        QWidget *content = b.window->centralWidget();
        QCOMPARE(content->size(), QSize(1003, 760));
        QCOMPARE(b.window->minimumSize(), b.window->maximumSize());
        const int menuHeight = b.window->menuBar()->height();
        QCOMPARE(b.window->height(), 760 + menuHeight);
        auto *artwork = content->findChild<BuilderArtworkView *>();
        QVERIFY(artwork);
        QCOMPARE(artwork->geometry(), QRect(0, 0, 383, 760));
        QCOMPARE(b.heading->parentWidget()->geometry(), QRect(383, 0, 620, 760));
        b.window->resize(1400, 1000);
        QCOMPARE(content->size(), QSize(1003, 760));
        QCOMPARE(b.window->height(), 760 + menuHeight);
    }

    void theWindowOpensCentredWithItsTitleOnTheScreen_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("placed");
        QTest::newRow("large screen: centred") << QRect(0, 0, 1920, 1080) << QPoint(458, 145);
        QTest::newRow("second screen, panel at its top") << QRect(1920, 30, 1920, 1050) << QPoint(2378, 160);
        // A scale factor of 2 on a 1366 x 768 screen: 2006 x 1580 points do not fit.
        QTest::newRow("smaller than the window") << QRect(0, 27, 683, 357) << QPoint(0, 27);
        QTest::newRow("only lower than the window") << QRect(0, 0, 1400, 700) << QPoint(198, 0);
    }
    void theWindowOpensCentredWithItsTitleOnTheScreen()
    {
        QFETCH(QRect, available);
        QFETCH(QPoint, placed);
        QCOMPARE(Builder::placedOn(QRect(QPoint(-50, 900), QSize(1003, 790)), available), placed);
    }
    void theLaunchedWindowHasItsTitleOnTheScreen()
    {
        BuilderHarness h; // the offscreen screen is narrower than the window
        const Builder &b = *h.builder;
        const QRect screen = b.window->screen()->availableGeometry();
        QVERIFY(screen.width() < b.window->frameGeometry().width());
        QVERIFY(screen.contains(b.window->frameGeometry().topLeft()));
    }

    void aLargeDesktopFontStillFitsTheForm_data()
    {
        QTest::addColumn<qreal>("points");
        QTest::newRow("default") << qreal(0);
        QTest::newRow("11 points") << qreal(11);
        QTest::newRow("12 points") << qreal(12);
        QTest::newRow("16 points") << qreal(16);
    }
    void aLargeDesktopFontStillFitsTheForm()
    {
        QFETCH(qreal, points);
        const QFont before = QApplication::font();
        const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
        if (points > 0) {
            QFont large = before;
            large.setPointSizeF(points);
            QApplication::setFont(large);
        }
        BuilderHarness h;
        Builder &b = *h.builder;
        b.selectDisks({h.disk("Disk 1.po")});
        QWidget *form = b.heading->parentWidget();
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
        const QList<QPair<QString, QWidget *>> pairs = {{"App name:", b.appName},
                                                        {"Start up from:", b.slot},
                                                        {"Initial speed:", b.speed},
                                                        {"Expansion RAM:", b.memory}};
        for (const auto &[text, control] : pairs) {
            QLabel *label = findLabel(b, text);
            QVERIFY2(label, qPrintable(text));
            QVERIFY2(qAbs(label->geometry().center().y() - control->geometry().center().y()) <= 1, qPrintable(text));
        }
        QVERIFY(qAbs(b.summary->geometry().center().y() - findButton(b, "Choose Disks…")->geometry().center().y())
                <= 1);
        QCOMPARE(findLabel(b, "App name:")->x(), 28);
        QCOMPARE(findLabel(b, "Expansion RAM:")->x(), 284);
        QCOMPARE(findLabel(b, "Expansion RAM:")->width(), 112);
    }

    void driveCountGroupsSizeTheirLabels()
    {
        BuilderHarness h;
        const Builder &b = *h.builder;
        const QStringList texts = {"5.25-inch drives:", "3.5-inch drives:", "SmartPort drives:"};
        for (int k = 0; k < 3; ++k) {
            QLabel *label = findLabel(b, texts[k]);
            QVERIFY2(label, qPrintable(texts[k]));
            const int width = std::max(102, label->sizeHint().width() + 4);
            QCOMPARE(label->x(), 28 + 190 * k);
            QCOMPARE(label->width(), width);
            const QRect popUp = bottomLeftFrame(b.driveCounts[k]);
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
        if (diskCount > 0)
            b.selectDisks(paths);
        QList<QWidget *> expected{
            findButton(b, "Choose Disks…"), findButton(b, "Startup Snapshot…"), b.appName, b.slot, b.speed, b.memory};
        expected << b.driveCounts[0] << b.driveCounts[1] << b.driveCounts[2];
        for (int i = 0; i < diskCount; ++i)
            expected << b.diskNameFields[i] << b.mountChoices[i];
        expected << findButton(b, "Choose Player Icon…") << b.fullScreen << b.exportButton;
        expected << expected.first(); // and round again

        expected.first()->setFocus(Qt::TabFocusReason);
        QList<QWidget *> visited{b.window->focusWidget()};
        for (int i = 1; i < expected.size(); ++i) {
            QTest::keyClick(b.window->focusWidget(), Qt::Key_Tab);
            visited << b.window->focusWidget();
        }
        const auto names = [](const QList<QWidget *> &widgets) {
            QStringList out;
            for (const QWidget *w : widgets) {
                const auto *button = qobject_cast<const QAbstractButton *>(w);
                out << (button ? button->text() : w ? QString(w->metaObject()->className()) : QString("none"));
            }
            return out;
        };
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
            for (QAction *item : menu->menu()->actions())
                items << (item->isSeparator() ? QString("---") : item->text() + " " + item->shortcut().toString());
        }
        QCOMPARE(menus, QStringList({"&Brindle", "&File", "&Edit"}));
        QCOMPARE(items,
                 QStringList({"&About Brindle ", "---", "&Quit Ctrl+Q", "&New Player Ctrl+N", "&Open Player… Ctrl+O",
                              "New &Blank Disk Image… ", "New &Players from Folder… ", "&Paste Ctrl+V",
                              "&Use Disk Titles "}));
    }

    void menuLettersAreChosenFromTheText_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("word starts first") << QStringList{"New Player", "New Blank Disk", "Open"}
                                           << QStringList{"&New Player", "New &Blank Disk", "&Open"};
        QTest::newRow("then any letter") << QStringList{"Ab", "Ab", "Ab"} << QStringList{"&Ab", "A&b", "Ab"};
        QTest::newRow("case-blind") << QStringList{"edit", "Eject"} << QStringList{"&edit", "E&ject"};
        QTest::newRow("ampersands shown as they are")
            << QStringList{"Tom & Jerry", "&"} << QStringList{"&Tom && Jerry", "&&"};
        QTest::newRow("digits and accents")
            << QStringList{"3.5-inch", "Éditer", "éteindre"} << QStringList{"&3.5-inch", "&Éditer", "é&teindre"};
    }
    void menuLettersAreChosenFromTheText()
    {
        QFETCH(QStringList, texts);
        QFETCH(QStringList, shown);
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
    // every language shipped.
    void everyMenuHasLettersOfItsOwn()
    {
        QFETCH(QString, language);
        const QString tables = QStringLiteral(BRINDLE_BINARY_DIR "/share/brindle/translations");
        if (language != "en" && !QFile::exists(tables + "/brindle_" + language + ".qm"))
            QSKIP("the translations are not built");
        text::loadTables(language == "en" ? QString() : tables, QLocale(language));
        const auto defaults = qScopeGuard([] { text::loadTables(QString(), QLocale::c()); });
        BuilderHarness h;
        const auto letterOf = [](const QString &text) {
            const qsizetype at = QString(text).replace("&&", "").indexOf('&');
            return at < 0 ? QChar() : QString(text).replace("&&", "").at(at + 1).toLower();
        };
        const auto checkDistinct = [&](const QList<QAction *> &actions, const QString &where) {
            QString letters;
            for (const QAction *action : actions) {
                if (action->isSeparator())
                    continue;
                const QChar letter = letterOf(action->text());
                QVERIFY2(!letter.isNull(), qPrintable(where + ": no letter in " + action->text()));
                QVERIFY2(!letters.contains(letter), qPrintable(where + ": " + letter + " twice"));
                letters += letter;
            }
        };
        const QList<QAction *> titles = h.builder->window->menuBar()->actions();
        QCOMPARE(titles.size(), 3);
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
        if (editing)
            b.editingPlayer = h.path("Some.app");
        QTest::keyPress(b.appName, Qt::Key_Alt, Qt::AltModifier);
        QCOMPARE(b.exportButton->text(), "Run Now");
        QTest::keyRelease(b.appName, Qt::Key_Alt, Qt::NoModifier);
        QCOMPARE(b.exportButton->text(), released);
        // Alt released while another program was active: becoming active re-reads the key.
        h.desktop.altHeld = true;
        QEvent activate(QEvent::ApplicationActivate);
        QApplication::sendEvent(qApp, &activate);
        QCOMPARE(b.exportButton->text(), "Run Now");
        h.desktop.altHeld = false;
        QApplication::sendEvent(qApp, &activate);
        QCOMPARE(b.exportButton->text(), released);
    }

    void altHeldAtLaunchShowsRunNow()
    {
        ScriptedDesktop desktop;
        desktop.altHeld = true;
        Builder builder(desktop);
        builder.applicationDidFinishLaunching();
        QCOMPARE(builder.exportButton->text(), "Run Now");
    }

    void showErrorIsOneAlert()
    {
        BuilderHarness h;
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
        QApplication::setActiveWindow(b.window);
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
        const QString shown = elided->shownText();
        QVERIFY(shown.contains(QChar(0x2026)));
        QVERIFY(shown.startsWith("A very"));
        QVERIFY(shown.endsWith("button"));
        QCOMPARE(b.snapshotLabel->text(), longTitle);

        // A status that wraps keeps both of its lines whole.
        b.summary->setText("Saved changes to A player with a name so long that its status wraps into a second "
                           "line.app");
        QVERIFY(b.summary->heightForWidth(b.summary->width()) > b.summary->fontMetrics().lineSpacing());
        QVERIFY2(b.summary->height() >= b.summary->heightForWidth(b.summary->width()),
                 qPrintable(QString::number(b.summary->height())));
        QVERIFY(qAbs(b.summary->geometry().center().y() - findButton(b, "Choose Disks…")->geometry().center().y())
                <= 1);

        // A disk name too long for its field keeps its end in view until it is edited.
        const QString disk = h.disk("Marble Madness Construction Set and Tournament Edition.2mg", 819200);
        b.selectDisks({disk});
        auto *field = qobject_cast<ElidedLineEdit *>(b.diskNameFields.first());
        QVERIFY(field);
        QVERIFY(field->shownText().contains(QChar(0x2026)));
        QVERIFY(field->shownText().startsWith("Marble"));
        QVERIFY(field->shownText().endsWith(".2mg"));
        QCOMPARE(field->text(), QFileInfo(disk).fileName());
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QCOMPARE(field->shownText(), field->text());
    }

    void artworkIsDrawnAnchoredAtTheBottomRight()
    {
        QTemporaryDir dir;
        resources::setBuilderResourceDirForTesting(dir.path());
        {
            BuilderArtworkView blank;
            QVERIFY(!blank.artwork());
        }
        QImage picture(100, 100, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        QPainter(&picture).fillRect(0, 0, 75, 100, Qt::blue); // left three quarters blue
        QVERIFY(picture.save(dir.filePath("BuilderIcon.png")));
        BuilderArtworkView view;
        view.resize(383, 760);
        QVERIFY(view.artwork());
        QCOMPARE(view.artworkSquare(), QRect(383 - 760, 0, 760, 760));
        QImage drawn(view.size(), QImage::Format_ARGB32);
        drawn.fill(Qt::white);
        view.render(&drawn);
        // Drawn 760 wide, the blue 570 points reach 193 points into the view.
        QCOMPARE(QColor(drawn.pixel(180, 380)), QColor(Qt::blue));
        QCOMPARE(QColor(drawn.pixel(205, 380)), QColor(Qt::red));
        QCOMPARE(QColor(drawn.pixel(0, 0)), QColor(Qt::blue));
        QCOMPARE(QColor(drawn.pixel(382, 759)), QColor(Qt::red));
        resources::setBuilderResourceDirForTesting(QString());
    }
};

QTEST_MAIN(TestBuilderWindow)
#include "TestBuilderWindow.moc"
