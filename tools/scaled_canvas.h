#pragma once

#include <QImage>
#include <cmath>

namespace zerandi::pictures {

// A white image for a picture of width × height pixels drawn `scale` times as
// fine; at scale 1 exactly the picture's own size.
inline QImage ScaledCanvas(int width, int height, double scale) {
    QImage image(static_cast<int>(std::lround(width * scale)), static_cast<int>(std::lround(height * scale)),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

}  // namespace zerandi::pictures
