#pragma once
// The live shape collection of a page, layer, group or PowerClip, front to back.
// A page's collection includes the shapes of the master page's layers (desktop, guides,
// grid and master layers), which queries can tell apart by @com.Layer.Master and
// @com.Layer.IsSpecialLayer.
#include "automation/draw/ShapeRange.h"

#include <memory>

namespace qv::draw {

namespace internal {
struct DocNode;
struct PageNode;
struct LayerNode;
struct ShapeNode;
} // namespace internal

class Shapes {
public:
    Shapes() = default;
    static Shapes ofPage(std::shared_ptr<internal::PageNode> page);
    static Shapes ofLayer(std::shared_ptr<internal::LayerNode> layer);
    static Shapes ofGroup(std::shared_ptr<internal::ShapeNode> group);
    static Shapes ofPowerClip(std::shared_ptr<internal::ShapeNode> container);

    int Count() const;
    Shape Item(int i) const; // 1-based, front to back
    Shape operator()(int i) const { return Item(i); }
    // A new range of every shape of the collection.
    ShapeRange All() const;
    ShapeRange FindShapes(const FindArgs& args) const;
    ShapeRange FindShapes(const QString& Name, int Type = 0, bool Recursive = false,
                          const QString& Query = {}) const;
    Shape FindShape(const FindArgs& args) const;
    Shape FindShape(const QString& Name, int Type = 0, qint32 StaticID = 0, bool Recursive = false,
                    const QString& Query = {}) const;
    ShapeRange FindAnyOfType(std::initializer_list<int> types) const;

private:
    enum Kind { None, PageKind, LayerKind, GroupKind, ClipKind };
    Kind m_kind = None;
    internal::DocNode* document() const;
    std::shared_ptr<internal::PageNode> m_page;
    std::shared_ptr<internal::LayerNode> m_layer;
    std::shared_ptr<internal::ShapeNode> m_shape;
};

} // namespace qv::draw
