/*
 * Splits a compiled query's And/Or/Not structure into parts that each read one thing of a shape,
 * and answers those parts from look rows. deps walks an expression and returns a mask of Dep
 * marks. LookPlan::keyOf accepts a subtree whose mask names at most one key and neither Other nor
 * Shape. build lays the nodes out with children first and the root last. LookMatcher keeps one
 * answer table per node, indexed by the row's value of that node's key; it fills an entry by
 * evaluating the part on the shape's node the first time that value is met, and clears every table
 * when LookRows numbers colours anew.
 */
#include "automation/draw/internal/LookPlan.h"

#include "automation/draw/internal/QueryExprs.h"

#include <bit>
#include <cstring>

namespace qv::draw::internal {

namespace {

// What a subtree's value depends on. Shape marks a value that stands for the shape itself
// (an object whose members read it): only some members and IsNull may take it.
// OnFillKind: the fill's type only (@fill.type, @fill.fountain where there is none);
// OnFillData: its uniform colour too.
enum Dep : unsigned {
    OnTypeName = 1,
    OnFillData = 2,
    OnOutlineColour = 4,
    OnClipHeld = 8,
    Shape = 16,
    Other = 32,
    OnFillKind = 64
};
// The marks that name a key; OnFillKind is left out because LookPlan::keyOf folds it into
// OnFillData before counting keys.
constexpr unsigned kKeys = OnTypeName | OnFillData | OnOutlineColour | OnClipHeld;

bool named(const Member* m, const char* name) { return m && std::strcmp(m->name, name) == 0; }
bool objectLike(const Expr* e) { return e->type.kind == VK::Obj || e->type.kind == VK::Any; }

unsigned deps(const Expr* e, unsigned self, unsigned item);

// A value used as such (compared, computed with, tested): an object there would read
// whatever its shape is, so it is something else.
unsigned asValue(const Expr* e, unsigned self, unsigned item) {
    const unsigned d = deps(e, self, item);
    // Any dependence on an object-like value collapses to Other alone, dropping its keys, so keyOf
    // rejects the subtree.
    return d && objectLike(e) ? unsigned(Other) : d;
}

unsigned memberDeps(const MemberExpr& x, unsigned recv) {
    // A receiver of type Any could be any object, so nothing is known of what the member reads.
    if (x.recv->type.kind == VK::Any) return Other;
    if (x.recv->type.kind != VK::Obj) return recv; // members of colours and the like read the value
    switch (x.recv->type.cls) {
    case ClsCqlFill: // its type and uniform colour; a fountain is read where there is one
        // Reading the colour swaps OnFillKind for OnFillData: @fill gives 64 and @fill.color gives
        // 2, so the part is keyed on the colour number and not on none/uniform.
        if (named(x.m, "color")) return (recv & ~unsigned(OnFillKind)) | OnFillData;
        return named(x.m, "type") || named(x.m, "fountain") ? recv : unsigned(Other);
    case ClsCqlFountain: return recv;
    case ClsCqlOutline: return named(x.m, "color") ? recv & ~unsigned(Shape) : unsigned(Other);
    // The result is still an object, so Shape stays; only IsNull clears it, so
    // @com.powerclip.IsNull goes Shape, then OnClipHeld|Shape, then OnClipHeld.
    case ClsShape: return named(x.m, "powerclip") ? (recv & ~unsigned(Shape)) | OnClipHeld | Shape : unsigned(Other);
    case ClsColor:
    case ClsChannels: return recv;
    default: return Other;
    }
}

unsigned deps(const Expr* e, unsigned self, unsigned item) {
    // A dimension literal is read in the document's unit, so it counts as Other.
    if (const auto* x = dynamic_cast<const Literal*>(e)) return x->v.k == VK::Dim ? unsigned(Other) : 0u; // read in the unit
    if (dynamic_cast<const Param*>(e)) return 0;
    if (dynamic_cast<const Item*>(e)) return item;
    if (dynamic_cast<const BracketSelf*>(e)) return self;
    if (const auto* x = dynamic_cast<const AtProperty*>(e)) {
        if (named(x->m, "type")) return OnTypeName;
        if (named(x->m, "fill")) return OnFillKind;
        if (named(x->m, "outline")) return OnOutlineColour | Shape;
        if (named(x->m, "com")) return Shape;
        return Other;
    }
    if (const auto* x = dynamic_cast<const MemberExpr*>(e)) return memberDeps(*x, deps(x->recv.get(), self, item));
    if (const auto* x = dynamic_cast<const Bracket*>(e)) {
        const unsigned r = deps(x->recv.get(), self, item);
        // The predicate sees the receiver's marks as its self, so a [self] inside it reads what
        // the receiver reads; the receiver's Shape mark is dropped.
        return (r & ~Shape) | asValue(x->pred.get(), r, item);
    }
    if (const auto* x = dynamic_cast<const Builtin*>(e)) {
        const unsigned r = deps(x->recv.get(), self, item);
        if (x->kind == Builtin::IsNull) return r & ~Shape;
        if (x->kind == Builtin::Convert || x->kind == Builtin::Foreach) return Other;
        unsigned d = r && objectLike(x->recv.get()) ? unsigned(Other) : r;
        // Inside a Filter the arguments' item is the receiver's marks; for other builtins it is
        // the enclosing item.
        for (const ExprPtr& a : x->args) d |= asValue(a.get(), self, x->kind == Builtin::Filter ? r : item);
        return d;
    }
    if (const auto* x = dynamic_cast<const Compare*>(e))
        return asValue(x->a.get(), self, item) | asValue(x->b.get(), self, item);
    if (const auto* x = dynamic_cast<const Arith*>(e))
        return asValue(x->a.get(), self, item) | asValue(x->b.get(), self, item);
    if (const auto* x = dynamic_cast<const Neg*>(e)) return asValue(x->e.get(), self, item);
    if (const auto* x = dynamic_cast<const Not*>(e)) return asValue(x->e.get(), self, item);
    if (const auto* x = dynamic_cast<const And*>(e))
        return asValue(x->a.get(), self, item) | asValue(x->b.get(), self, item);
    if (const auto* x = dynamic_cast<const Or*>(e))
        return asValue(x->a.get(), self, item) | asValue(x->b.get(), self, item);
    return Other; // boxes, names, dynamic members, $lasteval, ...
}

LookPlan::Key keyOf(unsigned d) {
    if (d & OnFillData) return LookPlan::OnFill;
    if (d & OnFillKind) return LookPlan::OnFillKind;
    if (d & OnOutlineColour) return LookPlan::OnOutline;
    if (d & OnClipHeld) return LookPlan::OnClip;
    // LookPlan::keyOf allows both fill marks together, and then OnFill wins, since the colour
    // number also tells the kind; a mask of 0, a constant part, is keyed on the type.
    return LookPlan::OnType; // the type, or nothing at all
}

// The index of e's node in out; -1 when a part of e reads something else.
int build(const Expr* e, LookPlan& plan) {
    // A subtree that reads one thing becomes a single Part even if it holds And/Or; only subtrees
    // reading several things are split.
    if (LookPlan::Key key; LookPlan::keyOf(e, key)) {
        plan.nodes.push_back({LookPlan::Node::Part, key, -1, -1, e});
        ++plan.parts;
        return int(plan.nodes.size()) - 1;
    }
    LookPlan::Node n;
    const Expr *a = nullptr, *b = nullptr;
    if (const auto* x = dynamic_cast<const And*>(e)) n.op = LookPlan::Node::And, a = x->a.get(), b = x->b.get();
    else if (const auto* x = dynamic_cast<const Or*>(e)) n.op = LookPlan::Node::Or, a = x->a.get(), b = x->b.get();
    else if (const auto* x = dynamic_cast<const Not*>(e)) n.op = LookPlan::Node::Not, a = x->e.get();
    else return -1;
    // Each child is pushed before its parent, which keeps the root last; a -1 from any child fails
    // the whole plan.
    n.a = build(a, plan);
    if (n.a < 0) return -1;
    if (b && (n.b = build(b, plan)) < 0) return -1;
    n.e = e;
    plan.nodes.push_back(n);
    return int(plan.nodes.size()) - 1;
}

} // namespace

bool LookPlan::keyOf(const Expr* e, Key& key) {
    const unsigned d = asValue(e, 0, 0);
    unsigned keys = d & kKeys;
    // Qualified: within LookPlan the plain names are its keys, not these marks.
    if (d & Dep::OnFillKind) keys |= Dep::OnFillData;
    // For example @type combined with @outline.color gives two key bits and is refused.
    if ((d & (Dep::Other | Dep::Shape)) || std::popcount(keys) > 1) return false;
    key = internal::keyOf(d);
    return true;
}

std::unique_ptr<const LookPlan> LookPlan::of(const Expr* root) {
    if (!root) return nullptr;
    auto plan = std::make_unique<LookPlan>();
    if (build(root, *plan) < 0) return nullptr;
    // One Part reading a colour is enough for the rows to need their colours read.
    for (const Node& n : plan->nodes)
        if (n.op == Node::Part && readsColours(n.key)) plan->colours = true;
    return plan;
}

LookMatcher::LookMatcher(const CompiledQuery& q, const LookPlan& plan)
    : m_query(&q), m_plan(&plan), m_known(plan.nodes.size()), m_numbering(LookRows::numbering()),
      m_onePart(plan.nodes.size() == 1) {
    // part() relies on a row's kDirect fill coming back from valueOf as kNoValue.
    static_assert(LookRow::kDirect == LookPlan::kNoValue);
}

void LookMatcher::reset(const CompiledQuery& q, const LookPlan& plan) {
    m_query = &q;
    m_plan = &plan;
    // Tables are cleared, not freed, so their memory serves the next search.
    m_known.resize(plan.nodes.size());
    for (auto& known : m_known) known.clear();
    m_numbering = LookRows::numbering();
    m_onePart = plan.nodes.size() == 1;
}

bool LookMatcher::slowMatches(ShapeKey k, const LookRow& r, const ShapeNode* n) {
    // The cached answers are indexed by colour numbers that now stand for other colours.
    if (m_numbering != LookRows::numbering()) { // colours were numbered anew
        for (auto& known : m_known) known.clear();
        m_numbering = LookRows::numbering();
    }
    const int root = int(m_plan->nodes.size()) - 1;
    // A plan that is a single Part skips the Boolean walk.
    return m_plan->nodes.back().op == LookPlan::Node::Part ? part(root, k, r, n) : holds(root, k, r, n);
}

bool LookMatcher::holds(int i, ShapeKey k, const LookRow& r, const ShapeNode*& n) {
    const LookPlan::Node& node = m_plan->nodes[size_t(i)];
    switch (node.op) {
    // Short-circuiting may leave later parts unevaluated; n is passed by reference so a node
    // looked up once serves every later part.
    case LookPlan::Node::And: return holds(node.a, k, r, n) && holds(node.b, k, r, n);
    case LookPlan::Node::Or: return holds(node.a, k, r, n) || holds(node.b, k, r, n);
    case LookPlan::Node::Not: return !holds(node.a, k, r, n);
    case LookPlan::Node::Part: break;
    }
    return part(i, k, r, n);
}

bool LookMatcher::part(int i, ShapeKey k, const LookRow& r, const ShapeNode*& n) {
    const LookPlan::Node& node = m_plan->nodes[size_t(i)];
    const uint32_t value = LookPlan::valueOf(node.key, r);
    const bool direct = value == LookPlan::kNoValue;
    std::vector<int8_t>& known = m_known[size_t(i)];
    // kNoValue rows are never cached, because their answer depends on data the row does not hold.
    if (!direct && value < known.size() && known[value] >= 0) return known[value];
    if (!n) n = NodeKeys::find(k);
    // A key whose node is gone never matches, and nothing is cached for it.
    if (!n) return false;
    const bool answer = node.e->truth(evalContext(*m_query, *n));
    if (!direct) {
        // Growth keeps new entries unknown: with 4 entries and value 9 the table becomes max(10,
        // 8) = 10 entries long, filled with -1.
        if (value >= known.size()) known.resize(std::max<size_t>(size_t(value) + 1, known.size() * 2), -1);
        known[value] = answer ? 1 : 0;
    }
    return answer;
}

} // namespace qv::draw::internal
