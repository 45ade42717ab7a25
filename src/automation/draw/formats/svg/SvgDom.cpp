/*
 * Reads SVG bytes into the Dom tree, and holds the Dom's helpers: local references and the arena
 * that stores its text. ParseDom first tries the one-pass reader and falls back to ReadAnyXml.
 * ReadAnyXml expands the document type's internal entities itself, then feeds Qt's stream events
 * to the TreeMaker, copying every attribute value into the Dom's arena. Parse failures, over-deep
 * nesting and a missing <svg> all end in HostError.
 */
#include "automation/draw/formats/svg/SvgDom.h"

#include "automation/draw/HostError.h"
#include "automation/draw/formats/svg/SvgTreeMaker.h"

#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdint>

namespace qv::draw::svg {

using namespace Qt::StringLiterals;

namespace {

void readAttributes(const QXmlStreamReader& xml, Dom& dom, internal::TreeMaker& tree) {
    const QXmlStreamAttributes attributes = xml.attributes(); // shared, not copied as a loop would detach it
    for (const QXmlStreamAttribute& a : attributes) {
        const auto ns = a.namespaceUri();
        // Attributes without a namespace pass as written. An xlink href goes to xlinkHref. An
        // xml-prefixed one is renamed "xml:name". Any other namespaced attribute is dropped.
        if (ns.isEmpty()) tree.attribute(a.name(), dom.arena.keep(a.value()));
        else if (ns == internal::xlinkNamespace() && a.name() == u"href"_s) tree.xlinkHref(dom.arena.keep(a.value()));
        else if (a.prefix() == u"xml"_s) tree.attribute(QString(u"xml:"_s + a.name().toString()), dom.arena.keep(a.value()));
    }
}

// Internal entities of the document type, written out in the text after it. Qt's reader
// expands them in a context of their own, where the prefixes the document declares
// (xlink:href in a <use> an entity holds) are unknown and the file is refused.
// Expansion is bounded: entities of entities make files grow without end.
QByteArray withEntitiesExpanded(const QByteArray& data) {
    // A plain byte search spares decoding for files that declare no entities.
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
        // A name declared twice keeps its first value.
        if (!values.contains(m.captured(1))) values.insert(m.captured(1), m.captured(2) + m.captured(3));
    }
    if (values.isEmpty()) return data;
    // Caps the expanded text at 16 times the input, but never below 1<<20; out.size() counts
    // UTF-16 units. A 100,000-byte file may grow to 1,600,000 of them.
    const qsizetype limit = std::max<qsizetype>(data.size() * 16, 1 << 20);
    static const QRegularExpression reference(u"&([A-Za-z_][\\w.-]*);"_s);
    QString body = text.mid(d.capturedEnd());
    // Each round replaces one level of nesting, so entities that name other entities expand over
    // several rounds. References still left after eight rounds reach Qt's reader.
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
            if (out.size() > limit) throw HostError(u"SVG文件的实体展开后太大"_s);
        }
        if (!changed) break;
        out += QStringView(body).mid(at);
        body = out;
    }
    // The document type is kept unchanged and only the text after it is replaced.
    return (text.left(d.capturedStart()) + body).toUtf8();
}

} // namespace

Dom ReadAnyXml(const QByteArray& raw) {
    Dom dom;
    const QByteArray data = withEntitiesExpanded(raw);
    QXmlStreamReader xml(data);
    internal::TreeMaker tree(dom);
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            // An element the tree does not take is recorded as foreign inside the drawing, so its
            // end event still pairs with a start. Outside the drawing it is skipped with its whole
            // subtree.
            if (!tree.takes(xml.namespaceUri(), xml.name())) {
                if (tree.inDrawing()) tree.startForeign();
                else xml.skipCurrentElement();
                break;
            }
            if (!tree.start(xml.name())) throw HostError(u"SVG文件的元素嵌套太深"_s);
            readAttributes(xml, dom, tree);
            tree.attributesDone();
            break;
        case QXmlStreamReader::EndElement: tree.end(); break;
        case QXmlStreamReader::Characters: tree.characters(xml.text()); break;
        default: break;
        }
    }
    if (xml.hasError()) {
        qWarning("SVG: %s", qUtf8Printable(xml.errorString()));
        throw HostError(u"SVG文件格式错误（第%1行）"_s.arg(xml.lineNumber()));
    }
    if (!dom.root) throw HostError(u"文件中没有SVG图形"_s);
    return dom;
}

Dom ParseDom(const QByteArray& data) {
    // A nullopt covers both unusual and malformed files, so errors are always reported by Qt's
    // reader.
    if (auto dom = ReadPlainXml(data)) return std::move(*dom);
    return ReadAnyXml(data);
}

QStringView LocalReference(QStringView value) {
    QStringView v = value.trimmed();
    // For "url( '#a' )": the text between "url(" and ")" trims to "'#a'", the quotes come off, and
    // the result is "a". Without a '#' the result is a null view.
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
    // An empty value still gets a non-null view, so attr() of an attribute written empty differs
    // from the null view of a missing one.
    if (text.isEmpty()) return QStringView(&none, qsizetype(0));
    char16_t* p = static_cast<char16_t*>(allocate(sizeof(char16_t) * size_t(text.size()), alignof(char16_t)));
    std::copy(text.utf16(), text.utf16() + text.size(), p);
    return QStringView(p, text.size());
}

QStringView Arena::keepAscii(QByteArrayView text) {
    static const char16_t none = 0;
    if (text.isEmpty()) return QStringView(&none, qsizetype(0));
    char16_t* p = static_cast<char16_t*>(allocate(sizeof(char16_t) * size_t(text.size()), alignof(char16_t)));
    // Each byte is widened to one UTF-16 unit, so only ASCII input keeps its meaning.
    for (qsizetype i = 0; i < text.size(); ++i) p[i] = char16_t(static_cast<unsigned char>(text[i]));
    return QStringView(p, text.size());
}

void* Arena::allocate(size_t bytes, size_t align) {
    auto fits = [&] {
        // The padding moves m_at up to the next multiple of align. At address 0x1003 with align 2,
        // pad is 1.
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
        // Re-aligns inside the new block; this cannot fail because size is at least bytes + align.
        fits();
    }
    void* p = m_at;
    m_at += bytes;
    m_left -= bytes;
    return p;
}

} // namespace qv::draw::svg
