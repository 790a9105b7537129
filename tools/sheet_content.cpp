/*
 * Turns one picture number into the ordered lines of its formula sheet. The variant placed at that
 * picture supplies the formula table entry, the family's result name and meaning, the record's
 * point states and its sheet notes. Lines follow reading order: heading, subject, then for each
 * point an optional section line and its centre, maximum and minimum formulas, then a diode note,
 * the symbol legend under 式中：, constants under 常数： and remarks under 说明：. The legend lists only
 * symbols some formula of the variant uses, and constant symbols are moved from it into the
 * constants block.
 */
#include "sheet_content.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "engine/catalogue.h"
#include "engine/formula_table.h"
#include "engine/symbols.h"
#include "engine/variants/variant_record.h"

namespace zerandi::pictures {

namespace {

// Tolerance factors that the formulas write as literals.
struct FactorPair {
    const char* high;
    const char* low;
    const char* percent;
};
// A pair is listed as a constant only when both its high and low literals occur, matched by exact
// text, so a literal written "1.020" would not match "1.02".
const FactorPair kFactorPairs[] = {
    {"1.02", "0.98", "±2%"},
    {"1.01", "0.99", "±1%"},
    {"1.03", "0.97", "±3%"},
};

// Number literals as written, over all formulas of the variant.
std::set<std::string> Literals(const VariantFormulas& v) {
    // Collects the literal text, not the value, of every Number node in the centre, maximum and
    // minimum formulas of every point.
    std::set<std::string> out;
    for (const PointFormulas& p : v.points)
        for (const Expression* e : {&p.centre, &p.maximum, &p.minimum})
            for (const Expression::Node& node : e->Nodes())
                if (node.kind == Expression::NodeKind::Number) out.insert(node.literal);
    return out;
}

std::vector<Symbol> UsedSymbols(const VariantFormulas& v) {
    // A std::set orders symbols by enumerator value and drops repeats, so each used symbol yields
    // one legend entry however many formulas use it.
    std::set<Symbol> used;
    for (const PointFormulas& p : v.points)
        for (const Expression* e : {&p.centre, &p.maximum, &p.minimum})
            used.insert(e->UsedSymbols().begin(), e->UsedSymbols().end());
    return {used.begin(), used.end()};  // in the order of the symbol list
}

// Relies on R1 through R7 being consecutive enumerators.
bool IsResistor(Symbol s) { return s >= Symbol::R1 && s <= Symbol::R7; }

// std::to_string writes six decimals, which are then trimmed: 1.5 gives "1.500000" then "1.5", and
// 2.0 gives "2.000000", "2." and then "2"; digits past the sixth decimal are lost.
std::string FormatConstant(double value) {
    std::string s = std::to_string(value);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

std::vector<SheetLine> SheetContentOfPicture(int picture) {
    const variants::PlacedVariant* placed = variants::VariantAtPicture(picture);
    if (!placed) throw std::out_of_range("no formula sheet for picture " + std::to_string(picture));
    const FamilyVariant fv{placed->family, placed->variant};
    const VariantFormulas* formulas = FindFormulas(fv.family, fv.variant);
    const variants::VariantRecord& record = *placed->record;
    const std::string result(placed->familyRecord->result);
    const std::string unit = formulas->unit == ResultUnit::Ohm ? "Ω" : "V";

    std::vector<SheetLine> lines;
    // Lines added through add carry no label, result or expression.
    auto add = [&](SheetLineKind kind, std::string text) { lines.push_back({kind, std::move(text), {}, {}}); };
    add(SheetLineKind::Heading, FormulaSheetHeading(fv.family, fv.variant));
    add(SheetLineKind::Subject,
        "计算结果：" + result + "，" + std::string(placed->familyRecord->resultMeaning) + "，单位 " + unit);

    for (std::size_t i = 0; i < formulas->points.size(); ++i) {
        const PointFormulas& point = formulas->points[i];
        // Single-point variants get no section line; record.points is read at the same index as
        // formulas->points, so both must list points in the same order.
        if (point.kind != PointKind::Single)
            lines.push_back({SheetLineKind::Section,
                             std::string(PointTitle(point.kind)) + "：",
                             std::string(record.points[i].state),
                             {}});
        lines.push_back({SheetLineKind::Formula, point.centre.Text(), "中心值", result, &point.centre});
        lines.push_back({SheetLineKind::Formula, point.maximum.Text(), "最大值", result, &point.maximum});
        lines.push_back({SheetLineKind::Formula, point.minimum.Text(), "最小值", result, &point.minimum});
    }
    if (formulas->diode) add(SheetLineKind::Note, std::string(formulas->diode->note));

    std::vector<std::string> constants;
    add(SheetLineKind::Caption, "式中：");
    std::size_t resistorLine = 0;  // the resistors share one line: R1、R2、R3：电阻（Ω）
    for (Symbol s : UsedSymbols(*formulas)) {
        const SymbolInfo& info = InfoOf(s);
        if (info.constant) {
            constants.push_back(std::string(info.name) + " = " + FormatConstant(*info.constant) + " " +
                                std::string(info.unit) + "：" + std::string(info.meaning));
            continue;
        }
        const std::string_view meaning = info.meaning;
        // A resistor whose meaning ends with its own name, such as 取样电阻R1, gives the kind 取样电阻;
        // the first adds an entry, and each later one inserts "、R2" before that entry's first "：",
        // so the kind shown is always the first resistor's.
        if (IsResistor(s) && meaning.ends_with(info.name)) {
            const std::string kind(meaning.substr(0, meaning.size() - info.name.size()));
            if (resistorLine == 0) {
                add(SheetLineKind::Entry, std::string(info.name) + "：" + kind + "（" + std::string(info.unit) + "）");
                resistorLine = lines.size();
            } else {
                std::string& text = lines[resistorLine - 1].text;
                text.insert(text.find("："), "、" + std::string(info.name));
            }
            continue;
        }
        std::string text = std::string(info.name) + "：" + std::string(meaning);
        if (!info.unit.empty()) text += "（" + std::string(info.unit) + "）";
        add(SheetLineKind::Entry, text);
    }

    const std::set<std::string> literals = Literals(*formulas);
    for (const FactorPair& f : kFactorPairs)
        if (literals.count(f.high) && literals.count(f.low))
            constants.push_back(std::string(f.high) + "、" + f.low + "：电阻误差系数（" + f.percent + "）");
    const variants::SheetNotes& notes = record.sheet;
    // Constants written in the variant's record follow those taken from symbols and factor pairs.
    constants.insert(constants.end(), notes.constants.begin(), notes.constants.end());
    if (!constants.empty()) {
        add(SheetLineKind::Caption, "常数：");
        for (const std::string& c : constants) add(SheetLineKind::Entry, c);
    }
    if (!notes.remarks.empty()) {
        add(SheetLineKind::Caption, "说明：");
        for (std::string_view r : notes.remarks) add(SheetLineKind::Note, std::string(r));
    }
    return lines;
}

}  // namespace zerandi::pictures
