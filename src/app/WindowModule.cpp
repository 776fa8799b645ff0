#include "app/WindowModule.h"

#include "app/Console.h"
#include "platform/Resources.h"
#include "text/Text.h"

#include <QDir>
#include <QPluginLoader>

namespace brindle::windowModule {

int run(int &argc, char **argv, const std::function<void()> &whenShown)
{
    QPluginLoader module(QDir(resources::moduleDir()).filePath(QStringLiteral(BRINDLE_WINDOW_MODULE)));
    module.setLoadHints(QLibrary::PreventUnloadHint);
    auto *start = qobject_cast<WindowStart *>(module.instance());
    if (!start) {
        //: Builder: Formatted message. reason: runtime text; keep its placeholder
        console::printLine(stderr,
                           text::format(text::localized("Builder", "The Brindle window could not be loaded: %1$@",
                                                        "theBrindleWindowCouldNotBe"),
                                        {module.errorString()}));
        return 1;
    }
    return start->run(argc, argv, whenShown);
}

} // namespace brindle::windowModule
