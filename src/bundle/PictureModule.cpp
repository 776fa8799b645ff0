#include "bundle/PictureModule.h"

#include "platform/Error.h"
#include "platform/Resources.h"

#include <QDir>
#include <QPluginLoader>

namespace brindle::pictureModule {

PictureWork &work()
{
    // Never unloaded: pictures decoded by it may outlive any one call.
    static QPluginLoader *loader = [] {
        auto *pluginLoader =
            new QPluginLoader(QDir(resources::moduleDir()).filePath(QStringLiteral(BRINDLE_PICTURE_MODULE)));
        pluginLoader->setLoadHints(QLibrary::PreventUnloadHint);
        return pluginLoader;
    }();
    auto *pictures = qobject_cast<PictureWork *>(loader->instance());
    if (!pictures)
        throw Error::failure(QStringLiteral("Could not load the picture library: %1").arg(loader->errorString()));
    return *pictures;
}

} // namespace brindle::pictureModule
