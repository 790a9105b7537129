/*
 * Sets running text as one MathBox. The text is scanned for words of ASCII letters and digits that
 * start with a letter. A word that names a formula quantity is typeset through
 * MathTypesetter::Symbol, and every other character gathers into plain runs in the given font.
 * Each run is appended in reading order, and a pending plain run is flushed before each symbol.
 */
#include "rich_text.h"

#include <QFontMetricsF>

#include "engine/symbols.h"

namespace zerandi::pictures {

namespace {

// Accented and other non-ASCII letters end a word, and they go into plain text.
bool IsLatin(QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); }

}  // namespace

bool IsQuantityName(const QString& word) {
    static const QStringList results{"Vo", "VI", "VPFC", "VFAN"};
    return FindSymbol(word.toStdString()).has_value() || results.contains(word);
}

RichText::RichText(QFont font, const MathTypesetter& math) : font_(std::move(font)), math_(math) {}

MathBox RichText::Box(const QString& text) const {
    const QFontMetricsF m(font_);
    MathBox box;
    box.ascent = m.ascent();
    box.descent = m.descent();
    QString plain;
    auto flush = [&] {
        if (plain.isEmpty()) return;
        MathBox run;
        run.width = m.horizontalAdvance(plain);
        run.ascent = m.ascent();
        run.descent = m.descent();
        run.pieces.push_back({MathPiece::Kind::Text, font_, plain, QPointF(0, 0), {}, 1});
        box.Append(run);
        plain.clear();
    };
    for (int i = 0; i < text.size();) {
        // A leading digit goes to plain text on its own, so in "2R1" the letters after it start
        // the word R1.
        if (!IsLatin(text[i]) || text[i].isDigit()) {
            plain += text[i++];
            continue;
        }
        int end = i;
        while (end < text.size() && IsLatin(text[end])) ++end;
        const QString word = text.mid(i, end - i);
        if (IsQuantityName(word)) {
            flush();
            box.Append(math_.Symbol(word.toStdString()));
        } else {
            plain += word;
        }
        i = end;
    }
    flush();
    return box;
}

}  // namespace zerandi::pictures
