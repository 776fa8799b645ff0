#include "iconpicker/IconPicker.h"

#include "pictures/IconImage.h"
#include "text/Intl.h"
#include "text/Text.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>

namespace brindle {

namespace {

const QString iconResultsMessage = QStringLiteral("iconResults");

// The zoom slider works in hundredths: Qt's sliders are integral.
constexpr int sliderSteps = 100;

// A window that tells its picker when it is about to close.
class PickerWindow : public QWidget {
public:
    explicit PickerWindow(std::function<void()> willClose)
        : m_willClose(std::move(willClose))
    {
        setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (m_willClose)
            std::exchange(m_willClose, nullptr)();
        event->accept();
    }

private:
    std::function<void()> m_willClose;
};

// Frames are given from the bottom-left corner of the content, y up.
void place(QWidget *widget, int contentHeight, int x, int y, int width, int height)
{
    widget->setGeometry(x, contentHeight - y - height, width, height);
}

QPushButton *roundedButton(const QString &title, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setAutoDefault(false);
    return button;
}

// The hint under the crop view, in both forms of the picker.
QLabel *cropHint(QWidget *parent)
{
    //: IconPicker: User-visible label, instruction, or error message.
    return new QLabel(text::localized("IconPicker", "Drag to position the square crop.", "dragToPositionTheSquareCrop"),
                      parent);
}

// Centres a picker window on its screen and brings it to the front.
void present(QWidget *window)
{
    window->move(window->screen()->availableGeometry().center() - window->rect().center());
    window->show();
    window->raise();
    window->activateWindow();
}

QString localImageFilter()
{
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns.append(QStringLiteral("*.") + QString::fromLatin1(format));
    //: IconPicker: User-visible label, instruction, or error message.
    return text::localized("IconPicker", "Images", "imageFiles") + QStringLiteral(" (")
        + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

} // namespace

IconPicker::IconPicker(QObject *parent)
    : QObject(parent)
{
    chooseLocalFile = [](QWidget *parent) {
        //: IconPicker: User-visible label, instruction, or error message.
        return QFileDialog::getOpenFileName(parent,
                                            text::localized("IconPicker", "Choose Local Image…", "chooseLocalImage"),
                                            QString(), localImageFilter());
    };
}

IconPicker::~IconPicker()
{
    if (m_engine)
        m_engine->detach();
    m_engine.reset();
    delete window.data();
}

QUrl IconPicker::searchServiceAddress()
{
    const QString setting = qEnvironmentVariable("BRINDLE_IMAGE_SEARCH_URL");
    return QUrl(setting.isEmpty() ? QStringLiteral("https://duckduckgo.com/") : setting);
}

QString IconPicker::searchServiceName()
{
    const QUrl address = searchServiceAddress();
    return address.host().isEmpty() ? address.toDisplayString() : address.host();
}

QWidget *IconPicker::makeWindow(const QSize &content)
{
    auto *w = new PickerWindow([this] { windowWillClose(); });
    //: IconPicker: User-visible label, instruction, or error message.
    w->setWindowTitle(text::localized("IconPicker", "Choose Player Icon", "choosePlayerIcon"));
    w->setFixedSize(content);
    // Escape and the platform's close keys close the window, as in a dialog.
    for (const auto key : {QKeySequence::Cancel, QKeySequence::Close})
        connect(new QShortcut(key, w), &QShortcut::activated, w, &QWidget::close);
    window = w;
    return w;
}

void IconPicker::show(const QString &searchName, std::function<void(const QByteArray &)> completion)
{
    this->completion = std::move(completion);
    const int h = 640;
    QWidget *w = makeWindow(QSize(1010, h));

    query = new QLineEdit(iconPickerIntl().apple2GsGame(searchName), w);
    place(query, h, 20, 592, 520, 28);
    connect(query, &QLineEdit::returnPressed, this, &IconPicker::searchImages);
    //: IconPicker: User-visible label, instruction, or error message.
    auto *searchButton = roundedButton(text::localized("IconPicker", "Search", "search"), w);
    place(searchButton, h, 548, 590, 100, 32);
    connect(searchButton, &QPushButton::clicked, this, &IconPicker::searchImages);

    crop = new SquareCropView(w);
    place(crop, h, 682, 174, 300, 300);
    place(cropHint(w), h, 682, 491, 308, 32);
    //: IconPicker: User-visible label, instruction, or error message.
    status = new QLabel(
        text::localized("IconPicker", "Click an image result, or choose a local image.", "clickAnImageResultOrChoose"),
        w);
    status->setObjectName(QStringLiteral("status"));
    status->setWordWrap(true);
    status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for four lines: a failed search says why, in every language.
    place(status, h, 682, 537, 300, 80);
    addZoomSlider(w, h, 682, 133);
    //: IconPicker: User-visible label, instruction, or error message.
    auto *localButton = roundedButton(text::localized("IconPicker", "Choose Local Image…", "chooseLocalImage"), w);
    place(localButton, h, 682, 89, 300, 32);
    connect(localButton, &QPushButton::clicked, this, &IconPicker::chooseLocal);
    addCropButtons(w, h, 682, 46);

    // The web engine starts here, the first time a full picker opens.
    QString problem;
    if (IconSearchFactory *factory = iconSearchFactory(&problem)) {
        m_engine = factory->create(w, this);
        place(m_engine->resultsView(), h, 20, 20, 628, 554);
    } else {
        qWarning("icon search is unavailable: %s", qPrintable(problem));
    }
    m_network = new QNetworkAccessManager(this);
    m_network->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);

    present(w);
    query->setFocus();
    searchImages();
}

void IconPicker::showCrop(const QImage &image, std::function<void(const QByteArray &)> completion)
{
    this->completion = std::move(completion);
    const int h = 450;
    QWidget *w = makeWindow(QSize(380, h));
    crop = new SquareCropView(w);
    place(crop, h, 40, 110, 300, 300);
    QLabel *hint = cropHint(w);
    hint->setAlignment(Qt::AlignCenter);
    place(hint, h, 20, 418, 340, 24);
    addZoomSlider(w, h, 40, 70);
    QPushButton *useButton = addCropButtons(w, h, 40, 20);
    useButton->setDefault(true);
    loadPicture(image);

    present(w);
    useButton->setFocus();
}

void IconPicker::addZoomSlider(QWidget *w, int h, int x, int y)
{
    zoomSlider = new QSlider(Qt::Horizontal, w);
    zoomSlider->setRange(1 * sliderSteps, 4 * sliderSteps);
    zoomSlider->setValue(1 * sliderSteps);
    place(zoomSlider, h, x, y, 300, 24);
    connect(zoomSlider, &QSlider::valueChanged, this, &IconPicker::zoomChanged);
}

QPushButton *IconPicker::addCropButtons(QWidget *w, int h, int x, int y)
{
    constexpr int rowWidth = 300;
    constexpr int gap = 8;
    //: Common: User-visible label, instruction, or error message.
    cancelButton = roundedButton(text::localized("Common", "Cancel", "cancel"), w);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    //: IconPicker: User-visible label, instruction, or error message.
    useCropButton = roundedButton(text::localized("IconPicker", "Use This Crop", "useThisCrop"), w);
    useCropButton->setObjectName(QStringLiteral("useCropButton"));
    // Cancel takes what its title needs, the crop button the rest of the row.
    const int cancelWidth = std::max(88, cancelButton->sizeHint().width());
    place(cancelButton, h, x, y, cancelWidth, 32);
    place(useCropButton, h, x + cancelWidth + gap, y, rowWidth - cancelWidth - gap, 32);
    // Closing the window leaves the icon as it was.
    connect(cancelButton, &QPushButton::clicked, w, &QWidget::close);
    connect(useCropButton, &QPushButton::clicked, this, &IconPicker::useCrop);
    useCropButton->setEnabled(false); // until there is a picture
    return useCropButton;
}

void IconPicker::searchImages()
{
    if (!query)
        return;
    QUrl address = searchServiceAddress();
    QUrlQuery items(address);
    items.addQueryItem(QStringLiteral("q"), query->text());
    items.addQueryItem(QStringLiteral("iax"), QStringLiteral("images"));
    items.addQueryItem(QStringLiteral("ia"), QStringLiteral("images"));
    address.setQuery(items);

    ++requestID;
    searchQuery = query->text();
    gridReady = false;
    pendingResults.clear();
    if (!m_engine) {
        isAwaitingResults = false;
        showSearchUnavailable(std::nullopt);
        return;
    }
    searchEnded = false;
    m_engine->loadGridPage(QJsonObject{{QStringLiteral("searching"),
                                        //: Empty image-search grid while results load.
                                        text::localized("IconPicker", "Searching for images…", "searchingForImages")}});
    isAwaitingResults = true;
    //: IconPicker: Formatted message. service: the host name of the image search service
    setStatus(text::format(text::localized("IconPicker", "Searching images on %1$@…", "searchingImagesOn"),
                           {searchServiceName()}));
    m_engine->loadSearch(address, searchTimeoutMilliseconds);
}

void IconPicker::gridPageFinished()
{
    gridReady = true;
    updateResults();
    showWhetherTheSearchEnded();
}

void IconPicker::showWhetherTheSearchEnded()
{
    if (searchEnded && gridReady && m_engine)
        m_engine->runInGrid(QStringLiteral("window.searchEnded()"));
}

void IconPicker::searchPageFinished()
{
    m_engine->runInSearch(QStringLiteral("collectImages()"));
    if (isAwaitingResults)
        //: IconPicker: User-visible label, instruction, or error message.
        setStatus(text::localized("IconPicker", "If no images appear, try another search or choose a local image.",
                                  "ifNoImagesAppearTryAnother"));
}

void IconPicker::loadFailed(LoadFailure why)
{
    if (why == LoadFailure::Cancelled)
        return;
    isAwaitingResults = false;
    showSearchUnavailable(why);
    // No results will come: the grid stops saying that it searches, so the
    // status is the one message about it.
    searchEnded = true;
    showWhetherTheSearchEnded();
}

void IconPicker::showSearchUnavailable(std::optional<LoadFailure> why)
{
    const QString service = searchServiceName();
    QString reason;
    if (!why) {
        //: IconPicker: Why the image search is unavailable, inside "Search unavailable: %1$@."
        reason = text::localized("IconPicker", "the web engine could not be started", "theWebEngineCouldNotStart");
    } else {
        switch (*why) {
        case LoadFailure::Offline:
            //: IconPicker: Why the image search is unavailable, inside "Search unavailable: %1$@."
            reason = text::localized("IconPicker", "there is no network connection", "thereIsNoNetworkConnection");
            break;
        case LoadFailure::HostNotFound:
            //: IconPicker: Formatted message. service: the host name of the image search service
            reason = text::format(text::localized("IconPicker", "%1$@ could not be found", "serviceCouldNotBeFound"),
                                  {service});
            break;
        case LoadFailure::Refused:
            //: IconPicker: Formatted message. service: the host name of the image search service
            reason = text::format(
                text::localized("IconPicker", "%1$@ refused the connection", "serviceRefusedTheConnection"), {service});
            break;
        case LoadFailure::TimedOut:
            //: IconPicker: Formatted message. service: the host name of the image search service
            reason = text::format(
                text::localized("IconPicker", "%1$@ did not answer in time", "serviceDidNotAnswerInTime"), {service});
            break;
        case LoadFailure::Untrusted:
            //: IconPicker: Formatted message. service: the host name of the image search service
            reason = text::format(
                text::localized("IconPicker", "the certificate of %1$@ is not trusted", "theCertificateOfServiceIsNot"),
                {service});
            break;
        case LoadFailure::Cancelled:
        case LoadFailure::Other: break;
        }
    }
    if (reason.isEmpty())
        return setStatus(
            //: IconPicker: User-visible label, instruction, or error message.
            text::localized("IconPicker", "Search unavailable. Try again or choose a local image.",
                            "searchUnavailableTryAgainOrChoose"));
    //: IconPicker: Formatted message. reason: why the image search is unavailable, a clause without a final stop
    setStatus(text::format(text::localized("IconPicker", "Search unavailable: %1$@. Try again or choose a local image.",
                                           "searchUnavailableBecause"),
                           {reason}));
}

void IconPicker::updateResults()
{
    QJsonArray list;
    //: Accessibility label for an image-search result, numbered from one.
    const QString label = text::localized("IconPicker", "Select image %1$ld", "selectImage");
    for (qsizetype i = 0; i < pendingResults.size(); ++i)
        list.append(QJsonObject{{QStringLiteral("url"), pendingResults[i]},
                                {QStringLiteral("label"), text::format(label, {qlonglong(i + 1)})}});
    if (!gridReady || !m_engine)
        return;
    // Addresses reach the page only as JSON, so none can end its string.
    m_engine->runInGrid(QStringLiteral("window.addResults(")
                        + QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)) + QStringLiteral(")"));
}

void IconPicker::scriptMessage(const QString &name, const QJsonValue &body)
{
    if (name == iconResultsMessage)
        iconResults(body);
    else
        iconImage(body);
}

void IconPicker::iconResults(const QJsonValue &body)
{
    // Messages of an earlier search carry its query and are dropped.
    if (!body.isObject())
        return;
    const QJsonObject message = body.toObject();
    const QJsonValue queryValue = message.value(QStringLiteral("query"));
    const QJsonValue urlsValue = message.value(QStringLiteral("urls"));
    if (!queryValue.isString() || queryValue.toString() != searchQuery || !urlsValue.isArray())
        return;
    QStringList urls;
    for (const QJsonValue &url : urlsValue.toArray()) {
        if (!url.isString())
            return;
        urls.append(url.toString());
    }
    if (urls.isEmpty())
        return;
    pendingResults = urls;
    updateResults();
    if (isAwaitingResults) {
        isAwaitingResults = false;
        //: IconPicker: User-visible label, instruction, or error message.
        setStatus(text::localized("IconPicker", "Click an image result, or choose a local image.",
                                  "clickAnImageResultOrChoose"));
    }
}

void IconPicker::iconImage(const QJsonValue &body)
{
    if (!body.isString())
        return;
    const QString address = body.toString();
    const qint64 request = ++requestID;
    if (m_download)
        m_download->abort(); // its outcome no longer matters

    if (address.startsWith(QLatin1String("data:image"))) {
        // Strict Base64: any character outside the alphabet fails.
        const QString encoded = address.mid(address.lastIndexOf(QLatin1Char(',')) + 1);
        if (encoded.size() <= downloadLimit / 3 * 4 + 4) {
            const auto bytes =
                QByteArray::fromBase64Encoding(encoded.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            if (bytes) {
                const iconImage::Decoded decoded = iconImage::decode(*bytes);
                if (decoded.problem == iconImage::Problem::None) {
                    isAwaitingResults = false;
                    loadPicture(decoded.image);
                    return;
                }
            }
        }
    }
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))
        || url.host().isEmpty())
        return;
    isAwaitingResults = false;
    //: IconPicker: User-visible label, instruction, or error message.
    setStatus(text::localized("IconPicker", "Loading selected image…", "loadingSelectedImage"));
    download(url, request);
}

void IconPicker::download(const QUrl &address, qint64 request)
{
    QNetworkRequest networkRequest(address);
    networkRequest.setMaximumRedirectsAllowed(10);
    networkRequest.setTransferTimeout(searchTimeoutMilliseconds);
    QNetworkReply *reply = m_network->get(networkRequest);
    m_download = reply;
    auto data = std::make_shared<QByteArray>();
    auto refused = std::make_shared<bool>(false);
    // Only the web's own schemes, also after a redirect.
    connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl &to) {
        if (to.scheme() == QLatin1String("https") || to.scheme() == QLatin1String("http"))
            emit reply->redirectAllowed();
        else
            reply->abort();
    });
    // A download that grows past the limit is stopped there, not buffered.
    auto overLimit = [reply, refused](qint64 size) {
        if (size > downloadLimit && !*refused) {
            *refused = true;
            reply->abort();
        }
    };
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, overLimit] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            overLimit(length.toLongLong());
    });
    connect(reply, &QNetworkReply::readyRead, reply, [reply, data, overLimit] {
        data->append(reply->read(downloadLimit + 1 - data->size()));
        overLimit(data->size() + reply->bytesAvailable());
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, request, data, refused] {
        if (!*refused)
            data->append(reply->readAll());
        const bool complete = !*refused && reply->error() == QNetworkReply::NoError;
        downloadFinished(reply, request, *data, complete);
    });
}

void IconPicker::downloadFinished(QNetworkReply *reply, qint64 request, const QByteArray &data, bool complete)
{
    reply->deleteLater();
    // A stale download (a later pick, a new search, the window closed) does nothing at all.
    if (request != requestID)
        return;
    m_download = nullptr;
    if (complete && !data.isEmpty() && data.size() <= downloadLimit) {
        const iconImage::Decoded decoded = iconImage::decode(data);
        if (decoded.problem == iconImage::Problem::None)
            return loadPicture(decoded.image);
        if (decoded.problem == iconImage::Problem::TooLarge || decoded.problem == iconImage::Problem::TooLargeForFormat)
            return setStatus(iconImage::messageOf(decoded.problem));
    }
    //: IconPicker: User-visible label, instruction, or error message.
    setStatus(text::localized("IconPicker", "Could not load that image. Try another result or a local file.",
                              "couldNotLoadThatImageTry"));
}

void IconPicker::loadPicture(const QImage &picture)
{
    crop->image = picture;
    crop->zoom = 1;
    crop->constrain();
    crop->offset = QPointF(0, 0);
    crop->update();
    if (zoomSlider) {
        const QSignalBlocker quiet(zoomSlider);
        zoomSlider->setValue(1 * sliderSteps);
    }
    if (useCropButton)
        useCropButton->setEnabled(!picture.isNull());
    //: IconPicker: User-visible label, instruction, or error message.
    setStatus(text::localized("IconPicker", "Drag and zoom, then use this crop.", "dragAndZoomThenUseThis"));
}

void IconPicker::chooseLocal()
{
    const QString path = chooseLocalFile ? chooseLocalFile(window) : QString();
    if (path.isEmpty())
        return;
    const iconImage::Decoded decoded = iconImage::decodeFile(path);
    if (decoded.problem == iconImage::Problem::TooLarge || decoded.problem == iconImage::Problem::TooLargeForFormat)
        return setStatus(iconImage::messageOf(decoded.problem));
    if (decoded.problem != iconImage::Problem::None)
        return;
    ++requestID;
    isAwaitingResults = false;
    loadPicture(decoded.image);
}

void IconPicker::zoomChanged()
{
    if (!crop || !zoomSlider)
        return;
    crop->zoom = double(zoomSlider->value()) / sliderSteps;
    crop->constrain();
    crop->update();
}

void IconPicker::useCrop()
{
    const std::optional<QByteArray> png = crop ? crop->png() : std::nullopt;
    if (!png) {
        //: IconPicker: User-visible label, instruction, or error message.
        setStatus(text::localized("IconPicker", "Choose an image first.", "chooseAnImageFirst"));
        return;
    }
    acceptedCrop = true;
    if (completion)
        completion(*png);
    if (window)
        window->close();
}

void IconPicker::setStatus(const QString &message)
{
    if (status)
        status->setText(message);
}

void IconPicker::windowWillClose()
{
    ++requestID; // every pending download is ignored from here on
    if (m_download)
        m_download->abort();
    if (m_engine) {
        m_engine->detach();
        // The web views and their profiles are let go once the window is
        // closed; nothing of them is needed again.
        QTimer::singleShot(0, this, [this] { m_engine.reset(); });
    }
    completion = nullptr;
    if (auto closed = std::exchange(cropClosed, nullptr))
        closed(acceptedCrop);
}

} // namespace brindle
