#include "app/window/WindowedStart.h"

#include "app/Console.h"
#include "app/window/Builder.h"
#include "app/window/FocusAfterDialogs.h"
#include "app/window/OpenRequests.h"
#include "app/window/QtDesktop.h"
#include "app/window/QuitOnSignals.h"
#include "app/window/SingleInstance.h"
#include "iconpicker/IconSearchEngine.h"
#include "platform/Resources.h"
#include "text/Intl.h"
#include "text/Text.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFontDatabase>
#include <QFuture>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QPixmap>
#include <QThreadPool>
#include <QTimer>
#include <QTranslator>
#include <QWindow>
#include <QtConcurrent>

namespace brindle {

namespace {

// Long enough for the window's first frames to settle.
constexpr int graphicsDelayMs = 300;

// Calls back once, on the first expose of a window.
class FirstExpose : public QObject {
public:
    FirstExpose(QObject *parent, std::function<void()> callback)
        : QObject(parent)
        , m_callback(std::move(callback))
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && m_callback && static_cast<QWindow *>(watched)->isExposed())
            std::exchange(m_callback, {})();
        return false;
    }

private:
    std::function<void()> m_callback;
};

// The arguments the window does not open, in the order given: option words
// and their values, and anything else that is no path. `paths` is what
// openRequests made of `arguments`, in the same order.
QStringList ignoredArguments(const QStringList &arguments, const QStringList &paths)
{
    QStringList ignored;
    qsizetype next = 0;
    for (const QString &argument : arguments) {
        if (next < paths.size() && !argument.isEmpty() && QDir::current().absoluteFilePath(argument) == paths[next])
            ++next;
        else
            //: Builder: Formatted message. One argument the window ignores, in the quotes of the language. argument: runtime text; keep its placeholder
            ignored.append(text::format(text::localized("Builder", "\"%1$@\"", "quotedIgnoredArgument"), {argument}));
    }
    return ignored;
}

// A slip of an option word starts the window all the same; saying what it
// passed over lets a person see that the command line did not run.
void reportIgnoredArguments(const QStringList &arguments, const QStringList &paths)
{
    const QStringList ignored = ignoredArguments(arguments, paths);
    if (ignored.isEmpty())
        return;
    //: Builder: Formatted message. arguments: runtime text, the ignored arguments, each in quotes, joined by commas; keep its placeholder
    console::printLine(stderr,
                       text::format(text::localized("Builder",
                                                    "brindle: the window ignores %1$@; see brindle --help for "
                                                    "the command line.",
                                                    "theWindowIgnores"),
                                    {ignored.join(QStringLiteral(", "))}));
}

} // namespace

void prepareWidgetPainting()
{
    // Qt's repaint step compares each newly shown widget with every later
    // sibling to skip what opaque ones cover, so thousands of rows take a
    // time quadratic in their number. Without that step only some overdraw
    // comes back: painting still goes back to front. Read once, at the first
    // repaint; a setting of the person's own is left alone.
    if (!qEnvironmentVariableIsSet("QT_NO_SUBTRACTOPAQUESIBLINGS"))
        qputenv("QT_NO_SUBTRACTOPAQUESIBLINGS", "1");
}

int runWindowed(int &argc, char **argv, const std::function<void()> &whenShown)
{
    prepareWidgetPainting();
    // No shared OpenGL context at start: the icon picker makes the one its
    // web engine needs when it first loads it (iconSearchFactory).
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brindle"));
    QApplication::setApplicationVersion(QStringLiteral(BRINDLE_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("brindle"));
    if (const std::optional<QLocale> language =
            text::loadTables(resources::builderResourceDir() + QStringLiteral("/translations"), QLocale::system())) {
        // Qt's own words (the file panels' labels, Yes and No) in the same
        // language, when the system has them.
        static QTranslator qtTexts;
        if (qtTexts.load(*language, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(&qtTexts);
    }

    // One window per user: a builder already running takes the request.
    const QStringList arguments = app.arguments().mid(1);
    const QStringList paths = openRequests::fromArguments(arguments);
    reportIgnoredArguments(arguments, paths);
    const std::optional<QString> socket = SingleInstance::socketPath();
    switch (socket ? SingleInstance::handOff(*socket, paths) : SingleInstance::HandOff::none) {
    case SingleInstance::HandOff::opened: return 0;
    case SingleInstance::HandOff::refused:
        //: Builder: User-visible label, instruction, or error message.
        console::printLine(stderr, text::localized("Builder", "Open one player at a time.", "openOnePlayerAtATime"));
        return 1;
    case SingleInstance::HandOff::none: break;
    }

    // What the first frame needs besides the controls is made on other
    // threads while this one makes them: the font database (fontconfig's
    // files read) that the first control with text waits for, and the
    // launcher's icon, from the hicolor folder laid out beside the resources
    // as a theme lookup would search the icon folders.
    QThreadPool::globalInstance()->start([] { QFontDatabase::families(); });
    const QString iconPath =
        resources::builderResourceDir() + QStringLiteral("/../icons/hicolor/256x256/apps/brindle.png");
    const QFuture<QImage> windowIcon = QtConcurrent::run([iconPath] { return QImage(iconPath); });

    QtDesktop desktop;
    Builder builder(desktop);
    // Every window and alert takes the icon from here on.
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(windowIcon.result())));
    quitOnSignals::install();
    focusAfterDialogs::install();
    // Without a safe place for the socket, this window serves no later start.
    std::unique_ptr<SingleInstance> instance;
    if (socket)
        instance = openRequests::serve(builder, *socket);
    openRequests::watchFileOpenEvents(builder);
    if (!paths.isEmpty() && !builder.applicationOpenFiles(paths))
        //: Builder: User-visible label, instruction, or error message.
        console::printLine(stderr, text::localized("Builder", "Open one player at a time.", "openOnePlayerAtATime"));
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &builder,
                     [&builder] { builder.applicationWillTerminate(); });
    builder.applicationDidFinishLaunching();
    if (builder.window->windowHandle())
        builder.window->windowHandle()->installEventFilter(new FirstExpose(&builder, [whenShown] {
            if (whenShown)
                whenShown();
            // Once the window is up, the graphics the icon picker's web
            // engine needs are made while nobody waits for them.
            QTimer::singleShot(graphicsDelayMs, qApp, [] { prepareWebEngineGraphics(); });
        }));
    return app.exec();
}

} // namespace brindle
