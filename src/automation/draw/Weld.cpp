// New outlines made from the areas of shapes: the weld of two shapes, an outline turned
// into an object, and the boundary of a range (also reached through the application's
// command ids).
#include "automation/draw/Application.h"
#include "automation/draw/Document.h"
#include "automation/draw/HostError.h"
#include "automation/draw/Outline.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/Geometry.h"
#include "automation/draw/internal/Operations.h"
#include "automation/draw/internal/ShapeAreas.h"
#include "automation/draw/internal/Slots.h"

using namespace Qt::Literals::StringLiterals;

namespace qv::draw {

using namespace internal;

namespace {

// Open sub-paths of a curve shape in document space, as they are (the weld keeps lines).
CurveData openSubPaths(const ShapeNode& n) {
    // A shape that is not a curve gives an empty CurveData and adds no open lines.
    CurveData out;
    if (n.d.type != TypeCurve) return out;
    // Closed sub-paths are dropped here because the united area already covers them; only open
    // ones are kept as they are.
    const CurveData all = curveFromPath(docPath(n));
    for (const SubPathView sp : all.subPaths())
        if (!sp.closed()) out.append(sp);
    return out;
}

// Puts a new shape right in front of `reference` in its container.
void placeInFrontOf(DocNode* doc, const ShapePtr& made, ShapeNode* reference) {
    const int index = indexInContainer(reference);
    if (reference->parent) insertIntoOwner(doc, reference->parent, reference->inClip, made, index + 1);
    else insertIntoLayer(doc, reference->layer, made, index + 1);
    setActiveShape(doc, made);
}

// The union of the nodes welded in a tree of pairs, and its curve with the open sub-paths
// as a chain of welds leaves them: each weld's target's after its rings, then its source's.
std::pair<Area, CurveData> weldedCurve(const std::vector<const ShapeNode*>& nodes) {
    auto united = uniteInPairs(nodes);
    std::vector<CurveData> open;
    open.reserve(nodes.size());
    for (const ShapeNode* n : nodes) open.push_back(openSubPaths(*n));
    // Rounds of pairs, each joining the later entry first. A, B, C, D becomes [B+A, D+C] and then
    // [D+C+B+A]; an odd last entry passes through, so A, B, C becomes [B+A, C] and then [C+B+A].
    while (open.size() > 1) {
        std::vector<CurveData> next;
        next.reserve(open.size() / 2 + 1);
        for (size_t i = 0; i + 1 < open.size(); i += 2) {
            CurveData& joined = next.emplace_back(std::move(open[i + 1]));
            joined.append(open[i]);
        }
        if (open.size() % 2 == 1) next.push_back(std::move(open.back()));
        open = std::move(next);
    }
    CurveData& curve = united.second;
    if (!open.empty()) curve.append(open.front());
    // Throws when the union leaves no rings and there are no open lines. Both callers compute this
    // before opening a ChangeScope, so a failure records no change.
    if (curve.subPaths().empty()) throw HostError(u"合并后什么也没有留下"_s);
    return united;
}

// The weld as a new curve with the look of the last weld's target, right in front of it.
ShapePtr placeWeld(DocNode* doc, std::pair<Area, CurveData> welded, ShapeNode& target) {
    ShapePtr made = newShape(doc, TypeCurve);
    // Name, fill and outline come from the target, and the computed area is stored on the new
    // shape with rememberArea.
    made->d.curve = Cow<CurveData>(std::move(welded.second));
    made->d.name = target.d.name;
    made->d.fill = target.d.fill;
    made->d.outline = target.d.outline;
    rememberArea(*made, std::move(welded.first));
    placeInFrontOf(doc, made, &target);
    return made;
}

} // namespace

Shape Shape::Weld(const Shape& target, bool leaveSource, bool leaveTarget) const {
    ShapeNode& s = live();
    if (target.IsNull()) throw HostError(u"合并的目标为空"_s);
    ShapeNode& t = target.live();
    // Every check runs before anything changes: live source, non-null live target, two different
    // shapes, one document.
    if (&s == &t) throw HostError(u"对象不能与自身合并"_s);
    if (s.doc != t.doc) throw HostError(u"两个文档中的对象不能合并"_s);
    DocNode* doc = s.doc;
    // The target goes second, so its open lines come first in the result, and the weld is placed
    // in front of it.
    auto welded = weldedCurve({&s, &t});
    ChangeScope scope(doc, u"Weld"_s);
    ShapePtr made = placeWeld(doc, std::move(welded), t);
    ShapeList doomed;
    if (!leaveSource) doomed.push_back(node());
    if (!leaveTarget) doomed.push_back(target.node());
    // replaceInSelection puts the weld in the place of the deleted shapes in the selection; when
    // both are kept, the selection is not touched.
    if (!doomed.empty()) {
        replaceInSelection(doc, doomed, {made});
        deleteMany(doc, doomed);
    }
    return Shape(made);
}

// Deletes nothing and leaves the selection alone; the last item supplies the look and the place of
// the weld.
Shape ShapeRange::WeldInPairs() const {
    const QList<Shape> shapes = items();
    if (shapes.isEmpty()) throw HostError(u"没有可合并的对象"_s);
    std::vector<const ShapeNode*> nodes;
    nodes.reserve(size_t(shapes.size()));
    for (const Shape& sh : shapes) {
        const ShapeNode& n = sh.live();
        if (!nodes.empty() && n.doc != nodes.front()->doc) throw HostError(u"两个文档中的对象不能合并"_s);
        nodes.push_back(&n);
    }
    auto welded = weldedCurve(nodes);
    ShapeNode& last = shapes.back().live();
    ChangeScope scope(last.doc, u"Weld"_s);
    return Shape(placeWeld(last.doc, std::move(welded), last));
}

Shape Outline::ConvertToObject() const {
    if (!m_slot) throw HostError(u"轮廓为空"_s);
    const ShapePtr owner = m_slot->owner();
    if (!owner) throw HostError(u"只有对象的轮廓才能转换为对象"_s);
    ShapeNode& s = liveShape(owner);
    const OutlineData o = m_slot->get();
    // !(width > 0) also rejects a NaN width.
    if (o.type == 0 || !(o.width > 0)) throw HostError(u"对象没有轮廓"_s);
    const QPainterPath path = geometryPath(s);
    Area pen = strokeArea(path, o.width, o.lineJoin, o.lineCaps);
    // With the outline behind a fill, the fill covers the inner half of the stroke, so only the
    // part outside the path is kept.
    if (o.behindFill && s.d.fill.type != FillNone) pen = subtract(pen, areaOfPath(path));
    if (pen.empty()) throw HostError(u"轮廓没有覆盖任何区域"_s);
    DocNode* doc = s.doc;
    ChangeScope scope(doc, u"Convert Outline To Object"_s);
    ShapePtr made = newShape(doc, TypeCurve);
    made->d.curve = Cow<CurveData>(curveOfArea(pen));
    rememberArea(*made, std::move(pen));
    made->d.fill.type = FillUniform;
    made->d.fill.uniform = o.color;
    placeInFrontOf(doc, made, &s);
    // The original's outline is cleared inside the same change scope as the new shape's insertion.
    OutlineData none;
    m_slot->set(none);
    return Shape(made);
}

Shape ShapeRange::CreateBoundary() const {
    ShapeList nodes;
    std::vector<Area> parts;
    for (const Shape& sh : items()) {
        const ShapeNode& n = sh.live();
        // Guidelines are skipped; a range holding only guidelines throws below.
        if (n.d.type == TypeGuideline) continue;
        nodes.push_back(sh.node());
        parts.push_back(inkArea(n));
    }
    if (nodes.empty()) throw HostError(u"没有可创建边界的对象"_s);
    // outerRings drops the holes, so the boundary is one solid outline around everything.
    Area outline = outerRings(uniteAll(parts));
    if (outline.empty()) throw HostError(u"对象没有覆盖任何区域"_s);
    DocNode* doc = nodes.front()->doc;
    // After sorting, the last node is the frontmost, and the boundary goes in front of its
    // top-level ancestor, above any group holding it.
    sortBackToFront(nodes);
    ChangeScope scope(doc, u"Create Boundary"_s);
    ShapePtr made = newShape(doc, TypeCurve);
    made->d.curve = Cow<CurveData>(curveOfArea(outline));
    rememberArea(*made, std::move(outline));
    made->d.outline = defaultOutline();
    placeInFrontOf(doc, made, topAncestor(nodes.back().get()));
    selectOnly(doc, {made});
    return Shape(made);
}

AppFrameWork Application::FrameWork() const {
    live();
    return AppFrameWork(*this);
}

// The id is compared ignoring case; any other id throws. The command works on the active
// document's selection, and an empty selection throws in CreateBoundary.
void AppAutomation::InvokeItem(const QString& itemId) const {
    if (itemId.compare(QString::fromUtf16(kBoundaryCommandId), Qt::CaseInsensitive) != 0)
        throw HostError(u"未知命令%1"_s.arg(itemId));
    const Document doc = m_app.ActiveDocument();
    if (doc.IsNull()) throw HostError(u"没有文档"_s);
    doc.SelectionRange().CreateBoundary();
}

} // namespace qv::draw
