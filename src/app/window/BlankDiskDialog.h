#pragma once

#include "disk/BlankDiskImage.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace brindle {

// The modal "New Blank Disk Image" dialog: a capacity and a format pop-up
// kept consistent with each other, and whether to add the disk to the player.
class BlankDiskDialog : public QDialog {
    Q_OBJECT
public:
    // With a startup snapshot set the disk set is the snapshot's, so the
    // disk cannot be added: the check box is then off and disabled.
    explicit BlankDiskDialog(bool startupSnapshotSet, QWidget *parent = nullptr);

    BlankDiskImage kind() const;
    BlankDiskFormat format() const;
    bool addToPlayer() const;
    // "Untitled." with the extension of the chosen kind and format.
    QString suggestedFileName() const;

    QComboBox *capacityMenu() const { return m_capacity; }
    QComboBox *formatMenu() const { return m_format; }
    QCheckBox *addToPlayerBox() const { return m_addToPlayer; }
    QPushButton *continueButton() const { return m_continue; }

    // Enables the formats that the chosen capacity takes and falls back to
    // ProDOS when the selected one is not among them. Does nothing without
    // a format menu.
    static void applyEnablingRule(const QComboBox &capacity, QComboBox *format);

private:
    QComboBox *m_capacity = nullptr;
    QComboBox *m_format = nullptr;
    QCheckBox *m_addToPlayer = nullptr;
    QPushButton *m_continue = nullptr;
};

} // namespace brindle
