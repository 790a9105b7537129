/*
 * Renders every schematic once into a vector shared by the suite and checks the shapes each
 * drawing reports. No label may overlap another label, a symbol, a terminal or a wire. Each
 * quantity that the formulas read or the layout's input rows show needs a label. Every shape stays
 * inside the drawing area. No junction dot joins more than three connections. RequiredNames builds
 * the expected label set from the formula table and the variant layout, mapping names through
 * DrawingName.
 */
#include <QRectF>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "cjk_font.h"
#include "engine/catalogue.h"
#include "engine/formula_table.h"
#include "engine/variant_layout.h"
#include "schematic_image.h"
#include "schematic_junctions.h"
#include "schematics.h"

namespace {

using zerandi::pictures::DrawnShape;
using Kind = DrawnShape::Kind;

// A quantity as the drawing names it: the limits of a zener or of VCC are one part.
std::string DrawingName(std::string name) {
    // E.g. "Vzmax" and "VZ" both map to "Vz", so one label on the zener covers its centre value
    // and its limits.
    if (name == "VZ" || name == "Vzmin" || name == "Vzmax") return "Vz";
    if (name == "VCCmax" || name == "VCCmin") return "VCC";
    return name;
}

// What a reader must find on schematic k: every quantity its formulas read
// and every input row its layout shows, but the reference's tolerance and
// the zener's drift, which are no parts.
std::set<std::string> RequiredNames(int k) {
    // A set, because the three formulas of every point and the layout rows name the same
    // quantities many times.
    std::set<std::string> names;
    const zerandi::FamilyVariant fv = zerandi::VariantOfPicture(k);
    for (const zerandi::PointFormulas& p : zerandi::FindFormulas(fv.family, fv.variant)->points)
        for (const zerandi::Expression* e : {&p.centre, &p.maximum, &p.minimum})
            for (zerandi::Symbol s : e->UsedSymbols())
                if (s != zerandi::Symbol::a && s != zerandi::Symbol::drift && s != zerandi::Symbol::temperature)
                    names.insert(DrawingName(std::string(zerandi::InfoOf(s).name)));
    for (const zerandi::LayoutRow& row : zerandi::FindVariantLayout(fv.family, fv.variant)->rows) {
        // A reference row always requires "VREF" whatever its caption; rows with no caption or of
        // Drift kind require nothing.
        if (row.kind == zerandi::RowKind::Reference) names.insert("VREF");
        else if (!row.caption.empty() && row.kind != zerandi::RowKind::Drift)
            names.insert(DrawingName(std::string(row.caption)));
    }
    return names;
}

class SchematicDrawingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const QString family = zerandi::pictures::FindCjkFontFamily();
        // Picture k is stored at index k - 1, which Picture reads back, so rendering must go from
        // 1 upward without gaps.
        for (int k = 1; k <= zerandi::kPictureCount; ++k)
            rendered_.push_back(
                zerandi::pictures::RenderSchematic(zerandi::pictures::SchematicOfPicture(k), "", family));
    }
    static const zerandi::pictures::RenderedSchematic& Picture(int k) {
        return rendered_[static_cast<std::size_t>(k - 1)];
    }
    static inline std::vector<zerandi::pictures::RenderedSchematic> rendered_;
};

// Used only to name the other shape's kind in failure messages.
const char* KindName(Kind k) {
    switch (k) {
    case Kind::Label: return "label";
    case Kind::Body: return "symbol";
    case Kind::Port: return "terminal";
    case Kind::Wire: return "wire";
    }
    // Reached only for a kind outside the four cases above.
    return "";
}

TEST_F(SchematicDrawingTest, LabelsTouchNoOtherLabelSymbolTerminalOrWire) {
    for (int k = 1; k <= zerandi::kPictureCount; ++k) {
        SCOPED_TRACE("schematic a" + std::to_string(k));
        const std::vector<DrawnShape>& shapes = Picture(k).shapes;
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            if (shapes[i].kind != Kind::Label) continue;
            for (std::size_t j = 0; j < shapes.size(); ++j) {
                // A label checked against a lower-indexed label was already checked as that pair's
                // other side, so each label pair is tested once; labels against other kinds are
                // checked for every j.
                if (j == i || (shapes[j].kind == Kind::Label && j < i)) continue;
                EXPECT_FALSE(shapes[i].rect.intersects(shapes[j].rect))
                    << "\"" << shapes[i].text << "\" touches " << KindName(shapes[j].kind) << " \"" << shapes[j].text
                    << "\" " << shapes[j].rect.x() << "," << shapes[j].rect.y() << " " << shapes[j].rect.width() << "x"
                    << shapes[j].rect.height() << " vs " << shapes[i].rect.x() << "," << shapes[i].rect.y() << " "
                    << shapes[i].rect.width() << "x" << shapes[i].rect.height();
            }
        }
    }
}

TEST_F(SchematicDrawingTest, EveryQuantityOfTheFormulasAndInputRowsIsOnTheDrawing) {
    for (int k = 1; k <= zerandi::kPictureCount; ++k) {
        SCOPED_TRACE("schematic a" + std::to_string(k));
        std::set<std::string> labels;
        for (const DrawnShape& s : Picture(k).shapes)
            if (s.kind == Kind::Label) labels.insert(s.text);
        // count gives 0 or 1 on a set, so a missing label fails with its name.
        for (const std::string& name : RequiredNames(k)) EXPECT_TRUE(labels.count(name)) << name;
    }
}

TEST_F(SchematicDrawingTest, EveryDrawingFitsItsAreaAndHasNoFourWayJunction) {
    for (int k = 1; k <= zerandi::kPictureCount; ++k) {
        SCOPED_TRACE("schematic a" + std::to_string(k));
        const auto& picture = Picture(k);
        EXPECT_TRUE(picture.fits);
        // The whole rectangle of every shape, labels included, must lie inside the drawing area,
        // not only its corner.
        for (const DrawnShape& s : picture.shapes) EXPECT_TRUE(picture.drawingArea.contains(s.rect)) << s.text;
        const zerandi::pictures::Schematic& schematic = zerandi::pictures::SchematicOfPicture(k);
        for (zerandi::pictures::GridPoint dot : zerandi::pictures::JunctionDots(schematic))
            EXPECT_LE(zerandi::pictures::ConnectionCount(schematic, dot), 3) << dot.x << "," << dot.y;
    }
}

}  // namespace
