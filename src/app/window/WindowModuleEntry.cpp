// The window module's entry (see WindowModule.h).
#include "app/WindowModule.h"
#include "app/window/WindowedStart.h"

#include <QObject>

namespace brindle {

namespace {

class WindowModuleEntry : public QObject, public WindowStart {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID BrindleWindowStart_iid)
    Q_INTERFACES(brindle::WindowStart)

public:
    int run(int &argc, char **argv, const std::function<void()> &whenShown) override
    {
        return runWindowed(argc, argv, whenShown);
    }
};

} // namespace
} // namespace brindle

#include "WindowModuleEntry.moc"
