#pragma once

#include <QFontMetricsF>
#include <QString>
#include <functional>
#include <vector>

namespace zerandi::pictures {

// A piece of a wrapped text: text.mid(start, length). The pieces of one text,
// in order, put together give the text back unchanged; a piece that starts a
// continuation line may begin with the blank it was broken at.
struct TextSpan {
    int start;
    int length;
};

// How wide a piece of text is drawn.
using TextMeasure = std::function<double(const QString&)>;

// Breaks running Chinese text between characters (never inside a Latin word
// or number, never before closing punctuation).
std::vector<TextSpan> WrapProse(const QString& text, const TextMeasure& measure, double width);
std::vector<TextSpan> WrapProse(const QString& text, const QFontMetricsF& metrics, double width);

// The piece as it is drawn: without the blanks it starts with.
QString DrawnPiece(const QString& text, TextSpan span);

}  // namespace zerandi::pictures
