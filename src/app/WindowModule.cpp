#include "app/WindowModule.h"

#include "app/Console.h"
#include "text/Text.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <unistd.h>

namespace brindle::windowModule {

namespace {

// The program's own folder, before any application object exists.
QString programFolder(const char *argv0)
{
    const QString self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return QFileInfo(self.isEmpty() ? QString::fromLocal8Bit(argv0) : self).absolutePath();
}

} // namespace

int run(int &argc, char **argv, void (*whenShown)())
{
    const QString path = QDir::cleanPath(programFolder(argv[0])
                                         + QStringLiteral("/" BRINDLE_PLUGIN_RELATIVE_DIR "/" BRINDLE_WINDOW_MODULE));
    QLibrary module(path);
    module.setLoadHints(QLibrary::PreventUnloadHint);
    const auto entry = reinterpret_cast<Entry>(module.resolve(entryName));
    if (!entry) {
        //: Builder: Formatted message. reason: runtime text; keep its placeholder
        console::printLine(stderr,
                           text::format(text::localized("Builder", "The Brindle window could not be loaded: %1$@",
                                                        "theBrindleWindowCouldNotBe"),
                                        {module.errorString()}));
        return 1;
    }
    return entry(&argc, argv, whenShown);
}

} // namespace brindle::windowModule
