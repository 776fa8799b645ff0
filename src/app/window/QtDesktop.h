#pragma once

#include "app/window/Desktop.h"

#include <map>

namespace brindle {

// The desktop of a Linux session: Qt's dialogs and clipboard, the
// freedesktop file manager and notifications over D-Bus, processes read
// from /proc.
class QtDesktop : public Desktop {
public:
    QStringList runOpenPanel(QWidget *parent, const OpenPanel &panel) override;
    std::optional<QString> runSavePanel(QWidget *parent, const SavePanel &panel) override;
    void showAlert(QWidget *parent, const QString &text, const QString &informativeText) override;
    bool askToStopWork(QWidget *parent, const QString &text, const QString &informativeText, const QString &stopTitle,
                       const QString &goOnTitle) override;
    UnsavedChanges askToSaveChanges(QWidget *parent, const QString &text, const QString &informativeText) override;
    int runModal(QDialog &dialog) override;
    bool isAltHeld() const override;
    void revealFile(const QString &path) override;
    void openFolder(const QString &path) override;
    bool isActiveWindow(const QWidget *window) const override;
    void notify(QWidget *window, const QString &title, const QString &message) override;
    void openUrl(const QUrl &url) override;
    QStringList runningExecutables() const override;
    void startTemporaryPlayer(const QString &executable, const QStringList &arguments, const QString &folder) override;
    const QMimeData *clipboardContents() const override;
    QIcon workspaceIcon(const QString &path) const override;

private:
    // Where a panel of `place` opens, and what its last choice was (empty:
    // none in this run, or its folder is gone).
    QString folderFor(Place place) const;
    QString lastChoiceOf(Place place) const;
    void remember(Place place, const QString &chosen);

    std::map<Place, QString> m_lastChoices;
};

} // namespace brindle
