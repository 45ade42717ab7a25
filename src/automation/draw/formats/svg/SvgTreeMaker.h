#pragma once
// What both XML readers of the import tell the tree as they go: elements opening and
// closing, their attributes, character data. One place decides which elements become
// nodes, which text is kept and how deep a drawing may nest, so both make the same tree.
#include "automation/draw/formats/svg/SvgDom.h"

#include <QString>
#include <QStringView>
#include <algorithm>
#include <vector>

namespace qv::draw::svg::internal {

inline const QString& svgNamespace() {
    static const QString ns = QStringLiteral("http://www.w3.org/2000/svg");
    return ns;
}
inline const QString& xlinkNamespace() {
    static const QString ns = QStringLiteral("http://www.w3.org/1999/xlink");
    return ns;
}

class TreeMaker {
public:
    // Drawings are walked, styled and freed recursively; nesting beyond what any editor
    // writes would run the stack out (XML parsers commonly stop at this depth as well).
    static constexpr int maxDepth = 256;

    explicit TreeMaker(Dom& dom) : m_dom(dom) {}

    // Whether an element of this namespace and local name becomes a node. Editors store
    // their own data in elements of other namespaces (Inkscape's named view,
    // Illustrator's private data); only SVG's own elements, or those of a file that
    // declares no namespace at all, draw anything. Outside the drawing nothing is kept.
    bool takes(QStringView ns, QStringView localName) const {
        return takes(ns.isEmpty() || ns == svgNamespace(), localName);
    }
    bool takes(bool svgNamespaceOrNone, QStringView localName) const {
        if (m_foreignDepth > 0 || !svgNamespaceOrNone) return false;
        if (!m_cur) return !m_dom.root && localName == u"svg";
        return true;
    }
    bool inDrawing() const { return m_cur != nullptr; }
    // An element not taken, inside the drawing: passed over with all it holds.
    void startForeign() { ++m_foreignDepth; }

    // A node for the element; false when it nests too deeply.
    bool start(QStringView localName) { return startKept(m_dom.name(localName)); }
    // The same with a name kept by the tree (Dom::name) already.
    bool startKept(QStringView keptName) {
        if (++m_depth > maxDepth) return false;
        flushText();
        m_node = m_dom.arena.make<Node>(1);
        m_node->name = keptName;
        if (keptName == u"text" || keptName == u"style") ++m_textDepth;
        place(m_node);
        m_childrenFrom.push_back(m_children.size());
        m_attrs.clear();
        m_xlinkHref = {};
        return true;
    }
    // Attributes of the element started last: a name of no namespace, "xml:…", or the
    // xlink href (read as href when the element has no href of its own). Names are kept
    // by the tree; values must be kept already (Dom::arena).
    void attribute(QStringView name, QStringView keptValue) { m_attrs.push_back({m_dom.name(name), keptValue}); }
    void attributeKept(QStringView keptName, QStringView keptValue) { m_attrs.push_back({keptName, keptValue}); }
    void xlinkHref(QStringView keptValue) { m_xlinkHref = keptValue; }
    void attributesDone() {
        Node* n = m_node;
        if (!m_xlinkHref.isNull() &&
            std::none_of(m_attrs.begin(), m_attrs.end(), [](const Attribute& a) { return a.first == u"href"; }))
            m_attrs.push_back({m_dom.name(u"href"), m_xlinkHref});
        if (!m_attrs.empty()) {
            Attribute* kept = m_dom.arena.make<Attribute>(m_attrs.size());
            std::copy(m_attrs.begin(), m_attrs.end(), kept);
            n->attrs = std::span<const Attribute>(kept, m_attrs.size());
        }
        ++m_dom.elements;
        if (!m_cur) m_dom.root = n;
        const QStringView id = n->attr(u"id");
        if (!id.isEmpty() && !m_dom.ids.contains(id)) m_dom.ids.insert(id, n);
        m_cur = n;
    }

    void end() {
        if (m_foreignDepth > 0) {
            --m_foreignDepth;
            return;
        }
        if (!m_cur) return;
        flushText();
        Node* n = m_cur;
        const size_t from = m_childrenFrom.back();
        if (const size_t count = m_children.size() - from) {
            Node** kept = m_dom.arena.make<Node*>(count);
            std::copy(m_children.begin() + qsizetype(from), m_children.end(), kept);
            n->children = std::span<Node* const>(kept, count);
        }
        m_children.resize(from);
        m_childrenFrom.pop_back();
        if (n->name == u"style") {
            const QStringView type = n->attr(u"type");
            if (type.isEmpty() || type == u"text/css")
                for (const Node* c : n->children) {
                    m_dom.styleSheets += c->text;
                    m_dom.styleSheets += u'\n';
                }
        }
        if (n->name == u"text" || n->name == u"style") --m_textDepth;
        m_cur = n->parent;
        --m_depth;
    }

    // Text pieces matter inside texts and style sheets only; everywhere else they are
    // layout whitespace of the file.
    bool keepsText() const { return m_cur && m_foreignDepth == 0 && m_textDepth > 0; }
    // Character data; pieces between two elements (comments and foreign elements passed
    // over) make one text piece.
    void characters(QStringView piece) {
        if (!keepsText()) return;
        if (!m_textNode) {
            m_textNode = m_dom.arena.make<Node>(1);
            place(m_textNode);
        }
        m_text += piece;
    }

private:
    void place(Node* n) {
        n->parent = m_cur;
        if (m_cur) {
            n->index = int(m_children.size() - m_childrenFrom.back());
            m_children.push_back(n);
        }
    }
    void flushText() {
        if (m_textNode) m_textNode->text = m_dom.arena.keep(m_text);
        m_textNode = nullptr;
        m_text.clear();
    }

    Dom& m_dom;
    Node* m_cur = nullptr;  // the innermost open node
    Node* m_node = nullptr; // the node started last
    int m_depth = 0;        // of m_cur
    int m_foreignDepth = 0; // inside an element of another namespace
    int m_textDepth = 0;    // open <text> and <style> nodes
    std::vector<Attribute> m_attrs;
    QStringView m_xlinkHref;
    std::vector<Node*> m_children;      // of every open node, innermost last
    std::vector<size_t> m_childrenFrom; // where each open node's children start
    QString m_text;                     // the text piece being read
    Node* m_textNode = nullptr;
};

} // namespace qv::draw::svg::internal
