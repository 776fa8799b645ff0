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
#include <QFileInfo>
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
        // Alt may be let go over another window, where no key event reaches
        // the builder: leaving forgets it, coming back asks the keyboard.
        case QEvent::ApplicationDeactivate:
            if (watched == qApp)
                m_builder->refreshExportButton(false);
            break;
        case QEvent::Enter:
        case QEvent::WindowActivate:
            if (watched == m_builder->window)
                m_builder->refreshExportButton(m_builder->desktop.isAltHeld());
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
    form.setListener([this](PlayerForm::Changes changes) {
        showForm(changes);
        // Every change of the form is an edit until it is saved.
        if (window && !m_replacingForm)
            window->setWindowModified(true);
    });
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
    if (const QStringList disks = std::exchange(pendingDisks, QStringList()); !disks.isEmpty())
        appendDroppedDisks(disks);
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

void Builder::showError(const QString &message, Failure what)
{
    QString heading;
    switch (what) {
    case Failure::updatingPlayer:
        //: Builder: User-visible label, instruction, or error message.
        heading = text::localized("Builder", "Could not update player", "couldNotUpdatePlayer");
        break;
    case Failure::creatingPlayer:
        //: Builder: The heading of the alert when a new or temporary player could not be made.
        heading = text::localized("Builder", "Could not create player", "couldNotCreatePlayer");
        break;
    case Failure::savingChanges:
        //: Builder: The heading of the alert when the changes to an opened player could not be saved.
        heading = text::localized("Builder", "Could not save changes", "couldNotSaveChanges");
        break;
    case Failure::openingPlayer:
        //: Builder: The heading of the alert when a player could not be opened.
        heading = text::localized("Builder", "Could not open player", "couldNotOpenPlayer");
        break;
    case Failure::sharingPlayer:
        //: Builder: The heading of the alert when a disk image of the opened player could not be made.
        heading = text::localized("Builder", "Could not make disk image", "couldNotMakeDiskImage");
        break;
    }
    desktop.showAlert(window, heading, message);
}

void Builder::setTitle(const QString &title)
{
    window->setWindowTitle(title + QStringLiteral("[*]"));
}

bool Builder::hasUnsavedChanges() const
{
    // A new player that was never saved matters once it has disks.
    return window && window->isWindowModified() && (editingPlayer || !disks().isEmpty());
}

void Builder::settleUnsavedChanges(const std::function<void()> &proceed, const std::function<void()> &afterSaving)
{
    if (!hasUnsavedChanges()) {
        proceed();
        return;
    }
    const QString name = editingPlayer
        ? QFileInfo(*editingPlayer).fileName()
        : (form.name().trimmed().isEmpty() ? PlayerForm::proposedName(disks().first()) : form.name().trimmed());
    const QString question = editingPlayer
        //: Builder: Question before edits of an opened player are given up; %1$@ is the player's file name.
        ? text::format(text::localized("Builder", "Do you want to save the changes to %1$@?", "saveChangesTo"), {name})
        //: Builder: Question before a new player that was never saved is given up; %1$@ is its name.
        : text::format(
            text::localized("Builder", "Do you want to create the player \u201c%1$@\u201d first?", "createPlayerFirst"),
            {name});
    //: Builder: Below the question whether to save changes.
    const QString detail =
        text::localized("Builder", "Your changes are lost if you don't save them.", "changesLostUnlessSaved");
    switch (desktop.askToSaveChanges(window, question, detail)) {
    case Desktop::UnsavedChanges::cancel: return;
    case Desktop::UnsavedChanges::discard: proceed(); return;
    case Desktop::UnsavedChanges::save:
        savePlayer([afterSaving](bool saved) {
            if (saved && afterSaving)
                afterSaving();
        });
        return;
    }
}

QString Builder::templateBundle()
{
    return resources::builderResourceDir() + QStringLiteral("/PlayerTemplate.app");
}

} // namespace brindle
