#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "sheet_content.h"

namespace zerandi::pictures {

inline constexpr int kSheetMinWidth = 405;
inline constexpr int kSheetMaxWidth = 560;
inline constexpr int kSheetMinHeight = 404;
inline constexpr int kSheetMaxHeight = 573;

// A formula as the sheet sets it: the formula table's entry and the formula
// text that each drawn line stands for.
struct SheetFormula {
    const Expression* expression = nullptr;
    std::vector<std::string> lineSources;
};

struct RenderedSheet {
    QImage image;
    QStringList text;                    // one entry per line of content, as plain text
    std::vector<SheetFormula> formulas;  // in reading order
    bool fits = true;                    // false when even the smallest type overflows the page
};

// Sets the sheet at the largest type (within limits) at which it fits the
// page, as wide as its widest formula needs, and paints it. `pixelScale`
// multiplies the pixels of the painted image only, not the layout.
RenderedSheet RenderSheet(const std::vector<SheetLine>& content, const QString& fontFamily, double pixelScale = 1);

}  // namespace zerandi::pictures
