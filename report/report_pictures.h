#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

namespace zerandi::report {

// The pictures of the program are laid out at 96 pixels per inch; a report
// prints them at 300.
inline constexpr double kPictureDpi = 96;
inline constexpr double kPrintDpi = 300;

struct PrintPicture {
    QImage image;  // at kPrintDpi
    QSizeF size;   // the picture's own size, in 96-dpi pixels
};

// The schematic (a-picture) and the formula sheet (b-picture) of a variant,
// drawn afresh by the code that draws the program's pictures.
struct PrintPictures {
    PrintPicture schematic;
    PrintPicture sheet;
};
PrintPictures DrawPrintPictures(int family, int variant, const QString& fontFamily);

}  // namespace zerandi::report
