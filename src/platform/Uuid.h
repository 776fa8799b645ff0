#pragma once

#include <QString>

namespace brindle {

// A fresh identifier as 36 characters: upper-case hexadecimal digits and hyphens.
QString newUuidString();

} // namespace brindle
