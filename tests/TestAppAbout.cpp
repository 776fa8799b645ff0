/*
 * Drives AppAbout without a user or a browser: Panel hands it two callbacks, one that reads the
 * alert and presses a chosen button, one that records each address to be opened. Before every test
 * function and data row, init() points the resource lookup at a new empty folder and clears the
 * application version. Each test therefore first sets the version or writes the pictures and
 * licences it needs, then calls show() or showCredits(). What it checks is either what the
 * callbacks captured or the credits window itself.
 */
#include "app/window/AppAbout.h"
#include "platform/Files.h"
#include "platform/Resources.h"
#include "support/Fixtures.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

using namespace brindle;

namespace {

// A failing QVERIFY in here returns from this helper only. The failure is recorded, but the
// calling test runs on.
void writePng(const QString &path, QColor colour)
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path, "PNG"));
}

// An About panel whose alert is answered by pressing the button `answer`
// and whose opened addresses are recorded.
struct Panel {
    // Compared with the buttons' visible text, so it must match a label exactly; if none matches,
    // nothing is pressed.
    QString answer;
    QString text, informative;
    QStringList buttons;
    bool hadIcon = false;
    QList<QUrl> opened;
    // Must stay the last member: members are built in order and destroyed in reverse, so
    // everything the callbacks write to exists for as long as this does. The callbacks also hold
    // `this`, so a Panel must not be copied or moved.
    AppAbout about;

    explicit Panel(QString pressed = QStringLiteral("Close"))
        : answer(std::move(pressed))
        , about({.runAlert =
                     [this](QMessageBox &alert) {
                         // The tests look at these after show() has returned, so they are copied
                         // out of the alert here.
                         text = alert.text();
                         informative = alert.informativeText();
                         hadIcon = !alert.iconPixmap().isNull();
                         // A second show() on the same panel starts the list afresh instead of
                         // adding to it.
                         buttons.clear();
                         for (QAbstractButton *button : alert.buttons())
                             buttons << button->text();
                         // A separate loop, so that every label is recorded before a press can end
                         // the alert.
                         for (QAbstractButton *button : alert.buttons())
                             if (button->text() == answer)
                                 button->click();
                     },
                 .openUrl = [this](const QUrl &url) { opened << url; }})
    { }
};

} // namespace

// Qt Test runs each private slot as a test and takes its rows from the slot of the same name
// ending in _data. The temporary folder lasts as long as the object, so the rows share it and are
// kept apart by their subfolders.
class TestAppAbout : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_resources;

private slots:
    // Qt Test calls a slot of this name before each test function and again before each row.
    void init()
    {
        // A new name each time keeps the files of earlier rows out of sight. Otherwise the
        // pictures of the "both" row would still be there for "neither".
        m_resources = m_dir.filePath(QString::number(QRandomGenerator::global()->generate()));
        QVERIFY(QDir().mkpath(m_resources));
        resources::setBuilderResourceDirForTesting(m_resources);
        // The version belongs to the whole process, so the "2.1" of one row would otherwise show
        // in the tests that follow.
        QCoreApplication::setApplicationVersion(QString());
    }

    void alertShowsNameVersionAndTheTwoButtons_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("start");
        // With no version set, the word and its space stay and only the number is left out, which
        // is why a space stands before the line breaks.
        QTest::newRow("no version") << ""
                                    << "Version \n\n";
        QTest::newRow("version") << "2.1"
                                 << "Version 2.1\n\n";
    }
    void alertShowsNameVersionAndTheTwoButtons()
    {
        QFETCH(QString, version);
        QFETCH(QString, start);
        QCoreApplication::setApplicationVersion(version);
        Panel panel;
        panel.about.show();
#ifndef Q_OS_MACOS
        QCOMPARE(panel.text, "Brindle"); // as its menu names it
#endif
        QVERIFY(!panel.text.isEmpty());
        QVERIFY2(panel.informative.startsWith(start), qPrintable(panel.informative));
        QVERIFY(panel.informative.contains("Corbel"));
        // The count together with the two lookups below pins down the exact set of buttons without
        // fixing their order, which may differ between platforms.
        QCOMPARE(panel.buttons.size(), 2);
        QVERIFY(panel.buttons.contains("Close"));
        QVERIFY(panel.buttons.contains(QStringLiteral("More…")));
        // Close does nothing further.
        QVERIFY(!panel.about.creditsWindow());
        QVERIFY(panel.opened.isEmpty());
    }

    void iconIsThePlayerIconElseTheBuilderPicture_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<bool>("icon");
        QTest::newRow("both") << QStringList{"PlayerIcon.png", "BuilderIcon.png"} << true;
        QTest::newRow("builder picture only") << QStringList{"BuilderIcon.png"} << true;
        // A player icon that is there but cannot be read counts as absent, so the choice falls
        // through to the builder picture.
        QTest::newRow("broken player icon, builder picture")
            << QStringList{"broken:PlayerIcon.png", "BuilderIcon.png"} << true;
        QTest::newRow("neither") << QStringList{} << false;
        QTest::newRow("broken only") << QStringList{"broken:PlayerIcon.png"} << false;
    }
    void iconIsThePlayerIconElseTheBuilderPicture()
    {
        QFETCH(QStringList, present);
        QFETCH(bool, icon);
        for (const QString &name : present) {
            // "broken:" is seven characters, so mid(7) turns "broken:PlayerIcon.png" into
            // PlayerIcon.png, which is then written with text that no image reader accepts.
            if (name.startsWith("broken:"))
                fixtures::writeFile(m_resources + "/" + name.mid(7), "not a picture");
            else
                writePng(m_resources + "/" + name, Qt::red);
        }
        Panel panel;
        panel.about.show();
        QCOMPARE(panel.hadIcon, icon);
    }

    void moreOpensTheSameCreditsWindowEveryTime()
    {
        Panel panel(QStringLiteral("More…"));
        QList<bool> visibility;
        // Set before show(), so that the first opening is recorded too.
        panel.about.creditsVisibilityChanged = [&](bool shown) { visibility << shown; };
        panel.about.show();
        QWidget *window = panel.about.creditsWindow();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Thanks to…"));
        QCOMPARE(window->size(), QSize(600, 490));
        QCOMPARE(window->minimumSize(), QSize(480, 360));
        QCOMPARE(visibility, QList<bool>({true}));

        window->close();
        QVERIFY(!window->isVisible());
        QCOMPARE(visibility, QList<bool>({true, false}));
        // Closing only hides the window. It is not deleted, so the pointer taken above stays good
        // and the next show() brings the same window back.
        QCOMPARE(panel.about.creditsWindow(), window);

        panel.about.show();
        QCOMPARE(panel.about.creditsWindow(), window);
        QVERIFY(window->isVisible());
        // One browser after two openings shows that the contents were not built a second time.
        QCOMPARE(window->findChildren<QTextBrowser *>().size(), 1);
        QCOMPARE(visibility, QList<bool>({true, false, true}));
    }

    void theCreditsCloseFromTheKeyboard_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("Escape") << QKeySequence(Qt::Key_Escape);
        QTest::newRow("Ctrl+W") << QKeySequence(Qt::CTRL | Qt::Key_W);
    }
    void theCreditsCloseFromTheKeyboard()
    {
        QFETCH(QKeySequence, keys);
        Panel panel(QStringLiteral("More…"));
        QList<bool> visibility;
        panel.about.creditsVisibilityChanged = [&](bool shown) { visibility << shown; };
        panel.about.show();
        QWidget *window = panel.about.creditsWindow();
        // Keyboard focus and shortcuts depend on the window being active, which the window system
        // may grant some time after show().
        QVERIFY(QTest::qWaitForWindowActive(window));
        // Keys go to the child that has the focus, as real typing would, so this also covers a
        // child that might swallow them. The window itself is used when nothing has the focus.
        QTest::keySequence(window->focusWidget() ? window->focusWidget() : window, keys);
        QVERIFY(!window->isVisible());
        QCOMPARE(visibility, QList<bool>({true, false}));
    }

    void creditsEndWithTheLicenceThatIsThere_data()
    {
        QTest::addColumn<QByteArray>("coreLicence");
        QTest::addColumn<QByteArray>("ownLicence");
        QTest::addColumn<QString>("ending");
        // The closing words of the credits when no licence text follows them.
        const QString explanation = "keep their own terms.";
        // The ü takes two bytes in UTF-8, so this row fails if the file is read in another
        // encoding.
        QTest::newRow("both: the components' licence")
            << QByteArray("CORE LICENCE ü") << QByteArray("OWN") << "CORE LICENCE ü";
        QTest::newRow("own only") << QByteArray() << QByteArray("OWN LICENCE") << "OWN LICENCE";
        QTest::newRow("neither") << QByteArray() << QByteArray() << explanation;
        // 5 * 1024 * 1024 is 5,242,880 bytes. A file of that size is passed over as if it were not
        // there, and the credits end with the explanation.
        QTest::newRow("far too large to be a licence")
            << QByteArray() << QByteArray(5 * 1024 * 1024, 'x') << explanation;
    }
    void creditsEndWithTheLicenceThatIsThere()
    {
        QFETCH(QByteArray, coreLicence);
        QFETCH(QByteArray, ownLicence);
        QFETCH(QString, ending);
        // An empty array in a row means that the file is not written at all, not that it is
        // written empty.
        if (!coreLicence.isEmpty())
            fixtures::writeFile(m_resources + "/Corbel-LICENSE.txt", coreLicence);
        if (!ownLicence.isEmpty())
            fixtures::writeFile(m_resources + "/LICENSE.txt", ownLicence);
        Panel panel;
        panel.about.showCredits();
        // Trimmed so that blank lines at the end of the document do not defeat endsWith().
        const QString credits = panel.about.creditsText()->toPlainText().trimmed();
        QVERIFY2(credits.endsWith(ending), qPrintable(credits.right(80)));
        QVERIFY(credits.startsWith(QStringLiteral("Thanks to…")));
        QVERIFY(credits.contains("Corbel"));
        QVERIFY(credits.contains(QStringLiteral("Brindle and Tamber")));
        // The headings come in their order.
        const qsizetype license = credits.indexOf("\nLicense\n");
        QVERIFY(license > credits.indexOf(QStringLiteral("Brindle and Tamber")));
        QVERIFY(credits.indexOf(QStringLiteral("Brindle and Tamber")) > credits.indexOf("\nCorbel\n"));
        QVERIFY(credits.indexOf("\nCorbel\n") > credits.indexOf(AppAbout::firstCoreName()));
    }

    void linksAndTheSourceButtonOpenTheirPages()
    {
        Panel panel;
        panel.about.showCredits();
        QTextBrowser *text = panel.about.creditsText();
        QStringList links;
        // Links are found by walking the text blocks and the runs of equal formatting within them.
        // Each run that is an anchor adds one entry, so a link whose text changed format halfway
        // would be listed twice.
        for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isAnchor())
                    links << it.fragment().charFormat().anchorHref();
        QCOMPARE(links, QStringList({AppAbout::firstCorePage(), AppAbout::secondCorePage(), AppAbout::sourcePage()}));
        for (const QString &link : links) {
            QVERIFY(QUrl(link, QUrl::StrictMode).isValid());
            QVERIFY2(!link.contains("example."), qPrintable(link)); // never a placeholder
        }
        // Unless the build names pages, the README beside the program says where the source is.
        if (QStringLiteral(BRINDLE_SOURCE_URL).isEmpty()) {
            const QUrl source(AppAbout::sourcePage());
            // This test writes no README there: the address is expected to be built from the
            // folder alone.
            QCOMPARE(source.toLocalFile(), m_resources + "/README.md");
            QCOMPARE(source.fragment(), "getting-the-source");
            QCOMPARE(QUrl(AppAbout::firstCorePage()).fragment(), "the-emulator-cores");
            // The fragments above are the headings in lower case with hyphens for spaces, as
            // "Getting the source" becomes getting-the-source. Renaming a heading in the README
            // would break the link, so the real file is checked.
            const QString readme = QString::fromUtf8(files::readAll(BRINDLE_SOURCE_DIR "/README.md"));
            for (const char *heading : {"\n## Getting the source\n", "\n## The emulator cores\n"})
                QVERIFY2(readme.contains(heading), heading);
        }

        // The signal is sent directly, which spares the test from finding the link's place on the
        // screen.
        emit text->anchorClicked(QUrl(AppAbout::secondCorePage()));
        QPushButton *source = panel.about.creditsWindow()->findChild<QPushButton *>();
        QVERIFY(source);
        QVERIFY(source->text().contains(QUrl(AppAbout::sourcePage()).host()));
        source->click();
        QCOMPARE(panel.opened, QList<QUrl>({QUrl(AppAbout::secondCorePage()), QUrl(AppAbout::sourcePage())}));
    }
};

// The tests build real widgets, so this main function has to create a full QApplication.
QTEST_MAIN(TestAppAbout)
#include "TestAppAbout.moc"
