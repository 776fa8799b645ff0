#include "iconpicker/IconSearchEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>

namespace brindle {

IconSearchFactory *iconSearchFactory(QString *error)
{
    // The plugin sits at a fixed place relative to the program, in the build
    // tree and in the installed tree alike. Loaded once; never unloaded, as
    // the web engine cannot start twice in one process.
    static QPluginLoader *loader = [] {
        const QString path = QDir(QCoreApplication::applicationDirPath())
                                 .filePath(QStringLiteral(BRINDLE_PLUGIN_RELATIVE_DIR "/" BRINDLE_ICON_SEARCH_PLUGIN));
        auto *pluginLoader = new QPluginLoader(QDir::cleanPath(path));
        pluginLoader->setLoadHints(QLibrary::PreventUnloadHint);
        return pluginLoader;
    }();
    auto *factory = qobject_cast<IconSearchFactory *>(loader->instance());
    if (!factory && error)
        *error = loader->errorString();
    return factory;
}

} // namespace brindle
