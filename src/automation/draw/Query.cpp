#include "automation/draw/Query.h"

#include "automation/draw/HostError.h"
#include "automation/draw/internal/Search.h"

namespace qv::draw {

Query Query::Compile(const QString& text) {
    if (text.trimmed().isEmpty()) return Query();
    throw HostError(QStringLiteral("Queries are not available yet"), 0, 0);
}
QString Query::text() const { return {}; }
bool Query::Matches(const Shape&) const { return true; }
QString Query::Evaluate(const Shape&) const { return {}; }

namespace internal {
bool queryMatches(const CompiledQuery&, const ShapeNode&) { return true; }
} // namespace internal

} // namespace qv::draw
