#include "iconpicker/web/WebIconSearch.h"

#include <QEvent>
#include <QFile>
#include <QJsonDocument>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <unistd.h>

namespace brindle {

namespace {

QString resourceText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing built-in resource %s", qPrintable(path));
    return QString::fromUtf8(file.readAll());
}

// Chromium's network error codes that the picker tells apart.
constexpr int abortedError = -3; // a navigation replaced or stopped before it finished
constexpr int timedOutError = -7;
constexpr int connectionRefusedError = -102;
constexpr int nameNotResolvedError = -105;
constexpr int internetDisconnectedError = -106;
constexpr int addressUnreachableError = -109;
constexpr int connectionTimedOutError = -118;
constexpr int nameResolutionFailedError = -137;

LoadFailure failureOf(const QWebEngineLoadingInfo &info)
{
    if (info.status() == QWebEngineLoadingInfo::LoadStoppedStatus)
        return LoadFailure::Cancelled;
    if (info.errorDomain() == QWebEngineLoadingInfo::CertificateErrorDomain)
        return LoadFailure::Untrusted;
    switch (info.errorCode()) {
    case abortedError: return LoadFailure::Cancelled;
    case timedOutError:
    case connectionTimedOutError: return LoadFailure::TimedOut;
    case connectionRefusedError: return LoadFailure::Refused;
    case nameNotResolvedError:
    case nameResolutionFailedError: return LoadFailure::HostNotFound;
    case internetDisconnectedError:
    case addressUnreachableError: return LoadFailure::Offline;
    default: return LoadFailure::Other;
    }
}

// Profiles keep nothing: no disk cache, no cookies, no visited links, and
// pages may not reach local files or open windows.
QWebEngineProfile *offTheRecordProfile(QObject *parent)
{
    auto *profile = new QWebEngineProfile(parent); // no storage name: off the record
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    profile->setSpellCheckEnabled(false);
    QWebEngineSettings *settings = profile->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    settings->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    settings->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    return profile;
}

QWebEngineScript script(const QString &name, const QString &source, QWebEngineScript::InjectionPoint at, quint32 world)
{
    QWebEngineScript s;
    s.setName(name);
    s.setSourceCode(source);
    s.setInjectionPoint(at);
    s.setWorldId(world);
    s.setRunsOnSubFrames(false);
    return s;
}

std::function<void(const QVariant &)> orNothing(std::function<void(const QVariant &)> done)
{
    if (done)
        return done;
    return [](const QVariant &) {};
}

} // namespace

void ScriptMessageBridge::post(const QJsonValue &body)
{
    if (*m_events)
        (*m_events)->scriptMessage(m_name, body);
}

WebIconSearch::WebIconSearch(QWidget *parent, IconSearchEvents *events)
    : m_events(events)
    , m_gridProfile(offTheRecordProfile(this))
{
    const QString channelScript = resourceText(QStringLiteral(":/qtwebchannel/qwebchannel.js"));

    // The grid page is the program's own: its script posts picks through
    // the channel in the page's main world.
    m_grid = new QWebEngineView(parent);
    auto *gridPage = new QWebEnginePage(m_gridProfile, m_grid);
    m_grid->setPage(gridPage);
    gridPage->scripts().insert(script(QStringLiteral("channel"), channelScript, QWebEngineScript::DocumentCreation,
                                      QWebEngineScript::MainWorld));
    m_gridChannel = new QWebChannel(this);
    m_picks = new ScriptMessageBridge(QStringLiteral("iconImage"), &m_events);
    m_picks->setParent(this);
    m_gridChannel->registerObject(QStringLiteral("iconImage"), m_picks);
    gridPage->setWebChannel(m_gridChannel, QWebEngineScript::MainWorld);
    connect(gridPage, &QWebEnginePage::loadingChanged, this, &WebIconSearch::gridLoading);

    m_grid->installEventFilter(this);
    m_channelScript = channelScript;
    m_searchTimeout.setSingleShot(true);
    connect(&m_searchTimeout, &QTimer::timeout, this, &WebIconSearch::searchTimedOut);
}

WebIconSearch::~WebIconSearch()
{
    detach();
    // A view being destroyed still sends its children's events through the
    // filter, where it is no longer a web view.
    if (m_grid)
        m_grid->removeEventFilter(this);
    // Pages go before their profiles.
    delete m_search;
    delete m_grid;
    delete m_gridProfile;
    delete m_searchProfile;
}

bool WebIconSearch::eventFilter(QObject *watched, QEvent *event)
{
    // The hidden view follows the results view wherever it is placed.
    if (watched == m_grid && m_search && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        m_search->setGeometry(m_grid->geometry());
        m_search->stackUnder(m_grid);
    }
    return QObject::eventFilter(watched, event);
}

QWidget *WebIconSearch::resultsView()
{
    return m_grid;
}

void WebIconSearch::loadGridPage(const QJsonObject &labels)
{
    // The labels go into a script element: "<" is escaped so that no text
    // can close it.
    QString json = QString::fromUtf8(QJsonDocument(labels).toJson(QJsonDocument::Compact));
    json.replace(QLatin1Char('<'), QLatin1String("\\u003c"));
    QString html = resourceText(QStringLiteral(":/brindle/iconsearch/GridPage.html"));
    html.replace(QLatin1String("/*LABELS*/"), json);
    m_grid->setHtml(html, QUrl());
}

// The hidden view is made for the first search once the grid page has
// loaded: both pages start their own renderer, and the person sees the
// grid sooner when it does not share the start with the search page.
void WebIconSearch::makeSearchView()
{
    // The search page is someone else's: the collector and the channel run
    // in an isolated world that shares only the document with it. Its view
    // must count as shown, so that the page lays out, loads its lazy images
    // and runs its timers at full speed, yet a person never sees or reaches
    // it: it lies under the results view, always at the same place and size,
    // and takes neither focus nor the pointer.
    m_searchProfile = offTheRecordProfile(this);
    m_search = new QWebEngineView(m_grid->parentWidget());
    m_search->setGeometry(m_grid->geometry());
    m_search->setFocusPolicy(Qt::NoFocus);
    m_search->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *searchPage = new QWebEnginePage(m_searchProfile, m_search);
    m_search->setPage(searchPage);
    searchPage->scripts().insert(script(QStringLiteral("collector"),
                                        m_channelScript + QLatin1Char('\n')
                                            + resourceText(QStringLiteral(":/brindle/iconsearch/CollectorScript.js")),
                                        QWebEngineScript::DocumentReady, QWebEngineScript::ApplicationWorld));
    m_searchChannel = new QWebChannel(this);
    m_results = new ScriptMessageBridge(QStringLiteral("iconResults"), &m_events);
    m_results->setParent(this);
    m_searchChannel->registerObject(QStringLiteral("iconResults"), m_results);
    searchPage->setWebChannel(m_searchChannel, QWebEngineScript::ApplicationWorld);
    connect(searchPage, &QWebEnginePage::loadingChanged, this, &WebIconSearch::searchLoading);
    m_search->stackUnder(m_grid);
    m_search->show();
}

void WebIconSearch::loadSearch(const QUrl &address, int timeoutMilliseconds)
{
    m_searchTimedOut = false;
    m_searchTimeout.start(timeoutMilliseconds);
    m_searchAddress = address;
    if (m_search)
        return m_search->page()->load(address);
    m_searchWaitsForGrid = true;
    if (m_gridSettled)
        startFirstSearch();
}

void WebIconSearch::startFirstSearch()
{
    if (!std::exchange(m_searchWaitsForGrid, false))
        return;
    QTimer::singleShot(0, this, [this] {
        if (!m_events || m_search)
            return;
        makeSearchView();
        m_search->page()->load(m_searchAddress);
    });
}

void WebIconSearch::runInGrid(const QString &script, std::function<void(const QVariant &)> done)
{
    m_grid->page()->runJavaScript(script, QWebEngineScript::MainWorld, orNothing(std::move(done)));
}

void WebIconSearch::runInSearch(const QString &script, std::function<void(const QVariant &)> done)
{
    if (!m_search) {
        if (done)
            done(QVariant());
        return;
    }
    m_search->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, orNothing(std::move(done)));
}

void WebIconSearch::detach()
{
    if (!m_events)
        return;
    m_events = nullptr;
    m_searchTimeout.stop();
    if (m_grid)
        disconnect(m_grid->page(), nullptr, this, nullptr);
    if (m_search) {
        disconnect(m_search->page(), nullptr, this, nullptr);
        m_search->page()->triggerAction(QWebEnginePage::Stop);
    }
    m_gridChannel->deregisterObject(m_picks);
    if (m_searchChannel)
        m_searchChannel->deregisterObject(m_results);
}

void WebIconSearch::gridLoading(const QWebEngineLoadingInfo &info)
{
    if (!m_events)
        return;
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadSucceededStatus: m_events->gridPageFinished(); break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
    case QWebEngineLoadingInfo::LoadStoppedStatus: m_events->loadFailed(failureOf(info)); break;
    case QWebEngineLoadingInfo::LoadStartedStatus: return;
    }
    m_gridSettled = true;
    startFirstSearch();
}

void WebIconSearch::searchLoading(const QWebEngineLoadingInfo &info)
{
    // The view's inner widget appears with the first page; it takes no focus either.
    if (QWidget *inner = m_search ? m_search->focusProxy() : nullptr)
        inner->setFocusPolicy(Qt::NoFocus);
    if (!m_events)
        return;
    const auto status = info.status();
    if (status == QWebEngineLoadingInfo::LoadStartedStatus)
        return;
    m_searchTimeout.stop();
    // An answer with an error status is still a page that arrived.
    const bool arrived = status == QWebEngineLoadingInfo::LoadSucceededStatus
        || (status == QWebEngineLoadingInfo::LoadFailedStatus
            && info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain);
    if (arrived)
        return m_events->searchPageFinished();
    if (m_searchTimedOut)
        return m_events->loadFailed(LoadFailure::TimedOut);
    m_events->loadFailed(failureOf(info));
}

void WebIconSearch::searchTimedOut()
{
    m_searchTimedOut = true;
    if (m_search)
        m_search->page()->triggerAction(QWebEnginePage::Stop);
}

std::unique_ptr<IconSearchEngine> WebIconSearchPlugin::create(QWidget *parent, IconSearchEvents *events)
{
    // The web engine's sandbox cannot start as root; everyone else keeps it.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return std::make_unique<WebIconSearch>(parent, events);
}

} // namespace brindle
