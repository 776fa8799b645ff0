#include "iconpicker/IconSearchEngine.h"

#include "platform/Resources.h"

#include <QCoreApplication>
#include <QDir>
#include <QOpenGLContext>
#include <QPluginLoader>

#include <utility>

// Qt Gui's own hook for the context that every later context shares with;
// the application object makes it at start only when asked to beforehand.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace brindle {

namespace {

QOpenGLContext *sharedContext = nullptr;

// After the web engine's own clean-up, as Qt does with the context it makes.
void removeSharedContext()
{
    qt_gl_set_global_share_context(nullptr);
    delete std::exchange(sharedContext, nullptr);
}

} // namespace

void prepareWebEngineGraphics()
{
    if (QOpenGLContext::globalShareContext())
        return;
    sharedContext = new QOpenGLContext;
    if (sharedContext->create()) {
        qt_gl_set_global_share_context(sharedContext);
        qAddPostRoutine(removeSharedContext);
    } else {
        delete std::exchange(sharedContext, nullptr);
    }
}

IconSearchFactory *iconSearchFactory(QString *error)
{
    // The plugin sits beside the core library, in the build tree and in the
    // installed tree alike. Loaded once; never unloaded, as the web engine
    // cannot start twice in one process.
    static QPluginLoader *loader = [] {
        prepareWebEngineGraphics();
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
