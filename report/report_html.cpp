/*
 * Cuts overlong unspaced runs out of free text, then escapes it.
 */
#include "report_html.h"

namespace zerandi::report::html {

QString FreeText(std::string_view s) {
    const QString text = Q(s);
    QString out;
    out.reserve(text.size());
    qsizetype run = 0, cut = 0;
    // At a space or the end, a run that lost characters gets a note with its full length: 450 cut
    // after 400.
    const auto endRun = [&]() {
        if (cut > 0) out += QStringLiteral("…（此处连续 %1 个字符无空格，已截断）").arg(run);
        run = cut = 0;
    };
    for (QChar c : text) {
        if (c.isSpace()) {
            endRun();
            out += c;
            continue;
        }
        if (++run > kLongestWord) {
            ++cut;
            continue;
        }
        out += c;
    }
    endRun();
    return WithVisibleBidiControls(out).toHtmlEscaped();
}

}  // namespace zerandi::report::html
