/*
 * Reads a query's text, without its compiled tree, to find a rectangle that the box of every shape
 * making it true must meet. A recursive-descent Reader walks the Boolean and arithmetic grammar
 * and turns each comparison of a box value with a number into a Cond, which is a Cell of closed
 * intervals per box value for when it is true and another for when it is false. And, or and not
 * combine these by meet, hull and swap. Anything else yields a Cond that knows nothing, and a few
 * forms stop the reading. boundsOfQuery turns the true side into x and y ranges.
 */
#include "automation/draw/internal/BoxQueryBounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace qv::draw::internal {

namespace {

constexpr double Inf = QueryBounds::Inf;
// Indexes Cell arrays and matches, in order, the names table in primary. Width and height are not
// tracked here.
enum Var { Left, Right, Top, Bottom, CenterX, CenterY, VarCount };

// Closed intervals per box value; a box with `none` set holds no shape at all.
struct Cell {
    // Each interval is closed, so a strict comparison keeps its end: x < 2 gives [-Inf, 2].
    std::array<double, VarCount> lo, hi;
    bool none = false;
    static Cell any() {
        Cell c;
        c.lo.fill(-Inf);
        c.hi.fill(Inf);
        return c;
    }
    static Cell nothing() {
        Cell c = any();
        c.none = true;
        return c;
    }
};

// Intersection: both conditions hold. One empty interval, for example left in [5, 9] met with [10,
// 20], makes the whole cell none.
Cell meet(const Cell& a, const Cell& b) {
    if (a.none || b.none) return Cell::nothing();
    Cell c;
    for (int v = 0; v < VarCount; ++v) {
        c.lo[v] = std::max(a.lo[v], b.lo[v]);
        c.hi[v] = std::min(a.hi[v], b.hi[v]);
        if (c.lo[v] > c.hi[v]) c.none = true;
    }
    return c;
}

// Smallest cell holding both, used where either condition may hold. A none side adds nothing, so
// it is returned as the other.
Cell hull(const Cell& a, const Cell& b) {
    if (a.none) return b;
    if (b.none) return a;
    Cell c;
    for (int v = 0; v < VarCount; ++v) {
        c.lo[v] = std::min(a.lo[v], b.lo[v]);
        c.hi[v] = std::max(a.hi[v], b.hi[v]);
    }
    return c;
}

// What is known of a Boolean: a box every shape making it true lies in, and one for false.
struct Cond {
    // The default, any on both sides, means nothing is known. asCond gives this for any value that
    // is not a Boolean.
    Cell whenTrue = Cell::any(), whenFalse = Cell::any();
};

// A value: k·var + c (var < 0: a plain number), |k·var + c|, a Boolean, or unknown.
struct Val {
    // BoxDim is a bare @name before .value. compare reads only Linear and AbsLinear, so comparing
    // a bare @left gives an unknown Cond.
    enum Kind { Unknown, Linear, AbsLinear, Boolean, BoxDim } kind = Unknown;
    int var = -1;
    double k = 0, c = 0;
    Cond cond;
    static Val number(double x) { return {Linear, -1, 0, x, {}}; }
    bool isNumber() const { return kind == Linear && var < 0; }
};

Cell interval(int var, double lo, double hi) {
    Cell c = Cell::any();
    c.lo[size_t(var)] = lo;
    c.hi[size_t(var)] = hi;
    return c;
}

enum class Op { Lt, Le, Gt, Ge, Eq, Ne };

Op flipped(Op op) {
    switch (op) {
    case Op::Lt: return Op::Gt;
    case Op::Le: return Op::Ge;
    case Op::Gt: return Op::Lt;
    case Op::Ge: return Op::Le;
    default: return op;
    }
}

// var op a, as closed intervals for true and for false.
Cond bound(int var, Op op, double a) {
    Cond c;
    switch (op) {
    case Op::Lt:
    case Op::Le:
        c.whenTrue = interval(var, -Inf, a);
        c.whenFalse = interval(var, a, Inf);
        break;
    case Op::Gt:
    case Op::Ge:
        c.whenTrue = interval(var, a, Inf);
        c.whenFalse = interval(var, -Inf, a);
        break;
    case Op::Eq: c.whenTrue = interval(var, a, a); break;
    case Op::Ne: c.whenFalse = interval(var, a, a); break;
    }
    return c;
}

// Returns an unknown Cond whenever the forms are not read, so the bounds can only widen, never
// exclude a match.
Cond compare(const Val& a, Op op, const Val& b) {
    if (a.kind == Val::Linear && b.kind == Val::Linear) {
        // (a − b) op 0 with a − b = k·var + c.
        int var = a.var >= 0 ? a.var : b.var;
        // Two different box values in one comparison cannot be one interval. The same value on
        // both sides folds into one k, for example 1 − 2 = −1.
        if (a.var >= 0 && b.var >= 0 && a.var != b.var) return {};
        const double k = (a.var >= 0 ? a.k : 0) - (b.var >= 0 ? b.k : 0);
        const double c = a.c - b.c;
        // k == 0 leaves no box value to solve for. A non-finite k or c would make −c/k
        // meaningless.
        if (var < 0 || k == 0 || !std::isfinite(k) || !std::isfinite(c)) return {};
        // Dividing by a negative k reverses the comparison. For example, 2·left + 1 < 5 gives k =
        // 2 and c = −4, so left ≤ 2. With k = −2 the result is left ≥ −2 instead.
        return bound(var, k > 0 ? op : flipped(op), -c / k);
    }
    if (a.kind == Val::AbsLinear && b.isNumber()) {
        // |k·var + c| ≤ t: var within t/|k| of −c/k. The other side is two rays: unbounded.
        const double centre = -a.c / a.k, half = b.c / std::abs(a.k);
        if (!std::isfinite(centre) || !std::isfinite(half)) return {};
        Cond r;
        // A negative t means |…| ≤ t never holds, so the true side holds nothing. For Eq, the true
        // values are the two ends, which lie inside the same interval.
        if (op == Op::Lt || op == Op::Le || op == Op::Eq) r.whenTrue = half < 0 ? Cell::nothing() : interval(a.var, centre - half, centre + half);
        if (op == Op::Gt || op == Op::Ge || op == Op::Ne) r.whenFalse = half < 0 ? Cell::nothing() : interval(a.var, centre - half, centre + half);
        return r;
    }
    // Turns "number op |…|" into "|…| flipped-op number" so that only one form is handled.
    if (b.kind == Val::AbsLinear && a.isNumber()) return compare(b, flipped(op), a);
    return {};
}

class Reader {
public:
    explicit Reader(const QString& t) : s(t) {}

    std::optional<Cond> read() {
        const Val v = orExpr();
        skip();
        // The whole text must be consumed. Trailing text or a failed read gives nullopt, and the
        // caller then keeps unbounded bounds.
        if (failed || i != s.size()) return std::nullopt;
        return asCond(v);
    }

private:
    const QString& s;
    qsizetype i = 0;
    bool failed = false;

    void skip() {
        while (i < s.size() && s[i].isSpace()) ++i;
    }
    bool at(QStringView tok) {
        skip();
        if (!s.mid(i, tok.size()).startsWith(tok)) return false;
        i += tok.size();
        return true;
    }
    bool peekIs(QChar ch) {
        skip();
        return i < s.size() && s[i] == ch;
    }
    bool keyword(QStringView word) {
        skip();
        if (s.mid(i, word.size()).compare(word, Qt::CaseInsensitive) != 0) return false;
        const qsizetype end = i + word.size();
        // Stops "order" from matching the keyword "or": a letter, digit or underscore right after
        // the word rejects it.
        if (end < s.size() && (s[end].isLetterOrNumber() || s[end] == u'_')) return false;
        i = end;
        return true;
    }
    QString ident() {
        skip();
        const qsizetype start = i;
        while (i < s.size() && (s[i].isLetterOrNumber() || s[i] == u'_')) ++i;
        if (start == i) failed = true;
        return s.mid(start, i - start).toLower();
    }
    static Cond asCond(const Val& v) { return v.kind == Val::Boolean ? v.cond : Cond{}; }
    static Val boolean(Cond c) {
        Val v;
        v.kind = Val::Boolean;
        v.cond = c;
        return v;
    }

    Val orExpr() {
        Val a = andExpr();
        while (!failed && keyword(u"or")) {
            const Cond x = asCond(a), y = asCond(andExpr());
            // Or is true when either side is, so the true side is the hull. It is false only when
            // both sides are, so the false side is the meet.
            a = boolean({hull(x.whenTrue, y.whenTrue), meet(x.whenFalse, y.whenFalse)});
        }
        return a;
    }
    Val andExpr() {
        Val a = notExpr();
        while (!failed && keyword(u"and")) {
            const Cond x = asCond(a), y = asCond(notExpr());
            // And is true only when both sides are, so the true side is the meet. It is false when
            // either side is, so the false side is the hull.
            a = boolean({meet(x.whenTrue, y.whenTrue), hull(x.whenFalse, y.whenFalse)});
        }
        return a;
    }
    Val notExpr() {
        skip();
        bool negate = false;
        // Leaves "!=" for cmpOp. Recursion lets "not not" cancel by swapping twice.
        if (peekIs(u'!') && !s.mid(i).startsWith(u"!=")) {
            ++i;
            negate = true;
        } else {
            negate = keyword(u"not");
        }
        if (negate) {
            const Cond x = asCond(notExpr());
            return boolean({x.whenFalse, x.whenTrue});
        }
        return cmpExpr();
    }
    std::optional<Op> cmpOp() {
        // Two-character operators come first so that "<=" and "<>" are not read as "<" with the
        // rest left over.
        static const std::pair<const char16_t*, Op> ops[] = {{u"<=", Op::Le}, {u">=", Op::Ge}, {u"<>", Op::Ne},
                                                             {u"!=", Op::Ne}, {u"==", Op::Eq}, {u"<", Op::Lt},
                                                             {u">", Op::Gt},  {u"=", Op::Eq}};
        for (const auto& [text, op] : ops)
            if (at(QStringView(text))) return op;
        return std::nullopt;
    }
    Val cmpExpr() {
        Val a = addExpr();
        while (!failed) {
            const auto op = cmpOp();
            if (!op) break;
            const Val b = addExpr();
            // A chain such as a < b < c compares a Boolean with a number in its second step, which
            // gives an unknown Cond.
            a = boolean(compare(a, *op, b));
        }
        return a;
    }
    static Val linear(const Val& v) {
        if (v.kind == Val::BoxDim) return {}; // a dimension compares by units: not read here
        return v;
    }
    Val addExpr() {
        Val a = mulExpr();
        for (;;) {
            skip();
            int sign = 0;
            if (peekIs(u'+')) sign = 1;
            else if (peekIs(u'-')) sign = -1;
            if (!sign || failed) return a;
            ++i;
            const Val b = mulExpr();
            // The loop keeps going after an unknown result so the rest of the operands are still
            // consumed. Two operands with box values make the sum unknown even when they read the
            // same value.
            if (a.kind != Val::Linear || b.kind != Val::Linear || (a.var >= 0 && b.var >= 0)) {
                a = {};
                continue;
            }
            // The constants add with the sign, and k comes from whichever operand reads the box
            // value. For example, 10 − left.value gives k = −1 and c = 10.
            Val r = Val::number(a.c + sign * b.c);
            if (a.var >= 0) r.var = a.var, r.k = a.k;
            else if (b.var >= 0) r.var = b.var, r.k = sign * b.k;
            a = r;
        }
    }
    Val mulExpr() {
        Val a = unary();
        for (;;) {
            skip();
            const bool times = peekIs(u'*'), divide = peekIs(u'/');
            if ((!times && !divide) || failed) return a;
            ++i;
            const Val b = unary();
            if (a.kind != Val::Linear || b.kind != Val::Linear) {
                a = {};
            } else if (times && (a.var < 0 || b.var < 0)) {
                const Val& x = a.var >= 0 ? a : b;
                const double f = a.var >= 0 ? b.c : a.c;
                Val r = Val::number(x.c * f);
                if (x.var >= 0) r.var = x.var, r.k = x.k * f;
                a = r;
            } else if (divide && b.var < 0 && b.c != 0) {
                Val r = Val::number(a.c / b.c);
                if (a.var >= 0) r.var = a.var, r.k = a.k / b.c;
                a = r;
            } else {
                a = {};
            }
        }
    }
    Val unary() {
        skip();
        if (peekIs(u'-')) {
            ++i;
            Val v = unary();
            if (v.kind != Val::Linear) return {};
            v.k = -v.k;
            v.c = -v.c;
            return v;
        }
        return postfix();
    }
    Val postfix() {
        Val v = primary();
        while (!failed && peekIs(u'.')) {
            ++i;
            const QString name = ident();
            // Any method call with arguments is skipped to its closing parenthesis and gives an
            // unknown value.
            if (peekIs(u'(')) {
                skipArguments();
                v = {};
                continue;
            }
            if (name == u"value") {
                if (v.kind == Val::BoxDim) v.kind = Val::Linear, v.k = 1, v.c = 0;
                else if (v.kind != Val::Linear) v = {};
            } else if (name == u"abs") {
                // A second .abs, or .abs on anything but a number or a linear box value, gives an
                // unknown value. On a plain number it folds the constant.
                if (v.kind == Val::Linear && v.var >= 0) v.kind = Val::AbsLinear;
                else if (v.isNumber()) v.c = std::abs(v.c);
                else v = {};
            } else {
                v = {};
            }
        }
        // Reading stops entirely at a predicate, so the whole text gives unbounded bounds.
        if (peekIs(u'[')) failed = true; // predicates: not read here
        return v;
    }
    void skipArguments() {
        ++i; // '('
        if (peekIs(u')')) {
            ++i;
            return;
        }
        // Arguments are read only to move past them, and their values are discarded.
        do orExpr();
        while (!failed && at(u","));
        if (!at(u")")) failed = true;
    }
    Val primary() {
        skip();
        if (i >= s.size()) {
            failed = true;
            return {};
        }
        const QChar ch = s[i];
        if (ch.isDigit() || (ch == u'.' && i + 1 < s.size() && s[i + 1].isDigit())) return number();
        if (ch == u'(') {
            ++i;
            const Val v = orExpr();
            if (!at(u")")) failed = true;
            return v;
        }
        if (ch == u'@') {
            ++i;
            static const char16_t* const names[] = {u"left", u"right", u"top", u"bottom", u"centerx", u"centery"};
            const QString name = ident();
            // An @name not in the table is consumed but gives an unknown value.
            for (int v = 0; v < VarCount; ++v)
                if (name == QStringView(names[v])) {
                    Val r;
                    r.kind = Val::BoxDim;
                    r.var = v;
                    return r;
                }
            return {};
        }
        // A string literal with doubled quotes as escapes is skipped as an unknown value. An
        // unterminated one stops the reading.
        if (ch == u'\'') {
            ++i;
            for (;;) {
                if (i >= s.size()) {
                    failed = true;
                    return {};
                }
                if (s[i] == u'\'') {
                    if (i + 1 < s.size() && s[i + 1] == u'\'') {
                        i += 2;
                        continue;
                    }
                    ++i;
                    return {};
                }
                ++i;
            }
        }
        // Identifiers and $names, with any call after them, are unknown values.
        if (ch.isLetter() || ch == u'_' || ch == u'$') {
            if (ch == u'$') ++i;
            ident();
            if (peekIs(u'(')) skipArguments();
            return {};
        }
        failed = true; // {dimension literals} and anything else: not read here
        return {};
    }
    Val number() {
        const qsizetype start = i;
        while (i < s.size() && (s[i].isDigit() || s[i] == u'.')) ++i;
        if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
            qsizetype j = i + 1;
            if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) ++j;
            if (j < s.size() && s[j].isDigit()) {
                i = j;
                while (i < s.size() && s[i].isDigit()) ++i;
            }
        }
        bool ok = false;
        const double x = s.mid(start, i - start).toDouble(&ok);
        if (!ok) {
            failed = true;
            return {};
        }
        return Val::number(x);
    }
};

} // namespace

QueryBounds boundsOfQuery(const QString& text) {
    QueryBounds out;
    const auto cond = Reader(text).read();
    // An unreadable text, or one whose true side holds nothing, returns the default bounds.
    if (!cond || cond->whenTrue.none) return out;
    const Cell& c = cond->whenTrue;
    // A box [l, r] × [b, t] with its values in these intervals has r at least the largest
    // lower bound of left, right and centre x, and l at most their smallest upper bound.
    const auto side = [](double lo1, double lo2, double lo3, double hi1, double hi2, double hi3, double& mn,
                         double& mx) {
        // Every value of right is at least left and centre x, so right is at least the largest
        // lower bound. In the same way, left is at most the smallest upper bound.
        mn = std::max({lo1, lo2, lo3});
        mx = std::min({hi1, hi2, hi3});
        // For example, left in [0, 10] and right in [20, 30] give mn = 20 and mx = 10. Every such
        // box spans [10, 20], so the x range becomes the single point 10.
        if (mn > mx) mn = mx; // the box spans [mx, mn]: it holds the point mx
    };
    side(c.lo[Left], c.lo[Right], c.lo[CenterX], c.hi[Left], c.hi[Right], c.hi[CenterX], out.xMin, out.xMax);
    side(c.lo[Bottom], c.lo[Top], c.lo[CenterY], c.hi[Bottom], c.hi[Top], c.hi[CenterY], out.yMin, out.yMax);
    out.known = true;
    return out;
}

} // namespace qv::draw::internal
