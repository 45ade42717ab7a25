// The import's own XML reader for the files vector editors write: UTF-8 or ASCII, a
// document type naming an external one at most (no internal subset), namespaces, the five predefined entities and character references,
// comments, CDATA and processing instructions. It reads the bytes once and writes names
// and values straight into the tree's blocks. Whatever it does not take, or finds not well
// formed, it leaves to Qt's reader (ReadAnyXml), which then reads the file from the start
// and reports the error: this reader never refuses a file itself, so it accepts nothing
// that Qt's refuses.
#include "automation/draw/formats/svg/SvgDom.h"
#include "automation/draw/formats/svg/SvgTreeMaker.h"

#include <QByteArrayView>
#include <cctype>
#include <cstring>
#include <string>

namespace qv::draw::svg {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// Names are taken in ASCII; a name of other letters sends the file to Qt's reader.
bool isNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isNameChar(char c) { return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

bool startsWith(const char* p, const char* end, const char* text) {
    const size_t n = std::strlen(text);
    return size_t(end - p) >= n && std::memcmp(p, text, n) == 0;
}

// XML's characters: tab, line ends and everything from the space on, but surrogates
// (which UTF-8 cannot carry) and U+FFFE/U+FFFF.
bool isXmlChar(char32_t u) {
    if (u < 0x20) return u == 0x9 || u == 0xA || u == 0xD;
    if (u >= 0xD800 && u <= 0xDFFF) return false;
    return u != 0xFFFE && u != 0xFFFF && u <= 0x10FFFF;
}

const QString& xmlNamespace() {
    static const QString ns = QStringLiteral("http://www.w3.org/XML/1998/namespace");
    return ns;
}
const QString& xmlnsNamespace() {
    static const QString ns = QStringLiteral("http://www.w3.org/2000/xmlns/");
    return ns;
}

class PlainReader {
public:
    static constexpr size_t maxAttributes = 256;
    static constexpr size_t maxBindings = 256;

    PlainReader(const QByteArray& data, Dom& dom)
        : m_p(data.constData()), m_end(data.constData() + data.size()), m_dom(dom), m_tree(dom) {}

    bool read() {
        if (startsWith(m_p, m_end, "\xEF\xBB\xBF")) m_p += 3; // UTF-8's byte order mark
        if (!plainBytes()) return false;
        if (startsWith(m_p, m_end, "<?xml") && m_end - m_p > 5 && isSpace(m_p[5]) && !declaration()) return false;
        bool rootDone = false;
        while (m_p < m_end) {
            if (*m_p != '<') {
                const char* lt = static_cast<const char*>(std::memchr(m_p, '<', size_t(m_end - m_p)));
                if (!lt) lt = m_end;
                if (m_open.empty()) { // outside the root only white space
                    for (const char* q = m_p; q < lt; ++q)
                        if (!isSpace(*q)) return false;
                } else if (!text(m_p, lt)) {
                    return false;
                }
                m_p = lt;
                continue;
            }
            if (m_end - m_p < 2) return false;
            const char c = m_p[1];
            bool ok = false;
            if (c == '/') {
                ok = endTag();
                rootDone = ok && m_open.empty();
            } else if (c == '?') {
                ok = instruction();
            } else if (c == '!') {
                if (startsWith(m_p, m_end, "<!--")) ok = comment();
                else if (startsWith(m_p, m_end, "<![CDATA[")) ok = !m_open.empty() && cdata();
                else if (startsWith(m_p, m_end, "<!DOCTYPE")) ok = !m_doctype && !m_rootSeen && documentType();
                else return false; // not XML
            } else {
                if (rootDone) return false; // a second root
                m_rootSeen = true;
                ok = startTag();
                rootDone = ok && m_open.empty();
            }
            if (!ok) return false;
        }
        return rootDone && m_dom.root;
    }

private:
    struct Binding {
        QByteArrayView prefix; // empty: the default namespace
        QString uri;
        bool svgOrNone = false; // SVG's namespace, or none (the default undeclared)
    };
    struct Open {
        QByteArrayView qname;
        size_t bindings; // m_bindings' size before the element's own
    };
    struct RawAttribute {
        QByteArrayView qname;
        qsizetype colon; // -1 without a prefix
        const char* value;
        const char* valueEnd;
    };

    // UTF-8 throughout, no control characters but tab and line ends, no U+FFFE/U+FFFF.
    bool plainBytes() const {
        bool ascii = true;
        const char* q = m_p;
        // Eight bytes at a time where all are printable ASCII (nearly everywhere).
        constexpr uint64_t ones = 0x0101010101010101, highs = 0x8080808080808080;
        for (; m_end - q >= 8; q += 8) {
            uint64_t w;
            std::memcpy(&w, q, 8);
            if (((w - ones * 0x20) & ~w & highs) == 0 && (w & highs) == 0) continue;
            for (int k = 0; k < 8; ++k)
                if (!plainByte(q + k, ascii)) return false;
        }
        for (; q < m_end; ++q)
            if (!plainByte(q, ascii)) return false;
        return ascii || QByteArrayView(m_p, m_end - m_p).isValidUtf8();
    }
    bool plainByte(const char* q, bool& ascii) const {
        const auto b = static_cast<unsigned char>(*q);
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r') return false;
        if (b >= 0x80) ascii = false;
        return !(b == 0xEF && m_end - q >= 3 && static_cast<unsigned char>(q[1]) == 0xBF &&
                 (static_cast<unsigned char>(q[2]) & 0xFE) == 0xBE);
    }

    void skipSpace(const char*& q) const {
        while (q < m_end && isSpace(*q)) ++q;
    }

    // A name with at most one prefix ("a", "a:b"); empty view when there is none.
    QByteArrayView qname(const char*& q, qsizetype& colon) const {
        const char* from = q;
        colon = -1;
        if (q >= m_end || !isNameStart(*q)) return {};
        ++q;
        while (q < m_end) {
            if (isNameChar(*q)) {
                ++q;
            } else if (*q == ':' && colon < 0 && q + 1 < m_end && isNameStart(q[1])) {
                colon = q - from;
                q += 2;
            } else {
                break;
            }
        }
        if (q < m_end && (*q == ':' || static_cast<unsigned char>(*q) >= 0x80)) return {}; // a name read otherwise
        return QByteArrayView(from, q - from);
    }

    // <?xml version="1.0" encoding="UTF-8" standalone="no"?> at the very start; other
    // versions and encodings go to Qt's reader.
    bool declaration() {
        const char* q = m_p + 5;
        // Not read: q stays where it was, so a name without its value (`encoding?>`) is not
        // passed over but leaves the declaration unclosed.
        auto pseudoAttribute = [&](const char* name, QByteArrayView& value) {
            const char* at = q;
            auto notRead = [&] {
                q = at;
                return false;
            };
            skipSpace(q);
            if (q == at || !startsWith(q, m_end, name)) return notRead();
            q += std::strlen(name);
            skipSpace(q);
            if (q >= m_end || *q != '=') return notRead();
            ++q;
            skipSpace(q);
            if (q >= m_end || (*q != '"' && *q != '\'')) return notRead();
            const char quote = *q++;
            const char* close = static_cast<const char*>(std::memchr(q, quote, size_t(m_end - q)));
            if (!close) return notRead();
            value = QByteArrayView(q, close - q);
            q = close + 1;
            return true;
        };
        QByteArrayView v;
        if (!pseudoAttribute("version", v) || v != "1.0") return false;
        if (pseudoAttribute("encoding", v) && v.compare("UTF-8", Qt::CaseInsensitive) != 0) return false;
        if (pseudoAttribute("standalone", v) && v != "yes" && v != "no") return false;
        skipSpace(q);
        if (!startsWith(q, m_end, "?>")) return false;
        m_p = q + 2;
        return true;
    }

    // <!DOCTYPE svg PUBLIC "…" "…">, <!DOCTYPE svg SYSTEM "…"> or <!DOCTYPE svg>, as
    // editors write it. The external document type is not read (Qt's reader does not read
    // it either); an internal subset (entities, attribute defaults) goes to Qt's reader.
    bool documentType() {
        m_doctype = true;
        const char* q = m_p + 9;
        auto space = [&] {
            const char* at = q;
            skipSpace(q);
            return q > at;
        };
        auto literal = [&](bool pubid) {
            if (q >= m_end || (*q != '"' && *q != '\'')) return false;
            const char quote = *q++;
            const char* close = static_cast<const char*>(std::memchr(q, quote, size_t(m_end - q)));
            if (!close) return false;
            // Public ids in the characters XML allows them; system ids (URLs) in those
            // of plain URLs, which is stricter than XML and no stricter than Qt's reader.
            const char* allowed = pubid ? " \r\n-'()+,./:=?;!*#@$_%" : "-._~:/?#@!$()*+,;=%";
            for (const char* c = q; c < close; ++c)
                if (*c == '\0' || !(std::isalnum(static_cast<unsigned char>(*c)) || std::strchr(allowed, *c)))
                    return false;
            q = close + 1;
            return true;
        };
        if (!space()) return false;
        qsizetype colon = -1;
        if (qname(q, colon).isEmpty()) return false;
        const bool spaced = space();
        if (spaced && startsWith(q, m_end, "SYSTEM")) {
            q += 6;
            if (!space() || !literal(false)) return false;
        } else if (spaced && startsWith(q, m_end, "PUBLIC")) {
            q += 6;
            if (!space() || !literal(true) || !space() || !literal(false)) return false;
        }
        skipSpace(q);
        if (q >= m_end || *q != '>') return false;
        m_p = q + 1;
        return true;
    }

    bool instruction() {
        const char* q = m_p + 2;
        qsizetype colon = -1;
        const QByteArrayView target = qname(q, colon);
        if (target.isEmpty() || colon >= 0 || target.compare("xml", Qt::CaseInsensitive) == 0) return false;
        if (startsWith(q, m_end, "?>")) {
            m_p = q + 2;
            return true;
        }
        if (q >= m_end || !isSpace(*q)) return false;
        const QByteArrayView rest(q, m_end - q);
        const qsizetype close = rest.indexOf("?>");
        if (close < 0) return false;
        m_p = q + close + 2;
        return true;
    }

    bool comment() {
        const QByteArrayView rest(m_p + 4, m_end - m_p - 4);
        const qsizetype dashes = rest.indexOf("--");
        if (dashes < 0 || dashes + 2 >= rest.size() || rest[dashes + 2] != '>') return false;
        m_p += 4 + dashes + 3;
        return true;
    }

    bool cdata() {
        const char* from = m_p + 9;
        const QByteArrayView rest(from, m_end - from);
        const qsizetype close = rest.indexOf("]]>");
        if (close < 0) return false;
        if (m_tree.keepsText()) {
            m_scratch.clear();
            for (const char* q = from; q < from + close;) {
                if (*q == '\r') {
                    m_scratch.push_back(u'\n');
                    q += q + 1 < from + close && q[1] == '\n' ? 2 : 1;
                } else {
                    appendUtf8(q);
                }
            }
            m_tree.characters(QStringView(m_scratch.data(), qsizetype(m_scratch.size())));
        }
        m_p = from + close + 3;
        return true;
    }

    // One UTF-8 sequence (checked already) at q as UTF-16; q moves past it.
    void appendUtf8(const char*& q) {
        const auto b = static_cast<unsigned char>(*q);
        if (b < 0x80) {
            m_scratch.push_back(char16_t(b));
            ++q;
            return;
        }
        const int n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        char32_t u = b & (0x7F >> n);
        for (int k = 1; k < n; ++k) u = (u << 6) | (static_cast<unsigned char>(q[k]) & 0x3F);
        q += n;
        appendCode(u);
    }
    void appendCode(char32_t u) {
        if (u < 0x10000) {
            m_scratch.push_back(char16_t(u));
        } else {
            u -= 0x10000;
            m_scratch.push_back(char16_t(0xD800 + (u >> 10)));
            m_scratch.push_back(char16_t(0xDC00 + (u & 0x3FF)));
        }
    }

    // "&…;" at q: a predefined entity or a character reference, appended; q past it.
    // False for anything else (entities of a document type, bad references).
    bool reference(const char*& q) {
        const char* semi = static_cast<const char*>(std::memchr(q, ';', size_t(std::min<qsizetype>(m_end - q, 16))));
        if (!semi) return false;
        const QByteArrayView name(q + 1, semi - q - 1);
        char32_t u = 0;
        if (name == "lt") u = '<';
        else if (name == "gt") u = '>';
        else if (name == "amp") u = '&';
        else if (name == "quot") u = '"';
        else if (name == "apos") u = '\'';
        else if (name.size() >= 2 && name[0] == '#') {
            const bool hex = name[1] == 'x';
            const QByteArrayView digits = name.sliced(hex ? 2 : 1);
            if (digits.isEmpty() || digits.size() > 8) return false;
            for (const char d : digits) {
                int v = -1;
                if (d >= '0' && d <= '9') v = d - '0';
                else if (hex && d >= 'a' && d <= 'f') v = d - 'a' + 10;
                else if (hex && d >= 'A' && d <= 'F') v = d - 'A' + 10;
                if (v < 0) return false;
                u = u * (hex ? 16 : 10) + char32_t(v);
            }
            if (!isXmlChar(u)) return false;
        } else {
            return false;
        }
        appendCode(u);
        q = semi + 1;
        return true;
    }

    // Character data between tags: line ends as "\n", references resolved.
    bool text(const char* from, const char* to) {
        const bool keep = m_tree.keepsText();
        m_scratch.clear();
        for (const char* q = from; q < to;) {
            const char c = *q;
            if (c == '&') {
                if (!reference(q)) return false;
            } else if (c == '\r') {
                m_scratch.push_back(u'\n');
                q += q + 1 < to && q[1] == '\n' ? 2 : 1;
            } else if (c == ']' && to - q >= 3 && q[1] == ']' && q[2] == '>') {
                return false;
            } else if (keep) {
                appendUtf8(q);
            } else {
                ++q;
            }
        }
        if (keep) m_tree.characters(QStringView(m_scratch.data(), qsizetype(m_scratch.size())));
        return true;
    }

    // An attribute's value as XML reads it: references resolved, each tab and line end a
    // space (a CR LF pair one space); into m_scratch. False for "<" or a bad reference.
    bool value(const char* from, const char* to) {
        m_scratch.clear();
        for (const char* q = from; q < to;) {
            const char c = *q;
            if (c == '&') {
                if (!reference(q)) return false;
            } else if (c == '<') {
                return false;
            } else if (c == '\r') {
                m_scratch.push_back(u' ');
                q += q + 1 < to && q[1] == '\n' ? 2 : 1;
            } else if (c == '\t' || c == '\n') {
                m_scratch.push_back(u' ');
                ++q;
            } else {
                appendUtf8(q);
            }
        }
        return true;
    }
    // A value kept in the tree's blocks: plain ASCII (the usual value) copied across
    // directly, anything else read into m_scratch first.
    bool keepValue(const RawAttribute& a, QStringView& out) {
        bool plain = true;
        for (const char* q = a.value; q < a.valueEnd && plain; ++q) {
            const auto b = static_cast<unsigned char>(*q);
            plain = b >= 0x20 && b < 0x80 && b != '&' && b != '<';
        }
        if (plain) {
            out = m_dom.arena.keepAscii(QByteArrayView(a.value, a.valueEnd - a.value));
            return true;
        }
        if (!value(a.value, a.valueEnd)) return false;
        out = m_dom.arena.keep(QStringView(m_scratch.data(), qsizetype(m_scratch.size())));
        return true;
    }

    const Binding* bindingOf(QByteArrayView prefix) const {
        for (auto it = m_bindings.rbegin(); it != m_bindings.rend(); ++it)
            if (it->prefix == prefix) return &*it;
        return nullptr;
    }
    const QString* namespaceOf(QByteArrayView prefix) const {
        if (prefix == "xml") return &xmlNamespace();
        const Binding* b = bindingOf(prefix);
        return b ? &b->uri : nullptr;
    }

    // A name kept by the tree: the few names of a drawing are found again by their bytes.
    QStringView keptName(QByteArrayView ascii) {
        for (const auto& [bytes, kept] : m_names)
            if (bytes.size() == ascii.size() && std::memcmp(bytes.data(), ascii.data(), size_t(ascii.size())) == 0)
                return kept;
        const QStringView kept = m_dom.name(wide(ascii));
        if (m_names.size() < 64) m_names.emplace_back(ascii, kept);
        return kept;
    }

    QStringView wide(QByteArrayView ascii) {
        m_name.resize(size_t(ascii.size()));
        for (qsizetype i = 0; i < ascii.size(); ++i) m_name[size_t(i)] = char16_t(ascii[i]);
        return QStringView(m_name.data(), ascii.size());
    }

    bool startTag() {
        const char* q = m_p + 1;
        qsizetype colon = -1;
        const QByteArrayView name = qname(q, colon);
        if (name.isEmpty()) return false;
        m_raw.clear();
        bool empty = false;
        for (;;) {
            const char* before = q;
            skipSpace(q);
            if (q >= m_end) return false;
            if (*q == '>') {
                ++q;
                break;
            }
            if (*q == '/') {
                if (q + 1 >= m_end || q[1] != '>') return false;
                q += 2;
                empty = true;
                break;
            }
            if (q == before) return false; // attributes apart by white space
            RawAttribute a;
            a.qname = qname(q, a.colon);
            if (a.qname.isEmpty()) return false;
            skipSpace(q);
            if (q >= m_end || *q != '=') return false;
            ++q;
            skipSpace(q);
            if (q >= m_end || (*q != '"' && *q != '\'')) return false;
            const char quote = *q++;
            const char* close = static_cast<const char*>(std::memchr(q, quote, size_t(m_end - q)));
            if (!close) return false;
            a.value = q;
            a.valueEnd = close;
            q = close + 1;
            // Attributes are checked against each other; an element of very many goes
            // to Qt's reader rather than cost a hostile file square time here.
            if (m_raw.size() >= maxAttributes) return false;
            for (const RawAttribute& b : m_raw)
                if (b.qname == a.qname) return false; // an attribute given twice
            m_raw.push_back(a);
        }
        m_p = q;

        // The element's own namespace declarations first: they hold for its name and its
        // attributes.
        const size_t outer = m_bindings.size();
        for (const RawAttribute& a : m_raw) {
            const bool isDefault = a.qname == "xmlns";
            if (!isDefault && !(a.colon == 5 && a.qname.first(5) == "xmlns")) continue;
            if (!value(a.value, a.valueEnd)) return false;
            // Taken as it stands: QString::fromUtf16 would drop a leading U+FEFF as a byte
            // order mark, and a name Qt's reader holds foreign would become SVG's.
            Binding b{isDefault ? QByteArrayView() : a.qname.sliced(6),
                      QStringView(m_scratch.data(), qsizetype(m_scratch.size())).toString(), false};
            b.svgOrNone = b.uri.isEmpty() || b.uri == internal::svgNamespace();
            if (b.prefix == "xmlns" || b.prefix == "xml" || b.uri == xmlNamespace() || b.uri == xmlnsNamespace())
                return false;
            if (!isDefault && b.uri.isEmpty()) return false; // a prefix cannot be undeclared in XML 1.0
            if (m_bindings.size() >= maxBindings) return false; // searched for every name: kept few
            m_bindings.push_back(std::move(b));
        }
        const QString* elementNs = colon < 0 ? namespaceOf({}) : namespaceOf(name.first(colon));
        if (colon >= 0 && (!elementNs || name.first(colon) == "xmlns" || name.first(colon) == "xml")) return false;
        // Prefixed attributes: bound, and no two the same name in one namespace.
        for (size_t i = 0; i < m_raw.size(); ++i) {
            const RawAttribute& a = m_raw[i];
            if (a.colon < 0 || a.qname.first(a.colon) == "xmlns") continue;
            const QString* ns = namespaceOf(a.qname.first(a.colon));
            if (!ns) return false;
            for (size_t j = 0; j < i; ++j) {
                const RawAttribute& b = m_raw[j];
                if (b.colon < 0 || b.qname.first(b.colon) == "xmlns" || b.qname.sliced(b.colon) != a.qname.sliced(a.colon))
                    continue;
                if (namespaceOf(b.qname.first(b.colon)) == ns || *namespaceOf(b.qname.first(b.colon)) == *ns)
                    return false;
            }
        }

        const QStringView local = keptName(colon < 0 ? name : name.sliced(colon + 1));
        const Binding* binding = colon < 0 ? bindingOf({}) : nullptr;
        const bool svgOrNone = colon < 0 ? !binding || binding->svgOrNone
                                         : elementNs->isEmpty() || *elementNs == internal::svgNamespace();
        if (m_tree.takes(svgOrNone, local)) {
            if (!m_tree.startKept(local)) return false; // too deep: Qt's reader then reports it
            for (const RawAttribute& a : m_raw) {
                const QByteArrayView prefix = a.colon < 0 ? QByteArrayView() : a.qname.first(a.colon);
                if (a.qname == "xmlns" || prefix == "xmlns") continue;
                QStringView kept;
                if (!keepValue(a, kept)) return false;
                if (a.colon < 0 || prefix == "xml") m_tree.attributeKept(keptName(a.qname), kept);
                else if (a.qname.sliced(a.colon + 1) == "href" && *namespaceOf(prefix) == internal::xlinkNamespace())
                    m_tree.xlinkHref(kept);
            }
            m_tree.attributesDone();
        } else {
            if (!m_tree.inDrawing()) return false; // not a drawing: Qt's reader says so
            m_tree.startForeign();
            for (const RawAttribute& a : m_raw)
                if (!value(a.value, a.valueEnd)) return false;
        }
        if (empty) {
            m_tree.end();
            m_bindings.resize(outer);
        } else {
            m_open.push_back({name, outer});
        }
        return true;
    }

    bool endTag() {
        const char* q = m_p + 2;
        qsizetype colon = -1;
        const QByteArrayView name = qname(q, colon);
        if (name.isEmpty() || m_open.empty() || name != m_open.back().qname) return false;
        skipSpace(q);
        if (q >= m_end || *q != '>') return false;
        m_p = q + 1;
        m_tree.end();
        m_bindings.resize(m_open.back().bindings);
        m_open.pop_back();
        return true;
    }

    const char* m_p;
    const char* m_end;
    Dom& m_dom;
    internal::TreeMaker m_tree;
    std::u16string m_scratch, m_name;
    std::vector<Binding> m_bindings;
    std::vector<Open> m_open;
    std::vector<RawAttribute> m_raw;
    std::vector<std::pair<QByteArrayView, QStringView>> m_names; // bytes of the file, kept name
    bool m_doctype = false;  // a document type read
    bool m_rootSeen = false; // the root element started
};

} // namespace

std::optional<Dom> ReadPlainXml(const QByteArray& data) {
    Dom dom;
    if (!PlainReader(data, dom).read()) return std::nullopt;
    return dom;
}

} // namespace qv::draw::svg
