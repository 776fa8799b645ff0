// Placeholder until the snapshot reader lands: every snapshot operation
// reports that snapshots are not supported by this build yet.
#include "model/PlayerManifest.h"
#include "snapshot/PlayerSnapshot.h"

namespace brindle {

namespace {
[[noreturn]] void unsupported()
{
    throw PlayerManifest::failure(QStringLiteral("Startup snapshots are not supported by this build yet."));
}
} // namespace

PlayerSnapshot PlayerSnapshot::read(const QString &) { unsupported(); }
QString PlayerSnapshot::digest(const QString &) { unsupported(); }
void PlayerSnapshot::extract(const QString &, const QString &, const QString &) const { unsupported(); }
void PlayerSnapshot::checkCore(const QString &, const QString &) { unsupported(); }
qint64 PlayerSnapshot::capturedExpansionMemoryKB(const QString &) const { unsupported(); }
PlayerSnapshot PlayerSnapshot::decode(const QByteArray &, const QString &) { unsupported(); }
QByteArray PlayerSnapshot::encode() const { unsupported(); }

} // namespace brindle
