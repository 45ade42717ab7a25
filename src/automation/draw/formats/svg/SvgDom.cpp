#include "automation/draw/formats/svg/SvgDom.h"

#include "automation/draw/HostError.h"

#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdint>

namespace qv::draw::svg {

using namespace Qt::StringLiterals;

namespace {

const QString svgNs = u"http://www.w3.org/2000/svg"_s;
const QString xlinkNs = u"http://www.w3.org/1999/xlink"_s;

// Drawings are walked, styled and freed recursively; nesting beyond what any editor
// writes would run the stack out (XML parsers commonly stop at this depth as well).
constexpr int maxDepth = 256;

// Editors store their own data in elements of other namespaces (Inkscape's named view,
// Illustrator's private data); only SVG's own elements, or those of a file that declares
// no namespace at all, draw anything.
bool isSvgElement(const QXmlStreamReader& xml) {
    const auto ns = xml.namespaceUri();
    return ns.isEmpty() || ns == svgNs;
}

// Everything a node holds while its element is open: its attributes are read at once,
// its children and its text pieces come one by one.
struct TreeMaker {
    Dom& dom;
    std::vector<Attribute> attrs;     // of the element being read
    std::vector<Node*> children;      // of every open element, innermost last
    std::vector<size_t> childrenFrom; // where each open element's children start
    QString text;                     // the text piece being read
    Node* textNode = nullptr;

    void flushText() {
        if (textNode) textNode->text = dom.arena.keep(text);
        textNode = nullptr;
        text.clear();
    }
    Node* open(Node* parent) {
        flushText();
        Node* n = dom.arena.make<Node>(1);
        n->parent = parent;
        if (parent) {
            n->index = int(children.size() - childrenFrom.back());
            children.push_back(n);
        }
        return n;
    }
    void close(Node* n) {
        flushText();
        const size_t from = childrenFrom.back();
        const size_t count = children.size() - from;
        if (count) {
            Node** kept = dom.arena.make<Node*>(count);
            std::copy(children.begin() + qsizetype(from), children.end(), kept);
            n->children = std::span<Node* const>(kept, count);
        }
        children.resize(from);
        childrenFrom.pop_back();
    }
    void addText(Node* parent, QStringView piece) {
        if (!textNode) {
            const bool afterText = children.size() > childrenFrom.back() && children.back()->isText();
            if (afterText) { // a piece kept already: read again, and this one after it
                textNode = children.back();
                text = textNode->text.toString();
            } else {
                textNode = open(parent);
            }
        }
        text += piece;
    }
};

void readAttributes(const QXmlStreamReader& xml, Node& n, TreeMaker& b) {
    Dom& dom = b.dom;
    b.attrs.clear();
    QStringView xlinkHref;
    const QXmlStreamAttributes attributes = xml.attributes(); // shared, not copied as a loop would detach it
    for (const QXmlStreamAttribute& a : attributes) {
        const auto ns = a.namespaceUri();
        if (ns.isEmpty()) b.attrs.push_back({dom.name(a.name()), dom.arena.keep(a.value())});
        else if (ns == xlinkNs && a.name() == u"href"_s) xlinkHref = dom.arena.keep(a.value());
        else if (a.prefix() == u"xml"_s) b.attrs.push_back({dom.name(QString(u"xml:"_s + a.name().toString())), dom.arena.keep(a.value())});
    }
    if (!xlinkHref.isNull() && std::none_of(b.attrs.begin(), b.attrs.end(), [](const Attribute& a) {
            return a.first == u"href"_s;
        }))
        b.attrs.push_back({dom.name(u"href"_s), xlinkHref});
    if (b.attrs.empty()) return;
    Attribute* kept = dom.arena.make<Attribute>(b.attrs.size());
    std::copy(b.attrs.begin(), b.attrs.end(), kept);
    n.attrs = std::span<const Attribute>(kept, b.attrs.size());
}

// Text pieces matter inside texts and style sheets only; everywhere else they are layout
// whitespace of the file.
bool keepsText(const Node* n) {
    for (; n; n = n->parent)
        if (n->name == u"text"_s || n->name == u"style"_s) return true;
    return false;
}

// Internal entities of the document type, written out in the text after it. Qt's reader
// expands them in a context of their own, where the prefixes the document declares
// (xlink:href in a <use> an entity holds) are unknown and the file is refused.
// Expansion is bounded: entities of entities make files grow without end.
QByteArray withEntitiesExpanded(const QByteArray& data) {
    if (!data.contains("<!ENTITY")) return data;
    const QString text = QString::fromUtf8(data);
    static const QRegularExpression doctype(u"<!DOCTYPE[^\\[>]*\\[(.*?)\\]\\s*>"_s,
                                            QRegularExpression::DotMatchesEverythingOption);
    const auto d = doctype.match(text);
    if (!d.hasMatch()) return data;
    static const QRegularExpression entity(u"<!ENTITY\\s+([A-Za-z_][\\w.-]*)\\s+(?:\"([^\"]*)\"|'([^']*)')\\s*>"_s);
    QHash<QString, QString> values;
    auto it = entity.globalMatch(d.captured(1));
    while (it.hasNext()) {
        const auto m = it.next();
        if (!values.contains(m.captured(1))) values.insert(m.captured(1), m.captured(2) + m.captured(3));
    }
    if (values.isEmpty()) return data;
    const qsizetype limit = std::max<qsizetype>(data.size() * 16, 1 << 20);
    static const QRegularExpression reference(u"&([A-Za-z_][\\w.-]*);"_s);
    QString body = text.mid(d.capturedEnd());
    for (int round = 0; round < 8; ++round) {
        bool changed = false;
        QString out;
        qsizetype at = 0;
        auto refs = reference.globalMatch(body);
        while (refs.hasNext()) {
            const auto r = refs.next();
            const auto v = values.constFind(r.captured(1));
            if (v == values.constEnd()) continue; // predefined or unknown: the reader's
            out += QStringView(body).mid(at, r.capturedStart() - at);
            out += *v;
            at = r.capturedEnd();
            changed = true;
            if (out.size() > limit) throw HostError(u"The SVG file's entities expand too far"_s);
        }
        if (!changed) break;
        out += QStringView(body).mid(at);
        body = out;
    }
    return (text.left(d.capturedStart()) + body).toUtf8();
}

} // namespace

Dom ParseDom(const QByteArray& raw) {
    Dom dom;
    const QByteArray data = withEntitiesExpanded(raw);
    QXmlStreamReader xml(data);
    Node* cur = nullptr;
    TreeMaker b{dom, {}, {}, {}, {}, nullptr};
    int depth = 0;        // of `cur`
    int foreignDepth = 0; // inside an element of another namespace
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (foreignDepth > 0 || !isSvgElement(xml) || (!cur && xml.name() != u"svg"_s)) {
                if (cur) ++foreignDepth;
                else if (!dom.root) xml.skipCurrentElement();
                continue;
            }
            if (!cur && dom.root) { // a second top-level document cannot happen in XML
                xml.skipCurrentElement();
                continue;
            }
            if (++depth > maxDepth) throw HostError(u"The SVG file nests its elements too deeply"_s);
            Node* node = b.open(cur);
            b.childrenFrom.push_back(b.children.size());
            node->name = dom.name(xml.name());
            readAttributes(xml, *node, b);
            ++dom.elements;
            if (!cur) dom.root = node;
            const QStringView id = node->attr(u"id"_s);
            if (!id.isEmpty() && !dom.ids.contains(id)) dom.ids.insert(id, node);
            cur = node;
            break;
        }
        case QXmlStreamReader::EndElement:
            if (foreignDepth > 0) {
                --foreignDepth;
                break;
            }
            if (cur) {
                b.close(cur);
                if (cur->name == u"style"_s) {
                    const QStringView type = cur->attr(u"type"_s);
                    if (type.isEmpty() || type == u"text/css"_s)
                        for (const Node* c : cur->children) {
                            dom.styleSheets += c->text;
                            dom.styleSheets += u'\n';
                        }
                }
                cur = cur->parent;
                --depth;
            }
            break;
        case QXmlStreamReader::Characters:
            if (cur && foreignDepth == 0 && keepsText(cur)) b.addText(cur, xml.text());
            break;
        default: break;
        }
    }
    if (xml.hasError()) throw HostError(u"The SVG file is not well formed: %1"_s.arg(xml.errorString()));
    if (!dom.root) throw HostError(u"The file holds no SVG drawing"_s);
    return dom;
}

QStringView LocalReference(QStringView value) {
    QStringView v = value.trimmed();
    if (v.startsWith(u"url(")) {
        const qsizetype close = v.indexOf(u')');
        if (close < 0) return {};
        v = v.mid(4, close - 4).trimmed();
        if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
            v = v.mid(1, v.size() - 2).trimmed();
    }
    return v.startsWith(u'#') ? v.mid(1) : QStringView();
}

QStringView Arena::keep(QStringView text) {
    static const char16_t none = 0;
    if (text.isEmpty()) return QStringView(&none, qsizetype(0));
    char16_t* p = static_cast<char16_t*>(allocate(sizeof(char16_t) * size_t(text.size()), alignof(char16_t)));
    std::copy(text.utf16(), text.utf16() + text.size(), p);
    return QStringView(p, text.size());
}

void* Arena::allocate(size_t bytes, size_t align) {
    auto fits = [&] {
        const size_t pad = (align - reinterpret_cast<uintptr_t>(m_at) % align) % align;
        if (!m_at || pad + bytes > m_left) return false;
        m_at += pad;
        m_left -= pad;
        return true;
    };
    if (!fits()) {
        // Blocks grow with the document, so a large drawing takes a few dozen of them.
        const size_t grown = m_blocks.empty() ? size_t(16) << 10 : std::min(m_blocks.back().size * 2, size_t(4) << 20);
        const size_t size = std::max(grown, bytes + align);
        m_blocks.push_back({std::make_unique_for_overwrite<std::byte[]>(size), size});
        m_at = m_blocks.back().data.get();
        m_left = size;
        fits();
    }
    void* p = m_at;
    m_at += bytes;
    m_left -= bytes;
    return p;
}

} // namespace qv::draw::svg
