#include "app/WindowModule.h"

#include "app/Console.h"
#include "platform/Resources.h"

#include <QDir>
#include <QPluginLoader>

namespace brindle::windowModule {

int run(int &argc, char **argv, const std::function<void()> &whenShown)
{
    QPluginLoader module(QDir(resources::moduleDir()).filePath(QStringLiteral(BRINDLE_WINDOW_MODULE)));
    module.setLoadHints(QLibrary::PreventUnloadHint);
    auto *start = qobject_cast<WindowStart *>(module.instance());
    if (!start) {
        console::printLine(stderr,
                           QStringLiteral("The Brindle window could not be loaded: %1").arg(module.errorString()));
        return 1;
    }
    return start->run(argc, argv, whenShown);
}

} // namespace brindle::windowModule
