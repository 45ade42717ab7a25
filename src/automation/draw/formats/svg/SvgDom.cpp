#include "automation/draw/formats/svg/SvgDom.h"

#include "automation/draw/HostError.h"

#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>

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

// Element and attribute names repeat thousands of times in a drawing: each is kept once
// and shared by every node that uses it.
class Names {
public:
    QString operator()(QStringView name) {
        if (const auto it = m_known.constFind(name); it != m_known.constEnd()) return *it;
        const QString kept = name.toString();
        m_known.insert(QStringView(kept), kept); // the key views the value's own characters
        return kept;
    }

private:
    QHash<QStringView, QString> m_known;
};

void readAttributes(const QXmlStreamReader& xml, Node& n, Names& names) {
    QString xlinkHref;
    const QXmlStreamAttributes attributes = xml.attributes(); // shared, not copied as a loop would detach it
    n.attrs.reserve(size_t(attributes.size()));
    for (const QXmlStreamAttribute& a : attributes) {
        const auto ns = a.namespaceUri();
        if (ns.isEmpty()) n.attrs.emplace_back(names(a.name()), a.value().toString());
        else if (ns == xlinkNs && a.name() == u"href"_s) xlinkHref = a.value().toString();
        else if (a.prefix() == u"xml"_s) n.attrs.emplace_back(u"xml:"_s + a.name().toString(), a.value().toString());
    }
    if (!xlinkHref.isNull() && !n.has(u"href"_s)) n.attrs.emplace_back(u"href"_s, xlinkHref);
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
    Names names;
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
            auto node = std::make_unique<Node>();
            node->name = names(xml.name());
            readAttributes(xml, *node, names);
            node->parent = cur;
            Node* raw = node.get();
            ++dom.elements;
            if (cur) {
                node->index = int(cur->children.size());
                cur->children.push_back(std::move(node));
            }
            else dom.root = std::move(node);
            const QString id = raw->attr(u"id"_s);
            if (!id.isEmpty() && !dom.ids.contains(id)) dom.ids.insert(id, raw);
            cur = raw;
            break;
        }
        case QXmlStreamReader::EndElement:
            if (foreignDepth > 0) {
                --foreignDepth;
                break;
            }
            if (cur) {
                if (cur->name == u"style"_s) {
                    const QString type = cur->attr(u"type"_s);
                    if (type.isEmpty() || type == u"text/css"_s)
                        for (const auto& c : cur->children) dom.styleSheets += c->text + u'\n';
                }
                cur = cur->parent;
                --depth;
            }
            break;
        case QXmlStreamReader::Characters:
            if (cur && foreignDepth == 0 && keepsText(cur)) {
                if (!cur->children.empty() && cur->children.back()->isText()) {
                    cur->children.back()->text += xml.text();
                } else {
                    auto piece = std::make_unique<Node>();
                    piece->text = xml.text().toString();
                    piece->parent = cur;
                    piece->index = int(cur->children.size());
                    cur->children.push_back(std::move(piece));
                }
            }
            break;
        default: break;
        }
    }
    if (xml.hasError()) throw HostError(u"The SVG file is not well formed: %1"_s.arg(xml.errorString()));
    if (!dom.root) throw HostError(u"The file holds no SVG drawing"_s);
    return dom;
}

QString LocalReference(const QString& value) {
    QString v = value.trimmed();
    if (v.startsWith(u"url("_s)) {
        const int close = v.indexOf(u')');
        if (close < 0) return {};
        v = v.mid(4, close - 4).trimmed();
        if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
            v = v.mid(1, v.size() - 2).trimmed();
    }
    return v.startsWith(u'#') ? v.mid(1) : QString();
}

} // namespace qv::draw::svg
