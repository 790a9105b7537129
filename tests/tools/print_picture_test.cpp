#include <QImage>
#include <gtest/gtest.h>

#include <cstdlib>

#include "cjk_font.h"
#include "engine/catalogue.h"
#include "schematic_image.h"
#include "schematics.h"
#include "sheet_content.h"
#include "sheet_image.h"

namespace {

// 300 dpi from pictures laid out at 96.
constexpr double kPrintScale = 300.0 / 96.0;

// Mean difference per channel (0..255) of two images of one size.
double MeanDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            sum += std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col])) +
                   std::abs(qBlue(p[col]) - qBlue(q[col]));
    }
    return sum / (3.0 * x.width() * x.height());
}

// Drawn for print, a picture is the same drawing as on screen, only finer:
// scaled back down it matches the 96-dpi picture, which stays as it was.
TEST(PrintPicture, IsTheScreenPictureAtThreeHundredDpi) {
    const QString family = zerandi::pictures::FindCjkFontFamily();
    ASSERT_FALSE(family.isEmpty());
    for (int k = 1; k <= zerandi::kPictureCount; ++k) {
        SCOPED_TRACE("picture " + std::to_string(k));
        const zerandi::FamilyVariant fv = zerandi::VariantOfPicture(k);
        const QString heading = QString::fromStdString(zerandi::SchematicHeading(fv.family, fv.variant));
        const auto& schematic = zerandi::pictures::SchematicOfPicture(k);
        const auto content = zerandi::pictures::SheetContentOfPicture(k);
        const QImage screen[] = {zerandi::pictures::RenderSchematic(schematic, heading, family).image,
                                 zerandi::pictures::RenderSheet(content, family).image};
        const QImage print[] = {zerandi::pictures::RenderSchematic(schematic, heading, family, kPrintScale).image,
                                zerandi::pictures::RenderSheet(content, family, kPrintScale).image};
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(print[i].width(), screen[i].width() * kPrintScale, 0.5);
            EXPECT_NEAR(print[i].height(), screen[i].height() * kPrintScale, 0.5);
            // Compared at a quarter of the screen size, where hinting and antialiasing
            // no longer tell them apart but a shifted or missing part still would.
            const QSize coarse = screen[i].size() / 4;
            const QImage a = print[i].scaled(coarse, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            const QImage b = screen[i].scaled(coarse, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            // The same drawing differs by under 3, another picture by about 13.
            EXPECT_LT(MeanDifference(a, b), 5.0) << (i == 0 ? "schematic" : "sheet");
        }
    }
}

}  // namespace
