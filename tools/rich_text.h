#pragma once

#include <QFont>
#include <QString>

#include "math_render.h"

namespace zerandi::pictures {

// Running text in which the names of formula quantities (VREF, Vzmax, VD1,
// R1 …) are set as the formulas set them, so a sheet names each quantity one way.
class RichText {
public:
    RichText(QFont font, const MathTypesetter& math);

    double Width(const QString& text) const { return Box(text).width; }
    MathBox Box(const QString& text) const;

private:
    QFont font_;
    const MathTypesetter& math_;
};

// True when a word of running text is the name of a formula quantity or result.
bool IsQuantityName(const QString& word);

}  // namespace zerandi::pictures
