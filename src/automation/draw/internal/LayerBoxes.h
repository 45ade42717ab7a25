#pragma once
// Beside a long layer: each shape's box and key in plain arrays, in the layer's own order,
// so that a box query over a page or a layer reads four columns instead of visiting every
// shape, and answers with the keys of the rows it selects.
//
// The arrays follow their document: a change of any container's members (the document's
// structure count) rebuilds them on the next search; a shape whose box changed is found
// in the document's change log and its row refreshed, one row a change.
#include "automation/draw/internal/Nodes.h"
#include "automation/draw/internal/KeySlots.h"

#include <vector>

namespace qv::draw::internal {

struct SearchCriteria;
class BoxFilter;

class LayerBoxes {
public:
    // Layers below this size are walked: the arrays would not pay for themselves.
    static constexpr size_t kFrom = 256;

    // Searches the layer front to back, as the walk does, when the query says something
    // about boxes; false when it does not (the caller walks).
    static bool search(const LayerNode& layer, const SearchCriteria& criteria, KeyList& out);

private:
    void sync(const LayerNode& layer, DocNode* doc);
    void rebuild(const LayerNode& layer, DocNode* doc);
    void setRow(size_t i, const ShapeNode& n);

    quint64 m_structure = 0;
    std::shared_ptr<ChangeLog> m_log;
    quint64 m_at = 0;                       // first change not applied
    std::vector<double> m_x, m_y, m_w, m_h; // the boxes as QRectF holds them
    KeyList m_keys;
    KeySlots m_rows; // key → row; built when a change needs it
    bool m_rowsBuilt = false;
    bool m_built = false;
};

} // namespace qv::draw::internal
