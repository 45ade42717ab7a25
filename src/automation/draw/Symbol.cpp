/*
 * A symbol instance is a shape of type TypeSymbol whose symbolId names a SymbolDef in the
 * document's symbols list. Name and RevertToShapes find that definition through defOf.
 * RevertToShapes puts transformed clones of the definition's shapes where the instance stood, then
 * deletes the instance. ShapeRange::ConvertToSymbol goes the other way: it clones live shapes into
 * a new definition, places one instance in front of them and deletes the originals. The symbols
 * list is not a shape, so ConvertToSymbol records its own undo step for it inside the change
 * scope.
 */
#include "automation/draw/Symbol.h"

#include "automation/draw/HostError.h"
#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/Geometry.h"
#include "automation/draw/internal/Operations.h"
#include "automation/draw/internal/RangeData.h"

using namespace Qt::Literals::StringLiterals;

namespace qv::draw {

using namespace internal;

namespace {
// Throws for a shape that is not a symbol, or whose id matches no definition; the first definition
// with that id is used.
const SymbolDef& defOf(const ShapeNode& n) {
    if (n.d.type != TypeSymbol) throw HostError(u"对象不是符号"_s);
    for (const auto& s : n.doc->symbols)
        if (s.id == n.d.symbolId) return s;
    throw HostError(u"缺少符号的定义"_s);
}
} // namespace

QString Symbol::Name() const { return defOf(liveShape(m_shape)).name; }

ShapeRange Symbol::RevertToShapes() {
    ShapeNode& n = liveShape(m_shape);
    const SymbolDef& def = defOf(n);
    ChangeScope scope(n.doc, u"Revert To Shapes"_s);
    // Read before anything is inserted: the copies go in at index, index + 1 and so on, which
    // pushes the instance itself up by one slot for each copy before it is deleted.
    const int index = indexInContainer(&n);
    ShapeList made;
    for (const auto& s : def.shapes) {
        ShapePtr copy = cloneShape(n.doc, *s);
        made.push_back(copy);
    }
    for (size_t i = 0; i < made.size(); ++i) {
        if (n.parent) insertIntoOwner(n.doc, n.parent, n.inClip, made[i], index + int(i));
        else insertIntoLayer(n.doc, n.layer, made[i], index + int(i));
        // Each copy is moved by the instance's own transform after it is placed, so the copies
        // land where the instance was drawn.
        transformShape(n.doc, made[i].get(), n.d.xf);
    }
    // The selection is swapped before the instance is deleted, so a selected instance leaves its
    // copies selected.
    replaceInSelection(n.doc, {m_shape}, made);
    deleteMany(n.doc, {m_shape});
    ShapeRange out;
    // made is in insertion order, lowest index first; the range is built from the last copy back
    // to the first.
    for (auto it = made.rbegin(); it != made.rend(); ++it) out.Add(Shape(*it));
    return out;
}

Shape ShapeRange::ConvertToSymbol(const QString& name) const {
    ShapeList items = m_data->liveItems();
    // Both checks throw before any change is opened; names clash regardless of case, so an
    // existing symbol whose name differs only in case is refused.
    if (items.empty()) throw HostError(u"空的对象范围不能做成符号"_s);
    DocNode* doc = items.front()->doc;
    for (const auto& s : doc->symbols)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            throw HostError(u"已有名为“%1”的符号"_s.arg(name));
    ChangeScope scope(doc, u"Convert To Symbol"_s);
    // Sorting back to front keeps the definition's shapes in stacking order and leaves the
    // frontmost source at items.back().
    sortBackToFront(items);
    SymbolDef def;
    def.id = NewStaticId();
    def.name = name;
    for (const auto& s : items) {
        ShapePtr copy = cloneShape(doc, *s);
        // The clones live in the definition, outside any page, so they are marked alive
        // recursively to be usable when later reverted.
        setAliveRecursive(copy.get(), true);
        def.shapes.push_back(copy);
    }
    doc->symbols.push_back(def);
    // One closure serves both undo and redo: the first run removes the definition by id, the next
    // puts it back, and made flips each time. It keeps the document alive through the shared
    // pointer it holds.
    recordUndo(doc, [keep = doc->shared_from_this(), def, made = true]() mutable {
        auto& syms = keep->symbols;
        if (made)
            syms.erase(std::remove_if(syms.begin(), syms.end(), [&](const SymbolDef& s) { return s.id == def.id; }),
                       syms.end());
        else
            syms.push_back(def);
        made = !made;
    });
    ShapePtr inst = newShape(doc, TypeSymbol);
    inst->d.symbolId = def.id;
    // The instance goes directly in front of the frontmost source, before the sources are deleted,
    // so the index is still valid.
    const ShapePtr& front = items.back();
    const int index = indexInContainer(front.get());
    if (front->parent) insertIntoOwner(doc, front->parent, front->inClip, inst, index + 1);
    else insertIntoLayer(doc, front->layer, inst, index + 1);
    replaceInSelection(doc, items, {inst});
    deleteMany(doc, items);
    setActiveShape(doc, inst);
    return Shape(inst);
}

} // namespace qv::draw
