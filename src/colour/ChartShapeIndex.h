#pragma once
// The shapes of a document's active page by StaticID, inside groups too (what the host's
// recursive FindShape by static id finds there), read in one walk of the page when first
// asked, so that looking up every sector of a chart costs one walk, not one per sector.
#include "automation/draw/Document.h"
#include "automation/draw/Shape.h"

#include <QHash>
#include <QString>
#include <optional>

namespace qv {

class ChartShapeIndex {
  public:
    explicit ChartShapeIndex(draw::Document doc) : m_doc(std::move(doc)) {}

    // The live shape with that StaticID (decimal text), or null: no number, no such shape
    // on the page, or a shape deleted since the walk.
    draw::Shape Find(const QString &id);
    // A shape made after the walk.
    void Add(const draw::Shape &shape);

  private:
    void build();

    draw::Document m_doc;
    std::optional<QHash<qint32, draw::Shape>> m_byId;
};

} // namespace qv
