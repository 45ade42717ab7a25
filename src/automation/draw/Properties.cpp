/*
 * Shape properties live in the shape's data as a map from name to a map from index to QVariant.
 * Reads use get(), writes use mut() after saveShape, which records the shape for undo. Document
 * properties are a vector of name, ID and value triples in insertion order. Every change goes
 * through changeProps, which keeps a copy of the whole vector so undo can swap it back.
 */
#include "automation/draw/Properties.h"

#include "automation/draw/HostError.h"
#include "automation/draw/internal/Core.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw {

using namespace internal;

bool ShapeProperties::Exists(const QString& name, int index) const {
    const auto& p = liveShape(m_shape).d.properties.get();
    const auto it = p.find(name);
    return it != p.end() && it->contains(index);
}

QVariant ShapeProperties::Item(const QString& name, int index) const {
    const auto& p = liveShape(m_shape).d.properties.get();
    const auto it = p.find(name);
    return it == p.end() ? QVariant() : it->value(index);
}

void ShapeProperties::SetItem(const QString& name, int index, const QVariant& value) {
    ShapeNode& n = liveShape(m_shape);
    ChangeScope scope(n.doc, u"Set Property"_s);
    saveShape(n.doc, &n);
    // operator[] creates the name entry and the index slot as needed, so setting and overwriting
    // take the same path.
    n.d.properties.mut()[name][index] = value;
}

void ShapeProperties::Delete(const QString& name, int index) {
    ShapeNode& n = liveShape(m_shape);
    // An absent property returns before a ChangeScope opens, so no empty undo step is made.
    if (!Exists(name, index)) return;
    ChangeScope scope(n.doc, u"Delete Property"_s);
    saveShape(n.doc, &n);
    auto& p = n.d.properties.mut();
    p[name].remove(index);
    // An empty name entry is dropped, so only names with values stay in the map.
    if (p[name].isEmpty()) p.remove(name);
}

int ShapeProperties::Count() const {
    int n = 0;
    // Counts values, not names: two indices under one name count 2.
    for (const auto& m : liveShape(m_shape).d.properties.get()) n += int(m.size());
    return n;
}

namespace {
template <class F> void changeProps(const std::shared_ptr<DocNode>& doc, F f) {
    DocNode& d = liveDoc(doc);
    ChangeScope scope(&d, u"Document Property"_s);
    // The whole property list is copied before f runs, and each undo or redo swaps the two copies.
    recordUndo(&d, [keep = doc, old = d.properties]() mutable { std::swap(keep->properties, old); });
    f(d.properties);
}
} // namespace

int DocumentProperties::Count() const { return int(liveDoc(m_doc).properties.size()); }

DocumentProperty DocumentProperties::Item(int index) const {
    const auto& props = liveDoc(m_doc).properties;
    if (index < 1 || index > int(props.size()))
        throw HostError(u"属性%1超出1到%2的范围"_s.arg(index).arg(props.size()));
    const DocProperty& p = props[size_t(index - 1)];
    return DocumentProperty{p.name, p.id, p.value};
}

bool DocumentProperties::Exists(const QString& name, int id) const {
    for (const auto& p : liveDoc(m_doc).properties)
        if (p.name == name && p.id == id) return true;
    return false;
}

void DocumentProperties::SetItem(const QString& name, int id, const QString& value) {
    changeProps(m_doc, [&](std::vector<DocProperty>& props) {
        for (auto& p : props)
            if (p.name == name && p.id == id) {
                p.value = value;
                return;
            }
        // New properties go last, so Item's 1-based order is insertion order.
        props.push_back(DocProperty{name, id, value});
    });
}

void DocumentProperties::Delete(const QString& name, int id) {
    if (!Exists(name, id)) return;
    changeProps(m_doc, [&](std::vector<DocProperty>& props) {
        props.erase(std::remove_if(props.begin(), props.end(),
                                   [&](const DocProperty& p) { return p.name == name && p.id == id; }),
                    props.end());
    });
}

int DocumentProperties::FreeID(const QString& name) const {
    const auto& props = liveDoc(m_doc).properties;
    if (props.empty()) return 0;
    int maxId = 0;
    for (const auto& p : props)
        if (p.name == name) maxId = std::max(maxId, p.id);
    // Example: for ("a", 1) and ("a", 2), wanted is 3 and is free, so FreeID gives 3. For ("a", 3)
    // and ("b", 1), 3 is taken and the highest "a" ID is 3, so FreeID gives 4. A document with no
    // properties gives 0.
    const int wanted = int(props.size()) + 1;
    return Exists(name, wanted) ? maxId + 1 : wanted;
}

} // namespace qv::draw
