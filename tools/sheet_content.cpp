#include "sheet_content.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "engine/catalogue.h"
#include "engine/formula_table.h"
#include "engine/symbols.h"

namespace zerandi::pictures {

namespace {

struct Subject {
    const char* result;       // symbol on the left of every formula
    const char* description;  // what the result is
};

// Indexed by family.
const Subject kSubjects[] = {
    {"", ""},
    {"Vo", "基准输出电压"},
    {"Vo", "过压保护动作时的输出电压"},
    {"Vo", "欠压保护动作时的输出电压"},
    {"VI", "输入电压"},
    {"VI", "输入电压"},
    {"VPFC", "PFC输出电压"},
    {"VPFC", "PFC输出电压"},
    {"RT", "热敏电阻阻值"},
    {"VFAN", "风扇电压"},
    {"Vo", "辅助供电输出电压"},
};

// Tolerance factors that the formulas write as literals.
struct FactorPair {
    const char* high;
    const char* low;
    const char* percent;
};
const FactorPair kFactorPairs[] = {
    {"1.02", "0.98", "±2%"},
    {"1.01", "0.99", "±1%"},
    {"1.03", "0.97", "±3%"},
};

// What a sheet states beyond its formulas and symbols, by picture number.
struct PictureNotes {
    int picture;
    std::vector<const char*> constants;
    std::vector<const char*> remarks;
};

// The state of the circuit at each trip point of a detector with hysteresis:
// which way the output stands and what the hysteresis path does.
struct TripStates {
    int picture;
    const char* recovery;
    const char* shutdown;
};

const TripStates kTripStates[] = {
    {11, "输出为高，D1 截止", "输出为低，D1 导通"},
    {12, "Q1 导通，VCC 经 D1、R5 注入分压点", "Q1 截止，D1 无电流"},
    {13, "输出为低，D1 导通", "输出为高，D1 截止"},
    {14, "输出为低，D1 截止", "输出为高，D1 导通"},
    {15, "Vo 无输出，Q1 截止", "Vo 有输出，Q1 导通，R3 并联 R4"},
    {16, "U1 截止，Q1 导通，R1 并联 R2", "U1 导通，Q1 截止"},
    {17, "输出为高，D1 截止", "输出为低，D1 导通"},
    {18, "输出为高，Z3 稳压", "输出为低，Z3 截止"},
    {19, "输出为低，D1 导通", "输出为高，D1 截止"},
    {20, "输出为高，D1 截止，Q1 导通", "输出为低，D1 导通，Q1 截止"},
    {21, "输出为高，D1 导通", "输出为低，D1 截止"},
};

const char* TripState(int picture, PointKind kind) {
    for (const TripStates& t : kTripStates)
        if (t.picture == picture) return kind == PointKind::Recovery ? t.recovery : t.shutdown;
    return "";
}

const std::vector<PictureNotes>& Notes() {
    static const std::vector<PictureNotes> notes{
        {4,
         {"1.1、1.3、0.9（V）：稳压管之外所加的光耦LED等压降：中心值 +1.1 V，最大值 +1.3 V，最小值 +0.9 V"},
         {"最大值、最小值与中心值相差 ±0.2 V，为光耦的温度影响余量。"}},
        {6,
         {},
         {"三极管Q1的VBE（IC = 1～5 mA）：", "−40 ℃ 时 0.78 V，25 ℃ 时 0.65 V，120 ℃ 时 0.46 V；",
          "IC = 2 mA 时VBE的温漂为 −2 mV/℃。", "计算使用输入的VBE值。"}},
        {8,
         {},
         {"R4（10M）由输出接到分压点，计算中忽略不计：输出为高（VCC）时，实际动作点比公式低约 "
          "R1 / R4 × (VCC − VREF)。R1 = 470K、R2 = 150K、VREF = 5V、VCC = 12V 时低 1.6%；R1 越小误差越小。"}},
        {9,
         {},
         {"R5（1M 或 10M）阻值很大，计算中忽略不计：输出为低时 R5 把同相端拉低，实际动作点比公式低，"
          "R1 = R2 = R3 = 10K、R4 = 5K、R5 = 1M 时低 1.3%。",
          "(R2 / R1) × (R4 / R3) > 1 时结果为负：输出为正时检测器不会动作。"}},
        {12,
         {},
         {"恢复点公式忽略 D1 的压降（VCC 经 D1、R5 注入）：实际恢复点比公式高 R1 / R5 × VD1，"
          "R5 = 4.7 × R1、VD1 = 0.4V、恢复点约 25V 时约 0.3%。"}},
        {18,
         {"6.2、6.6、5.8（V）：稳压管Z3（BZX84C6V2LT1）电压的中心值、最大值、最小值"},
         {"恢复点为上门限（输出为高，Z3 钳住 R5 的一端），关断点为下门限（输出为低，R5 + R6 接地）。"}},
        {20, {}, {"欠压检测：恢复点为上门限（D1 截止），关断点为下门限（输出为低，D1 导通）。"}},
        {21,
         {},
         {"VOFF 为 VOFF 端（D2 后）电压，即比较器高电平减一个管压降。",
          "恢复电阻为负时，输出经 R4 注入的电流使热敏节点保持在门限之上：电路自锁，降温不能恢复。"}},
        {23,
         {"0.001：温漂换算系数，mV 换算为 V"},
         {"温漂电压（V）= drift（mV/℃）× temperature（℃）× 0.001，最大值加上、最小值减去。",
          "启动时VI须足以使Vo高于控制IC的启动电压。"}},
    };
    return notes;
}

const PictureNotes* NotesOf(int picture) {
    for (const PictureNotes& n : Notes())
        if (n.picture == picture) return &n;
    return nullptr;
}

// Number literals as written, over all formulas of the variant.
std::set<std::string> Literals(const VariantFormulas& v) {
    std::set<std::string> out;
    for (const PointFormulas& p : v.points)
        for (const Expression* e : {&p.centre, &p.maximum, &p.minimum})
            for (const Expression::Node& node : e->Nodes())
                if (node.kind == Expression::NodeKind::Number) out.insert(node.literal);
    return out;
}

std::vector<Symbol> UsedSymbols(const VariantFormulas& v) {
    std::set<Symbol> used;
    for (const PointFormulas& p : v.points)
        for (const Expression* e : {&p.centre, &p.maximum, &p.minimum})
            used.insert(e->UsedSymbols().begin(), e->UsedSymbols().end());
    return {used.begin(), used.end()};  // in the order of the symbol list
}

bool IsResistor(Symbol s) { return s >= Symbol::R1 && s <= Symbol::R7; }

std::string FormatConstant(double value) {
    std::string s = std::to_string(value);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

std::vector<SheetLine> SheetContentOfPicture(int picture) {
    const FamilyVariant fv = VariantOfPicture(picture);
    const VariantFormulas* formulas = FindFormulas(fv.family, fv.variant);
    if (!formulas) throw std::out_of_range("no formula sheet for picture " + std::to_string(picture));
    const Subject& subject = kSubjects[fv.family];
    const std::string unit = formulas->unit == ResultUnit::Ohm ? "Ω" : "V";

    std::vector<SheetLine> lines;
    auto add = [&](SheetLineKind kind, std::string text) { lines.push_back({kind, std::move(text), {}, {}}); };
    add(SheetLineKind::Heading, FormulaSheetHeading(fv.family, fv.variant));
    add(SheetLineKind::Subject,
        std::string("计算结果：") + subject.result + "，" + subject.description + "，单位 " + unit);

    for (const PointFormulas& point : formulas->points) {
        if (point.kind != PointKind::Single)
            lines.push_back({SheetLineKind::Section,
                             std::string(PointTitle(point.kind)) + "：",
                             TripState(picture, point.kind),
                             {}});
        lines.push_back({SheetLineKind::Formula, point.centre.Text(), "中心值", subject.result, &point.centre});
        lines.push_back({SheetLineKind::Formula, point.maximum.Text(), "最大值", subject.result, &point.maximum});
        lines.push_back({SheetLineKind::Formula, point.minimum.Text(), "最小值", subject.result, &point.minimum});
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
    const PictureNotes* notes = NotesOf(picture);
    if (notes) constants.insert(constants.end(), notes->constants.begin(), notes->constants.end());
    if (!constants.empty()) {
        add(SheetLineKind::Caption, "常数：");
        for (const std::string& c : constants) add(SheetLineKind::Entry, c);
    }
    if (notes && !notes->remarks.empty()) {
        add(SheetLineKind::Caption, "说明：");
        for (const char* r : notes->remarks) add(SheetLineKind::Note, r);
    }
    return lines;
}

}  // namespace zerandi::pictures
