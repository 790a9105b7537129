#pragma once

#include <QString>

namespace zerandi::report {

// User text with its bidirectional control characters (embeddings,
// overrides, isolates and marks) shown as visible escapes, "<U+202E>", so
// that a note or a name cannot reorder the report's text around it.
QString WithVisibleBidiControls(const QString& text);

}  // namespace zerandi::report
