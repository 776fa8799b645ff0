#pragma once

#include "app/window/FolderPlanModel.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class QTableView;

namespace brindle {

// The plan of New Players from Folder, shown before anything is made: the
// two folders, a table of the titles to untick, the files left out with
// their reasons, the choice to replace existing players, and the buttons to
// make the players or cancel.
class FolderPlanDialog : public QDialog {
    Q_OBJECT
public:
    FolderPlanDialog(QWidget *parent, const QString &folder, const QString &outputFolder, FolderPlanModel *model);

    FolderPlanModel *model() const { return m_model; }
    QTableView *table() const { return m_table; }
    QCheckBox *replaceBox() const { return m_replace; }
    QPushButton *makeButton() const { return m_make; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refreshMakeButton();

    FolderPlanModel *m_model;
    QTableView *m_table;
    QCheckBox *m_replace;
    QPushButton *m_make;
};

} // namespace brindle
