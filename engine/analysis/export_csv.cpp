#include "analysis_export.h"
#include "engine/json_writer.h"

namespace zerandi::analysis {

namespace {

// Quotes a field when it holds a separator, a quote or a line break.
std::string Field(std::string_view text) {
    if (text.find_first_of(",\"\n\r") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

class Rows {
public:
    void Add(std::string_view section, std::string_view function, std::string_view item, double value,
             std::string_view detail = {}) {
        text_ += Field(section) + "," + Field(function) + "," + Field(item) + "," + ShortestDecimal(value) + "," +
                 Field(detail) + "\n";
    }
    const std::string& Text() const { return text_; }

private:
    std::string text_ = "section,function,item,value,detail\n";
};

void AddSpecified(Rows& rows, std::string_view function, const PointValues& p) {
    rows.Add("specified", function, "centre", p.centre);
    rows.Add("specified", function, "max", p.maximum);
    rows.Add("specified", function, "min", p.minimum);
}

void AddFunction(Rows& rows, const DesignAnalysis& a, const FunctionAnalysis& f) {
    const std::string& n = f.name;
    if (f.specified) AddSpecified(rows, n, *f.specified);
    const CornerSearch& c = f.corners;
    if (c.found) {
        rows.Add("corners", n, "max", c.maximum, CornerLabel(a.quantities, c, c.maximumCorner));
        rows.Add("corners", n, "min", c.minimum, CornerLabel(a.quantities, c, c.minimumCorner));
    }
    rows.Add("corners", n, "faults", c.faults, c.faults ? FpFaultMessage(c.firstFault) : "");
    if (f.spread.ok()) rows.Add("rss", n, "sigma", f.spread.sigma, "tolerance = 3 sigma");
    for (const QuantitySensitivity& q : f.spread.sensitivities) {
        rows.Add("sensitivity", n, q.quantity, q.share, "share");
        rows.Add("sensitivity", n, q.quantity, q.normalised, "normalised");
    }
    if (f.monteCarlo && f.monteCarlo->Valid() > 0) {
        const SampleStatistics& m = *f.monteCarlo;
        for (const auto& [item, value] : {std::pair{"mean", m.mean}, {"sigma", m.sigma}, {"min", m.minimum},
                                          {"max", m.maximum}, {"p00135", m.p00135}, {"p99865", m.p99865}})
            rows.Add("monte_carlo", n, item, value);
    }
    if (f.temperatures) {
        const TripTemperatures& t = *f.temperatures;
        if (t.guaranteed.centre) rows.Add("temperature", n, "centre", *t.guaranteed.centre, "celsius");
        if (t.guaranteed.lowest) {
            rows.Add("temperature", n, "guaranteed low", *t.guaranteed.lowest, "celsius");
            rows.Add("temperature", n, "guaranteed high", *t.guaranteed.highest, "celsius");
        }
    }
}

}  // namespace

std::string ExportCsv(int family, int variant, const DesignInputs& inputs, const DesignAnalysis* analysis) {
    Rows rows;
    for (const InputValue& v : VariantInputs(family, variant, inputs)) rows.Add("input", "", v.name, v.value, v.unit);
    if (!analysis) {
        for (const PointValues& p : Calculate(family, variant, inputs).points) AddSpecified(rows, PointName(p.kind), p);
        return rows.Text();
    }
    for (const Quantity& q : analysis->quantities) {
        rows.Add("quantity", "", q.name, q.low, "low");
        rows.Add("quantity", "", q.name, q.high, "high");
    }
    for (const FunctionAnalysis& f : analysis->functions) AddFunction(rows, *analysis, f);
    return rows.Text();
}

}  // namespace zerandi::analysis
