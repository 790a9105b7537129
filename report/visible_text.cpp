/*
 * Copies a string one UTF-16 unit at a time, replacing each bidirectional mark, embedding,
 * override or isolate with an upper-case hex escape such as "<U+202E>" and keeping every other
 * unit as it is.
 */
#include "visible_text.h"

namespace zerandi::report {

namespace {

bool IsBidiControl(char16_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

QString WithVisibleBidiControls(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (IsBidiControl(c.unicode()))
            out += QStringLiteral("<U+%1>").arg(static_cast<unsigned>(c.unicode()), 4, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

}  // namespace zerandi::report
