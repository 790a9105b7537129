#pragma once

#include <QFont>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <string>
#include <vector>

#include "math_tree.h"

namespace zerandi::pictures {

// Something drawn, relative to the left end of a box's baseline.
struct MathPiece {
    enum class Kind { Text, Stroke, Fill };
    Kind kind = Kind::Text;
    QFont font;
    QString text;
    QPointF at;         // Text: where its baseline starts
    QPainterPath path;  // Stroke and Fill
    double pen = 1;     // Stroke: line width
};

// A typeset piece: its extent around the baseline and what it draws.
struct MathBox {
    double width = 0;
    double ascent = 0;   // above the baseline
    double descent = 0;  // below it
    std::vector<MathPiece> pieces;

    // Puts `other` to the right of what is there, its baseline raised by `rise`.
    void Append(const MathBox& other, double rise = 0);
    void Paint(QPainter& painter, QPointF baselineLeft) const;
};

// One line of a typeset formula and the formula text it stands for.
struct MathLine {
    MathBox box;
    std::string source;
};

// Typesets formulas in one font family, `size` pixels high at the outer
// level; fractions inside fractions step down in size. Signs are drawn as
// lines, never taken from the font, so their spacing is the same in every font.
class MathTypesetter {
public:
    MathTypesetter(QString family, double size);

    MathBox Layout(const MathNode& node) const { return Layout(node, 0); }
    // A formula symbol or result name, as in the formulas (VREF with its subscript).
    MathBox Symbol(const std::string& name) const { return Layout(SymbolNode(name), 0); }
    // An = sign with its spacing.
    MathBox Equals() const;

    // Breaks the outermost items of a formula into lines: before a + or −
    // when that suffices, else also before a product sign; never inside a
    // bracket, a fraction or a denominator. Each piece fits its width unless
    // a single term is wider.
    std::vector<MathLine> Lines(const MathNode& root, double firstWidth, double nextWidth) const;

    double Size() const { return size_; }

private:
    double SizeAt(int level) const;
    QFont Font(int level, bool italic) const;
    double Axis(int level) const;  // height of the fraction bar and the signs over the baseline

    MathBox Layout(const MathNode& node, int level) const;
    MathBox SymbolBox(const MathNode& node, int level) const;
    MathBox NumberBox(const std::string& text, int level) const;
    MathBox OperatorBox(const std::string& sign, int level, bool leading = false) const;
    MathBox FractionBox(const MathNode& node, int level) const;
    MathBox FencedBox(const MathNode& node, int level) const;

    QString family_;
    double size_;
};

}  // namespace zerandi::pictures
