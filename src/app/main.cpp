#include "BundleSigner.h"
#include "Digest.h"
#include "app/Console.h"
#include "app/WindowModule.h"
#include "app/cli/CommandLine.h"
#include "bundle/PlatformTools.h"
#include "platform/Display.h"
#include "platform/Resources.h"
#include "platform/TerminationSignals.h"
#include "platform/Utf8.h"
#include "text/Text.h"

#include <QCoreApplication>
#include <QLocale>

int main(int argc, char **argv)
{
    brindle::platformTools::setBuiltInSigner(brindle::codesign::signWorkBundle, brindle::codesign::bytesDigested);
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        // A path or name that is not valid UTF-8 would name nothing that exists.
        if (!brindle::isValidUtf8(argv[i])) {
            //: Builder: Formatted message. argument: runtime text; keep its placeholder
            brindle::console::printLine(
                stderr,
                brindle::text::format(brindle::text::localized("Builder", "The argument \"%1$@\" is not valid UTF-8.",
                                                               "theArgumentIsNotValidUtf8"),
                                      {QString::fromUtf8(argv[i])}));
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

    if (brindle::display::availability() == brindle::display::Availability::none) {
        // Before Qt, which would end the process with its own words and status 134.
        QCoreApplication app(argc, argv);
        brindle::text::loadTables(brindle::resources::builderResourceDir() + QStringLiteral("/translations"),
                                  QLocale::system());
        brindle::console::printLine(stderr, brindle::commandLine::noDisplayText());
        return 1;
    }
    return brindle::windowModule::run(argc, argv);
}
