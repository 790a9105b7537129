#include <QImage>
#include <algorithm>
#include <gtest/gtest.h>

#include "cjk_font.h"
#include "engine/catalogue.h"
#include "engine/formula_table.h"
#include "math_render.h"
#include "math_tree.h"
#include "sheet_content.h"
#include "sheet_image.h"

namespace {

using zerandi::Expression;

// Same tree: the same operations on the same symbols and literals, in the same order.
bool SameTree(const Expression& a, int i, const Expression& b, int j) {
    const Expression::Node& x = a.Nodes()[static_cast<std::size_t>(i)];
    const Expression::Node& y = b.Nodes()[static_cast<std::size_t>(j)];
    if (x.kind != y.kind) return false;
    switch (x.kind) {
    case Expression::NodeKind::Number: return x.literal == y.literal;
    case Expression::NodeKind::Symbol: return x.symbol == y.symbol;
    default: return SameTree(a, x.left, b, y.left) && SameTree(a, x.right, b, y.right);
    }
}

bool SameTree(const Expression& a, const Expression& b) { return SameTree(a, a.Root(), b, b.Root()); }

std::string Joined(const std::vector<std::string>& pieces) {
    std::string s;
    for (const std::string& p : pieces) s += p;
    return s;
}

class SheetLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { family_ = zerandi::pictures::FindCjkFontFamily(); }
    static inline QString family_;
};

// The drawn formulas are the table's: parsed back from the pieces each drawn
// line stands for, every one gives the same tree, in the table's order.
TEST_F(SheetLayoutTest, TypesetFormulasParseBackToTheFormulaTable) {
    ASSERT_FALSE(family_.isEmpty());
    for (const zerandi::VariantFormulas& v : zerandi::FormulaTable()) {
        const int k = zerandi::PictureNumber(v.family, v.variant);
        SCOPED_TRACE("sheet " + std::to_string(k));
        const auto sheet = zerandi::pictures::RenderSheet(zerandi::pictures::SheetContentOfPicture(k), family_);
        std::vector<const Expression*> expected;
        for (const zerandi::PointFormulas& p : v.points)
            expected.insert(expected.end(), {&p.centre, &p.maximum, &p.minimum});
        ASSERT_EQ(sheet.formulas.size(), expected.size());
        for (std::size_t f = 0; f < expected.size(); ++f) {
            const std::string source = Joined(sheet.formulas[f].lineSources);
            SCOPED_TRACE(expected[f]->Text() + "  drawn as  " + source);
            EXPECT_EQ(sheet.formulas[f].expression, expected[f]);
            EXPECT_TRUE(SameTree(Expression(source), *expected[f]));
        }
    }
}

// A line breaks only between the outermost terms, at + or − while that is
// enough, and whatever the width the pieces still give the formula back.
TEST_F(SheetLayoutTest, FormulaLinesBreakBetweenOutermostTermsOnly) {
    const zerandi::pictures::MathTypesetter math(family_, 15);
    for (const zerandi::VariantFormulas& v : zerandi::FormulaTable())
        for (const zerandi::PointFormulas& p : v.points)
            for (const Expression* e : {&p.centre, &p.maximum, &p.minimum}) {
                const zerandi::pictures::MathNode root = zerandi::pictures::BuildMath(*e);
                const bool hasSum =
                    e->Nodes()[static_cast<std::size_t>(e->Root())].kind == Expression::NodeKind::Add ||
                    e->Nodes()[static_cast<std::size_t>(e->Root())].kind == Expression::NodeKind::Subtract;
                for (double width = 120; width <= 520; width += 50) {
                    SCOPED_TRACE(e->Text() + " at " + std::to_string(width));
                    const auto lines = math.Lines(root, width, width);
                    std::vector<std::string> sources;
                    for (const auto& line : lines) sources.push_back(line.source);
                    EXPECT_TRUE(SameTree(Expression(Joined(sources)), *e));
                    for (std::size_t i = 1; i < lines.size(); ++i) {
                        const std::string& s = lines[i].source;
                        const bool atSum = s.starts_with(" + ") || s.starts_with(" − ");
                        EXPECT_TRUE(atSum || s.starts_with(" × ")) << s;
                        if (hasSum && lines.size() == 2) {
                            EXPECT_TRUE(atSum) << s;
                        }
                    }
                    const double widest = math.Layout(root).width;
                    if (widest <= width) {
                        EXPECT_EQ(lines.size(), 1u);
                    }
                }
            }
}

// Each sheet is as wide as its content: no wide empty band on the right.
TEST_F(SheetLayoutTest, SheetsTakeTheirNaturalWidth) {
    for (int k = 1; k <= zerandi::kPictureCount; ++k) {
        SCOPED_TRACE("sheet " + std::to_string(k));
        const auto sheet = zerandi::pictures::RenderSheet(zerandi::pictures::SheetContentOfPicture(k), family_);
        EXPECT_TRUE(sheet.fits);
        const QImage& image = sheet.image;
        EXPECT_GE(image.width(), zerandi::pictures::kSheetMinWidth);
        EXPECT_LE(image.width(), zerandi::pictures::kSheetMaxWidth);
        int rightmost = 0;  // last column with ink, the rules excepted
        for (int y = 0; y < image.height(); ++y) {
            int inkRun = 0;
            for (int x = 0; x < image.width(); ++x) inkRun += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
            if (inkRun > image.width() / 2) continue;  // a rule across the page
            for (int x = image.width() - 1; x > rightmost; --x)
                if (qGray(image.pixel(x, y)) < 128) {
                    rightmost = x;
                    break;
                }
        }
        if (image.width() > zerandi::pictures::kSheetMinWidth) {
            EXPECT_GE(rightmost, image.width() - 40);
        }
        EXPECT_LE(rightmost, image.width() - 10);
        // Short sheets fill their page rather than leave half of it empty.
        int lowest = 0;
        for (int y = image.height() - 1; y > 0 && lowest == 0; --y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    lowest = y;
                    break;
                }
        EXPECT_GE(lowest, image.height() * 2 / 3);
    }
}

// A variant whose hysteresis runs through a diode states its one-threshold
// rule on the line right under the hysteresis formulas; no other sheet does.
TEST(SheetContent, OneThresholdRuleFollowsTheHysteresisFormulas) {
    int noted = 0;
    for (int k = 1; k <= zerandi::kPictureCount; ++k) {
        SCOPED_TRACE("sheet " + std::to_string(k));
        const auto lines = zerandi::pictures::SheetContentOfPicture(k);
        const auto fv = zerandi::VariantOfPicture(k);
        const zerandi::VariantFormulas* formulas = zerandi::FindFormulas(fv.family, fv.variant);
        ASSERT_NE(formulas, nullptr);
        const auto last = std::find_if(lines.rbegin(), lines.rend(), [](const zerandi::pictures::SheetLine& l) {
            return l.kind == zerandi::pictures::SheetLineKind::Formula;
        });
        ASSERT_NE(last, lines.rend());
        const auto next = last.base();
        if (!formulas->diode) {
            EXPECT_TRUE(next == lines.end() || next->text.find("无回差") == std::string::npos);
            continue;
        }
        ++noted;
        ASSERT_NE(next, lines.end());
        EXPECT_EQ(next->kind, zerandi::pictures::SheetLineKind::Note);
        EXPECT_EQ(next->text, formulas->diode->note);
    }
    EXPECT_EQ(noted, 8);
}

}  // namespace
