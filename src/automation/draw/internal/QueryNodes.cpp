/*
 * Builds typed query expression trees and evaluates them against one drawing shape. The make*
 * factories give each node a static Type and pick numeric fast paths when the operand types allow.
 * At run time eval, raw and truth walk the tree with an EvalCtx that carries the shape, the
 * document's millimetres per unit, parameter values and the bracket, item and lasteval bindings.
 * The helpers numberOf, textOf, truthOf and compareValues give every value kind a loose numeric,
 * text and truth reading. CompiledQuery ties a shared QueryProgram to one query text's token
 * positions and numeric literals, maps error positions back to that text, and keeps up to four
 * BoxFilters per unit under a lock.
 */
#include "automation/draw/internal/QueryNodes.h"

#include "automation/draw/HostError.h"
#include "automation/draw/internal/BoxFilter.h"
#include "automation/draw/internal/LookPlan.h"
#include "automation/draw/internal/QueryExprs.h"
#include "automation/draw/internal/QueryLexer.h"
#include "automation/draw/internal/TypeNames.h"
#include "automation/draw/Units.h"
#include "automation/draw/internal/Geometry.h"

#include <charconv>
#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::internal {

namespace {
// Marks "no number": numberOf returns it for unconvertible values, and callers test it with isnan.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// If either side of compareValues has one of these kinds, a numeric comparison is tried first.
bool isNumeric(VK k) { return k == VK::Num || k == VK::Dim || k == VK::Enum; }

// The tolerance is relative, with a floor of 1. For example, 1000 and 1000.0000005 differ by 5e-7,
// which is within 1e-6, so they are equal. Near zero the tolerance is an absolute 1e-9.
bool fuzzyEq(double a, double b) {
    return std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)});
}

} // namespace

// With a NaN, only Ne can hold, and only when exactly one side is NaN. Strict orders exclude
// fuzzy-equal values, so 1 Lt 1+1e-12 is false while Le is true.
bool cmpNumbers(Cmp op, double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return op == Cmp::Ne && !(std::isnan(a) && std::isnan(b));
    const bool eq = fuzzyEq(a, b);
    switch (op) {
    case Cmp::Eq: return eq;
    case Cmp::Ne: return !eq;
    case Cmp::Lt: return a < b && !eq;
    case Cmp::Gt: return a > b && !eq;
    case Cmp::Le: return a < b || eq;
    case Cmp::Ge: return a > b || eq;
    }
    return false;
}

namespace {

// c is a three-way result, negative, zero or positive, as from QString::compare or an int
// difference.
bool cmpOrder(Cmp op, int c) {
    switch (op) {
    case Cmp::Eq: return c == 0;
    case Cmp::Ne: return c != 0;
    case Cmp::Lt: return c < 0;
    case Cmp::Gt: return c > 0;
    case Cmp::Le: return c <= 0;
    case Cmp::Ge: return c >= 0;
    }
    return false;
}

// Text ranges and stories compare by their text. The value itself when it has no other
// (no copy); else its default, made in holder.
const Value& defaultOf(const Value& v, Value& holder) {
    // The returned reference is either v itself or holder, so holder must outlive any use of the
    // result. Non-objects and objects of other classes come back unchanged.
    if (v.k != VK::Obj) return v;
    // A story without a shape has no default and stays an object.
    if (v.cls == ClsStory && v.shape) return holder = Value::string(v.shape->d.text->text);
    // A counter's default is the count held in aux.
    if (v.cls == ClsCounter) return holder = Value::number(v.aux);
    return v;
}

// A strict boolean reading, used by compareValues. Strings other than "true" or "false" (any
// case), and all other kinds, set ok to false. Unlike truthOf, a NaN number reads as true here,
// because NaN != 0.
bool boolOf(const Value& v, bool& ok) {
    ok = true;
    switch (v.k) {
    case VK::Bool: return v.b;
    case VK::Num:
    case VK::Enum:
    case VK::Dim: return v.n != 0;
    case VK::Str:
        if (v.s.compare(u"true"_s, Qt::CaseInsensitive) == 0) return true;
        if (v.s.compare(u"false"_s, Qt::CaseInsensitive) == 0) return false;
        ok = false;
        return false;
    default: ok = false; return false;
    }
}

// Dimensions hold millimetres. When aux > 0 they read in that converted unit, otherwise in the
// document unit. For example, if the unit is 10 mm, then 50 mm reads as 5.
double dimIn(const Value& v, const EvalCtx& c) {
    return v.aux > 0 ? v.n / MillimetresPerUnit(v.aux) : v.n / c.mmPerUnit;
}

} // namespace

// NaN gives empty text. Shortest round-trip fixed notation is used, so 0.1 gives "0.1" and 1e20
// prints all 21 digits. The 400-byte buffer covers the longest fixed double.
QString formatNumber(double v) {
    if (std::isnan(v)) return {};
    // Because -0.0 == 0, negative zero also prints as "0".
    if (v == 0) return u"0"_s;
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return QString::fromLatin1(buf, int(r.ptr - buf));
}

// A lenient truth reading: NaN is false, only the string "true" (any case) is true, a collection
// is true when non-empty, and colours and objects are always true.
bool truthOf(const Value& v) {
    switch (v.k) {
    case VK::Bool: return v.b;
    case VK::Num:
    case VK::Enum:
    case VK::Dim: return v.n != 0 && !std::isnan(v.n);
    case VK::Str: return v.s.compare(u"true"_s, Qt::CaseInsensitive) == 0;
    case VK::Null: return false;
    case VK::Coll: return v.list && !v.list->empty();
    default: return true;
    }
}

// Dimensions read in their reading unit. Strings are trimmed and parsed, so " 3.5 " gives 3.5 and
// "abc" gives NaN. Objects go through their default.
double numberOf(const Value& v, const EvalCtx& c) {
    switch (v.k) {
    case VK::Num:
    case VK::Enum: return v.n;
    case VK::Dim: return dimIn(v, c);
    case VK::Bool: return v.b ? 1 : 0;
    case VK::Str: {
        bool ok = false;
        const double d = v.s.trimmed().toDouble(&ok);
        return ok ? d : kNaN;
    }
    case VK::Obj: {
        Value holder;
        const Value& d = defaultOf(v, holder);
        // An object with no default, such as a shape, has no number.
        return d.k == VK::Obj ? kNaN : numberOf(d, c);
    }
    default: return kNaN;
    }
}

namespace {
// The text of a colour, remembered for the last few colours met on this thread: a query
// that compares a colour's text runs over pages whose shapes share a few colours.
QString colourText(const ColorValue& colour) {
    struct Entry {
        ColorValue colour;
        QString text;
        bool used = false;
    };
    // Thread-local, so no lock is needed. It is a ring of 8 slots reused round-robin. The used
    // flag keeps an empty slot's default colour from matching a real one.
    static thread_local Entry recent[8];
    static thread_local unsigned next = 0;
    for (const Entry& e : recent)
        if (e.used && e.colour == colour) return e.text;
    // next++ cycles through the slots, so a ninth distinct colour overwrites slot 0.
    Entry& e = recent[next++ % std::size(recent)];
    e = {colour, ColorToString(colour), true};
    return e.text;
}
} // namespace

QString textOf(const Value& v, const EvalCtx& c) {
    switch (v.k) {
    case VK::Null: return {};
    case VK::Bool: return v.b ? u"true"_s : u"false"_s;
    case VK::Num: return formatNumber(v.n);
    case VK::Dim: return formatNumber(dimIn(v, c));
    case VK::Enum: return v.s;
    case VK::Str: return v.s;
    case VK::Color: return colourText(*v.color);
    case VK::Coll: {
        QStringList parts;
        // Elements are turned into text recursively and joined with commas, so [1,2.5] gives
        // "1,2.5".
        for (const auto& x : *v.list) parts << textOf(x, c);
        return parts.join(u',');
    }
    case VK::Obj: {
        Value holder;
        const Value& d = defaultOf(v, holder);
        if (d.k != VK::Obj) return textOf(d, c);
        // A shape without a default reads as its staticId. Any other object reads as its class
        // name.
        if (v.cls == ClsShape && v.shape) return QString::number(v.shape->staticId);
        return QString::fromLatin1(className(v.cls));
    }
    default: return {};
    }
}

bool compareValues(Cmp op, const Value& a0, const Value& b0, const EvalCtx& c) {
    // Null equals only null. Every ordering involving null is false.
    if (a0.isNull() || b0.isNull()) {
        if (op == Cmp::Eq) return a0.isNull() && b0.isNull();
        if (op == Cmp::Ne) return a0.isNull() != b0.isNull();
        return false;
    }
    Value holdA, holdB;
    const Value& a = defaultOf(a0, holdA);
    const Value& b = defaultOf(b0, holdB);
    // Both sides must read strictly as booleans. For true against "yes", only Ne holds. false
    // orders below true through the int difference 0 - 1.
    if (a.k == VK::Bool || b.k == VK::Bool) {
        bool okA, okB;
        const bool x = boolOf(a, okA), y = boolOf(b, okB);
        if (!okA || !okB) return op == Cmp::Ne;
        return cmpOrder(op, int(x) - int(y));
    }
    // An enumeration against a string compares by name, before the numeric rule, so an enum
    // matches its name rather than its number.
    if (a.k == VK::Enum && b.k == VK::Str) return cmpOrder(op, a.s.compare(b.s, Qt::CaseInsensitive));
    if (b.k == VK::Enum && a.k == VK::Str) return cmpOrder(op, a.s.compare(b.s, Qt::CaseInsensitive));
    // Two dimensions compare in millimetres, whatever units they were converted to.
    if (a.k == VK::Dim && b.k == VK::Dim) return cmpNumbers(op, a.n, b.n);
    // Numbers are used when both sides convert, so 5 equals "5.0". Otherwise the two texts are
    // compared case-insensitively, as for 5 against "abc".
    if (isNumeric(a.k) || isNumeric(b.k)) {
        const double x = numberOf(a, c), y = numberOf(b, c);
        if (!std::isnan(x) && !std::isnan(y)) return cmpNumbers(op, x, y);
        return cmpOrder(op, textOf(a, c).compare(textOf(b, c), Qt::CaseInsensitive));
    }
    // Equal colours give 0 and differing ones give 1, so only equality is decided by content.
    if (a.k == VK::Color && b.k == VK::Color) return cmpOrder(op, *a.color == *b.color ? 0 : 1);
    // Objects are the same only when class, shape and ptr all match.
    if (a.k == VK::Obj && b.k == VK::Obj)
        return cmpOrder(op, (a.cls == b.cls && a.shape == b.shape && a.ptr == b.ptr) ? 0 : 1);
    // Texts (and enumeration names) are their own text: compared where they are held.
    const auto plain = [](VK k) { return k == VK::Str || k == VK::Enum; };
    if (plain(a.k) && plain(b.k)) return cmpOrder(op, a.s.compare(b.s, Qt::CaseInsensitive));
    if (plain(b.k)) return cmpOrder(op, textOf(a, c).compare(b.s, Qt::CaseInsensitive));
    if (plain(a.k)) return cmpOrder(op, a.s.compare(textOf(b, c), Qt::CaseInsensitive));
    return cmpOrder(op, textOf(a, c).compare(textOf(b, c), Qt::CaseInsensitive));
}

// A dimension's raw value is in millimetres, unlike numberOf, which gives reading units. Fast
// numeric paths therefore compare dimensions in mm.
double Expr::raw(const EvalCtx& c) const {
    const Value v = eval(c);
    if (v.k == VK::Dim) return v.n;
    return numberOf(v, c);
}

bool Expr::truth(const EvalCtx& c) const { return truthOf(eval(c)); }

namespace {

// The shape under test, wrapped as an object value. It is the receiver of @ properties.
Value subject(const EvalCtx& c) { return Value::object(ClsShape, c.shape); }

// The class used for runtime member lookup. Values that are neither colours nor objects are looked
// up under ClsNone.
int runtimeClass(const Value& v) {
    if (v.k == VK::Color) return ClsColor;
    if (v.k == VK::Obj) return v.cls;
    return ClsNone;
}

// Errors found while a shape is tested name the position in the caller's own text, not
// in the text the shared program was first compiled from.
[[noreturn]] void runtimeError(const QString& what, int programPos, const EvalCtx& c) {
    // Without a bound query, the program position is reported unchanged.
    const int pos = c.query ? c.query->textPosition(programPos) : programPos;
    throw HostError(u"查询语句在位置%1有错：%2"_s.arg(pos).arg(what), 0, pos);
}

} // namespace

double Literal::raw(const EvalCtx& c) const { return v.k == VK::Dim ? v.n : numberOf(v, c); }

Value AtProperty::eval(const EvalCtx& c) const { return m->get(subject(c), c); }

// A box array in the context is read by index. Otherwise the shape's box is computed. The indexes
// follow boxNames in makeAtProperty: index 2 (named top) reads the rect's bottom(), its larger y,
// and index 3 (named bottom) reads top().
double BoxProperty::mm(const EvalCtx& c) const {
    if (c.box) return c.box[which];
    const QRectF& b = shapeBox(*c.shape);
    switch (which) {
    case 0: return b.left();
    case 1: return b.right();
    case 2: return b.bottom();
    case 3: return b.top();
    case 4: return b.left() + b.width() / 2;
    case 5: return b.top() + b.height() / 2;
    case 6: return b.width();
    default: return b.height();
    }
}

Value MemberExpr::eval(const EvalCtx& c) const {
    const Value r = recv->eval(c);
    // A null receiver yields null, so a chain like a.b.c stops at the first null link.
    if (r.isNull()) return r;
    return m->get(r, c);
}

// The member is resolved by the receiver's runtime class on each evaluation. An unknown member
// throws, naming the receiver's text.
Value DynamicMember::eval(const EvalCtx& c) const {
    const Value r = recv->eval(c);
    if (r.isNull()) return r;
    if (const Member* m = findMember(runtimeClass(r), name)) return m->get(r, c);
    runtimeError(u"“%1”没有成员“%2”"_s.arg(textOf(r, c), name), pos, c);
}

bool Bracket::truth(const EvalCtx& c) const {
    const Value r = recv->eval(c);
    if (r.isNull()) return false;
    // A copy of the context binds the receiver as the bracket value for the predicate, leaving the
    // outer context untouched. A null receiver is false.
    EvalCtx inner = c;
    inner.bracket = &r;
    return pred->truth(inner);
}

Value Neg::eval(const EvalCtx& c) const {
    const Value v = e->eval(c);
    // Negation keeps a dimension's unit. Values that are not numbers become null.
    if (v.k == VK::Dim) {
        Value d = v;
        d.n = -d.n;
        return d;
    }
    const double n = numberOf(v, c);
    return std::isnan(n) ? Value() : Value::number(-n);
}

// Division follows IEEE rules: 1/0 gives infinity and 0/0 gives NaN.
double Arith::apply(double x, double y) const {
    switch (op) {
    case '+': return x + y;
    case '-': return x - y;
    case '*': return x * y;
    default: return x / y;
    }
}

Value Arith::eval(const EvalCtx& c) const {
    if (fast) return Value::number(raw(c));
    const Value x = a->eval(c), y = b->eval(c);
    if (x.isNull() || y.isNull()) return Value();
    // + with a string or colour concatenates texts, so "w" + 5 gives "w5".
    if (op == '+' && (x.k == VK::Str || y.k == VK::Str || x.k == VK::Color || y.k == VK::Color))
        return Value::string(textOf(x, c) + textOf(y, c));
    // Dimensions with the same unit stay dimensions in millimetres. Mixed units fall through to
    // plain numbers in each side's reading unit.
    if ((op == '+' || op == '-') && x.k == VK::Dim && y.k == VK::Dim && x.aux == y.aux) {
        Value d = x;
        d.n = apply(x.n, y.n);
        return d;
    }
    const double p = numberOf(x, c), q = numberOf(y, c);
    if (std::isnan(p) || std::isnan(q)) return Value();
    return Value::number(apply(p, q));
}

double Arith::raw(const EvalCtx& c) const {
    // The fast path never builds a Value. It is set only when both operands are typed Num.
    if (fast) return apply(a->raw(c), b->raw(c));
    return Expr::raw(c);
}

bool Compare::holds(Cmp with, const EvalCtx& c) const {
    if (fast) return cmpNumbers(with, a->raw(c), b->raw(c));
    // When @type is compared with a string literal, the shape's type name is compared directly.
    // The sign is flipped when the literal is on the left, so "'box' < @type" orders correctly.
    if (typeText) {
        const int d = shapeTypeName(*c.shape).compare(*typeText, Qt::CaseInsensitive);
        return cmpOrder(with, typeOnLeft ? d : -d);
    }
    Value x, y;
    // A literal side is read in place through litA or litB. Evaluated sides live in x and y.
    const Value& va = litA ? *litA : (x = a->eval(c));
    const Value& vb = litB ? *litB : (y = b->eval(c));
    return compareValues(with, va, vb, c);
}

Value Builtin::eval(const EvalCtx& c) const {
    const Value r = recv->eval(c);
    // IsNull, Empty and ToString are answered before the null check, because they mean something
    // for null. All other builtins return null for a null receiver.
    switch (kind) {
    case IsNull: return Value::boolean(r.isNull());
    case Empty:
        if (r.isNull()) return Value::boolean(true);
        if (r.k == VK::Coll) return Value::boolean(r.list->empty());
        return Value::boolean(textOf(r, c).isEmpty());
    case ToString: return Value::string(textOf(r, c));
    default: break;
    }
    if (r.isNull()) return r;
    switch (kind) {
    case ValueOf:
        if (r.k == VK::Dim) return Value::number(dimIn(r, c));
        return Value::number(numberOf(r, c));
    case Abs:
        if (r.k == VK::Dim) {
            Value d = r;
            d.n = std::abs(d.n);
            return d;
        }
        return Value::number(std::abs(numberOf(r, c)));
    // A plain number is taken in document units and rescaled. For example, 2 with a document unit
    // of 10 mm, converted to a 5 mm unit, gives 4. A dimension keeps its mm and only changes aux,
    // so dimIn then reads it in the new unit.
    case Convert: {
        if (r.k != VK::Dim) return Value::number(numberOf(r, c) * c.mmPerUnit / MillimetresPerUnit(unit));
        Value d = r;
        d.aux = unit;
        return d;
    }
    case Length: return Value::number(double(textOf(r, c).size()));
    case Contains: {
        const QString what = textOf(args[0]->eval(c), c);
        // Unlike comparisons, contains is case-sensitive.
        return Value::boolean(textOf(r, c).contains(what, Qt::CaseSensitive));
    }
    case Trim: return Value::string(textOf(r, c).trimmed());
    // A collection counts its items, a counter gives its aux, and any other value counts as 1.
    case Count:
        if (r.k == VK::Coll) return Value::number(double(r.list->size()));
        if (r.k == VK::Obj && r.cls == ClsCounter) return Value::number(r.aux);
        return Value::number(1);
    case ToArray: return r;
    case Filter: {
        if (r.k != VK::Coll) runtimeError(u"filter需要一个集合"_s, pos, c);
        ValueList out;
        for (const auto& item : *r.list) {
            EvalCtx inner = c;
            // Each element is bound as item for the predicate in its own context copy.
            inner.item = &item;
            if (args[0]->truth(inner)) out.push_back(item);
        }
        return Value::collection(std::move(out), r.cls);
    }
    case Foreach: {
        if (r.k != VK::Coll) runtimeError(u"foreach需要一个集合"_s, pos, c);
        // args[0] is the start value and args[1] is evaluated per item with lasteval bound to the
        // running result. For items 1, 2, 3, a step that adds item to lasteval and a start of 0,
        // acc goes 1, 3, 6.
        Value acc = args[0]->eval(c);
        for (const auto& item : *r.list) {
            EvalCtx inner = c;
            inner.item = &item;
            inner.lasteval = &acc;
            Value next = args[1]->eval(inner);
            // The step is evaluated into next before assignment, because lasteval points at acc
            // while the step runs.
            acc = std::move(next);
        }
        return acc;
    }
    default: return Value();
    }
}

double Builtin::raw(const EvalCtx& c) const {
    // A converted dimension carries its own unit; only a plain one reads in the document's.
    if (kind == ValueOf && recv->type.kind == VK::Dim && !recvConverted) {
        const double mm = recv->raw(c);
        return mm / c.mmPerUnit;
    }
    if (kind == ValueOf && recv->type.kind == VK::Num) return recv->raw(c);
    // A dimension's absolute value stays in millimetres, matching Expr::raw for dimensions.
    if (kind == Abs && (recv->type.kind == VK::Num || recv->type.kind == VK::Dim)) return std::abs(recv->raw(c));
    return Expr::raw(c);
}

namespace {

// Every node gets its static type and source position here.
template <class T> std::unique_ptr<T> node(Type t, int pos) {
    auto n = std::make_unique<T>();
    n->type = t;
    n->pos = pos;
    return n;
}

} // namespace

ExprPtr makeLiteral(Value v, int pos) {
    // Colour literals are given the ClsColor class. Other literals take their value's own class.
    Type t{v.k, v.k == VK::Color ? int(ClsColor) : v.cls};
    auto n = node<Literal>(t, pos);
    n->v = std::move(v);
    return n;
}

ExprPtr makeParam(int index, int pos) {
    // Parameters are typed Num. index selects from the context's params array, filled from the
    // numeric tokens in bindQuery.
    auto n = node<Param>(Type{VK::Num, 0}, pos);
    n->index = index;
    return n;
}

ExprPtr makeAtProperty(const Member* m, int pos) {
    // These eight names become BoxProperty nodes with which = the name's index. All other
    // properties read through their Member.
    static const char* const boxNames[] = {"left", "right", "top", "bottom", "centerx", "centery", "width", "height"};
    for (int i = 0; i < 8; ++i)
        if (qstrcmp(m->name, boxNames[i]) == 0) {
            auto n = node<BoxProperty>(m->type, pos);
            n->which = i;
            return n;
        }
    auto n = node<AtProperty>(m->type, pos);
    n->m = m;
    return n;
}

ExprPtr makeMember(ExprPtr recv, const Member* m, int pos) {
    auto n = node<MemberExpr>(m->type, pos);
    n->recv = std::move(recv);
    n->m = m;
    return n;
}

ExprPtr makeDynamicMember(ExprPtr recv, const QString& lowerName, int pos) {
    // Typed Any, because the member is resolved only at evaluation. The name is expected to be
    // lowercase.
    auto n = node<DynamicMember>(Type{VK::Any, 0}, pos);
    n->recv = std::move(recv);
    n->name = lowerName;
    return n;
}

namespace {
struct BuiltinInfo {
    const char16_t* name;
    int kind;
    int args;
};
// Maps each lowercase name, matched exactly, to a Kind and its required argument count.
const BuiltinInfo kBuiltins[] = {
        {u"value", Builtin::ValueOf, 0},   {u"abs", Builtin::Abs, 0},         {u"convert", Builtin::Convert, 1},
        {u"tostring", Builtin::ToString, 0}, {u"length", Builtin::Length, 0}, {u"contains", Builtin::Contains, 1},
        {u"trim", Builtin::Trim, 0},       {u"empty", Builtin::Empty, 0},     {u"isnull", Builtin::IsNull, 0},
        {u"count", Builtin::Count, 0},     {u"filter", Builtin::Filter, 1},   {u"foreach", Builtin::Foreach, 2},
        {u"toarray", Builtin::ToArray, 0},
};
const BuiltinInfo* builtinInfo(const QString& name) {
    for (const auto& s : kBuiltins)
        if (name == QStringView(s.name)) return &s;
    return nullptr;
}
} // namespace

bool isBuiltinName(const QString& lowerName) { return builtinInfo(lowerName) != nullptr; }

ExprPtr makeBuiltin(ExprPtr recv, const QString& name, std::vector<ExprPtr> args, int pos) {
    // name must be one listed in kBuiltins (isBuiltinName checks this). A wrong argument count
    // throws at build time, naming the position.
    const BuiltinInfo* builtin = builtinInfo(name);
    if (int(args.size()) != builtin->args)
        throw HostError(u"查询语句在位置%1有错：%2需要%3个参数"_s.arg(pos).arg(name).arg(builtin->args), 0, pos);
    const Type rt = recv->type;
    Type t{VK::Any, 0};
    switch (Builtin::Kind(builtin->kind)) {
    case Builtin::ValueOf:
    case Builtin::Length:
    case Builtin::Count: t = Type{VK::Num, 0}; break;
    // abs keeps a Num or Dim type, so that Builtin::raw can take its fast path.
    case Builtin::Abs: t = (rt.kind == VK::Num || rt.kind == VK::Dim) ? rt : Type{VK::Any, 0}; break;
    case Builtin::Convert: t = Type{VK::Dim, 0}; break;
    case Builtin::ToString:
    case Builtin::Trim: t = Type{VK::Str, 0}; break;
    case Builtin::Contains:
    case Builtin::Empty:
    case Builtin::IsNull: t = Type{VK::Bool, 0}; break;
    case Builtin::Filter:
    case Builtin::ToArray: t = rt.kind == VK::Coll ? rt : Type{VK::Any, 0}; break;
    case Builtin::Foreach: t = Type{VK::Any, 0}; break;
    }
    auto n = node<Builtin>(t, pos);
    n->kind = Builtin::Kind(builtin->kind);
    const auto* inner = dynamic_cast<const Builtin*>(recv.get());
    // Marks a receiver that is a convert, so that Builtin::raw reads value of it in the converted
    // unit rather than the document unit.
    n->recvConverted = inner && inner->kind == Builtin::Convert;
    n->recv = std::move(recv);
    // The unit must be a string literal, matched case-insensitively, with "in" and "inch" as
    // aliases. Anything else throws at the argument's position.
    if (builtin->kind == Builtin::Convert) {
        auto* lit = dynamic_cast<Literal*>(args[0].get());
        const QString u = lit && lit->v.k == VK::Str ? lit->v.s.toLower() : QString();
        if (u == u"mm"_s) n->unit = UnitMillimeter;
        else if (u == u"cm"_s) n->unit = UnitCentimeter;
        else if (u == u"in"_s || u == u"inch"_s) n->unit = UnitInch;
        else if (u == u"pt"_s) n->unit = UnitPoint;
        else if (u == u"m"_s) n->unit = UnitMeter;
        else if (u == u"px"_s) n->unit = UnitPixel;
        else throw HostError(u"查询语句在位置%1有错：convert需要单位名称，如'mm'"_s.arg(args[0]->pos), 0, args[0]->pos);
    }
    n->args = std::move(args);
    return n;
}

ExprPtr makeItem(Type t, int pos) { return node<Item>(t, pos); }
ExprPtr makeLastEval(int pos) { return node<LastEval>(Type{VK::Any, 0}, pos); }
ExprPtr makeBracketSelf(Type t, int pos) { return node<BracketSelf>(t, pos); }

ExprPtr makeBracket(ExprPtr recv, ExprPtr pred, int pos) {
    auto n = node<Bracket>(Type{VK::Bool, 0}, pos);
    n->recv = std::move(recv);
    n->pred = std::move(pred);
    return n;
}

ExprPtr makeNeg(ExprPtr e, int pos) {
    // Negation keeps a Num or Dim type. Anything else is typed Any.
    auto n = node<Neg>(e->type.kind == VK::Dim || e->type.kind == VK::Num ? e->type : Type{VK::Any, 0}, pos);
    n->e = std::move(e);
    return n;
}

ExprPtr makeNot(ExprPtr e, int pos) {
    auto n = node<Not>(Type{VK::Bool, 0}, pos);
    n->e = std::move(e);
    return n;
}

ExprPtr makeAnd(ExprPtr a, ExprPtr b, int pos) {
    auto n = node<And>(Type{VK::Bool, 0}, pos);
    n->a = std::move(a);
    n->b = std::move(b);
    return n;
}

ExprPtr makeOr(ExprPtr a, ExprPtr b, int pos) {
    auto n = node<Or>(Type{VK::Bool, 0}, pos);
    n->a = std::move(a);
    n->b = std::move(b);
    return n;
}

ExprPtr makeArith(char op, ExprPtr a, ExprPtr b, int pos) {
    const VK x = a->type.kind, y = b->type.kind;
    // Rejected at build time: booleans and collections in any arithmetic, and strings with any
    // operator but +.
    if ((x == VK::Bool || y == VK::Bool || x == VK::Coll || y == VK::Coll) || (op != '+' && (x == VK::Str || y == VK::Str)))
        throw HostError(u"查询语句在位置%1有错：“%2”不能用于这些值"_s.arg(pos).arg(QChar::fromLatin1(op)), 0, pos);
    // Only Num with Num runs the raw double path. A string + gives Str, and all other cases are
    // Any.
    const bool fast = x == VK::Num && y == VK::Num;
    Type t{VK::Any, 0};
    if (fast) t = Type{VK::Num, 0};
    else if (op == '+' && (x == VK::Str || y == VK::Str)) t = Type{VK::Str, 0};
    auto n = node<Arith>(t, pos);
    n->op = op;
    n->a = std::move(a);
    n->b = std::move(b);
    n->fast = fast;
    return n;
}

ExprPtr makeCompare(Cmp op, ExprPtr a, ExprPtr b, int pos) {
    auto n = node<Compare>(Type{VK::Bool, 0}, pos);
    const VK x = a->type.kind, y = b->type.kind;
    // Num against Num, or Dim against Dim, compares raw doubles without building Values.
    n->fast = (x == VK::Num && y == VK::Num);
    // A Dim literal of another unit is converted when it is made; both sides are mm.
    if (x == VK::Dim && y == VK::Dim) n->fast = true;
    n->op = op;
    n->a = std::move(a);
    n->b = std::move(b);
    // litA and litB point into the literal children that this node owns, so they stay valid for
    // its lifetime.
    if (const auto* l = dynamic_cast<const Literal*>(n->a.get())) n->litA = &l->v;
    if (const auto* l = dynamic_cast<const Literal*>(n->b.get())) n->litB = &l->v;
    const auto isType = [](const Expr* e) {
        const auto* p = dynamic_cast<const AtProperty*>(e);
        return p && qstrcmp(p->m->name, "type") == 0;
    };
    // typeText points at the literal's text when @type is compared with a string literal on either
    // side.
    if (isType(n->a.get()) && n->litB && n->litB->k == VK::Str) n->typeText = &n->litB->s;
    else if (isType(n->b.get()) && n->litA && n->litA->k == VK::Str) n->typeText = &n->litA->s, n->typeOnLeft = false;
    return n;
}

QueryProgram::QueryProgram() = default;
QueryProgram::~QueryProgram() = default;
CompiledQuery::CompiledQuery() = default;
CompiledQuery::~CompiledQuery() = default;

// The program's tokenPositions must be ascending for lower_bound. An exact match at index k maps
// to this text's k-th token position. For program positions [0,4,9] and text positions [0,6,11],
// position 4 gives 6. Anything unmatched is returned as is.
int CompiledQuery::textPosition(int programPosition) const {
    if (!program) return programPosition;
    const auto& from = program->tokenPositions;
    const auto it = std::lower_bound(from.begin(), from.end(), programPosition);
    if (it == from.end() || *it != programPosition) return programPosition;
    const size_t k = size_t(it - from.begin());
    return k < tokenPositions.size() ? tokenPositions[k] : programPosition;
}

std::shared_ptr<const BoxFilter> CompiledQuery::boxFilter(double mmPerUnit) const {
    // The mutex guards m_filters. Units must match exactly. At most four filters are kept, and the
    // oldest is erased first.
    std::lock_guard<std::mutex> guard(m_lock);
    for (const auto& [unit, f] : m_filters)
        if (unit == mmPerUnit) return f;
    auto f = std::make_shared<const BoxFilter>(*this, mmPerUnit);
    // A text runs in few units; keep the last few.
    if (m_filters.size() >= 4) m_filters.erase(m_filters.begin());
    m_filters.emplace_back(mmPerUnit, f);
    return f;
}

std::shared_ptr<const CompiledQuery> bindQuery(const QString& text, std::shared_ptr<const QueryProgram> program,
                                               const std::vector<Token>& tokens) {
    auto q = std::make_shared<CompiledQuery>();
    q->text = text;
    q->program = std::move(program);
    q->tokenPositions.reserve(tokens.size());
    // Numeric tokens, in order, become this text's parameters. Texts that differ only in their
    // numbers can therefore share one program, provided their tokens line up one to one.
    for (const Token& t : tokens) {
        q->tokenPositions.push_back(t.pos);
        if (t.kind == Tok::Number) q->params.push_back(t.number);
    }
    return q;
}

std::shared_ptr<const CompiledQuery> compileQuery(const QString& text) {
    // A blank text gets no program, so root() is empty and every shape matches.
    if (text.trimmed().isEmpty()) {
        auto q = std::make_shared<CompiledQuery>();
        q->text = text;
        return q;
    }
    const std::vector<Token> tokens = lexQuery(text);
    return bindQuery(text, parseQuery(tokens), tokens);
}

EvalCtx evalContext(const CompiledQuery& q, const ShapeNode& shape) {
    EvalCtx c;
    c.shape = &shape;
    // A shape without a document uses 1 mm per unit.
    c.mmPerUnit = shape.doc ? MillimetresPerUnit(shape.doc->unit) : 1.0;
    c.params = q.params.data();
    c.query = &q;
    return c;
}

Value evaluateQuery(const CompiledQuery& q, const ShapeNode& shape) {
    const Expr* root = q.root();
    // A query with no root evaluates to true.
    if (!root) return Value::boolean(true);
    return root->eval(evalContext(q, shape));
}

bool queryMatches(const CompiledQuery& q, const ShapeNode& shape) {
    const Expr* root = q.root();
    // A query with no root matches every shape.
    if (!root) return true;
    return root->truth(evalContext(q, shape));
}

} // namespace qv::draw::internal
