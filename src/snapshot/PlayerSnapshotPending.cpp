// Placeholder until the LZFSE decoder lands: the operations that look inside
// snapshot entries report that this build cannot do so yet.
#include "model/PlayerManifest.h"
#include "snapshot/PlayerSnapshot.h"

namespace brindle {

namespace {
[[noreturn]] void unsupported()
{
    throw PlayerManifest::failure(QStringLiteral("Startup snapshots are not supported by this build yet."));
}
} // namespace

void PlayerSnapshot::extract(const QString &, const QString &, const QString &) const { unsupported(); }
void PlayerSnapshot::checkCore(const QString &, const QString &) { unsupported(); }
qint64 PlayerSnapshot::capturedExpansionMemoryKB(const QString &) const { unsupported(); }

} // namespace brindle
