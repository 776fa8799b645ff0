#include "iconpicker/IconSearchEngine.h"

#include "platform/Resources.h"

#include <QDir>
#include <QPluginLoader>

namespace brindle {

IconSearchFactory *iconSearchFactory(QString *error)
{
    // The plugin sits beside the core library, in the build tree and in the
    // installed tree alike. Loaded once; never unloaded, as the web engine
    // cannot start twice in one process.
    static QPluginLoader *loader = [] {
        const QString path = QDir(resources::moduleDir()).filePath(QStringLiteral(BRINDLE_ICON_SEARCH_PLUGIN));
        auto *pluginLoader = new QPluginLoader(path);
        pluginLoader->setLoadHints(QLibrary::PreventUnloadHint);
        return pluginLoader;
    }();
    auto *factory = qobject_cast<IconSearchFactory *>(loader->instance());
    if (!factory && error)
        *error = loader->errorString();
    return factory;
}

} // namespace brindle
