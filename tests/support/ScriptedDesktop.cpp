/*
 * Answers each panel from the front of a queue that the test fills beforehand, treats an empty
 * queue as a cancelled panel, and records suggested names and alerts instead of showing anything.
 */
#include "support/ScriptedDesktop.h"

QStringList ScriptedDesktop::runOpenPanel(QWidget *, const OpenPanel &)
{
    return openPanelAnswers.isEmpty() ? QStringList{} : openPanelAnswers.takeFirst();
}

std::optional<QString> ScriptedDesktop::runSavePanel(QWidget *, const QString &suggestedName)
{
    suggestedNames << suggestedName;
    return savePanelAnswers.isEmpty() ? std::nullopt : savePanelAnswers.takeFirst();
}

void ScriptedDesktop::showAlert(QWidget *, const QString &text, const QString &informativeText)
{
    alerts << Alert{text, informativeText};
}

int ScriptedDesktop::runModal(QDialog &dialog)
{
    return dialogScript ? dialogScript(dialog) : int(QDialog::Rejected);
}
