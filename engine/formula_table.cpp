/*
 * Parses every variant's formulas from the variant records once, on first use, and keeps them in
 * picture order so that FindFormulas can index the table by picture number. Also holds the diode
 * rule that keeps a point set through a diode on its side of the other point, and each point
 * kind's export name and title.
 */
#include "formula_table.h"

#include <array>

#include "catalogue.h"
#include "table_order.h"
#include "variants/variant_record.h"

namespace zerandi {

namespace {

PointFormulas Point(const variants::PointRecord& p) {
    return {p.kind, Expression(p.formulas.centre), Expression(p.formulas.maximum), Expression(p.formulas.minimum)};
}

// The formulas are written once, in the variant records, as the formula
// sheets show them; here they are parsed, in picture order.
std::vector<VariantFormulas> BuildTable() {
    std::vector<VariantFormulas> t;
    for (const variants::PlacedVariant& v : variants::AllVariants()) {
        VariantFormulas f{v.family, v.variant, v.record->unit, {}, v.record->diode};
        for (const variants::PointRecord& p : v.record->points) f.points.push_back(Point(p));
        t.push_back(std::move(f));
    }
    return t;
}

}  // namespace

namespace {

struct PointWords {
    PointKind kind;
    std::string_view name;
    std::string_view title;
};

constexpr std::array<PointWords, 3> kPointWords{{
    {PointKind::Single, "", "结果"},
    {PointKind::Recovery, "recovery", "恢复点"},
    {PointKind::Shutdown, "shutdown", "关断点"},
}};

// PointName and PointTitle index this array by casting the kind, so its rows must stay in
// PointKind's order; the check stops the build otherwise.
static_assert(InEnumOrder(kPointWords, &PointWords::kind), "kPointWords is indexed by PointKind");

}  // namespace

double LimitThroughDiode(const DiodeLimit& limit, double through, double other) {
    return DiodeOff(limit, through, other) ? other : through;
}

bool DiodeOff(const DiodeLimit& limit, double through, double other) {
    if (limit.side == Side::AtMost) return through > other;
    // AtLeast: below the other point the diode is off, except for a negative value when
    // negativeStays holds; through -1 against other 2 then keeps -1 instead of taking 2.
    return through < other && !(limit.negativeStays && through < 0);
}

std::string_view PointName(PointKind kind) { return kPointWords[static_cast<std::size_t>(kind)].name; }
std::string_view PointTitle(PointKind kind) { return kPointWords[static_cast<std::size_t>(kind)].title; }

const std::vector<VariantFormulas>& FormulaTable() {
    static const std::vector<VariantFormulas> table = BuildTable();
    return table;
}

const VariantFormulas* FindFormulas(int family, int variant) {
    const int picture = PictureNumber(family, variant);
    if (picture == 0) return nullptr;
    // Picture numbers start at 1, so picture 1 is element 0.
    return &FormulaTable()[static_cast<std::size_t>(picture - 1)];  // table is in picture order
}

}  // namespace zerandi
