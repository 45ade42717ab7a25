#include "automation/draw/internal/BoxFilter.h"

#include "automation/draw/internal/QueryExprs.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace qv::draw::internal {

namespace {

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// ---- the plan ---------------------------------------------------------------------------

bool numeric(const Expr* e) { return e->type.kind == VK::Num || e->type.kind == VK::Dim; }

// How an expression depends on the box: not at all (a number), through one box value
// monotonically (abs: through one .abs of such a value), or otherwise.
struct Reading {
    enum Kind { Constant, Var, Other } kind = Other;
    int var = -1;
    const Expr* absInner = nullptr;
};

Reading readingOf(const Expr* e) {
    Reading other;
    if (!numeric(e) && !dynamic_cast<const Arith*>(e)) return other;
    if (dynamic_cast<const Param*>(e)) return {Reading::Constant};
    if (const auto* l = dynamic_cast<const Literal*>(e))
        return (l->v.k == VK::Num || l->v.k == VK::Dim) ? Reading{Reading::Constant} : other;
    if (const auto* b = dynamic_cast<const BoxProperty*>(e)) return {Reading::Var, b->which};
    if (const auto* n = dynamic_cast<const Neg*>(e)) return numeric(n->e.get()) ? readingOf(n->e.get()) : other;
    if (const auto* f = dynamic_cast<const Builtin*>(e)) {
        if (!numeric(f->recv.get())) return other;
        const Reading r = readingOf(f->recv.get());
        switch (f->kind) {
        case Builtin::ValueOf:
        case Builtin::Convert: return r;
        case Builtin::Abs:
            // |g| runs down and then up: one such turn is read, a second is not.
            if (r.kind == Reading::Var && !r.absInner) return {Reading::Var, r.var, f->recv.get()};
            return r.kind == Reading::Constant ? r : other;
        default: return other;
        }
    }
    if (const auto* a = dynamic_cast<const Arith*>(e)) {
        if (!numeric(a->a.get()) || !numeric(a->b.get())) return other;
        const Reading x = readingOf(a->a.get()), y = readingOf(a->b.get());
        if (x.kind == Reading::Other || y.kind == Reading::Other) return other;
        if (x.kind == Reading::Constant && y.kind == Reading::Constant) return x;
        if (x.kind == Reading::Var && y.kind == Reading::Var) return other;
        // One side reads the box: x ± c, c ± x, x·c, c·x and x / c keep it monotone; c / x not.
        if (a->op == '/' && y.kind == Reading::Var) return other;
        return x.kind == Reading::Var ? x : y;
    }
    return other;
}

// Whether running the expression may throw (members asked of values that lack them,
// filter and foreach of non-collections).
bool mayThrow(const Expr* e) {
    if (!e) return false;
    if (dynamic_cast<const DynamicMember*>(e)) return true;
    if (const auto* f = dynamic_cast<const Builtin*>(e)) {
        if (f->kind == Builtin::Filter || f->kind == Builtin::Foreach) return true;
        if (mayThrow(f->recv.get())) return true;
        for (const auto& a : f->args)
            if (mayThrow(a.get())) return true;
        return false;
    }
    if (const auto* m = dynamic_cast<const MemberExpr*>(e)) return mayThrow(m->recv.get());
    if (const auto* b = dynamic_cast<const Bracket*>(e)) return mayThrow(b->recv.get()) || mayThrow(b->pred.get());
    if (const auto* n = dynamic_cast<const Neg*>(e)) return mayThrow(n->e.get());
    if (const auto* n = dynamic_cast<const Not*>(e)) return mayThrow(n->e.get());
    if (const auto* x = dynamic_cast<const And*>(e)) return mayThrow(x->a.get()) || mayThrow(x->b.get());
    if (const auto* x = dynamic_cast<const Or*>(e)) return mayThrow(x->a.get()) || mayThrow(x->b.get());
    if (const auto* x = dynamic_cast<const Arith*>(e)) return mayThrow(x->a.get()) || mayThrow(x->b.get());
    if (const auto* x = dynamic_cast<const Compare*>(e)) return mayThrow(x->a.get()) || mayThrow(x->b.get());
    return false;
}

class Planner {
public:
    BoxPlan plan;

    int build(const Expr* e, bool negated) {
        if (const auto* n = dynamic_cast<const Not*>(e)) return build(n->e.get(), !negated);
        const auto* a = dynamic_cast<const And*>(e);
        const auto* o = dynamic_cast<const Or*>(e);
        if (a || o) {
            // not (x and y) = not x or not y: the same order of evaluation, the same result.
            const BoxPlan::Node::Kind kind = (a != nullptr) != negated ? BoxPlan::Node::And : BoxPlan::Node::Or;
            const int id = add({});
            plan.nodes[size_t(id)].kind = kind;
            for (const Expr* side : {a ? a->a.get() : o->a.get(), a ? a->b.get() : o->b.get()}) {
                const int kid = build(side, negated);
                // Chains of one kind become one node.
                if (plan.nodes[size_t(kid)].kind == kind) {
                    const std::vector<int> grand = plan.nodes[size_t(kid)].kids;
                    for (int g : grand) plan.nodes[size_t(id)].kids.push_back(g);
                } else {
                    plan.nodes[size_t(id)].kids.push_back(kid);
                }
            }
            return id;
        }
        BoxPlan::Node leaf;
        leaf.negated = negated;
        leaf.expr = e;
        if (const auto* c = dynamic_cast<const Compare*>(e)) {
            const Reading x = readingOf(c->a.get()), y = readingOf(c->b.get());
            const bool atom = (x.kind == Reading::Var && y.kind == Reading::Constant) ||
                              (y.kind == Reading::Var && x.kind == Reading::Constant);
            if (atom && numeric(c->a.get()) && numeric(c->b.get())) {
                const Reading& v = x.kind == Reading::Var ? x : y;
                leaf.kind = BoxPlan::Node::Atom;
                leaf.var = v.var;
                leaf.cmp = c;
                leaf.varSide = x.kind == Reading::Var ? c->a.get() : c->b.get();
                leaf.absInner = v.absInner;
                plan.hasAtoms = true;
                return add(leaf);
            }
        }
        leaf.kind = BoxPlan::Node::Opaque;
        leaf.hard = mayThrow(e);
        return add(leaf);
    }

private:
    int add(const BoxPlan::Node& n) {
        plan.nodes.push_back(n);
        return int(plan.nodes.size()) - 1;
    }
};

// ---- truth sets of atoms --------------------------------------------------------------

// Doubles in order as unsigned keys: neighbouring keys are neighbouring doubles.
uint64_t keyOf(double d) {
    const uint64_t b = std::bit_cast<uint64_t>(d);
    return (b >> 63) ? ~b : (b | (uint64_t(1) << 63));
}
double valueOf(uint64_t k) {
    const uint64_t b = (k >> 63) ? (k & ~(uint64_t(1) << 63)) : ~k;
    return std::bit_cast<double>(b);
}

using Set = BoxFilter::Set;

void addInterval(Set& s, double lo, double hi) {
    if (lo > hi) return;
    if (s.n > 0 && s.hi[s.n - 1] >= lo) { // touching or overlapping the last one: merge
        s.hi[s.n - 1] = std::max(s.hi[s.n - 1], hi);
        return;
    }
    if (s.n > 0 && std::nextafter(s.hi[s.n - 1], kInf) == lo) {
        s.hi[s.n - 1] = hi;
        return;
    }
    if (s.n < Set::kMax) {
        s.lo[s.n] = lo, s.hi[s.n] = hi;
        ++s.n;
    }
}

Set meet(const Set& a, const Set& b) {
    Set out;
    out.nan = a.nan && b.nan;
    for (int i = 0; i < a.n; ++i)
        for (int j = 0; j < b.n; ++j) addInterval(out, std::max(a.lo[i], b.lo[j]), std::min(a.hi[i], b.hi[j]));
    return out;
}

// The complement within [lo, hi] (NaN left alone).
Set complementWithin(const Set& s, double lo, double hi) {
    Set out;
    out.nan = s.nan;
    double from = lo;
    for (int i = 0; i < s.n; ++i) {
        if (s.lo[i] > from) addInterval(out, from, std::nextafter(s.lo[i], -kInf));
        if (s.hi[i] >= hi) return out;
        from = std::max(from, std::nextafter(s.hi[i], kInf));
    }
    addInterval(out, from, hi);
    return out;
}

// Works out one atom's truth set by running it with the box value set to chosen doubles.
class AtomReader {
public:
    AtomReader(const BoxPlan::Node& atom, const CompiledQuery& q, double mmPerUnit) : m_atom(atom) {
        m_ctx.mmPerUnit = mmPerUnit;
        m_ctx.params = q.params.data();
        m_ctx.query = &q;
        m_ctx.box = m_box;
        std::fill(std::begin(m_box), std::end(m_box), 0.0);
        const Compare& c = *atom.cmp;
        m_constSide = atom.varSide == c.a.get() ? c.b.get() : c.a.get();
    }

    // False when the atom cannot be read reliably for these numbers (a number that is
    // infinite or not a number): the tree then decides it.
    bool read(Set& out) {
        const double c = compared(m_constSide, 0);
        if (!std::isfinite(c)) return false;
        // A value that is not a number somewhere inside (an infinite factor, a division by
        // zero) breaks the one-way run the search relies on.
        for (double v : {-kMax, -1.0, 0.0, 1.0, kMax})
            if (std::isnan(compared(m_atom.varSide, v))) return false;
        m_target = c;
        const Cmp own = m_atom.cmp->op;
        Set s;
        if (m_atom.absInner) {
            const double g0 = inner(-kMax), g1 = inner(kMax);
            if (std::isnan(g0) || std::isnan(g1)) return false;
            if ((g0 >= 0) == (g1 >= 0) || g0 == 0 || g1 == 0) {
                s = monotone(own, -kMax, kMax);
            } else {
                // Where the .abs turns: the first double at which the inner value has its
                // sign at the top end.
                const bool up = g1 > 0;
                const auto turned = [&](double v) { return up ? inner(v) >= 0 : inner(v) <= 0; };
                const uint64_t at = edge(turned, keyOf(-kMax), keyOf(kMax), kNaN);
                const Set left = monotone(own, -kMax, valueOf(at - 1)), right = monotone(own, valueOf(at), kMax);
                for (int i = 0; i < left.n; ++i) addInterval(s, left.lo[i], left.hi[i]);
                for (int i = 0; i < right.n; ++i) addInterval(s, right.lo[i], right.hi[i]);
            }
        } else {
            s = monotone(own, -kMax, kMax);
        }
        // The infinities and NaN as the atom itself answers them.
        Set full;
        if (holds(own, -kInf)) addInterval(full, -kInf, -kInf);
        for (int i = 0; i < s.n; ++i) addInterval(full, s.lo[i], s.hi[i]);
        if (holds(own, kInf)) addInterval(full, kInf, kInf);
        full.nan = holds(own, kNaN);
        if (m_atom.negated) {
            full = complementWithin(full, -kInf, kInf);
            full.nan = !holds(own, kNaN);
        }
        out = full;
        return true;
    }

private:
    const BoxPlan::Node& m_atom;
    EvalCtx m_ctx;
    double m_box[BoxVarCount];
    const Expr* m_constSide = nullptr;
    double m_target = 0;

    void set(double v) { m_box[m_atom.var] = v; }
    bool holds(Cmp op, double v) {
        set(v);
        return m_atom.cmp->holds(op, m_ctx);
    }
    double inner(double v) {
        set(v);
        return m_atom.absInner->raw(m_ctx);
    }
    // A side's value as the comparison meets it (estimates only).
    double compared(const Expr* side, double v) {
        set(v);
        const Compare& c = *m_atom.cmp;
        if (c.fast) return side->raw(m_ctx);
        const Value x = side->eval(m_ctx);
        if (x.k == VK::Dim && c.a->type.kind == VK::Dim && c.b->type.kind == VK::Dim) return x.n;
        return numberOf(x, m_ctx);
    }

    // The truth set of the atom's comparison on [a, b], over which its value runs one way.
    // Where the value overflows to an infinity the fuzzy comparison no longer runs one
    // way (an infinity is "equal" to everything), so the search keeps to the span where
    // the value is finite; beyond it the value is one infinity and the truth one answer.
    Set monotone(Cmp op, double a, double b) {
        Set out;
        double lo, hi;
        if (!finiteSpan(a, b, lo, hi)) {
            if (holds(op, a)) addInterval(out, a, b);
            return out;
        }
        Set inner;
        switch (op) {
        case Cmp::Lt:
        case Cmp::Le:
        case Cmp::Gt:
        case Cmp::Ge: inner = half(op, lo, hi); break;
        case Cmp::Eq: inner = meet(half(Cmp::Le, lo, hi), half(Cmp::Ge, lo, hi)); break;
        case Cmp::Ne: inner = complementWithin(meet(half(Cmp::Le, lo, hi), half(Cmp::Ge, lo, hi)), lo, hi); break;
        }
        if (lo > a && holds(op, a)) addInterval(out, a, std::nextafter(lo, -kInf));
        for (int i = 0; i < inner.n; ++i) addInterval(out, inner.lo[i], inner.hi[i]);
        if (hi < b && holds(op, b)) addInterval(out, std::nextafter(hi, kInf), b);
        return out;
    }

    // The span of [a, b] where the compared value is finite; false when it is nowhere.
    bool finiteSpan(double a, double b, double& lo, double& hi) {
        const auto finite = [&](double v) { return std::isfinite(compared(m_atom.varSide, v)); };
        double mid = kNaN;
        for (double m : {a, b, std::clamp(0.0, a, b), valueOf(keyOf(a) + (keyOf(b) - keyOf(a)) / 2)})
            if (finite(m)) {
                mid = m;
                break;
            }
        if (std::isnan(mid)) return false;
        lo = finite(a) ? a : valueOf(edge(finite, keyOf(a), keyOf(mid), kNaN));
        hi = finite(b) ? b : valueOf(edge([&](double v) { return !finite(v); }, keyOf(mid), keyOf(b), kNaN) - 1);
        return true;
    }

    // A one-sided comparison of a monotone value holds on a ray of [a, b].
    Set half(Cmp op, double a, double b) {
        Set s;
        if (a > b) return s;
        const bool pa = holds(op, a), pb = holds(op, b);
        if (pa && pb) {
            addInterval(s, a, b);
        } else if (pa != pb) {
            const uint64_t first = edge([&](double v) { return holds(op, v) == pb; }, keyOf(a), keyOf(b),
                                        estimate(op, a, b));
            if (pa) addInterval(s, a, valueOf(first - 1));
            else addInterval(s, valueOf(first), b);
        }
        return s;
    }

    // Where the comparison flips, by the secant of the compared value through two points
    // of [a, b] and the fuzzy margin of the comparison; NaN when there is no guess.
    double estimate(Cmp op, double a, double b) {
        const double p0 = std::clamp(0.0, a, b);
        const double p1 = p0 + 1 <= b ? p0 + 1 : p0 - 1;
        if (p1 < a || p1 > b) return kNaN;
        const double f0 = compared(m_atom.varSide, p0), f1 = compared(m_atom.varSide, p1);
        if (!std::isfinite(f0) || !std::isfinite(f1) || f0 == f1) return kNaN;
        const double margin = 1e-9 * std::max(1.0, std::abs(m_target));
        const double target = (op == Cmp::Ge || op == Cmp::Lt) ? m_target - margin : m_target + margin;
        const double v = p0 + (target - f0) * (p1 - p0) / (f1 - f0);
        return std::isfinite(v) ? v : kNaN;
    }

    // The first key in (lo, hi] at which pred holds, given that it fails at lo, holds at
    // hi and flips once in between: a gallop from the guess, then halving.
    template <class Pred> uint64_t edge(Pred pred, uint64_t lo, uint64_t hi, double guess) {
        if (!std::isnan(guess)) {
            const uint64_t g = keyOf(guess);
            if (g > lo && g < hi) {
                if (pred(valueOf(g))) {
                    hi = g;
                    for (uint64_t step = 1; hi - lo > 1; step *= 2) {
                        const uint64_t k = hi - lo > step ? hi - step : lo + 1;
                        if (k <= lo) break;
                        if (pred(valueOf(k))) hi = k;
                        else {
                            lo = k;
                            break;
                        }
                    }
                } else {
                    lo = g;
                    for (uint64_t step = 1; hi - lo > 1; step *= 2) {
                        const uint64_t k = hi - lo > step ? lo + step : hi - 1;
                        if (k >= hi) break;
                        if (pred(valueOf(k))) {
                            hi = k;
                            break;
                        }
                        lo = k;
                    }
                }
            }
        }
        while (hi - lo > 1) {
            const uint64_t mid = lo + (hi - lo) / 2;
            if (pred(valueOf(mid))) hi = mid;
            else lo = mid;
        }
        return hi;
    }
};

} // namespace

BoxPlan planOf(const Expr* root) {
    Planner p;
    if (root) p.plan.root = p.build(root, false);
    return std::move(p.plan);
}

// ---- the filter -----------------------------------------------------------------------

BoxFilter::BoxFilter(const CompiledQuery& q, double mmPerUnit) {
    if (!q.program || !q.program->plan || !q.program->plan->hasAtoms) {
        findBounds();
        return;
    }
    m_plan = q.program->plan.get();
    m_sets.resize(m_plan->nodes.size());
    m_readable.assign(m_plan->nodes.size(), false);
    for (size_t i = 0; i < m_plan->nodes.size(); ++i) {
        const BoxPlan::Node& n = m_plan->nodes[i];
        if (n.kind != BoxPlan::Node::Atom) continue;
        AtomReader reader(n, q, mmPerUnit);
        if (reader.read(m_sets[i])) {
            m_readable[i] = true;
            m_useful = true;
        }
    }
    findBounds();
    findConjunction();
}

BoxFilter::R BoxFilter::run(int id, const BoxValues& b) const {
    const BoxPlan::Node& n = m_plan->nodes[size_t(id)];
    switch (n.kind) {
    case BoxPlan::Node::Atom:
        if (!m_readable[size_t(id)]) return R::Soft; // a comparison never throws
        return m_sets[size_t(id)].contains(b.v[n.var]) ? R::Yes : R::No;
    case BoxPlan::Node::Opaque: return n.hard ? R::Hard : R::Soft;
    case BoxPlan::Node::And:
    case BoxPlan::Node::Or: {
        // Left to right as the tree runs: a decided side ends it, a side that may throw
        // must run in the tree.
        const R stop = n.kind == BoxPlan::Node::And ? R::No : R::Yes;
        bool soft = false;
        for (int k : n.kids) {
            const R r = run(k, b);
            if (r == stop || r == R::Hard) return r;
            soft |= r == R::Soft;
        }
        if (soft) return R::Soft;
        return n.kind == BoxPlan::Node::And ? R::Yes : R::No;
    }
    }
    return R::Soft;
}

BoxFilter::Verdict BoxFilter::decide(const BoxValues& b) const {
    if (!m_useful) return Maybe;
    if (m_hasConjunction) return m_conjunction.decide(b);
    switch (run(m_plan->root, b)) {
    case R::No: return No;
    case R::Yes: return Yes;
    default: return Maybe;
    }
}

namespace {
// Per box value the interval its matches' values lie in.
struct Hull {
    double lo[BoxVarCount], hi[BoxVarCount];
    bool none = false;
    static Hull any() {
        Hull h;
        std::fill(std::begin(h.lo), std::end(h.lo), -kInf);
        std::fill(std::begin(h.hi), std::end(h.hi), kInf);
        return h;
    }
};
} // namespace

void BoxFilter::findBounds() {
    m_bounds = QueryBounds{};
    if (!m_plan || m_plan->root < 0) return;
    const auto hullOf = [&](auto&& self, int id) -> Hull {
        const BoxPlan::Node& n = m_plan->nodes[size_t(id)];
        Hull h = Hull::any();
        switch (n.kind) {
        case BoxPlan::Node::Atom: {
            if (!m_readable[size_t(id)]) return h;
            // NaN is left out: a box with a value that is no number has no place in a grid,
            // and the searches look at every such box whatever the bounds.
            const Set& s = m_sets[size_t(id)];
            if (s.n == 0) {
                h.none = true;
                return h;
            }
            // So are infinities taken alone: fuzzy comparison makes an infinite value equal
            // to any number, so most atoms hold at one of them, which would leave every
            // query unbounded. Boxes with such a value are looked at whatever the bounds.
            const auto point = [](double lo, double hi) { return lo == hi && std::isinf(lo); };
            int first = 0, last = s.n - 1;
            while (first <= last && point(s.lo[first], s.hi[first])) ++first;
            while (last >= first && point(s.lo[last], s.hi[last])) --last;
            if (first > last) return h;
            h.lo[n.var] = s.lo[first];
            h.hi[n.var] = s.hi[last];
            return h;
        }
        case BoxPlan::Node::Opaque: return h;
        case BoxPlan::Node::And: {
            for (int k : n.kids) {
                const Hull x = self(self, k);
                h.none |= x.none;
                for (int v = 0; v < BoxVarCount; ++v) {
                    h.lo[v] = std::max(h.lo[v], x.lo[v]);
                    h.hi[v] = std::min(h.hi[v], x.hi[v]);
                    if (h.lo[v] > h.hi[v]) h.none = true;
                }
            }
            return h;
        }
        case BoxPlan::Node::Or: {
            bool first = true;
            for (int k : n.kids) {
                const Hull x = self(self, k);
                if (x.none) continue;
                if (first) {
                    h = x;
                    first = false;
                    continue;
                }
                for (int v = 0; v < BoxVarCount; ++v) {
                    h.lo[v] = std::min(h.lo[v], x.lo[v]);
                    h.hi[v] = std::max(h.hi[v], x.hi[v]);
                }
            }
            if (first) h.none = true;
            return h;
        }
        }
        return h;
    };
    const Hull h = hullOf(hullOf, m_plan->root);
    if (h.none) {
        m_bounds.empty = true;
        return;
    }
    // A box [l, r] whose left, right and centre lie in these intervals reaches at least
    // the largest lower bound of the three and starts at most at their smallest upper
    // bound: it meets [mn, mx] (or holds the point mx when mn > mx).
    const auto side = [](double lo1, double lo2, double lo3, double hi1, double hi2, double hi3, double& mn,
                         double& mx) {
        mn = std::max({lo1, lo2, lo3});
        mx = std::min({hi1, hi2, hi3});
        if (mn > mx) mn = mx;
    };
    side(h.lo[BoxLeft], h.lo[BoxRight], h.lo[BoxCenterX], h.hi[BoxLeft], h.hi[BoxRight], h.hi[BoxCenterX],
         m_bounds.xMin, m_bounds.xMax);
    side(h.lo[BoxBottom], h.lo[BoxTop], h.lo[BoxCenterY], h.hi[BoxBottom], h.hi[BoxTop], h.hi[BoxCenterY],
         m_bounds.yMin, m_bounds.yMax);
}

void BoxFilter::findConjunction() {
    if (!m_useful) return;
    const BoxPlan::Node& root = m_plan->nodes[size_t(m_plan->root)];
    std::vector<int> kids;
    if (root.kind == BoxPlan::Node::And) kids = root.kids;
    else if (root.kind == BoxPlan::Node::Atom) kids = {m_plan->root};
    else return;
    Conjunction c;
    bool hardSeen = false;
    for (int k : kids) {
        const BoxPlan::Node& n = m_plan->nodes[size_t(k)];
        if (n.kind == BoxPlan::Node::Atom && m_readable[size_t(k)]) {
            // An atom after a part that may throw: the tree runs that part first.
            if (hardSeen || c.used == Conjunction::kMaxTests) return;
            c.tests[c.used++] = {n.var, m_sets[size_t(k)]};
            continue;
        }
        if (n.kind == BoxPlan::Node::Atom || n.kind == BoxPlan::Node::Opaque) {
            hardSeen |= n.hard;
            c.rest = true;
            if (c.partsUsed == Conjunction::kMaxTests) c.partsListed = false;
            else c.parts[c.partsUsed++] = {n.expr, n.negated};
            continue;
        }
        return; // a nested "or": the general walk decides
    }
    if (c.used == 0) return;
    m_conjunction = c;
    m_hasConjunction = true;
}

namespace {
struct Columns {
    const double *x, *y, *w, *h;
};
// The box value var of row i, computed as boxValuesOf computes it from the QRectF.
template <int Var> inline double columnValue(const Columns& c, size_t i) {
    if constexpr (Var == BoxLeft) return c.x[i];
    else if constexpr (Var == BoxRight) return c.x[i] + c.w[i];
    else if constexpr (Var == BoxTop) return c.y[i] + c.h[i];
    else if constexpr (Var == BoxBottom) return c.y[i];
    else if constexpr (Var == BoxCenterX) return c.x[i] + c.w[i] / 2;
    else if constexpr (Var == BoxCenterY) return c.y[i] + c.h[i] / 2;
    else if constexpr (Var == BoxWidth) return c.w[i];
    else return c.h[i];
}

// One interval, and either infinity on its own (fuzzy comparison lets most comparisons
// hold at one of them).
struct Span {
    double lo, hi, negInf, posInf; // negInf/posInf: -inf/+inf when held alone, else NaN
    bool holds(double v) const { return ((v >= lo) & (v <= hi)) | (v == negInf) | (v == posInf); }
};

// The rows are taken 64 at a time: each atom gives one bit a row, the bits of the atoms
// are and-ed, and a group that no row passes stops there. Only the rows that pass cost
// a store.
constexpr size_t kGroup = 64;

template <int Var> uint64_t spanBitsShort(const Columns& c, size_t base, size_t len, const Span& s) {
    uint64_t bits = 0;
    for (size_t k = 0; k < len; ++k) bits |= uint64_t(s.holds(columnValue<Var>(c, base + k))) << k;
    return bits;
}

#ifdef __SSE2__
// Two rows at once, with the same operations (x + w, x + w / 2 as x + w * 0.5: both exact
// halvings) and so the same values as columnValue.
template <int Var> inline __m128d columnPair(const Columns& c, size_t i) {
    if constexpr (Var == BoxLeft) return _mm_loadu_pd(c.x + i);
    else if constexpr (Var == BoxRight) return _mm_add_pd(_mm_loadu_pd(c.x + i), _mm_loadu_pd(c.w + i));
    else if constexpr (Var == BoxTop) return _mm_add_pd(_mm_loadu_pd(c.y + i), _mm_loadu_pd(c.h + i));
    else if constexpr (Var == BoxBottom) return _mm_loadu_pd(c.y + i);
    else if constexpr (Var == BoxCenterX)
        return _mm_add_pd(_mm_loadu_pd(c.x + i), _mm_mul_pd(_mm_loadu_pd(c.w + i), _mm_set1_pd(0.5)));
    else if constexpr (Var == BoxCenterY)
        return _mm_add_pd(_mm_loadu_pd(c.y + i), _mm_mul_pd(_mm_loadu_pd(c.h + i), _mm_set1_pd(0.5)));
    else if constexpr (Var == BoxWidth) return _mm_loadu_pd(c.w + i);
    else return _mm_loadu_pd(c.h + i);
}
#endif

// The bits of the kGroup rows from base whose value the span holds.
template <int Var> uint64_t spanBits(const Columns& c, size_t base, const Span& s) {
#ifdef __SSE2__
    const __m128d lo = _mm_set1_pd(s.lo), hi = _mm_set1_pd(s.hi), ni = _mm_set1_pd(s.negInf),
                  pi = _mm_set1_pd(s.posInf);
    uint64_t bits = 0;
    for (size_t k = 0; k < kGroup; k += 2) {
        const __m128d v = columnPair<Var>(c, base + k);
        const __m128d in = _mm_or_pd(_mm_and_pd(_mm_cmpge_pd(v, lo), _mm_cmple_pd(v, hi)),
                                     _mm_or_pd(_mm_cmpeq_pd(v, ni), _mm_cmpeq_pd(v, pi)));
        bits |= uint64_t(unsigned(_mm_movemask_pd(in))) << k;
    }
    return bits;
#else
    return spanBitsShort<Var>(c, base, kGroup, s);
#endif
}

struct AtomBits {
    uint64_t (*full)(const Columns&, size_t, const Span&);
    uint64_t (*part)(const Columns&, size_t, size_t, const Span&);
};
template <int Var> constexpr AtomBits atomBitsOf() { return {&spanBits<Var>, &spanBitsShort<Var>}; }
AtomBits atomBits(int var) {
    switch (var) {
    case BoxLeft: return atomBitsOf<BoxLeft>();
    case BoxRight: return atomBitsOf<BoxRight>();
    case BoxTop: return atomBitsOf<BoxTop>();
    case BoxBottom: return atomBitsOf<BoxBottom>();
    case BoxCenterX: return atomBitsOf<BoxCenterX>();
    case BoxCenterY: return atomBitsOf<BoxCenterY>();
    case BoxWidth: return atomBitsOf<BoxWidth>();
    default: return atomBitsOf<BoxHeight>();
    }
}
} // namespace

bool BoxFilter::selectRows(const Conjunction& con, const double* x, const double* y, const double* w, const double* h,
                           size_t n, bool backwards, std::vector<uint32_t>& rows) {
    // Each atom's set as one interval and the infinities held alone: "holds" is then
    // exactly the set's test (NaN holds nowhere). Else the caller decides row by row.
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    Span spans[Conjunction::kMaxTests];
    for (int t = 0; t < con.used; ++t) {
        const Set& set = con.tests[t].set;
        if (set.nan) return false;
        Span& sp = spans[t];
        sp = {kInf, -kInf, kNaN, kNaN};
        int spans1 = 0;
        for (int i = 0; i < set.n; ++i) {
            if (set.lo[i] == -kInf && set.hi[i] == -kInf) sp.negInf = -kInf;
            else if (set.lo[i] == kInf && set.hi[i] == kInf) sp.posInf = kInf;
            else if (spans1++ == 0) sp.lo = set.lo[i], sp.hi = set.hi[i];
            else return false;
        }
    }
    const Columns c{x, y, w, h};
    rows.clear();
    if (con.used == 0) {
        rows.resize(n);
        for (size_t j = 0; j < n; ++j) rows[j] = uint32_t(backwards ? n - 1 - j : j);
        return true;
    }
    // The atom that holds least often first, judged on rows spread over the columns: the
    // answer is the same in any order (every atom is a plain test of the row's values),
    // but a group of rows that fails it costs no other atom.
    int order[Conjunction::kMaxTests];
    int held[Conjunction::kMaxTests] = {};
    AtomBits fns[Conjunction::kMaxTests];
    const size_t step = std::max<size_t>(1, n / 256);
    for (int t = 0; t < con.used; ++t) {
        order[t] = t;
        const AtomBits f = atomBits(con.tests[t].var);
        for (size_t i = 0; i < n; i += step) held[t] += int(f.part(c, i, 1, spans[t]));
    }
    std::stable_sort(order, order + con.used, [&](int a, int b) { return held[a] < held[b]; });
    const Span* ordered[Conjunction::kMaxTests];
    for (int k = 0; k < con.used; ++k) {
        fns[k] = atomBits(con.tests[order[k]].var);
        ordered[k] = &spans[order[k]];
    }
    const auto groupBits = [&](size_t base, size_t len) {
        uint64_t bits = len == kGroup ? ~uint64_t(0) : (uint64_t(1) << len) - 1;
        for (int k = 0; k < con.used && bits; ++k)
            bits &= len == kGroup ? fns[k].full(c, base, *ordered[k]) : fns[k].part(c, base, len, *ordered[k]);
        return bits;
    };
    const size_t groups = (n + kGroup - 1) / kGroup;
    for (size_t g = 0; g < groups; ++g) {
        const size_t gi = backwards ? groups - 1 - g : g;
        const size_t base = gi * kGroup, len = std::min(kGroup, n - base);
        uint64_t bits = groupBits(base, len);
        if (backwards) {
            while (bits) {
                const int i = 63 - std::countl_zero(bits);
                rows.push_back(uint32_t(base + size_t(i)));
                bits &= ~(uint64_t(1) << i);
            }
        } else {
            while (bits) {
                rows.push_back(uint32_t(base + size_t(std::countr_zero(bits))));
                bits &= bits - 1;
            }
        }
    }
    return true;
}

} // namespace qv::draw::internal
