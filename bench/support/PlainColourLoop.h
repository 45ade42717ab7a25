#pragma once
// The physical limit of a colour search, the reference of the colour benchmarks: every
// shape's fill and outline colour (model and channels) read once from the model into
// plain arrays, then compared there with the colour sought.
#include "automation/draw/ColorValue.h"
#include "automation/draw/Shape.h"
#include "automation/draw/internal/Nodes.h"

#include <algorithm>
#include <vector>

namespace qv::bench {

struct PlainColours {
    int fillModel, fill[4], lineModel, line[4];
};

// The shapes' colours into `plain` (resized to fit) and the places of `find` into `hits`:
// i for a fill, -i for an outline.
template <typename Shapes>
void ReadIntoArraysAndCompare(const Shapes& shapes, const draw::ColorValue& find, std::vector<PlainColours>& plain,
                              std::vector<int>& hits) {
    plain.resize(size_t(shapes.size()));
    for (size_t i = 0; i < plain.size(); ++i) {
        const draw::internal::ShapeData& d = shapes[i].node()->d;
        PlainColours& p = plain[i];
        p.fillModel = d.fill.type == 1 ? d.fill.uniform.model : 0;
        std::copy(d.fill.uniform.v, d.fill.uniform.v + 4, p.fill);
        p.lineModel = d.outline.type != 0 ? d.outline.color.model : 0;
        std::copy(d.outline.color.v, d.outline.color.v + 4, p.line);
    }
    hits.clear();
    for (size_t i = 0; i < plain.size(); ++i) {
        const PlainColours& p = plain[i];
        if (p.fillModel == find.model && std::equal(p.fill, p.fill + 4, find.v)) hits.push_back(int(i));
        if (p.lineModel == find.model && std::equal(p.line, p.line + 4, find.v)) hits.push_back(-int(i));
    }
}

} // namespace qv::bench
