#pragma once

#include "iconpicker/IconSearchEngine.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class QWebChannel;
class QWebEngineLoadingInfo;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

namespace brindle {

// One page's script messages, under one name, handed on untouched.
class ScriptMessageBridge : public QObject {
    Q_OBJECT
public:
    ScriptMessageBridge(QString name, IconSearchEvents **events)
        : m_name(std::move(name))
        , m_events(events)
    { }
    Q_INVOKABLE void post(const QJsonValue &body);

private:
    QString m_name;
    IconSearchEvents **m_events;
};

// The two web views of the icon picker: the visible results grid and the
// hidden search page, each with its own off-the-record profile.
class WebIconSearch : public QObject, public IconSearchEngine {
    Q_OBJECT
public:
    WebIconSearch(QWidget *parent, IconSearchEvents *events);
    ~WebIconSearch() override;

    QWidget *resultsView() override;
    void loadGridPage(const QJsonObject &labels) override;
    void loadSearch(const QUrl &address, int timeoutMilliseconds) override;
    void runInGrid(const QString &script, std::function<void(const QVariant &)> done) override;
    void runInSearch(const QString &script, std::function<void(const QVariant &)> done) override;
    void detach() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void gridLoading(const QWebEngineLoadingInfo &info);
    void searchLoading(const QWebEngineLoadingInfo &info);
    void searchTimedOut();
    void makeSearchView();
    void startFirstSearch();

    IconSearchEvents *m_events;
    QWebEngineProfile *m_gridProfile;
    QWebEngineProfile *m_searchProfile = nullptr;
    QPointer<QWebEngineView> m_grid;
    QPointer<QWebEngineView> m_search; // made with the first search
    QWebChannel *m_gridChannel;
    QWebChannel *m_searchChannel = nullptr;
    ScriptMessageBridge *m_picks;
    ScriptMessageBridge *m_results = nullptr;
    QString m_channelScript;
    QUrl m_searchAddress;
    bool m_gridSettled = false;        // the grid page loaded (or failed) once
    bool m_searchWaitsForGrid = false; // the first search waits for that
    QTimer m_searchTimeout;
    bool m_searchTimedOut = false;
};

class WebIconSearchPlugin : public QObject, public IconSearchFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID BrindleIconSearchFactory_iid)
    Q_INTERFACES(brindle::IconSearchFactory)
public:
    std::unique_ptr<IconSearchEngine> create(QWidget *parent, IconSearchEvents *events) override;
};

} // namespace brindle
