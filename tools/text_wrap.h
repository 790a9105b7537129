#pragma once

#include <QFontMetricsF>
#include <QString>
#include <vector>

namespace zerandi::pictures {

// A piece of a wrapped text: text.mid(start, length). The pieces of one text,
// in order, put together give the text back unchanged; a piece that starts a
// continuation line may begin with the blank it was broken at.
struct TextSpan {
    int start;
    int length;
};

// Breaks a formula before a binary operator, preferring the outermost
// bracket level, so that every piece fits `firstWidth` (first line) or
// `nextWidth` (continuation lines) when drawn without its leading blank.
std::vector<TextSpan> WrapFormula(const QString& text, const QFontMetricsF& metrics, double firstWidth,
                                  double nextWidth);

// Breaks running Chinese text between characters (never inside a Latin word
// or number, never before closing punctuation).
std::vector<TextSpan> WrapProse(const QString& text, const QFontMetricsF& metrics, double width);

// The piece as it is drawn: without the blanks it starts with.
QString DrawnPiece(const QString& text, TextSpan span);

}  // namespace zerandi::pictures
