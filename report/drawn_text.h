#pragma once

#include <QSizeF>
#include <QStringList>
#include <functional>

class QPainter;

namespace zerandi::report {

// The strings a painting draws, in the order it draws them: what a PDF's text
// layer holds for it.
QStringList TextDrawnBy(const std::function<void(QPainter&)>& paint, QSizeF size);

}  // namespace zerandi::report
