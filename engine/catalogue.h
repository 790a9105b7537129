#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zerandi {

// One template-circuit family as the menu and the window title show it.
struct FamilyInfo {
    int number;                // CircuitFamily, 1..10
    std::string_view title;    // menu caption and title text
    std::string_view meaning;  // English gloss, for help texts
    int variantCount;
    int firstPicture;  // global picture number of variant 1
};

inline constexpr int kFamilyCount = 10;

// The number of variants, one picture each: as many as there are variant
// records (engine/variants/).
int PictureCount();
inline const int kPictureCount = PictureCount();

// Made from the family records.
const std::array<FamilyInfo, kFamilyCount>& Families();

// nullptr when the number is outside 1..10.
const FamilyInfo* FindFamily(int family);

// Global picture number 1..kPictureCount of (family, variant); 0 when the pair names no variant.
int PictureNumber(int family, int variant);

// Inverse of PictureNumber; {0, 0} for a number outside 1..kPictureCount.
struct FamilyVariant {
    int family;
    int variant;
};
FamilyVariant VariantOfPicture(int picture);

std::string SchematicFileName(int picture);     // "a<k>.jpg"
std::string FormulaSheetFileName(int picture);  // "b<k>.jpg"

// Heading drawn on a schematic: family title, hyphen, variant (family 1 drops "常用").
std::string SchematicHeading(int family, int variant);
// Heading of a formula sheet: family title, hyphen, variant and "公式".
std::string FormulaSheetHeading(int family, int variant);

}  // namespace zerandi
