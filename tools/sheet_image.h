#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

#include "sheet_content.h"

namespace zerandi::pictures {

inline constexpr int kSheetWidth = 560;
inline constexpr int kSheetMinHeight = 404;
inline constexpr int kSheetMaxHeight = 573;

struct RenderedSheet {
    QImage image;
    QStringList text;  // one entry per line of content, put together from the pieces drawn
    bool fits = true;  // false when even the smallest type overflows the page
};

// Lays the sheet out at the largest type size (down to a floor) at which it
// fits the maximum height, and paints it.
RenderedSheet RenderSheet(const std::vector<SheetLine>& content, const QString& fontFamily);

}  // namespace zerandi::pictures
