#pragma once
// Queries about kinds and colours, answered from look rows (LookRows).
//
// At compile time a query's Boolean structure (and, or, not) is cut into parts that each
// read one thing of the shape: its type name, its fill (@fill and what lies under it; a
// part that does not read the colour is worked out once per kind of fill),
// its outline colour (@outline.color) or whether it holds a PowerClip
// (@com.powerclip.IsNull). Such a part's answer is the same for every shape with the
// same value of that thing, so a search works it out on the first shape with each value
// (on that shape, through the query's own tree: same answer, same errors) and reads it
// from a table for the others. A query that reads anything else has no plan.
#include "automation/draw/internal/LookRows.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace qv::draw::internal {

struct Expr;
struct CompiledQuery;
struct ShapeNode;

class LookPlan {
public:
    enum Key : uint8_t { OnType, OnFill, OnFillKind, OnOutline, OnClip };
    struct Node {
        enum Op : uint8_t { Part, And, Or, Not } op = Part;
        Key key = OnType;
        int a = -1, b = -1;
        const Expr* e = nullptr; // a part's subtree
    };

    // Null when the query reads anything but the four things above (or is empty).
    static std::unique_ptr<const LookPlan> of(const Expr* root);
    // Whether the subtree reads one of those things only, and which.
    static bool keyOf(const Expr* e, Key& key);

    static constexpr uint32_t kNoValue = ~uint32_t(0);
    // A part's value in the row; kNoValue when the node must be read.
    static uint32_t valueOf(Key key, const LookRow& r) {
        switch (key) {
        case OnType: return r.type == LookRow::kDirectType ? kNoValue : r.type;
        case OnFill: return r.fill; // kDirect == kNoValue
        case OnFillKind: // none or uniform: the colour does not matter
            return r.fill == LookRow::kDirect ? kNoValue : r.fill == LookRow::kNone ? 0 : 1;
        case OnOutline: return r.outline;
        case OnClip: return (r.bits & LookRow::Clip) ? 1 : 0;
        }
        return kNoValue;
    }

    // Whether a part reads a colour (of the fill or the outline).
    static bool readsColours(Key key) { return key == OnFill || key == OnFillKind || key == OnOutline; }

    std::vector<Node> nodes; // children before parents; the root last
    int parts = 0;
    bool colours = false; // some part reads a colour
};

// One part's answers per value of its key, for one search.
struct LookAnswers {
    // -1 when not known (or the row's value must be read from the node).
    int answer(uint32_t value) const { return value < known.size() ? known[value] : -1; }
    void keep(uint32_t value, bool answer) {
        if (value == LookPlan::kNoValue) return;
        if (value >= known.size()) known.resize(std::max<size_t>(size_t(value) + 1, known.size() * 2), -1);
        known[value] = answer ? 1 : 0;
    }
    std::vector<int8_t> known;
};

// One search's answers per value, for one text.
class LookMatcher {
public:
    LookMatcher(const CompiledQuery& q, const LookPlan& plan);
    // Starts over for another search (of this query or another), keeping the memory of the
    // tables: a search of a group's few members is made thousands of times in a row.
    void reset(const CompiledQuery& q, const LookPlan& plan);
    // The key of a plan that is one part; false for a plan of several.
    bool onePart(LookPlan::Key& key) const {
        key = m_plan->nodes.front().key;
        return m_onePart;
    }
    // Whether the rows it reads must hold the colours.
    bool colours() const { return m_plan->colours; }
    // matches for a plan of one part on key K.
    template <LookPlan::Key K> bool matchesOn(ShapeKey k, const LookRow& r) {
        if (m_numbering == LookRows::numbering()) {
            const uint32_t v = LookPlan::valueOf(K, r);
            const std::vector<int8_t>& known = m_known.front();
            if (v < known.size() && known[v] >= 0) return known[v];
        }
        return slowMatches(k, r, nullptr);
    }
    // Whether the shape of key k (row r) matches; n is its node when the caller has it.
    bool matches(ShapeKey k, const LookRow& r, const ShapeNode* n) {
        // Most queries are one part (an "or" of types, one colour condition): its answer
        // for a value met before is one load.
        if (m_onePart && m_numbering == LookRows::numbering()) {
            const uint32_t v = LookPlan::valueOf(m_plan->nodes.front().key, r);
            const std::vector<int8_t>& known = m_known.front();
            if (v < known.size() && known[v] >= 0) return known[v];
        }
        return slowMatches(k, r, n);
    }

private:
    bool slowMatches(ShapeKey k, const LookRow& r, const ShapeNode* n);
    bool holds(int i, ShapeKey k, const LookRow& r, const ShapeNode*& n);
    bool part(int i, ShapeKey k, const LookRow& r, const ShapeNode*& n);

    const CompiledQuery* m_query;
    const LookPlan* m_plan;
    std::vector<std::vector<int8_t>> m_known; // per node: -1 unknown, 0, 1 per value
    quint64 m_numbering;
    bool m_onePart;
};

} // namespace qv::draw::internal
