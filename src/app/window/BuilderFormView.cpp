// The controls as a view of the form: each hands its edits to the form, and
// the form's changes are shown on them.
#include "app/window/Builder.h"

#include "model/DriveConfiguration.h"
#include "model/PlayerManifest.h"
#include "text/Intl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace brindle {

namespace {

// Shows a value on a control without the control taking it for an edit.
void showIndex(QComboBox *popUp, int index)
{
    if (popUp->currentIndex() != index)
        popUp->setCurrentIndex(index);
}

} // namespace

// Pop-ups are joined twice. currentIndexChanged also fires when showForm sets the index, so it
// goes through the guard; activated fires for a person's choice alone, after the index has
// changed, so the form already holds the new value when startupChanged, drivesChanged or
// speedChanged runs.
void Builder::bindControls()
{
    // Wraps a handler so that it is skipped while showForm is writing to the controls. The handler
    // is captured by value because the connections outlive this function.
    const auto edits = [this](auto edit) {
        return [this, edit](auto value) {
            if (!m_showingForm)
                edit(value);
        };
    };
    connect(slot, &QComboBox::currentIndexChanged, this, edits([this](int index) {
                if (const std::optional<qint64> chosen = driveConfiguration::slotAtIndex(index))
                    form.selectStartupSlot(*chosen);
            }));
    connect(slot, &QComboBox::activated, this, [this] { startupChanged(); });
    for (int k = 0; k < driveCounts.size(); ++k) {
        // The index is itself the number of drives; -1, a pop-up with no selection, counts as 0.
        connect(driveCounts[k], &QComboBox::currentIndexChanged, this,
                edits([this, k](int count) { form.selectDriveCount(k, std::max(0, count)); }));
        connect(driveCounts[k], &QComboBox::activated, this, [this] { drivesChanged(); });
    }
    connect(speed, &QComboBox::currentIndexChanged, this, edits([this](int index) {
                if (index >= 0 && index < emulationSpeed::allCases().size())
                    form.selectSpeed(emulationSpeed::allCases()[index]);
            }));
    connect(speed, &QComboBox::activated, this, [this] { speedChanged(); });
    connect(memory, &QComboBox::currentIndexChanged, this, edits([this](int index) {
                const QList<qint64> &choices = PlayerManifest::expansionMemoryChoices();
                if (index >= 0 && index < choices.size())
                    form.setExpansionMemoryKB(choices[index]);
            }));
    connect(fullScreen, &QCheckBox::toggled, this, edits([this](bool on) { form.setStartInFullScreen(on); }));
    // textChanged reports setText as well as typing, so this needs the guard too.
    connect(appName, &QLineEdit::textChanged, this, edits([this](const QString &text) { form.setName(text); }));
}

void Builder::showForm(PlayerForm::Changes changes)
{
    using Change = PlayerForm::Change;
    // The earlier value is kept because an edit made while showing can lead back here: the inner
    // call then puts back true, not false, and the outer one stays guarded.
    const bool wasShowing = std::exchange(m_showingForm, true);
    if (changes.testFlag(Change::rows))
        makeDiskRows();
    else if (changes.testFlag(Change::rowChoice))
        showRowChoices();
    if (changes.testFlag(Change::startupSlot))
        showIndex(slot, driveConfiguration::indexOfSlot(form.startupSlot()).value_or(-1));
    if (changes.testFlag(Change::drives)) {
        for (int k = 0; k < driveCounts.size(); ++k)
            showIndex(driveCounts[k], form.driveCounts()[size_t(k)]);
    }
    if (changes.testFlag(Change::speed))
        showIndex(speed, int(emulationSpeed::allCases().indexOf(form.speed())));
    // A size missing from the choices gives -1: the pop-up goes blank and the form keeps its
    // value.
    if (changes.testFlag(Change::memory))
        showIndex(memory, int(PlayerManifest::expansionMemoryChoices().indexOf(form.expansionMemoryKB())));
    if (changes.testFlag(Change::fullScreen))
        fullScreen->setChecked(form.startInFullScreen());
    // While a person types, the form already has the field's text; setting it again would throw
    // the cursor to the front at each key.
    if (changes.testFlag(Change::name) && appName->text() != form.name()) {
        appName->setText(form.name());
        appName->setCursorPosition(0);
    }
    if (changes.testFlag(Change::snapshot)) {
        // A snapshot restores its own speed and memory.
        const bool fixed = form.speedAndMemoryFixed();
        showSnapshotClearButton(form.startupSnapshot().has_value());
        speed->setEnabled(!fixed);
        memory->setEnabled(!fixed);
        speed->setToolTip(
            fixed
                //: Builder: User-visible label, instruction, or error message.
                ? text::localized("Builder", "The startup snapshot restores its captured speed.", "snapshotSpeedHint")
                : QString());
        // Only the cleared state is written here. With a snapshot, takeUnpackedSnapshot or
        // loadPlayer sets the label after the form has changed.
        if (!form.startupSnapshot()) {
            //: Builder: User-visible label, instruction, or error message.
            snapshotLabel->setText(text::localized("Builder", "No snapshot — normal startup", "normalStartup"));
            snapshotLabel->setToolTip(QString());
        }
    }
    // Runs whatever the flags say.
    showStartupDiskMarks();
    // Every way out must pass here, or later edits would be ignored.
    m_showingForm = wasShowing;
}

void Builder::setStartupSnapshot(const std::optional<QString> &snapshot)
{
    form.setStartupSnapshot(snapshot);
}

} // namespace brindle
