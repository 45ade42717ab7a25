#pragma once
// The walk of FindShapes/FindShape: candidates front to back, a group's members right
// after the group when recursive (pre-order). PowerClip contents are not entered.
#include "automation/draw/internal/Nodes.h"
#include "automation/draw/internal/QueryNodes.h" // queryMatches
#include "automation/draw/ShapeRange.h"

#include <QString>
#include <functional>

namespace qv::draw::internal {

struct CompiledQuery;

struct SearchCriteria {
    QString name;
    int type = 0;
    qint32 staticId = 0;
    bool recursive = false;
    const CompiledQuery* query = nullptr;
    bool firstOnly = false;
};

// The criteria of one FindShapes/FindShape call; `query` is the compiled form of a.Query.
inline SearchCriteria criteriaOf(const FindArgs& a, const CompiledQuery* query, bool firstOnly) {
    return {a.Name, a.Type, a.StaticID, a.Recursive, query, firstOnly};
}

// Members a recursive search enters, front to back (tables: visible cell texts, row-major).
void forEachMember(const ShapeNode& node, const std::function<void(const ShapePtr&)>& fn);
// Layers whose shapes a page shows, front to back.
std::vector<LayerNode*> pageLayersFrontToBack(const PageNode* page);

struct BoxValues;
class BoxFilter;
class LookMatcher;

// One search's walk: the criteria tested on each shape visited, the keys of matches
// appended to out (pre-order when recursive). A shape whose box values are at hand passes
// them.
class Walker {
public:
    Walker(const SearchCriteria& criteria, KeyList& out);
    Walker(const Walker&) = delete;
    Walker& operator=(const Walker&) = delete;
    ~Walker();
    bool done() const { return m_criteria.firstOnly && !m_out.empty(); }
    void visit(const ShapeNode* node, const BoxValues* box = nullptr);
    bool matches(const ShapeNode& n, const BoxValues* box = nullptr);
    // Whether a match was found among some shape's members (the answer may then hold a
    // shape twice, when the candidates hold a group and its member).
    bool foundInside() const { return m_foundInside; }
    // The answers per look of a query about kinds and colours only; null for another.
    LookMatcher* looks();

    // Whether the parts a box conjunction (a BoxFilter::Conjunction) leaves open hold on
    // the shape of key k (node n, read only when a part must run on it) whose box values
    // b pass every atom of it.
    bool restHolds(const void* conjunction, ShapeKey k, const ShapeNode& n, const BoxValues& b);

private:
    const BoxFilter* filterFor(const ShapeNode& n);
    struct RestLooks;
    const SearchCriteria& m_criteria;
    KeyList& m_out;
    std::shared_ptr<const BoxFilter> m_filter;
    double m_unit = 0;
    const DocNode* m_doc = nullptr;
    int m_docUnit = 0;
    std::unique_ptr<LookMatcher> m_looks;
    std::unique_ptr<RestLooks> m_rest; // answers per look of the parts a box conjunction leaves
    bool m_looksTried = false;
    int m_depth = 0; // members entered
    bool m_foundInside = false;
};

// Appends the matches among the top-level candidates (front to back) to out; candidates
// that are 0 or no longer exist (places a shape left) are passed over.
// foundInside (when given) tells whether a match was found among some shape's members.
void search(const KeyList& candidates, const SearchCriteria& criteria, KeyList& out, bool* foundInside = nullptr);
// Same over a page's or layer's shapes without copying them first.
void searchPage(const PageNode* page, const SearchCriteria& criteria, KeyList& out);
void searchLayer(const LayerNode* layer, const SearchCriteria& criteria, KeyList& out);
void searchReversed(const ShapeList& backToFront, const SearchCriteria& criteria, KeyList& out);

} // namespace qv::draw::internal
