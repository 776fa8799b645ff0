#pragma once

#include "iconpicker/IconSearchEngine.h"
#include "iconpicker/SquareCropView.h"

#include <QByteArray>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QSlider>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;

namespace brindle {

// The window in which a person finds a picture for the player's icon and
// crops it square. The full form searches the web for images (the web views
// come from a plugin, loaded the first time a full picker opens); the
// crop-only form frames a picture the caller already has. A picker serves
// one window; the caller makes a fresh one for each use.
class IconPicker : public QObject, public IconSearchEvents {
    Q_OBJECT
public:
    explicit IconPicker(QObject *parent = nullptr);
    ~IconPicker() override;

    // Opens the full picker and starts a search for the name at once.
    void show(const QString &searchName, std::function<void(const QByteArray &png)> completion);
    // Opens the crop-only window for a picture.
    void showCrop(const QImage &image, std::function<void(const QByteArray &png)> completion);

    // Actions.
    void searchImages();
    void zoomChanged();
    void chooseLocal();
    void useCrop();

    // The search service's base address: the setting BRINDLE_IMAGE_SEARCH_URL,
    // by default the public image search.
    static QUrl searchServiceAddress();
    // What the picker calls the service: its host name.
    static QString searchServiceName();
    // Downloads larger than this are refused.
    static constexpr qint64 downloadLimit = 31'457'280; // 30 MiB
    static constexpr int searchTimeoutMilliseconds = 60'000;

    QPointer<QWidget> window;
    IconSearchEngine *browser() const { return m_engine.get(); }
    QString searchQuery;
    bool gridReady = false;
    bool isAwaitingResults = false;
    bool searchEnded = false; // the search failed: no results will come
    QStringList pendingResults;
    SquareCropView *crop = nullptr;
    QLineEdit *query = nullptr;
    QLabel *status = nullptr;
    QSlider *zoomSlider = nullptr;
    QPushButton *useCropButton = nullptr; // enabled while there is a picture to crop
    QPushButton *cancelButton = nullptr;
    qint64 requestID = 0;
    std::function<void(const QByteArray &)> completion;
    std::function<void(bool)> cropClosed;
    bool acceptedCrop = false;

    // How "Choose Local Image…" asks for a file (the path, or empty when the
    // person cancels); by default a file dialog for pictures.
    std::function<QString(QWidget *parent)> chooseLocalFile;

    // What the web views report (IconSearchEvents).
    void gridPageFinished() override;
    void searchPageFinished() override;
    void loadFailed(LoadFailure why) override;
    void scriptMessage(const QString &name, const QJsonValue &body) override;

private:
    void iconResults(const QJsonValue &body);
    void iconImage(const QJsonValue &body);
    void updateResults();
    // Tells the grid, once it is loaded, that a search ended without results.
    void showWhetherTheSearchEnded();
    void download(const QUrl &address, qint64 request);
    void downloadFinished(QNetworkReply *reply, qint64 request, const QByteArray &data, bool complete);
    void loadPicture(const QImage &picture);
    void setStatus(const QString &text);
    void windowWillClose();
    QWidget *makeWindow(const QSize &content);
    // The controls both forms share, at a frame from the bottom-left corner
    // of a window of height `h`; the slider becomes `zoomSlider`.
    void addZoomSlider(QWidget *w, int h, int x, int y);
    // Cancel and "Use This Crop" side by side in a row 300 wide; returns the latter.
    QPushButton *addCropButtons(QWidget *w, int h, int x, int y);
    // The status of a search that cannot run or failed, with the reason when known.
    void showSearchUnavailable(std::optional<LoadFailure> why);

    std::unique_ptr<IconSearchEngine> m_engine;
    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_download;
};

} // namespace brindle
