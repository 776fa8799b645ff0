// The Builder's life cycle and the operations every part of the window
// shares: the Alt-key watcher, the export-button title, the error alert.
#include "app/window/Builder.h"

#include "app/window/AppAbout.h"
#include "app/window/Desktop.h"
#include "app/window/LongWork.h"
#include "disk/DiskImageDevice.h"
#include "platform/Resources.h"
#include "text/Intl.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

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

} // namespace

Builder::Builder(Desktop &desktop, QObject *parent)
    : QObject(parent)
    , desktop(desktop)
    , aboutPanel(new AppAbout({.runAlert = [&desktop](QMessageBox &alert) { desktop.runModal(alert); }}, this))
    , form([](const QString &disk) { return diskImageDevice::startupSlot(diskImageDevice::detect(disk)); })
    , m_unplacedForm(std::make_unique<QWidget>())
{
    form.setListener([this](PlayerForm::Changes changes) { showForm(changes); });
    // The controls exist from the start; the window places them when it is built.
    makeControls(m_unplacedForm.get());
    loadDefaultIconEarly();
}

Builder::~Builder()
{
    if (m_work)
        m_work->stopAndWait(); // its work folder goes with it
    delete window;
}

QPoint Builder::placedOn(QRect frame, const QRect &available)
{
    frame.moveCenter(available.center());
    // On a screen smaller than the window (a large scale factor) its title
    // and menus stay on the screen; the bottom runs off instead.
    return {std::max(frame.left(), available.left()), std::max(frame.top(), available.top())};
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

    if (QScreen *screen = window->screen())
        window->move(placedOn(window->frameGeometry(), screen->availableGeometry()));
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
        //: Launch a temporary player while Option is held.
        exportButton->setText(text::localized("Builder", "Run Now", "runNow"));
    else if (!editingPlayer)
        //: Builder: User-visible label, instruction, or error message.
        exportButton->setText(text::localized("Builder", "Create Player…", "createPlayer"));
    else
        //: Common: User-visible label, instruction, or error message.
        exportButton->setText(text::localized("Common", "Save", "save"));
#ifdef Q_OS_MACOS
    // The key a person holds has its own name on each platform.
    //: Tooltip for the create/save player button.
    exportButton->setToolTip(text::localized(
        "Builder",
        "Hold Option to test these settings in a temporary player. Its app and saved data are removed when it quits.",
        "runNowHint"));
#else
    //: Tooltip for the create/save player button.
    exportButton->setToolTip(text::localized(
        "Builder",
        "Hold Alt to test these settings in a temporary player. Its app and saved data are removed when it quits.",
        "runNowHint"));
#endif
}

void Builder::showError(const QString &message)
{
    //: Builder: User-visible label, instruction, or error message.
    desktop.showAlert(window, text::localized("Builder", "Could not update player", "couldNotUpdatePlayer"), message);
}

QString Builder::templateBundle()
{
    return resources::builderResourceDir() + QStringLiteral("/PlayerTemplate.app");
}

} // namespace brindle
