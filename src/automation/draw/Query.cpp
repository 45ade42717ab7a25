#include "automation/draw/Query.h"

#include "automation/draw/internal/Core.h"
#include "automation/draw/Units.h"
#include "automation/draw/internal/QueryNodes.h"
#include "automation/draw/internal/Search.h"

#include <QHash>
#include <list>

namespace qv::draw {

using namespace internal;

namespace {
// Engines call FindShapes with the same few texts in loops: keep the recent compiles.
class CompileCache {
public:
    std::shared_ptr<const CompiledQuery> get(const QString& text) {
        if (auto it = m_map.find(text); it != m_map.end()) return it.value();
        auto q = compileQuery(text);
        if (m_order.size() >= kSize) {
            m_map.remove(m_order.front());
            m_order.pop_front();
        }
        m_order.push_back(text);
        m_map.insert(text, q);
        return q;
    }

private:
    static constexpr size_t kSize = 256;
    QHash<QString, std::shared_ptr<const CompiledQuery>> m_map;
    std::list<QString> m_order;
};
} // namespace

Query Query::Compile(const QString& text) {
    Query q;
    if (text.trimmed().isEmpty()) return q;
    static CompileCache cache;
    q.m_compiled = cache.get(text);
    return q;
}

QString Query::text() const { return m_compiled ? m_compiled->text : QString(); }

bool Query::Matches(const Shape& shape) const {
    const ShapeNode& n = shape.live();
    return !m_compiled || queryMatches(*m_compiled, n);
}

QString Query::Evaluate(const Shape& shape) const {
    const ShapeNode& n = shape.live();
    if (!m_compiled) return {};
    EvalCtx c;
    c.shape = &n;
    c.mmPerUnit = n.doc ? MillimetresPerUnit(n.doc->unit) : 1.0;
    return textOf(evaluateQuery(*m_compiled, n), c);
}

} // namespace qv::draw
