// TextRange::FindRanges: the query language run on the character runs of a text.
#include "automation/draw/Query.h"
#include "automation/draw/Text.h"
#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/Search.h"

#include <algorithm>

namespace qv::draw {

using namespace internal;

Collection<TextRange> TextRange::FindRanges(const QString& query) const {
    // Compiled first, so that a bad query fails even where there is no run to test.
    const Query q = Query::Compile(query);
    const int s = Start(), e = End(); // HostError when this is no text
    const ShapeNode& text = liveShape(m_shape);
    const TextData& data = text.d.text.get();

    // The query engine reads shapes, and a text shape reads its look from its first run:
    // a stand-in text holding one run's characters and format at a time lets every query
    // form that works on a text shape work on a run, without a second engine.
    std::shared_ptr<ShapeNode> probe;
    if (!q.IsEmpty()) {
        probe = makeNode();
        probe->staticId = text.staticId;
        probe->d = text.d;
        probe->doc = text.doc;
        probe->layer = text.layer;
        probe->alive = true;
    }

    QList<TextRange> out;
    for (const TextRun& r : data.runs) {
        // Cut as EnumRanges cuts.
        const int a = std::max(s, r.start), b = std::min(e, r.start + r.length);
        if (a >= b) continue;
        if (probe) {
            TextData& t = probe->d.text.mut();
            t.text = data.text.mid(a, b - a);
            t.runs.assign(1, TextRun{0, b - a, r.format});
            probe->boxValid = false;
            if (!queryMatches(*q.compiled(), *probe)) continue;
        }
        out << TextRange(m_shape, a, b);
    }
    return Collection<TextRange>(out);
}

} // namespace qv::draw
