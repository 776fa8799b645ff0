// Files and pictures handed to the builder from outside: drops on the
// window, the Edit menu's Paste, and the desktop's request to open a player.
#include "app/window/Builder.h"

#include "app/DiskImageChoice.h"
#include "app/window/Desktop.h"
#include "app/window/DropRouting.h"
#include "app/window/PlayerDropView.h"
#include "disk/DiskImageDevice.h"
#include "platform/Error.h"
#include "platform/WorkProgress.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMimeData>

namespace brindle {

void Builder::acceptDroppedFiles(const QStringList &paths)
{
    processDroppedFiles(dropRouting::sortDrop(paths, diskImageDevice::extensions()), {});
}

void Builder::processDroppedFiles(QStringList paths, QStringList unhandled)
{
    // The routing may pause at a picture and go on later: it holds the
    // builder weakly and ends quietly once it is gone.
    QPointer<Builder> self(this);
    auto handlers = std::make_shared<dropRouting::Handlers>();
    handlers->diskExtensions = diskImageDevice::extensions();
    handlers->openPlayer = [self](const QString &path) { return self && self->openPlayerOverEdits(path, false); };
    // Unpacked as long work; a stop is no failure to list.
    handlers->selectSnapshotLater = [self](const QString &path, std::function<void(bool)> taken) {
        if (!self)
            return;
        self->selectSnapshotInBackground(path, [taken](const std::optional<Error> &failure) {
            taken(!failure || workProgress::isCancellation(*failure));
        });
    };
    handlers->appendDisks = [self](const QStringList &paths) {
        if (self)
            self->appendDroppedDisks(paths);
    };
    handlers->selectIcon = [self](const QImage &picture, std::function<void(bool)> completion) {
        if (self)
            self->selectIconImage(picture, std::move(completion));
    };
    handlers->showError = [self](const QString &message) {
        if (self)
            self->showError(message);
    };
    handlers->alive = [self] { return !self.isNull(); };
    dropRouting::process(handlers, std::move(paths), std::move(unhandled));
}

void Builder::paste()
{
    if (const QMimeData *data = desktop.clipboardContents()) {
        const QImage picture = PlayerDropView::picture(*data);
        if (!picture.isNull()) {
            selectIconImage(picture, {});
            return;
        }
    }
    // Otherwise an ordinary paste into the text field being edited, if any.
    auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (field && window && field->window() == window && !field->isReadOnly())
        field->paste();
}

bool Builder::applicationOpenFiles(const QStringList &paths)
{
    // Disk images handed over (a file manager's Open With, `brindle game.woz`)
    // join the player as dropped ones do.
    if (!paths.isEmpty() && std::all_of(paths.begin(), paths.end(), diskImageChoice::hasDiskImageName)) {
        QStringList disks;
        for (const QString &path : paths)
            disks.append(QFileInfo(path).absoluteFilePath());
        if (window && isWorking()) {
            m_disksAfterWork.append(disks); // added once the work has ended
        } else if (window) {
            window->raise();
            window->activateWindow();
            appendDroppedDisks(disks);
        } else {
            pendingDisks.append(disks);
        }
        return true;
    }
    if (paths.size() != 1)
        return false;
    const QString player = QFileInfo(paths.first()).absoluteFilePath();
    if (window && isWorking()) {
        m_openAfterWork = player; // opened once the work has ended
    } else if (window) {
        window->raise();
        window->activateWindow();
        openPlayerOverEdits(player, true);
    } else {
        pendingPlayer = player;
    }
    return true;
}

} // namespace brindle
