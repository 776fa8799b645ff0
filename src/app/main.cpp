#include "BundleSigner.h"
#include "Digest.h"
#include "app/Console.h"
#include "app/WindowModule.h"
#include "app/cli/CommandLine.h"
#include "bundle/PlatformTools.h"
#include "platform/Display.h"
#include "platform/MemoryReuse.h"
#include "platform/Resources.h"
#include "platform/TerminationSignals.h"
#include "text/Text.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

// The person's language, once Qt Core runs.
void loadTables()
{
    brindle::text::loadTables(brindle::resources::builderResourceDir() + QStringLiteral("/translations"),
                              QLocale::system());
}

} // namespace

int main(int argc, char **argv)
{
    brindle::memoryReuse::keepFreedMemoryForReuse();
    brindle::platformTools::setBuiltInSigner(brindle::codesign::signWorkBundle, brindle::codesign::bytesDigested);
    // A name that is not UTF-8 names nothing Qt can open; only --inspect
    // goes on past one, reporting it as a disk it cannot read.
    const brindle::commandLine::ProgramArguments arguments = brindle::commandLine::decodeArguments(argc, argv);

    if (brindle::commandLine::isHeadless(arguments.texts)) {
        brindle::terminationSignals::removeWorkOnTermination();
        // Headless: no GUI application object and no display needed.
        QCoreApplication app(argc, argv);
        loadTables();
        return brindle::commandLine::runHeadless(arguments);
    }

    if (!arguments.notUtf8.isEmpty()) {
        QCoreApplication app(argc, argv);
        loadTables();
        brindle::console::printLine(stderr, brindle::commandLine::notUtf8Refusal(arguments));
        return 1;
    }

    if (brindle::display::availability() == brindle::display::Availability::none) {
        // Before Qt, which would end the process with its own words and status 134.
        QCoreApplication app(argc, argv);
        loadTables();
        brindle::console::printLine(stderr, brindle::commandLine::noDisplayText());
        return 1;
    }
    return brindle::windowModule::run(argc, argv);
}
