#pragma once
// The PowerClip contents of a container shape.
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Shapes.h"

#include <memory>

namespace qv::draw {

namespace internal {
struct ShapeNode;
}

class PowerClip {
public:
    PowerClip() = default;
    explicit PowerClip(std::shared_ptr<internal::ShapeNode> container) : m_container(std::move(container)) {}
    bool IsNull() const { return !m_container; }

    qv::draw::Shapes Shapes() const;
    Shape Parent() const;
    // The contents leave the container and go onto its layer, in front of it.
    ShapeRange ExtractShapes();
    // The document's ActivePowerClip while editing.
    void EnterEditMode();
    void LeaveEditMode();

private:
    std::shared_ptr<internal::ShapeNode> m_container;
};

} // namespace qv::draw
