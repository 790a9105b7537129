/*
 * Checks the circuit catalogue: family order and titles, picture numbers that run across all
 * families, the file names and headings derived from a picture, and zero results for out-of-range
 * input.
 */
#include <gtest/gtest.h>

#include "engine/catalogue.h"

namespace zerandi {
namespace {

TEST(Catalogue, FamiliesInMenuOrder) {
    const auto& f = Families();
    EXPECT_EQ(f[0].title, "常用基准电路");
    EXPECT_EQ(f[3].title, "输入过压电路");
    EXPECT_EQ(f[9].title, "辅助供电电路");
    int pictures = 0;
    for (const FamilyInfo& info : f) {
        // Each family's pictures follow the last family's, so firstPicture is the running count
        // plus one.
        EXPECT_EQ(info.firstPicture, pictures + 1) << info.number;
        pictures += info.variantCount;
    }
    EXPECT_EQ(pictures, kPictureCount);
    EXPECT_EQ(FindFamily(0), nullptr);
    EXPECT_EQ(FindFamily(11), nullptr);
}

TEST(Catalogue, PictureNumbersAndFiles) {
    // Family 4 starts at picture 11, so its variant 5 is picture 15.
    EXPECT_EQ(PictureNumber(4, 5), 15);
    EXPECT_EQ(PictureNumber(6, 1), 19);
    EXPECT_EQ(PictureNumber(1, 1), 1);
    EXPECT_EQ(PictureNumber(10, 1), 23);
    EXPECT_EQ(PictureNumber(4, 6), 0);
    EXPECT_EQ(PictureNumber(4, 0), 0);
    EXPECT_EQ(PictureNumber(0, 1), 0);
    EXPECT_EQ(SchematicFileName(19), "a19.jpg");
    EXPECT_EQ(FormulaSheetFileName(19), "b19.jpg");
    for (int k = 1; k <= kPictureCount; ++k) {
        const FamilyVariant fv = VariantOfPicture(k);
        EXPECT_EQ(PictureNumber(fv.family, fv.variant), k);
    }
    // Picture 24 is past the last picture, so VariantOfPicture returns family 0 for it.
    EXPECT_EQ(VariantOfPicture(24).family, 0);
}

TEST(Catalogue, Headings) {
    EXPECT_EQ(SchematicHeading(1, 1), "基准电路-1");
    EXPECT_EQ(SchematicHeading(4, 4), "输入过压电路-4");
    EXPECT_EQ(FormulaSheetHeading(4, 4), "输入过压电路-4公式");
}

}  // namespace
}  // namespace zerandi
