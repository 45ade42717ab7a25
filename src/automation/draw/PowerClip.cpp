/*
 * PowerClip wraps the container shape, and each member checks it with liveShape before use.
 * ExtractShapes moves the contents out into the container's own owner, a group or layer, right in
 * front of it. Edit mode is just the document's activePowerClip pointer, which extraction and
 * LeaveEditMode reset when it names this container.
 */
#include "automation/draw/PowerClip.h"

#include "automation/draw/HostError.h"
#include "automation/draw/internal/Core.h"

using namespace Qt::Literals::StringLiterals;

namespace qv::draw {

using namespace internal;

qv::draw::Shapes PowerClip::Shapes() const {
    liveShape(m_container);
    return qv::draw::Shapes::ofPowerClip(m_container);
}

Shape PowerClip::Parent() const {
    liveShape(m_container);
    return Shape(m_container);
}

ShapeRange PowerClip::ExtractShapes() {
    ShapeNode& c = liveShape(m_container);
    ShapeRange out;
    if (c.clip.empty()) return out;
    ChangeScope scope(c.doc, u"Extract Contents"_s);
    // A copy, since detachMany changes c.clip.
    const ShapeList contents = c.clip; // back to front
    detachMany(c.doc, contents);
    ShapeNode* top = topAncestor(&c);
    // Inserting back-to-front contents at rising indices after the container keeps their stacking
    // order, and all of them stay in front of the container.
    int index = indexInContainer(&c) + 1;
    for (const auto& n : contents) {
        if (c.parent) insertIntoOwner(c.doc, c.parent, c.inClip, n, index++);
        else insertIntoLayer(c.doc, top->layer, n, index++);
    }
    // Reversed so the range lists the contents front to back.
    for (auto it = contents.rbegin(); it != contents.rend(); ++it) out.Add(Shape(*it));
    if (c.doc->activePowerClip.lock() == m_container) c.doc->activePowerClip.reset();
    return out;
}

void PowerClip::EnterEditMode() {
    ShapeNode& c = liveShape(m_container);
    c.doc->activePowerClip = m_container;
}

void PowerClip::LeaveEditMode() {
    ShapeNode& c = liveShape(m_container);
    if (c.doc->activePowerClip.lock() == m_container) c.doc->activePowerClip.reset();
}

} // namespace qv::draw
