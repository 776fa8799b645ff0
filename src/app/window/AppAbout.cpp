#include "app/window/AppAbout.h"

#include "app/window/ProgramName.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Resources.h"
#include "text/Intl.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextFrame>
#include <QVBoxLayout>

namespace brindle {

namespace {

const AboutIntl &about()
{
    return aboutIntl();
}

// A licence text is a few dozen KB; anything far larger is not one.
constexpr qint64 licenceSizeLimit = 4 * 1024 * 1024;

QString resourcePath(const QString &name)
{
    return QDir(resources::builderResourceDir()).filePath(name);
}

// The first of the named resources that decodes as a picture.
QPixmap firstPicture(std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        QPixmap picture(resourcePath(QString::fromLatin1(name)));
        if (!picture.isNull())
            return picture;
    }
    return {};
}

// The licence shipped with the emulator components, else the program's own.
QString licenceText()
{
    for (const char *name : {"Corbel-LICENSE.txt", "LICENSE.txt"}) {
        const QString path = resourcePath(QString::fromLatin1(name));
        if (!files::exists(path))
            continue;
        try {
            return QString::fromUtf8(files::readAll(path, licenceSizeLimit));
        } catch (const Error &) {
            return {}; // an unreadable licence is left out without a word
        }
    }
    return {};
}

// One paragraph of the credits, followed by an empty line.
void paragraph(QTextCursor &cursor, const QString &text, bool bold, const QString &link = {})
{
    QTextCharFormat format;
    QFont font = cursor.document()->defaultFont();
    font.setPixelSize(bold ? 16 : 13);
    font.setBold(bold);
    format.setFont(font);
    if (!link.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(link);
        format.setForeground(QPalette().color(QPalette::Link));
        format.setFontUnderline(true);
    }
    cursor.insertText(text, format);
    cursor.insertText(QStringLiteral("\n\n"), QTextCharFormat());
}

// A page the build names, else a section of the README beside the program.
QString pageOrReadme(const char *configured, const char *section)
{
    if (*configured)
        return QString::fromUtf8(configured);
    QUrl readme = QUrl::fromLocalFile(QDir::cleanPath(resourcePath(QStringLiteral("README.md"))));
    readme.setFragment(QString::fromLatin1(section));
    return readme.toString();
}

} // namespace

QString AppAbout::firstCoreName()
{
    //: About: User-visible label, instruction, or error message.
    return text::localized("About", "Ravel", "ravel");
}
QString AppAbout::firstCorePage()
{
    return pageOrReadme(BRINDLE_RAVEL_URL, "the-emulator-cores");
}
QString AppAbout::secondCorePage()
{
    return pageOrReadme(BRINDLE_CORBEL_URL, "the-emulator-cores");
}
QString AppAbout::sourcePage()
{
    return pageOrReadme(BRINDLE_SOURCE_URL, "getting-the-source");
}

AppAbout::AppAbout(Seams seams, QObject *parent)
    : QObject(parent)
    , m_seams(std::move(seams))
{
    if (!m_seams.runAlert)
        m_seams.runAlert = [](QMessageBox &alert) { alert.exec(); };
    if (!m_seams.openUrl)
        m_seams.openUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };
}

AppAbout::~AppAbout() = default;

void AppAbout::show()
{
    QMessageBox alert;
    alert.setWindowTitle(programName::displayName());
    alert.setText(programName::displayName());
    alert.setInformativeText(about().versionInfo(QCoreApplication::applicationVersion()));
    const QPixmap icon = firstPicture({"PlayerIcon.png", "BuilderIcon.png"});
    if (!icon.isNull())
        alert.setIconPixmap(icon.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    //: Common: User-visible label, instruction, or error message.
    QPushButton *close = alert.addButton(text::localized("Common", "Close", "close"), QMessageBox::AcceptRole);
    //: About: User-visible label, instruction, or error message.
    QPushButton *more = alert.addButton(text::localized("About", "More…", "more"), QMessageBox::ActionRole);
    alert.setDefaultButton(close);
    alert.setEscapeButton(close);
    // The name as the heading, and room for the version sentence on few lines.
    if (auto *name = alert.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
        QFont font = name->font();
        font.setBold(true);
        font.setPixelSize(16);
        name->setFont(font);
    }
    if (auto *grid = qobject_cast<QGridLayout *>(alert.layout()))
        grid->addItem(new QSpacerItem(340, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0, 1,
                      grid->columnCount());
    m_seams.runAlert(alert);
    if (alert.clickedButton() == more)
        showCredits();
}

void AppAbout::showCredits()
{
    if (creditsVisibilityChanged)
        creditsVisibilityChanged(true);
    if (!m_creditsWindow)
        makeCreditsWindow();
    m_creditsWindow->show();
    m_creditsWindow->raise();
    m_creditsWindow->activateWindow();
}

void AppAbout::makeCreditsWindow()
{
    auto window = std::make_unique<QWidget>(nullptr, Qt::Window);
    //: About: User-visible label, instruction, or error message.
    window->setWindowTitle(text::localized("About", "Thanks to…", "thanksTo"));
    window->resize(600, 490);
    window->setMinimumSize(480, 360);
    window->installEventFilter(this);
    // A window without buttons of its own closes from the keyboard too.
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::Key_Escape)})
        connect(new QShortcut(keys, window.get()), &QShortcut::activated, window.get(), &QWidget::close);

    auto *layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(14);

    auto *text = new QTextBrowser;
    text->setOpenLinks(false); // links go through openAddress, like the button
    text->setFrameShape(QFrame::NoFrame);
    text->viewport()->setAutoFillBackground(false);
    text->setAttribute(Qt::WA_TranslucentBackground);
    text->setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; }"));
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setLineWrapMode(QTextEdit::WidgetWidth);
    connect(text, &QTextBrowser::anchorClicked, this, &AppAbout::openAddress);

    // Flush with the button on the left, clear of the scroll bar on the right.
    text->document()->setDocumentMargin(0);
    QTextFrameFormat margins = text->document()->rootFrame()->frameFormat();
    margins.setRightMargin(14);
    margins.setTopMargin(4);
    text->document()->rootFrame()->setFrameFormat(margins);
    QTextCursor cursor(text->document());
    const QString ravel = firstCoreName();
    //: About: User-visible label, instruction, or error message.
    paragraph(cursor, text::localized("About", "Thanks to…", "thanksTo"), true);
    paragraph(cursor, ravel, true);
    paragraph(cursor,
              //: About: User-visible label, instruction, or error message.
              text::localized("About",
                              "Ravel, the Apple IIGS emulator core at the heart of every player, is written by the "
                              "Ravel developers.",
                              "ravelCredit"),
              false);
    paragraph(cursor, firstCorePage(), false, firstCorePage());
    paragraph(cursor, QStringLiteral("Corbel"), true);
    paragraph(cursor,
              //: About: User-visible label, instruction, or error message.
              text::localized("About",
                              "Corbel, the core that the player runs, is adapted from Ravel and maintained by the "
                              "Corbel developers.",
                              "corbelCredit"),
              false);
    paragraph(cursor, secondCorePage(), false, secondCorePage());
    //: About: User-visible label, instruction, or error message.
    paragraph(cursor, text::localized("About", "Brindle and Tamber", "brindleAndApple"), true);
    paragraph(cursor,
              //: About: User-visible label, instruction, or error message.
              text::localized("About",
                              "Brindle builds standalone players around Tamber, the player application, and brings "
                              "the two together. The source of both is available on the project's page.",
                              "brindleBuildsStandalonePlayersAround"),
              false);
    paragraph(cursor, sourcePage(), false, sourcePage());
    //: About: User-visible label, instruction, or error message.
    paragraph(cursor, text::localized("About", "License", "license"), true);
    paragraph(cursor,
              //: About: User-visible label, instruction, or error message.
              text::localized("About",
                              "Brindle, the player and the emulator components are distributed under the GNU General "
                              "Public License, version 3. The components' own licence notices are kept in the "
                              "player's Resources folder. ROM firmware and the software you run in the player are not "
                              "part of it and keep their own terms.",
                              "licenseExplanation"),
              false);
    const QString licence = licenceText();
    if (!licence.isEmpty())
        paragraph(cursor, licence, false);
    text->moveCursor(QTextCursor::Start);
    layout->addWidget(text, 1);

    // A web page is named by its site; the README beside the program by what it tells.
    const QString site = QUrl(sourcePage()).host();
    auto *source =
        //: About: User-visible label, instruction, or error message.
        new QPushButton(site.isEmpty() ? text::localized("About", "How to Get the Source", "howToGetTheSource")
                                       //: About: Formatted message. site: runtime text; keep its placeholder
                                       : text::format(text::localized("About", "Source at %1$@", "sourceAt"), {site}));
    source->setFixedHeight(32);
    source->setMinimumWidth(180);
    source->setAutoDefault(false);
    connect(source, &QPushButton::clicked, this, &AppAbout::openSource);
    layout->addWidget(source, 0, Qt::AlignLeft);

    m_creditsText = text;
    m_creditsWindow = std::move(window);
    // Centred on the screen it opens on.
    if (const QScreen *screen = m_creditsWindow->screen()) {
        QRect frame = m_creditsWindow->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        m_creditsWindow->move(frame.topLeft());
    }
}

bool AppAbout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_creditsWindow.get() && event->type() == QEvent::Close)
        windowWillClose();
    return QObject::eventFilter(watched, event);
}

void AppAbout::windowWillClose()
{
    if (creditsVisibilityChanged)
        creditsVisibilityChanged(false);
}

void AppAbout::openSource()
{
    openAddress(QUrl(sourcePage(), QUrl::StrictMode));
}

void AppAbout::openAddress(const QUrl &url)
{
    if (url.isValid() && !url.scheme().isEmpty())
        m_seams.openUrl(url);
}

} // namespace brindle
