#pragma once
// What a query says about the boxes of the shapes it finds, so that a search can decide
// most shapes from their box values alone (kept in plain arrays beside a layer or range)
// instead of running the query's tree on each.
//
// A comparison of one box value (@left ... @height, through .value, .convert, arithmetic
// with numbers and at most one .abs) with a number is an "atom": as the box value runs
// over all doubles, its truth is an interval, or two of them. The filter finds the ends
// of those intervals by running the atom itself at them, so deciding by the intervals is
// deciding exactly as the tree does, fuzzy comparison and rounding included. Everything
// else in a query is "opaque": the tree decides it.
#include "automation/draw/internal/QueryNodes.h"

#include <QRectF>
#include <cmath>
#include <limits>

namespace qv::draw::internal {

struct Compare;

enum BoxVar : int { BoxLeft, BoxRight, BoxTop, BoxBottom, BoxCenterX, BoxCenterY, BoxWidth, BoxHeight, BoxVarCount };

// The box values a query reads, computed from the geometric box exactly as the query does.
struct BoxValues {
    double v[BoxVarCount];
};
inline BoxValues boxValuesOf(const QRectF& b) {
    return {{b.left(), b.right(), b.bottom(), b.top(), b.left() + b.width() / 2, b.top() + b.height() / 2, b.width(),
             b.height()}};
}

// A rectangle (millimetres) that the box of every match meets, unless the box holds a
// value that is no finite number (searches look at those whatever the bounds).
struct QueryBounds {
    static constexpr double Inf = std::numeric_limits<double>::infinity();
    double xMin = -Inf, xMax = Inf, yMin = -Inf, yMax = Inf; // closed; infinite sides allowed
    bool empty = false;                                       // no shape can match
    bool bounded() const { return empty || xMin > -Inf || xMax < Inf || yMin > -Inf || yMax < Inf; }
    bool meets(double left, double bottom, double right, double top) const {
        if (empty) return false;
        const bool odd = !std::isfinite(left) || !std::isfinite(bottom) || !std::isfinite(right) || !std::isfinite(top);
        return odd || (right >= xMin && left <= xMax && top >= yMin && bottom <= yMax);
    }
};

// Compile time: the query's Boolean structure with every "not" pushed down to the leaves
// (the order of evaluation kept). An opaque leaf is "hard" when running it may throw: it
// must then run wherever the tree would have run it.
struct BoxPlan {
    struct Node {
        enum Kind : quint8 { And, Or, Atom, Opaque } kind = Opaque;
        bool negated = false; // leaves
        bool hard = false;    // opaque leaves
        int var = -1;         // atoms: the BoxVar read
        const Compare* cmp = nullptr;
        const Expr* expr = nullptr;     // leaves: the expression under the pushed-down "not"s
        const Expr* varSide = nullptr;  // the side that reads the box value
        const Expr* absInner = nullptr; // the receiver of the .abs on that side, if any
        std::vector<int> kids;
    };
    std::vector<Node> nodes;
    int root = -1;
    bool hasAtoms = false;
};
BoxPlan planOf(const Expr* root);

// One text in one document unit.
class BoxFilter {
public:
    enum Verdict : quint8 { No, Yes, Maybe }; // Maybe: the tree must decide
    BoxFilter(const CompiledQuery& q, double mmPerUnit);

    // False when no atom could be read: every shape goes to the tree.
    bool useful() const { return m_useful; }
    Verdict decide(const BoxValues& b) const;
    const QueryBounds& bounds() const { return m_bounds; }

    // A union of closed intervals over the doubles (infinities included) and whether NaN
    // belongs to it.
    struct Set {
        static constexpr int kMax = 6;
        double lo[kMax], hi[kMax];
        int n = 0;
        bool nan = false;
        bool contains(double x) const {
            if (x != x) return nan;
            for (int i = 0; i < n; ++i)
                if (x >= lo[i] && x <= hi[i]) return true;
            return false;
        }
    };

    // When the query is atoms "and" other parts: each atom's set of values, tested in
    // turn. A box outside one is No; inside all, Yes or (rest) Maybe. Null when the query
    // has no such form.
    struct Conjunction {
        static constexpr int kMaxTests = 16;
        struct Test {
            int var;
            Set set;
        };
        Test tests[kMaxTests];
        int used = 0;
        bool rest = false;
        // The other parts in the query's order (listed when there are at most kMaxTests):
        // once every atom holds, the query is these parts "and"-ed, as the tree would run
        // them (atoms never throw and all come before any part that may).
        struct Part {
            const Expr* expr;
            bool negated;
        };
        Part parts[kMaxTests];
        int partsUsed = 0;
        bool partsListed = true;
        Verdict decide(const BoxValues& b) const {
            for (int i = 0; i < used; ++i)
                if (!tests[i].set.contains(b.v[tests[i].var])) return No;
            return rest ? Maybe : Yes;
        }
        // REQUIRES: decide gave Maybe and partsListed.
        bool restHolds(const EvalCtx& c) const {
            for (int i = 0; i < partsUsed; ++i)
                if (parts[i].expr->truth(c) == parts[i].negated) return false;
            return true;
        }
    };
    const Conjunction* conjunction() const { return m_hasConjunction ? &m_conjunction : nullptr; }

    // The rows of box columns (x, y, w, h as QRectF holds them; n rows) that a conjunction
    // without other parts accepts, into rows: from the last row to the first when
    // backwards. Column by column over a shrinking list of rows. False when some atom's
    // set is not one interval without NaN (the caller decides row by row then).
    static bool selectRows(const Conjunction& c, const double* x, const double* y, const double* w,
                           const double* h, size_t n, bool backwards, std::vector<uint32_t>& rows);

private:
    enum class R : quint8 { No, Yes, Soft, Hard };
    R run(int node, const BoxValues& b) const;
    void findBounds();
    void findConjunction();

    const BoxPlan* m_plan = nullptr;
    std::vector<Set> m_sets;      // per plan node (atoms)
    std::vector<bool> m_readable; // per plan node: the atom's set is known
    bool m_useful = false;
    QueryBounds m_bounds;
    Conjunction m_conjunction;
    bool m_hasConjunction = false;
};

} // namespace qv::draw::internal
