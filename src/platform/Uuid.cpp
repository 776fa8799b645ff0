#include "platform/Uuid.h"

#include <QUuid>

namespace brindle {

QString newUuidString()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace brindle
