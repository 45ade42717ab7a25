#pragma once
// A symbol instance (type 23): a placed copy of a definition in the document's library.
#include "automation/draw/ShapeRange.h"

#include <QString>
#include <memory>

namespace qv::draw {

namespace internal {
struct ShapeNode;
}

class Symbol {
public:
    Symbol() = default;
    explicit Symbol(std::shared_ptr<internal::ShapeNode> shape) : m_shape(std::move(shape)) {}
    bool IsNull() const { return !m_shape; }
    QString Name() const;
    // Replaces the instance by copies of the definition's shapes (nested symbols stay
    // symbols); answers them.
    ShapeRange RevertToShapes();

private:
    std::shared_ptr<internal::ShapeNode> m_shape;
};

} // namespace qv::draw
