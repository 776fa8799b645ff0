#include "app/Builder.h"
#include "app/CommandLine.h"
#include "app/Console.h"
#include "app/OpenRequests.h"
#include "app/SingleInstance.h"
#include "app/QtDesktop.h"
#include "platform/TerminationSignals.h"
#include "platform/Utf8.h"
#include "platform/Resources.h"
#include "text/Intl.h"
#include "text/Text.h"

#include <QApplication>
#include <QIcon>
#include <QCoreApplication>
#include <QLocale>

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        // A path or name that is not valid UTF-8 would name nothing that exists.
        if (!brindle::isValidUtf8(argv[i])) {
            brindle::console::printLine(stderr, QStringLiteral("The argument \"%1\" is not valid UTF-8.")
                                                    .arg(QString::fromUtf8(argv[i])));
            return 1;
        }
        arguments.append(QString::fromUtf8(argv[i]));
    }

    if (brindle::commandLine::isHeadless(arguments)) {
        brindle::terminationSignals::removeWorkOnTermination();
        // Headless: no GUI application object and no display needed.
        QCoreApplication app(argc, argv);
        brindle::text::loadTables(brindle::resources::builderResourceDir() + QStringLiteral("/translations"),
                                  QLocale::system());
        return brindle::commandLine::runHeadless(arguments);
    }

    // Windowed: one Builder for the whole session; closing its window ends the program.
    // The icon picker's web engine, loaded later from its plugin, needs
    // contexts that share with the application's from the start.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brindle"));
    QApplication::setApplicationVersion(QStringLiteral(BRINDLE_VERSION));
    QApplication::setWindowIcon(QIcon(brindle::resources::builderResourceDir() + QStringLiteral("/PlayerIcon.png")));
    QGuiApplication::setDesktopFileName(QStringLiteral("brindle"));
    brindle::text::loadTables(brindle::resources::builderResourceDir() + QStringLiteral("/translations"),
                              QLocale::system());

    // One window per user: a builder already running takes the request.
    const QStringList paths = brindle::openRequests::fromArguments(app.arguments().mid(1));
    const QString socket = brindle::SingleInstance::defaultSocketName();
    switch (brindle::SingleInstance::handOff(socket, paths)) {
    case brindle::SingleInstance::HandOff::opened:
        return 0;
    case brindle::SingleInstance::HandOff::refused:
        brindle::console::printLine(stderr, brindle::builderIntl().text("openOnePlayerAtATime",
                                                                        "Open one player at a time."));
        return 1;
    case brindle::SingleInstance::HandOff::none:
        break;
    }

    brindle::QtDesktop desktop;
    brindle::Builder builder(desktop);
    const auto instance = brindle::openRequests::serve(builder, socket);
    brindle::openRequests::watchFileOpenEvents(builder);
    if (!paths.isEmpty() && !builder.applicationOpenFiles(paths))
        brindle::console::printLine(stderr, brindle::builderIntl().text("openOnePlayerAtATime",
                                                                        "Open one player at a time."));
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &builder, [&builder] { builder.applicationWillTerminate(); });
    builder.applicationDidFinishLaunching();
    return app.exec();
}
