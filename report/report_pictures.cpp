/*
 * Draws a variant's schematic and formula sheet at print resolution, each paired with its size in
 * picture pixels.
 */
#include "report_pictures.h"

#include "engine/catalogue.h"
#include "schematic_image.h"
#include "schematics.h"
#include "sheet_content.h"
#include "sheet_image.h"

namespace zerandi::report {

namespace {

// Dividing by the scale, 300/96 = 3.125, turns a 3125-pixel-wide image back into 1000 picture
// pixels.
PrintPicture AtPrintSize(const QImage& image, double scale) { return {image, QSizeF(image.size()) / scale}; }

}  // namespace

PrintPictures DrawPrintPictures(int family, int variant, const QString& fontFamily) {
    constexpr double kScale = kPrintDpi / kPictureDpi;
    const int picture = PictureNumber(family, variant);
    const QString heading = QString::fromStdString(SchematicHeading(family, variant));
    const auto schematic =
        pictures::RenderSchematic(pictures::SchematicOfPicture(picture), heading, fontFamily, kScale);
    const auto sheet = pictures::RenderSheet(pictures::SheetContentOfPicture(picture), fontFamily, kScale);
    return {AtPrintSize(schematic.image, kScale), AtPrintSize(sheet.image, kScale)};
}

}  // namespace zerandi::report
