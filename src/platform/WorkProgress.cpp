#include "platform/WorkProgress.h"

namespace brindle::workProgress {

namespace {

const QString cancellationDomain = QStringLiteral("Cancelled");

} // namespace

Error cancelled()
{
    return Error(cancellationDomain, 0, QStringLiteral("The work was cancelled."));
}

bool isCancellation(const Error &error)
{
    return error.domain() == cancellationDomain;
}

} // namespace brindle::workProgress
