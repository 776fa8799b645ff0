#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QDialog;
class QMimeData;
class QUrl;
class QWidget;

namespace brindle {

// Everything the builder window does that waits for a person or reaches
// outside the window. The program uses the Qt implementation (QtDesktop);
// tests use a scripted one, so every Builder operation runs without a person.
class Desktop {
public:
    virtual ~Desktop() = default;

    // What a panel chooses, for the folder it opens in: the folder of the last
    // choice of its kind in this run, or the home folder. Nothing is kept
    // between runs. `home` always opens in the home folder.
    enum class Place { home, disks, players, snapshots, pictures, collections, outputFolders, blankDisks };

    // What an open panel offers.
    struct OpenPanel {
        enum class Kind {
            files,   // plain files, filtered by `extensions`
            bundles, // folders named *.<extension> (players, snapshots), chosen like files
            folders, // one plain folder; `extensions` and the filters do not apply
        };
        Kind kind = Kind::files;
        QString title;
        QStringList extensions; // lower case, without the dot
        QString filterName;     // e.g. "Disk images"
        bool allowsMultiple = false;
        bool offersAllFiles = false; // an extra "all files" filter
        // What a file must also be to be chosen (for disks: one whose content
        // is a disk image); the panel refuses others with `refusal`, as it
        // refuses a typed file outside its types.
        std::function<bool(const QString &path)> accepts;
        QString refusal;
        Place place = Place::home;
    };
    // Runs a modal open panel; the chosen paths in the panel's order, or
    // empty when the person cancels.
    virtual QStringList runOpenPanel(QWidget *parent, const OpenPanel &panel) = 0;

    // What a save panel asks for.
    struct SavePanel {
        QString title; // none: the desktop's own title
        QString suggestedName;
        // A typed name that ends in none of these (lower case, without the
        // dot) gets the first one added, as the platform's panel adds it.
        QStringList extensions;
        // What the panel lists, files of the first extension (e.g. "Players").
        QString filterName;
        // What the panel does with a name that exists: asks whether to
        // replace it, or refuses it with `refusal` and stays open for another.
        enum class Existing { askToReplace, refuse };
        Existing existing = Existing::askToReplace;
        QString refusal;
        Place place = Place::home;
        // Further kinds of file the panel offers after the first, each its
        // own filter: choosing one adds its extension to a typed name that
        // ends in no offered one, and refuses an existing name with its own
        // `refusal`.
        struct OtherType {
            QString filterName;
            QString extension; // lower case, without the dot
            QString refusal;
        };
        QList<OtherType> otherTypes;
    };
    // Runs a modal save panel; the chosen path, or none when cancelled. An
    // existing file or folder at the path is chosen only once the person
    // confirmed its replacement in the panel, and never when it refuses
    // existing names.
    virtual std::optional<QString> runSavePanel(QWidget *parent, const SavePanel &panel) = 0;

    // The one error alert: a modal message box with `text`, `informativeText`
    // and a single OK button; returns when it is dismissed.
    virtual void showAlert(QWidget *parent, const QString &text, const QString &informativeText) = 0;

    // Asks whether to stop the work in progress: a modal question with
    // `text`, `informativeText`, a button `stopTitle` and a default button
    // `goOnTitle`. True when the person chose to stop.
    virtual bool askToStopWork(QWidget *parent, const QString &text, const QString &informativeText,
                               const QString &stopTitle, const QString &goOnTitle) = 0;

    // Asks whether to save unsaved changes before they are given up: a modal
    // question with `text` and `informativeText` and the buttons Save, Don't
    // Save and Cancel (the default, and Escape).
    enum class UnsavedChanges { save, discard, cancel };
    virtual UnsavedChanges askToSaveChanges(QWidget *parent, const QString &text, const QString &informativeText) = 0;

    // Runs a dialog modally and returns its result (QDialog::Accepted or Rejected).
    virtual int runModal(QDialog &dialog) = 0;

    // Whether the Alt (Option) key is held right now.
    virtual bool isAltHeld() const = 0;

    // Shows a file in the desktop's file manager. Never fails and never blocks.
    virtual void revealFile(const QString &path) = 0;

    // Opens a folder in the desktop's file manager, showing what is in it.
    // Never fails and never blocks; without a file manager nothing opens.
    virtual void openFolder(const QString &path) = 0;

    // Whether `window` is the one the person works in right now.
    virtual bool isActiveWindow(const QWidget *window) const = 0;
    // Tells a person who works elsewhere that something of `window` has
    // ended: the window asks for attention, and the desktop shows a
    // notification with `title` and `message` where it can. Never blocks.
    virtual void notify(QWidget *window, const QString &title, const QString &message) = 0;

    // Opens an address (a web page, a local page) in the desktop's own
    // viewer. Never blocks; without a viewer nothing opens.
    virtual void openUrl(const QUrl &url) = 0;

    // The executables of the running processes (absolute paths).
    virtual QStringList runningExecutables() const = 0;

    // Starts `executable` with `arguments`, detached, and removes `folder`
    // once it has ended, also when the builder has quit before. Throws an
    // Error when it cannot be started; the folder is then left to the caller.
    virtual void startTemporaryPlayer(const QString &executable, const QStringList &arguments,
                                      const QString &folder) = 0;

    // The clipboard's current contents (owned by the desktop; may be null).
    virtual const QMimeData *clipboardContents() const = 0;

    // The icon the desktop shows for a file or folder.
    virtual QIcon workspaceIcon(const QString &path) const = 0;
};

} // namespace brindle
