#include "app/window/QtDesktop.h"

#include "app/window/AlertText.h"
#include "app/window/BundleFileDialog.h"
#include "app/window/TemporaryPlayerLauncher.h"
#include "platform/Resources.h"
#include "platform/RunningPrograms.h"
#include "text/Text.h"

#include <QApplication>
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QUrl>

namespace brindle {

namespace {

QString filterFor(const QString &name, const QStringList &extensions)
{
    QStringList patterns;
    for (const QString &extension : extensions)
        patterns << QStringLiteral("*.") + extension;
    return QStringLiteral("%1 (%2)").arg(name, patterns.join(QLatin1Char(' ')));
}

// The desktop's opener, quiet: without one nothing happens, and what it
// says goes nowhere, so the window's streams stay clean.
void openInFileManager(const QString &folder)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return;
    QProcess process;
    process.setProgram(opener);
    process.setArguments({QUrl::fromLocalFile(folder).toString()});
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.startDetached();
}

void openFolderOf(const QString &path)
{
    openInFileManager(QFileInfo(path).absolutePath());
}

// A notification through the system tray, where there is one: its icon is
// shown only while the message is.
void notifyInTray(QWidget *window, const QString &title, const QString &message)
{
    constexpr int shownMs = 10000;
    if (!QSystemTrayIcon::isSystemTrayAvailable() || !QSystemTrayIcon::supportsMessages())
        return;
    static QPointer<QSystemTrayIcon> tray;
    if (!tray)
        tray = new QSystemTrayIcon(qApp);
    tray->setIcon(window ? window->windowIcon() : QApplication::windowIcon());
    tray->show();
    tray->showMessage(title, message, QSystemTrayIcon::Information, shownMs);
    QTimer::singleShot(shownMs, tray, [shown = tray.data()] { shown->hide(); });
}

} // namespace

QString QtDesktop::lastChoiceOf(Place place) const
{
    const auto found = m_lastChoices.find(place);
    if (found == m_lastChoices.end() || !QFileInfo(found->second).absoluteDir().exists())
        return {};
    return found->second;
}

QString QtDesktop::folderFor(Place place) const
{
    const QString last = lastChoiceOf(place);
    return last.isEmpty() ? QDir::homePath() : QFileInfo(last).absolutePath();
}

void QtDesktop::remember(Place place, const QString &chosen)
{
    if (place != Place::home && !chosen.isEmpty())
        m_lastChoices[place] = QDir::cleanPath(QFileInfo(chosen).absoluteFilePath());
}

QStringList QtDesktop::runOpenPanel(QWidget *parent, const OpenPanel &panel)
{
    if (panel.kind == OpenPanel::Kind::folders) {
        BundleFileDialog dialog(parent, panel.title, {});
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        // The last folder chosen is shown selected, beside its siblings.
        dialog.setDirectory(folderFor(panel.place));
        if (const QString last = lastChoiceOf(panel.place); !last.isEmpty())
            dialog.selectFile(QFileInfo(last).fileName());
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        const QString chosen = dialog.selectedFiles().first();
        remember(panel.place, chosen);
        return {chosen};
    }
    const bool bundles = panel.kind == OpenPanel::Kind::bundles;
    BundleFileDialog dialog(parent, panel.title, bundles ? panel.extensions : QStringList{});
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(panel.allowsMultiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    QStringList filters{filterFor(panel.filterName, panel.extensions)};
    if (panel.offersAllFiles)
        filters << BundleFileDialog::allFilesFilter();
    dialog.setNameFilters(filters);
    if (!bundles)
        dialog.setOfferedFiles(panel.extensions, panel.accepts, panel.refusal);
    dialog.setDirectory(folderFor(panel.place));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog.chosenPaths();
    if (!chosen.isEmpty())
        remember(panel.place, chosen.first());
    return chosen;
}

std::optional<QString> QtDesktop::runSavePanel(QWidget *parent, const SavePanel &panel)
{
    BundleFileDialog dialog(parent, panel.title, {QStringLiteral("app")});
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Without a filter of its own the panel would offer Qt's "All Files".
    QStringList filters;
    if (!panel.filterName.isEmpty() && !panel.extensions.isEmpty())
        filters << filterFor(panel.filterName, {panel.extensions.first()});
    QStringList extensions = panel.extensions;
    for (const SavePanel::OtherType &type : panel.otherTypes) {
        filters << filterFor(type.filterName, {type.extension});
        extensions << type.extension;
    }
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    // The chosen filter's extension is the one a bare name gets, and its refusal the one shown.
    const auto useFilter = [&](int index) {
        QStringList ordered = extensions;
        QString refusal = panel.refusal;
        if (index > 0 && index <= panel.otherTypes.size()) {
            const SavePanel::OtherType &type = panel.otherTypes[index - 1];
            ordered.removeOne(type.extension);
            ordered.prepend(type.extension);
            refusal = type.refusal;
        }
        dialog.setSaveExtensions(ordered);
        if (panel.existing == SavePanel::Existing::refuse)
            dialog.setExistingRefusal(refusal);
    };
    useFilter(0);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&](const QString &filter) { useFilter(int(filters.indexOf(filter))); });
    dialog.setDirectory(folderFor(panel.place));
    dialog.selectFile(panel.suggestedName);
    if (dialog.exec() != QDialog::Accepted || dialog.chosenPaths().isEmpty())
        return std::nullopt;
    const QString chosen = dialog.chosenPaths().first();
    remember(panel.place, chosen);
    return chosen;
}

void QtDesktop::showAlert(QWidget *parent, const QString &text, const QString &informativeText)
{
    QMessageBox box(QMessageBox::Warning, QString(), text, QMessageBox::Ok, parent);
    box.setInformativeText(alertText::breakingPathsAtSlashes(informativeText));
    alertText::widen(box);
    box.exec();
}

bool QtDesktop::askToStopWork(QWidget *parent, const QString &text, const QString &informativeText,
                              const QString &stopTitle, const QString &goOnTitle)
{
    QMessageBox box(QMessageBox::Question, QString(), text, QMessageBox::NoButton, parent);
    box.setInformativeText(informativeText);
    QPushButton *stop = box.addButton(stopTitle, QMessageBox::DestructiveRole);
    QPushButton *goOn = box.addButton(goOnTitle, QMessageBox::RejectRole);
    box.setDefaultButton(goOn);
    box.setEscapeButton(goOn);
    box.exec();
    return box.clickedButton() == stop;
}

Desktop::UnsavedChanges QtDesktop::askToSaveChanges(QWidget *parent, const QString &text,
                                                    const QString &informativeText)
{
    QMessageBox box(QMessageBox::Warning, QString(), text, QMessageBox::NoButton, parent);
    box.setInformativeText(informativeText);
    //: Common: User-visible label, instruction, or error message.
    QPushButton *save = box.addButton(text::localized("Common", "Save", "save"), QMessageBox::AcceptRole);
    QPushButton *discard =
        //: Builder: Button of the question whether to save changes: gives them up.
        box.addButton(text::localized("Builder", "Don't Save", "dontSave"), QMessageBox::DestructiveRole);
    QPushButton *cancel =
        //: Builder: Button of the question whether to save changes: keeps everything as it is.
        box.addButton(text::localized("Builder", "Cancel", "cancelUnsaved"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save)
        return UnsavedChanges::save;
    if (box.clickedButton() == discard)
        return UnsavedChanges::discard;
    return UnsavedChanges::cancel;
}

int QtDesktop::runModal(QDialog &dialog)
{
    return dialog.exec();
}

bool QtDesktop::isAltHeld() const
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
}

void QtDesktop::revealFile(const QString &path)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolderOf(path);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    // Asynchronous: without a file manager the call fails later, and then
    // the folder is opened instead; the window never waits for it.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000), qApp);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, qApp, [path](QDBusPendingCallWatcher *w) {
        if (w->isError())
            openFolderOf(path);
        w->deleteLater();
    });
}

void QtDesktop::openFolder(const QString &path)
{
    openInFileManager(QFileInfo(path).absoluteFilePath());
}

bool QtDesktop::isActiveWindow(const QWidget *window) const
{
    return window && window->isActiveWindow();
}

void QtDesktop::notify(QWidget *window, const QString &title, const QString &message)
{
    if (window)
        QApplication::alert(window); // the task bar marks it until it is activated
    // The session's notification service where there is one; without it,
    // the system tray's message; without both, the alert alone.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        notifyInTray(window, title, message);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    call << QGuiApplication::applicationDisplayName() << uint(0) << QString() << title << message << QStringList()
         << QVariantMap() << int(-1);
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000), qApp);
    QPointer<QWidget> shown(window);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, qApp,
                     [shown, title, message](QDBusPendingCallWatcher *w) {
                         if (w->isError())
                             notifyInTray(shown, title, message);
                         w->deleteLater();
                     });
}

void QtDesktop::openUrl(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}

QStringList QtDesktop::runningExecutables() const
{
    return runningPrograms::executables();
}

void QtDesktop::startTemporaryPlayer(const QString &executable, const QStringList &arguments, const QString &folder)
{
    temporaryPlayer::launch(executable, arguments, folder);
}

const QMimeData *QtDesktop::clipboardContents() const
{
    return QGuiApplication::clipboard()->mimeData();
}

QIcon QtDesktop::workspaceIcon(const QString &path) const
{
    // A player is a plain folder here, which the file manager shows as a
    // folder: show the icon its export writes instead.
    const QFileInfo file(path);
    if (file.isDir() && file.suffix().compare(QLatin1String("app"), Qt::CaseInsensitive) == 0) {
        const QString resources = resources::builderResourceDir();
        for (const QString &candidate :
             {resources + QStringLiteral("/PlayerTemplate.app/Contents/Resources/PlayerIcon.png"),
              resources + QStringLiteral("/PlayerIcon.png")}) {
            const QPixmap picture(candidate);
            if (!picture.isNull())
                return QIcon(picture);
        }
    }
    return QFileIconProvider().icon(file);
}

} // namespace brindle
