#pragma once

#include "app/Desktop.h"

#include <QDialog>
#include <QMimeData>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// A Desktop that answers from a script and records what the builder asked:
// no panel, alert or dialog ever waits for a person.
class ScriptedDesktop : public brindle::Desktop {
public:
    struct Alert {
        QString text;
        QString informativeText;
    };
    QList<Alert> alerts;

    QList<QStringList> openPanelAnswers;            // taken in order; empty: cancelled
    QList<std::optional<QString>> savePanelAnswers; // taken in order; none: cancelled
    QStringList suggestedNames;                     // what each save panel suggested
    // Runs each modal dialog; returns its result. Default: rejected.
    std::function<int(QDialog &)> dialogScript;
    std::unique_ptr<QMimeData> clipboard;
    bool altHeld = false;
    QStringList revealed;

    QStringList runOpenPanel(QWidget *, const OpenPanel &) override;
    std::optional<QString> runSavePanel(QWidget *, const QString &suggestedName) override;
    void showAlert(QWidget *, const QString &text, const QString &informativeText) override;
    int runModal(QDialog &dialog) override;
    bool isAltHeld() const override { return altHeld; }
    void revealFile(const QString &path) override { revealed << path; }
    QStringList runningExecutables() const override { return {}; }
    void startTemporaryPlayer(const QString &, const QStringList &, const QString &) override {}
    const QMimeData *clipboardContents() const override { return clipboard.get(); }
    QIcon workspaceIcon(const QString &) const override { return {}; }
};
