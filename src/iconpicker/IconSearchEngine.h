#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUrl>
#include <QtPlugin>

#include <functional>
#include <memory>

class QWidget;

// The seam between the icon picker and the web engine. The picker (widgets
// only) includes this header; the web views live in a plugin that is loaded
// the first time a full picker opens, so neither the headless forms nor the
// window's start load the web engine. Plain interfaces without signals, so
// no meta-object is shared across the plugin's boundary.
namespace brindle {

// Why a page did not load, as far as the engine tells.
enum class LoadFailure {
    Cancelled, // stopped or replaced rather than failing
    Offline,   // no network at all
    HostNotFound,
    Refused,
    TimedOut,
    Untrusted, // the certificate was refused
    Other,
};

// What the web side reports; all calls arrive on the main thread.
class IconSearchEvents {
public:
    virtual ~IconSearchEvents() = default;
    // The results grid page finished loading.
    virtual void gridPageFinished() = 0;
    // The search page finished loading.
    virtual void searchPageFinished() = 0;
    // A load failed before any content arrived.
    virtual void loadFailed(LoadFailure why) = 0;
    // A script message: "iconResults" from the search page's collector,
    // "iconImage" from the grid page. `body` is untrusted.
    virtual void scriptMessage(const QString &name, const QJsonValue &body) = 0;
};

class IconSearchEngine {
public:
    virtual ~IconSearchEngine() = default;
    // The visible view that shows the results grid page.
    virtual QWidget *resultsView() = 0;
    // Loads the results grid page (no base address) into the visible view;
    // `labels` is its only variable part.
    virtual void loadGridPage(const QJsonObject &labels) = 0;
    // Loads the search address in the hidden view.
    virtual void loadSearch(const QUrl &address, int timeoutMilliseconds) = 0;
    // Runs script in the grid page or in the collector's world of the search
    // page; `done`, when given, receives the result.
    virtual void runInGrid(const QString &script, std::function<void(const QVariant &)> done = {}) = 0;
    virtual void runInSearch(const QString &script, std::function<void(const QVariant &)> done = {}) = 0;
    // Stops the search page, removes both message handlers and stops every
    // report; nothing reaches the events object afterwards.
    virtual void detach() = 0;
};

class IconSearchFactory {
public:
    virtual ~IconSearchFactory() = default;
    // Two views with their own off-the-record profiles; the collector script
    // is injected into every page of the hidden one.
    virtual std::unique_ptr<IconSearchEngine> create(QWidget *parent, IconSearchEvents *events) = 0;
};

// Loads the web search plugin once; null (with `error` set) when it cannot.
// Prepares the web engine's graphics first when that has not happened yet.
IconSearchFactory *iconSearchFactory(QString *error = nullptr);

// The web engine hands its pictures to the window through an OpenGL context
// that every later context shares with. Qt makes it while the application
// object is made when asked to beforehand (Qt::AA_ShareOpenGLContexts), which
// would cost every start of the window; this makes it later, once (nothing
// when one exists). Windows made afterwards share with it. The window calls
// it once it is on the screen, so neither its start nor the picker's first
// opening waits for it.
void prepareWebEngineGraphics();

} // namespace brindle

#define BrindleIconSearchFactory_iid "org.brindle.IconSearchFactory/1"
Q_DECLARE_INTERFACE(brindle::IconSearchFactory, BrindleIconSearchFactory_iid)
