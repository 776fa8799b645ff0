#pragma once

#include <QString>

class QMessageBox;

namespace brindle::alertText {

// Makes an alert about as wide as the platform's own (420 points of text),
// so that its message keeps to few lines.
void widen(QMessageBox &box);

// An alert's text in which a path (from a "/" that opens a quote or a line
// to the quote's or the line's end) may break only after its slashes: spaces and hyphens inside
// it stay together, and each "/" is followed by a zero-width break.
QString breakingPathsAtSlashes(const QString &text);

} // namespace brindle::alertText
