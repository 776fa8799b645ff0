// The Builder's fields, its life cycle and the operations every part of the
// window shares: the export-button title, the error alert, label alignment.
#include "app/window/Builder.h"

#include "app/window/AppAbout.h"
#include "app/window/Desktop.h"
#include "app/window/ElidedLabel.h"
#include "app/window/LongWork.h"
#include "model/DriveConfiguration.h"
#include "platform/Files.h"
#include "platform/Resources.h"
#include "text/Intl.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFutureWatcher>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QtConcurrent>

namespace brindle {

namespace {

// Follows the Alt key while the builder is the active application through
// its key events, and
// activation re-reads the key state, which no event reports while another
// application is active.
class AltKeyWatcher : public QObject {
public:
    explicit AltKeyWatcher(Builder &builder)
        : QObject(&builder)
        , m_builder(&builder)
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_builder)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            // The Alt key's own event tells by its type; platforms differ in
            // whether its modifiers already include the change.
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Alt)
                m_builder->refreshExportButton(event->type() == QEvent::KeyPress);
            else
                m_builder->refreshExportButton(key->modifiers().testFlag(Qt::AltModifier));
            break;
        }
        case QEvent::ApplicationActivate:
            if (watched == qApp)
                m_builder->applicationDidBecomeActive();
            break;
        default: break;
        }
        return false;
    }

private:
    QPointer<Builder> m_builder;
};

// The default icon, decoded on another thread from the first use on, so
// that the window need not wait for it. Reduced to a preview size once.
QFuture<QImage> loadingDefaultIcon()
{
    static QString loadedFrom;
    static QFuture<QImage> loading;
    const QString path = resources::builderResourceDir() + QStringLiteral("/PlayerIcon.png");
    if (path != loadedFrom || !loading.isValid()) {
        loadedFrom = path;
        loading = QtConcurrent::run([path] {
            const QImage image(path);
            return image.isNull() ? image : image.scaled(256, 256, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        });
    }
    return loading;
}

} // namespace

Builder::Builder(Desktop &desktop, QObject *parent)
    : QObject(parent)
    , desktop(desktop)
    , aboutPanel(new AppAbout({.runAlert = [&desktop](QMessageBox &alert) { desktop.runModal(alert); }}, this))
    , m_unplacedForm(std::make_unique<QWidget>())
{
    QWidget *form = m_unplacedForm.get();
    const BuilderIntl &texts = builderIntl();

    snapshotClearButton = new QPushButton(form);
    snapshotLabel = new ElidedLabel(texts.text("normalStartup", "No snapshot — normal startup"), form);
    iconPreview = new QLabel(form);
    heading = new QLabel(texts.text("createPlayerHeading", "Create a standalone Apple IIGS player"), form);
    appName = new QLineEdit(form);
    mountList = new QScrollArea(form);
    summary = new QLabel(texts.text("chooseDisksHint", "Choose disk images to package."), form);
    fullScreen = new QCheckBox(texts.text("startInFullScreen", "Start in full screen"), form);
    speed = new QComboBox(form);
    slot = new QComboBox(form);
    memory = new QComboBox(form);
    exportButton = new QPushButton(texts.text("createPlayer", "Create Player…"), form);
    snapshotClearButton->setHidden(true);
    loadingDefaultIcon(); // decoded while the window is built
}

Builder::~Builder()
{
    if (m_work)
        m_work->stopAndWait(); // its work folder goes with it
    delete window;
}

void Builder::setStartupSnapshot(const std::optional<QString> &snapshot)
{
    m_startupSnapshot = snapshot;
    snapshotClearButton->setHidden(!m_startupSnapshot.has_value());
}

void Builder::applicationDidFinishLaunching()
{
    if (window)
        return;
    buildMenus();
    buildWindow();

    auto *watcher = new AltKeyWatcher(*this);
    qApp->installEventFilter(watcher);
    modifierMonitor = watcher;
    refreshExportButton(desktop.isAltHeld());

    if (QScreen *screen = window->screen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    window->show();
    window->raise();
    window->activateWindow();

    if (const std::optional<QString> pending = std::exchange(pendingPlayer, std::nullopt))
        loadPlayer(*pending, true);
}

void Builder::applicationDidBecomeActive()
{
    refreshExportButton(desktop.isAltHeld());
}

void Builder::applicationWillTerminate()
{
    if (m_work)
        m_work->stopAndWait();
    removeSnapshotWorkingDisks();
}

void Builder::refreshExportButton(bool altHeld)
{
    if (altHeld)
        exportButton->setText(builderIntl().text("runNow", "Run Now"));
    else if (!editingPlayer)
        exportButton->setText(builderIntl().text("createPlayer", "Create Player…"));
    else
        exportButton->setText(commonIntl().text("save", "Save"));
    exportButton->setToolTip(builderIntl().text(
        "runNowHint",
        "Hold Option to test these settings in a temporary player. Its app and saved data are removed when it quits."));
}

void Builder::showError(const QString &message)
{
    desktop.showAlert(window, builderIntl().text("couldNotUpdatePlayer", "Could not update player"), message);
}

void Builder::align(QWidget *label, const QWidget *control)
{
    const int x = label->x();
    const int width = label->width();
    int height = label->sizeHint().height();
    if (const auto *text = qobject_cast<const QLabel *>(label); text && text->wordWrap())
        height = text->heightForWidth(width);
    const QRect frame = control->geometry();
    label->setGeometry(x, frame.top() + (frame.height() - height) / 2, width, height);
}

QRect Builder::frameFromBottomLeft(int x, int y, int width, int height, int containerHeight)
{
    return QRect(x, containerHeight - y - height, width, height);
}

QString Builder::templateBundle()
{
    return resources::builderResourceDir() + QStringLiteral("/PlayerTemplate.app");
}

QImage Builder::defaultPlayerIcon()
{
    return loadingDefaultIcon().result();
}

void Builder::showDefaultIconWhenLoaded()
{
    const QFuture<QImage> loading = loadingDefaultIcon();
    if (loading.isFinished()) {
        showIcon(loading.result());
        return;
    }
    m_defaultIconPending = true;
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        // Unless something else was shown meanwhile.
        if (m_defaultIconPending)
            showIcon(watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(loading);
}

void Builder::showIcon(const QImage &image)
{
    m_defaultIconPending = false;
    if (image.isNull()) {
        iconPreview->clear();
        return;
    }
    const qreal ratio = iconPreview->devicePixelRatioF();
    QPixmap pixmap =
        QPixmap::fromImage(image.scaled(QSize(64, 64) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(ratio);
    iconPreview->setPixmap(pixmap);
}

} // namespace brindle
