#include "app/window/OpenRequests.h"

#include "app/window/Builder.h"
#include "app/window/SingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QFileOpenEvent>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

namespace brindle::openRequests {

namespace {

class FileOpenWatcher : public QObject {
public:
    explicit FileOpenWatcher(Builder &builder)
        : QObject(&builder)
        , m_builder(&builder)
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == qApp && event->type() == QEvent::FileOpen && m_builder) {
            const QString path = static_cast<QFileOpenEvent *>(event)->file();
            if (!path.isEmpty())
                m_builder->applicationOpenFiles({path});
            return true;
        }
        return false;
    }

private:
    QPointer<Builder> m_builder;
};

} // namespace

QStringList fromArguments(const QStringList &arguments)
{
    // The export's options mean nothing to the window and are passed over
    // with their values, like any other word that starts with a dash.
    static const QStringList optionsWithValues{"--template", "--output", "--boot-slot", "--name", "--snapshot"};
    QStringList paths;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (optionsWithValues.contains(argument))
            ++i;
        else if (!argument.isEmpty() && !argument.startsWith(QLatin1Char('-')))
            paths << QDir::current().absoluteFilePath(argument);
    }
    return paths;
}

std::unique_ptr<SingleInstance> serve(Builder &builder, const QString &socketName)
{
    QPointer<Builder> target(&builder);
    auto instance = std::make_unique<SingleInstance>([target](const QStringList &paths) {
        if (!target)
            return false;
        if (paths.isEmpty()) { // a plain second start: show the window that is there
            if (target->window) {
                target->window->raise();
                target->window->activateWindow();
            }
            return true;
        }
        if (paths.size() != 1)
            return target->applicationOpenFiles(paths);
        // Opening may show an alert and wait for a person; the other start
        // has its answer before that.
        QTimer::singleShot(0, target, [target, paths] {
            if (target)
                target->applicationOpenFiles(paths);
        });
        return true;
    });
    if (!instance->listen(socketName))
        return nullptr;
    return instance;
}

void watchFileOpenEvents(Builder &builder)
{
    qApp->installEventFilter(new FileOpenWatcher(builder));
}

} // namespace brindle::openRequests
