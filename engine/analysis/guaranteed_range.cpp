#include "guaranteed_range.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <queue>

#include "interval.h"

namespace zerandi::analysis {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// A box whose divisor still holds zero when every side is this fraction of
// the tolerance or less sits on a pole.
constexpr double kPoleWidth = 1e-12;

// A value with its slopes with respect to the quantities of the box, all as
// intervals. Slopes from n on are zero.
template <std::size_t N>
struct Dual {
    Interval value;
    std::size_t n = 0;
    std::array<Interval, N> slope;
};

template <std::size_t N>
Dual<N> operator+(const Dual<N>& a, const Dual<N>& b) {
    Dual<N> r;
    r.value = a.value + b.value;
    r.n = std::max(a.n, b.n);
    for (std::size_t i = 0; i < r.n; ++i)
        r.slope[i] = i >= a.n ? b.slope[i] : i >= b.n ? a.slope[i] : a.slope[i] + b.slope[i];
    return r;
}

template <std::size_t N>
Dual<N> operator-(const Dual<N>& a, const Dual<N>& b) {
    Dual<N> r;
    r.value = a.value - b.value;
    r.n = std::max(a.n, b.n);
    const Interval zero{};
    for (std::size_t i = 0; i < r.n; ++i)
        r.slope[i] = i >= a.n ? zero - b.slope[i] : i >= b.n ? a.slope[i] : a.slope[i] - b.slope[i];
    return r;
}

template <std::size_t N>
Dual<N> operator*(const Dual<N>& a, const Dual<N>& b) {
    Dual<N> r;
    r.value = a.value * b.value;
    r.n = std::max(a.n, b.n);
    for (std::size_t i = 0; i < r.n; ++i) {
        if (i >= a.n) r.slope[i] = a.value * b.slope[i];
        else if (i >= b.n) r.slope[i] = a.slope[i] * b.value;
        else r.slope[i] = a.slope[i] * b.value + a.value * b.slope[i];
    }
    return r;
}

// d(a / b) = (da − (a / b) db) / b; the divisor holds no zero.
template <std::size_t N>
Dual<N> Quotient(const Dual<N>& a, const Dual<N>& b) {
    Dual<N> r;
    r.value = a.value / b.value;
    r.n = std::max(a.n, b.n);
    for (std::size_t i = 0; i < r.n; ++i) {
        const Interval da = i < a.n ? a.slope[i] : Interval{};
        const Interval db = i < b.n ? b.slope[i] : Interval{};
        r.slope[i] = (da - r.value * db) / b.value;
    }
    return r;
}

// A plain interval, for the value at the centre of a box.
struct Plain {
    Interval value;
};
Plain operator+(const Plain& a, const Plain& b) { return {a.value + b.value}; }
Plain operator-(const Plain& a, const Plain& b) { return {a.value - b.value}; }
Plain operator*(const Plain& a, const Plain& b) { return {a.value * b.value}; }
Plain Quotient(const Plain& a, const Plain& b) { return {a.value / b.value}; }

// A divisor that may be zero makes the value unknown and marks the box.
template <class Number>
struct EnclosureOps {
    bool pole = false;
    Number Constant(double x) {
        Number n;
        n.value = Interval::Point(x);
        return n;
    }
    Number Divide(const Number& x, const Number& y, int) {
        if (!y.value.ContainsZero()) return Quotient(x, y);
        pole = true;
        Number n;
        n.value = Interval::Everything();
        return n;
    }
};

using Box = std::vector<Interval>;

template <std::size_t N>
struct Enclosure {
    bool pole = false;
    Interval value;
    std::array<Interval, N> slope;
};

// A function reads at most both points.
constexpr std::size_t kMostTerms = 2;

// An exact zero adds nothing, not even the outward rounding of a sum.
bool ExactZero(const Interval& x) { return x.lo == 0 && x.hi == 0; }

// sum + weight × x, rounded outward. Added to an exact zero with a weight of
// ±1, a bound of exactly zero is exact and stays zero, so that a function that
// cannot go below (or above) zero (a hysteresis whose diode may be off) keeps
// that bound exactly, not a denormal beyond it.
Interval AddScaled(const Interval& sum, double weight, const Interval& x) {
    Interval r = sum + Interval::Point(weight) * x;
    if (ExactZero(sum) && (weight == 1 || weight == -1)) {
        const Interval exact = weight == 1 ? x : Interval{-x.hi, -x.lo};
        if (exact.lo == 0) r.lo = 0;
        if (exact.hi == 0) r.hi = 0;
    }
    return r;
}

template <std::size_t N>
void AddWeighted(Enclosure<N>& e, double weight, const Dual<N>& r) {
    if (weight == 0 || (r.n == 0 && ExactZero(r.value))) return;
    e.value = AddScaled(e.value, weight, r.value);
    for (std::size_t k = 0; k < r.n; ++k) e.slope[k] = AddScaled(e.slope[k], weight, r.slope[k]);
}

// Both pieces over a box that straddles the limit: the values' hull, and
// slopes that hold every slope of either piece (the function is continuous
// there, so the mean-value form holds with them). Where the pieces do not
// meet (a value that turns negative and latches) the slopes are unknown.
Plain EitherPiece(const Plain& a, const Plain& b, bool) { return {Hull(a.value, b.value)}; }

template <std::size_t N>
Dual<N> EitherPiece(const Dual<N>& a, const Dual<N>& b, bool continuous) {
    Dual<N> r;
    r.value = Hull(a.value, b.value);
    r.n = std::max(a.n, b.n);
    for (std::size_t i = 0; i < r.n; ++i) {
        const Interval sa = i < a.n ? a.slope[i] : Interval{};
        const Interval sb = i < b.n ? b.slope[i] : Interval{};
        r.slope[i] = continuous ? Hull(sa, sb) : Interval::Everything();
    }
    return r;
}

// The point set through the diode over a box, as LimitThroughDiode takes it
// at each point of the box.
template <class Number>
Number LimitEnclosure(const DiodeLimit& limit, const Number& through, const Number& other) {
    const Interval t = through.value, o = other.value;
    if (limit.negativeStays && t.hi < 0) return through;
    const bool alwaysOn = limit.side == Side::AtMost ? t.hi <= o.lo : t.lo >= o.hi;
    const bool alwaysOff = limit.side == Side::AtMost ? t.lo > o.hi : t.hi < o.lo;
    if (limit.negativeStays && t.lo < 0) {
        const Number kept = alwaysOff ? other : alwaysOn ? through : EitherPiece(through, other, true);
        return EitherPiece(through, kept, false);
    }
    if (alwaysOn) return through;
    if (alwaysOff) return other;
    Number limited = EitherPiece(through, other, true);
    // min(t, o) or max(t, o): the hull's far side is the nearer of the two.
    if (limit.side == Side::AtMost) limited.value.hi = std::min(t.hi, o.hi);
    else limited.value.lo = std::max(t.lo, o.lo);
    return limited;
}

// Whether the diode is shown to be off over a box from an enclosure of the
// distance through − other (DistanceOver).
bool OffThroughout(const DiodeLimit& limit, const Interval& distance) {
    return limit.side == Side::AtMost ? distance.lo > 0 : distance.hi < 0;
}

// The limited point's distance from the other point over a box: exactly zero
// (no slope either) where the diode is off throughout, so that a circuit with
// one threshold has a hysteresis of exactly zero, not an enclosure about it.
// `offShown`: the diode was shown off throughout by a finer enclosure of the
// distance than the two points' own.
template <class Number>
Number GapEnclosure(const DiodeLimit& limit, const Number& through, const Number& other, bool offShown) {
    const Interval t = through.value, o = other.value;
    const Number distance = through - other, zero{};
    if (limit.negativeStays && t.hi < 0) return distance;
    const bool alwaysOn = limit.side == Side::AtMost ? t.hi <= o.lo : t.lo >= o.hi;
    const bool alwaysOff = offShown || (limit.side == Side::AtMost ? t.lo > o.hi : t.hi < o.lo);
    Number gap = alwaysOn ? distance : alwaysOff ? zero : EitherPiece(distance, zero, true);
    if (!alwaysOn && !alwaysOff) {
        // min(d, 0) or max(d, 0).
        if (limit.side == Side::AtMost) gap.value.hi = std::min(distance.value.hi, 0.0);
        else gap.value.lo = std::max(distance.value.lo, 0.0);
    }
    if (limit.negativeStays && t.lo < 0) return EitherPiece(distance, gap, false);
    return gap;
}

template <class Number>
Number DiodeEnclosure(const TripFunction::DiodeTerm& d, const Number& through, const Number& other,
                      bool offShown = false) {
    return d.gap ? GapEnclosure(d.limit, through, other, offShown) : LimitEnclosure(d.limit, through, other);
}

// The slots a function's quantities act on, each once, in order.
std::vector<int> SlotsOf(const ToleranceModel& model, const TripFunction& function) {
    std::vector<int> slots;
    for (int q : function.Quantities()) {
        const int slot = model.quantities[static_cast<std::size_t>(q)].slot;
        if (std::find(slots.begin(), slots.end(), slot) == slots.end()) slots.push_back(slot);
    }
    return slots;
}

// Evaluates one function over boxes of its slots (at most N), and at points.
// The box is over the values the slots take, not over the quantities: a
// part's tolerance and its temperature coefficient multiply into one value,
// whose range is exactly the product of theirs, so the search has one side
// per part to split, not two.
template <std::size_t N>
class FunctionBox {
public:
    FunctionBox(const ToleranceModel& model, const TripFunction& function)
        : model_(model), function_(function), slots_(SlotsOf(model, function)), pointSlots_(model.nominalSlots) {
        // The range of each slot: its quantities' ranges applied as their values would be.
        std::vector<Interval> ranges;
        for (double v : model.nominalSlots) ranges.push_back(Interval::Point(v));
        for (int q : function.Quantities()) {
            const Quantity& quantity = model.quantities[static_cast<std::size_t>(q)];
            ApplyQuantity(quantity, Interval{quantity.low, quantity.high}, ranges.data());
        }
        for (int slot : slots_) {
            whole_.push_back(ranges[static_cast<std::size_t>(slot)]);
            nominal_.push_back(model.nominalSlots[static_cast<std::size_t>(slot)]);
        }
        int depth = 1;
        for (const TripFunction::Term& t : function.Terms()) {
            depth = std::max(depth, t.program->StackDepth());
            signs_.push_back({std::vector<unsigned char>(static_cast<std::size_t>(t.program->DivisionCount()), 0)});
        }
        dualSlots_.resize(model.nominalSlots.size());
        plainSlots_.resize(model.nominalSlots.size());
        for (std::size_t s = 0; s < model.nominalSlots.size(); ++s) {
            dualSlots_[s].value = Interval::Point(model.nominalSlots[s]);
            plainSlots_[s].value = Interval::Point(model.nominalSlots[s]);
        }
        dualStack_.resize(static_cast<std::size_t>(depth));
        plainStack_.resize(static_cast<std::size_t>(depth));
    }

    int Dimensions() const { return static_cast<int>(slots_.size()); }
    const Box& WholeBox() const { return whole_; }
    const std::vector<double>& NominalPoint() const { return nominal_; }

    Enclosure<N> Enclose(const Box& box) {
        const int n = Dimensions();
        for (int i = 0; i < n; ++i) {
            Dual<N>& d = dualSlots_[static_cast<std::size_t>(slots_[static_cast<std::size_t>(i)])];
            d.value = box[static_cast<std::size_t>(i)];
            d.n = static_cast<std::size_t>(n);
            std::fill_n(d.slope.begin(), n, Interval{});
            d.slope[static_cast<std::size_t>(i)] = Interval::Point(1);
        }
        Enclosure<N> e{};
        std::array<Dual<N>, kMostTerms> terms;
        for (std::size_t t = 0; t < function_.Terms().size(); ++t) {
            EnclosureOps<Dual<N>> ops;
            terms[t] = function_.Terms()[t].program->Walk(dualSlots_.data(), dualStack_.data(), ops);
            if (ops.pole) {
                e.pole = true;
                return e;
            }
            AddWeighted(e, function_.Terms()[t].weight, terms[t]);
        }
        if (const auto& d = function_.Diode()) {
            const bool offShown =
                d->gap && OffThroughout(d->limit, DistanceOver(box, terms[d->through], terms[d->other], *d));
            AddWeighted(e, d->weight, DiodeEnclosure(*d, terms[d->through], terms[d->other], offShown));
        }
        return e;
    }

    // The distance through − other of the diode's points over a box. The two
    // share most of their parts, so their enclosures overlap although one
    // stays well clear of the other (a diode off throughout is not seen to
    // be); the mean-value form about the box's
    // centre, d(c) + Σ (slope_t − slope_o)_i × (box_i − c_i), lets the shared
    // parts cancel.
    Interval DistanceOver(const Box& box, const Dual<N>& through, const Dual<N>& other,
                          const TripFunction::DiodeTerm& d) {
        const Interval plain = through.value - other.value;
        const int n = Dimensions();
        std::vector<double> centre(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) centre[static_cast<std::size_t>(i)] = box[static_cast<std::size_t>(i)].Mid();
        std::array<Plain, kMostTerms> terms;
        if (!WalkPlain(centre, terms)) return plain;
        Interval form = terms[d.through].value - terms[d.other].value;
        for (int i = 0; i < n; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const Interval st = k < through.n ? through.slope[k] : Interval{};
            const Interval so = k < other.n ? other.slope[k] : Interval{};
            form = form + (st - so) * (box[k] - Interval::Point(centre[k]));
        }
        const Interval both{std::max(plain.lo, form.lo), std::min(plain.hi, form.hi)};
        return form.Bounded() && both.lo <= both.hi ? both : plain;
    }

    // The function at a point, enclosed; Everything where a divisor may be zero.
    Interval EncloseAt(const std::vector<double>& x) {
        std::array<Plain, kMostTerms> terms;
        if (!WalkPlain(x, terms)) return Interval::Everything();
        Interval sum = Interval::Point(0);
        for (std::size_t t = 0; t < function_.Terms().size(); ++t)
            if (const double w = function_.Terms()[t].weight; w != 0) sum = AddScaled(sum, w, terms[t].value);
        if (const auto& d = function_.Diode())
            if (const Interval v = DiodeEnclosure(*d, terms[d->through], terms[d->other]).value; !ExactZero(v))
                sum = AddScaled(sum, d->weight, v);
        return sum;
    }

    // Every term enclosed at a point; false where a divisor may be zero.
    bool WalkPlain(const std::vector<double>& x, std::array<Plain, kMostTerms>& terms) {
        for (int i = 0; i < Dimensions(); ++i)
            plainSlots_[static_cast<std::size_t>(slots_[static_cast<std::size_t>(i)])].value =
                Interval::Point(x[static_cast<std::size_t>(i)]);
        for (std::size_t t = 0; t < function_.Terms().size(); ++t) {
            EnclosureOps<Plain> ops;
            terms[t] = function_.Terms()[t].program->Walk(plainSlots_.data(), plainStack_.data(), ops);
            if (ops.pole) return false;
        }
        return true;
    }

    // The function at a point in double arithmetic, noting the sign of every
    // divisor on the way.
    Evaluation At(const std::vector<double>& x) {
        for (int i = 0; i < Dimensions(); ++i)
            pointSlots_[static_cast<std::size_t>(slots_[static_cast<std::size_t>(i)])] = x[static_cast<std::size_t>(i)];
        std::array<double, kMostTerms> values{};
        for (std::size_t t = 0; t < function_.Terms().size(); ++t) {
            const Evaluation e = function_.Terms()[t].program->Evaluate(pointSlots_.data(), &signs_[t]);
            if (!e.ok()) {
                if (e.fault == FpFault::DivisionByZero || e.fault == FpFault::InvalidOperation) poleSeen_ = true;
                return e;
            }
            values[t] = e.value;
        }
        return {function_.Combine(values.data()), FpFault::None};
    }

    // One value per quantity of the function that gives these slot values:
    // the part's own value first, as far as its range reaches, and its
    // coefficient the rest of the slot's value.
    std::vector<double> QuantityValues(const std::vector<double>& x) const {
        std::vector<double> values;
        for (int q : function_.Quantities()) {
            const Quantity& quantity = model_.quantities[static_cast<std::size_t>(q)];
            const double slot =
                x[static_cast<std::size_t>(std::find(slots_.begin(), slots_.end(), quantity.slot) - slots_.begin())];
            double v = quantity.nominal;
            switch (quantity.apply) {
            case Apply::Set: v = slot; break;
            case Apply::Scale: v = slot / SetValue(values, quantity.slot); break;
            case Apply::Shift: v = slot - SetValue(values, quantity.slot); break;
            }
            values.push_back(std::clamp(v, quantity.low, quantity.high));
        }
        return values;
    }

    // A divisor was zero at some point, or took both signs.
    bool PoleFound() const {
        return poleSeen_ ||
               std::any_of(signs_.begin(), signs_.end(), [](const DivisorSigns& s) { return s.ChangesSign(); });
    }

private:
    template <class Number>
    Number Constant(int slot) const {
        Number n;
        n.value = Interval::Point(model_.nominalSlots[static_cast<std::size_t>(slot)]);
        return n;
    }

    // The value a Set quantity of the slot took among the values so far
    // (the slot's nominal when it has none): what a coefficient acts on.
    double SetValue(const std::vector<double>& values, int slot) const {
        const std::vector<int>& qs = function_.Quantities();
        for (std::size_t i = 0; i < values.size(); ++i) {
            const Quantity& q = model_.quantities[static_cast<std::size_t>(qs[i])];
            if (q.slot == slot && q.apply == Apply::Set) return values[i];
        }
        return model_.nominalSlots[static_cast<std::size_t>(slot)];
    }

    const ToleranceModel& model_;
    const TripFunction& function_;
    std::vector<int> slots_;
    Box whole_;
    std::vector<double> nominal_;
    std::vector<Dual<N>> dualSlots_, dualStack_;
    std::vector<Plain> plainSlots_, plainStack_;
    std::vector<double> pointSlots_;
    std::vector<DivisorSigns> signs_;
    bool poleSeen_ = false;
};

struct Candidate {
    Box box;
    double upper;  // of sign × f over the box
    int split;     // the side to halve next
};

struct ByUpper {
    bool operator()(const Candidate& a, const Candidate& b) const { return a.upper < b.upper; }
};

// Agreement of a bound and a value, relative to their size or, for values
// near zero, to the size of the function at its nominal point.
double Tolerance(double a, double b, double nominal) {
    const double scale = std::max({std::abs(a), std::abs(b), std::abs(nominal)});
    return std::isfinite(scale) && scale > 0 ? kGuaranteedAgreement * scale : std::numeric_limits<double>::denorm_min();
}

Interval Signed(int sign, Interval x) { return sign > 0 ? x : Interval{-x.hi, -x.lo}; }

// Rounds of the compass search that finds a good point before the boxes.
constexpr int kCompassRounds = 200;
constexpr double kCompassStep = 1e-12;

// Maximises sign × f over the box by branch and bound.
template <std::size_t N>
class SideSearch {
public:
    SideSearch(FunctionBox<N>& f, int sign, std::size_t budget)
        : f_(f), sign_(sign), budget_(budget), whole_(f.WholeBox()) {}

    // false when a pole was found.
    bool Run(GuaranteedSide& side, bool& evaluated, std::size_t& boxes) {
        Consider(f_.NominalPoint());
        if (f_.PoleFound()) return false;
        nominal_ = best_;
        if (budget_ == 0) ClimbCorners();
        else Climb(kCompassRounds);
        if (budget_ == 0) {  // the values reached are all that is asked for
            evaluated = evaluated || found_;
            side = {sign_ * kInfinity, sign_ * best_, f_.QuantityValues(bestAt_), false};
            return true;
        }

        std::priority_queue<Candidate, std::vector<Candidate>, ByUpper> queue;
        Process({whole_, 0, 0}, queue);
        std::size_t looked = 1;
        while (!queue.empty() && !f_.PoleFound()) {
            const Candidate& top = queue.top();
            if (top.upper - best_ <= Tolerance(top.upper, best_, nominal_) || looked >= budget_) break;
            Candidate c = top;
            queue.pop();
            if (!std::isfinite(c.upper) && Tiny(c.box)) {
                poleBox_ = true;
                break;
            }
            const auto k = static_cast<std::size_t>(c.split);
            const double middle = c.box[k].Mid();
            Candidate low = c, high = std::move(c);
            low.box[k].hi = middle;
            high.box[k].lo = middle;
            Process(std::move(low), queue);
            Process(std::move(high), queue);
            looked += 2;
        }
        boxes += looked;
        if (f_.PoleFound() || poleBox_) return false;
        evaluated = evaluated || found_;
        if (!found_) return true;
        const double upper = std::max({queue.empty() ? -kInfinity : queue.top().upper, settled_, best_});
        // + 0.0: a bound of zero reads as 0, never as −0.
        side.bound = sign_ * upper + 0.0;
        side.attained = sign_ * best_ + 0.0;
        side.at = f_.QuantityValues(bestAt_);
        side.tight = upper - best_ <= Tolerance(upper, best_, nominal_);
        const double enclosed = Signed(sign_, f_.EncloseAt(bestAt_)).hi;
        side.outward = sign_ * std::min(upper, std::isfinite(enclosed) ? std::max(best_, enclosed) : best_) + 0.0;
        return true;
    }

private:
    bool Tiny(const Box& box) const {
        for (std::size_t i = 0; i < box.size(); ++i)
            if (box[i].Width() > kPoleWidth * whole_[i].Width()) return false;
        return true;
    }

    void Consider(const std::vector<double>& x) {
        const Evaluation e = f_.At(x);
        if (!e.ok()) return;
        const double v = sign_ * e.value;
        if (!found_ || v > best_) {
            best_ = v;
            bestAt_ = x;
            found_ = true;
        }
    }

    // A step either way along quantity i from the best point so far, kept
    // where it does better; true if either did.
    bool StepBothWays(std::size_t i, double step) {
        bool better = false;
        for (double direction : {+1.0, -1.0}) {
            std::vector<double> x = bestAt_;
            x[i] = std::clamp(x[i] + direction * step, whole_[i].lo, whole_[i].hi);
            const double before = best_;
            Consider(x);
            better = better || best_ > before;
        }
        return better;
    }

    // Without boxes to follow: each quantity to its better end, then ends
    // swapped while that gains, to the best corner nearby (where a function
    // monotonic in each quantity peaks).
    void ClimbCorners() {
        if (!found_) return;
        std::vector<double> step;
        for (const Interval& side : whole_) step.push_back(side.Width() / 2);
        for (std::size_t round = 0; round <= whole_.size(); ++round) {
            bool moved = false;
            for (std::size_t i = 0; i < whole_.size(); ++i) {
                moved = StepBothWays(i, step[i]) || moved;
            }
            if (!moved && round > 0) return;
            for (std::size_t i = 0; i < whole_.size(); ++i) step[i] = whole_[i].Width();
        }
    }

    // A compass search from the nominal point: a good point early lets the
    // boxes that cannot beat it go at once.
    void Climb(int rounds) {
        if (!found_) return;
        std::vector<double> step;
        for (const Interval& side : whole_) step.push_back(side.Width() / 2);
        for (int round = 0; round < rounds; ++round) {
            bool moved = false, open = false;
            for (std::size_t i = 0; i < whole_.size(); ++i) {
                if (step[i] <= kCompassStep * whole_[i].Width()) continue;
                open = true;
                moved = StepBothWays(i, step[i]) || moved;
            }
            if (!open) return;
            if (!moved)
                for (double& s : step) s /= 2;
        }
    }

    // Narrows the box where the function is monotonic in a quantity (its
    // best lies on that face), bounds what is left, and queues it unless it
    // cannot beat the best point found.
    template <class Queue>
    void Process(Candidate c, Queue& queue) {
        const int n = f_.Dimensions();
        for (;;) {
            const Enclosure<N> e = f_.Enclose(c.box);
            if (e.pole) {
                std::vector<double> centre;
                for (const Interval& x : c.box) centre.push_back(x.Mid());
                Consider(centre);
                c.upper = kInfinity;
                c.split = WidestRelative(c.box);
                queue.push(std::move(c));
                return;
            }
            bool narrowed = false;
            for (int i = 0; i < n; ++i) {
                Interval& side = c.box[static_cast<std::size_t>(i)];
                if (side.Width() == 0) continue;
                const Interval g = Signed(sign_, e.slope[static_cast<std::size_t>(i)]);
                if (g.lo >= 0) side = Interval::Point(side.hi), narrowed = true;
                else if (g.hi <= 0) side = Interval::Point(side.lo), narrowed = true;
            }
            if (narrowed) continue;

            // Mean-value form about the point that makes its upper bound
            // least (Baumann): f(box) ⊆ f(c) + Σ slope_i × (box_i − c_i).
            std::vector<double> centre(static_cast<std::size_t>(n));
            double spread = -1;
            for (int i = 0; i < n; ++i) {
                const auto k = static_cast<std::size_t>(i);
                const Interval x = c.box[k];
                const Interval g = Signed(sign_, e.slope[k]);
                centre[k] = x.Width() == 0 ? x.lo : std::clamp((g.hi * x.hi - g.lo * x.lo) / (g.hi - g.lo), x.lo, x.hi);
                if (!std::isfinite(centre[k])) centre[k] = x.Mid();
                const double effect = x.Width() * g.Magnitude();
                if (x.Width() > 0 && effect > spread) spread = effect, c.split = i;
            }
            Consider(centre);
            Interval meanValue = Signed(sign_, f_.EncloseAt(centre));
            for (int i = 0; i < n; ++i) {
                const auto k = static_cast<std::size_t>(i);
                meanValue = meanValue + Signed(sign_, e.slope[k]) * (c.box[k] - Interval::Point(centre[k]));
            }
            const double upper = std::min(Signed(sign_, e.value).hi, meanValue.hi);
            c.upper = std::isnan(upper) ? kInfinity : upper;
            // A point, or a box that cannot beat the best point found, is
            // settled: only its bound is kept.
            if (spread < 0 || (found_ && c.upper - best_ <= Tolerance(c.upper, best_, nominal_))) {
                settled_ = std::max(settled_, c.upper);
                return;
            }
            queue.push(std::move(c));
            return;
        }
    }

    int WidestRelative(const Box& box) const {
        int widest = 0;
        double most = -1;
        for (std::size_t i = 0; i < box.size(); ++i) {
            const double relative = whole_[i].Width() > 0 ? box[i].Width() / whole_[i].Width() : 0;
            if (relative > most) most = relative, widest = static_cast<int>(i);
        }
        return widest;
    }

    FunctionBox<N>& f_;
    const int sign_;
    const std::size_t budget_;
    const Box whole_;
    double best_ = -kInfinity;
    double settled_ = -kInfinity;  // the highest bound of the boxes set aside
    double nominal_ = 0;
    std::vector<double> bestAt_;
    bool found_ = false;
    bool poleBox_ = false;
};

}  // namespace

bool GuaranteedRange::Bounded() const {
    return evaluated && !unbounded && std::isfinite(maximum.bound) && std::isfinite(minimum.bound);
}

namespace {

template <std::size_t N>
GuaranteedRange Search(const ToleranceModel& model, const TripFunction& function, std::size_t boxBudget) {
    GuaranteedRange range;
    FunctionBox<N> box(model, function);
    for (int sign : {+1, -1}) {
        GuaranteedSide& side = sign > 0 ? range.maximum : range.minimum;
        SideSearch<N> search(box, sign, boxBudget);
        if (!search.Run(side, range.evaluated, range.boxes)) {
            range.unbounded = true;
            range.maximum = {kInfinity, kInfinity, {}, false};
            range.minimum = {-kInfinity, -kInfinity, {}, false};
            return range;
        }
    }
    return range;
}

}  // namespace

GuaranteedRange SearchGuaranteed(const ToleranceModel& model, const TripFunction& function, std::size_t boxBudget) {
    const std::size_t n = SlotsOf(model, function).size();
    if (n <= 4) return Search<4>(model, function, boxBudget);
    if (n <= 8) return Search<8>(model, function, boxBudget);
    if (n <= 16) return Search<16>(model, function, boxBudget);
    if (n <= static_cast<std::size_t>(kMaxGuaranteedQuantities))
        return Search<kMaxGuaranteedQuantities>(model, function, boxBudget);
    GuaranteedRange range;
    range.maximum.bound = kInfinity;
    range.minimum.bound = -kInfinity;
    return range;
}

}  // namespace zerandi::analysis
