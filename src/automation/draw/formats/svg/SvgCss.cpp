/*
 * Reads a style sheet into rules and finds the rules that apply to an element. The constructor
 * strips comments, skips at-rules, parses each block's declarations once into a shared Block, and
 * makes a Rule per comma-separated selector, numbered in source order and pointing at that block.
 * index files each rule under the id, first class or type of its last compound, or as universal.
 * matchingRules gathers only the buckets the element could hit, drops rules whose whole selector
 * fails, and sorts the rest by specificity, then source order.
 */
#include "automation/draw/formats/svg/SvgCss.h"

#include "automation/draw/formats/svg/SvgDom.h"

#include <QRegularExpression>
#include <QSet>
#include <QVarLengthArray>
#include <algorithm>
#include <functional>

namespace qv::draw::svg {

using namespace Qt::StringLiterals;

namespace {

QString withoutComments(QString css) {
    // Non-greedy, so text between two comments survives; the dot option lets a comment span lines.
    static const QRegularExpression comment(u"/\\*.*?\\*/"_s, QRegularExpression::DotMatchesEverythingOption);
    css.remove(comment);
    // Editors sometimes wrap style sheets in HTML comment markers.
    css.replace(u"<!--"_s, u" "_s).replace(u"-->"_s, u" "_s);
    return css;
}

// Skips a block starting at css[i] == '{' (nested blocks included); answers the index
// after its closing brace.
qsizetype skipBlock(const QString& css, qsizetype i) {
    // The '{' at i raises depth to 1 and its matching '}' answers; an unclosed block answers the
    // end, which stops the constructor's loop.
    int depth = 0;
    for (; i < css.size(); ++i) {
        if (css[i] == u'{') ++depth;
        else if (css[i] == u'}' && --depth == 0) return i + 1;
    }
    return css.size();
}

// The words of a class attribute, each given to `take`; false as soon as `take` says so.
template <typename Take>
bool forEachClass(QStringView list, Take&& take) {
    qsizetype i = 0;
    const qsizetype n = list.size();
    while (i < n) {
        while (i < n && list[i].isSpace()) ++i;
        const qsizetype from = i;
        while (i < n && !list[i].isSpace()) ++i;
        // Runs of white space give no empty words.
        if (i > from && !take(list.mid(from, i - from))) return false;
    }
    return true;
}

bool hasClass(QStringView list, QStringView name) {
    // The walk stops at the first word equal to name, so forEachClass answers false exactly when
    // the class is present.
    return !forEachClass(list, [&](QStringView word) { return word != name; });
}

} // namespace

Declarations ParseDeclarations(QStringView text, Declarations* important) {
    Declarations out;
    // With important given, "!important" declarations go there rather than into out; with null
    // they join out. Names are lowercased, values kept as written.
    ReadDeclarations(text, [&](QStringView name, QStringView value, bool isImportant) {
        (isImportant && important ? *important : out).emplace_back(name.toString().toLower(), value.toString());
    });
    return out;
}

bool StyleSheet::parseSelector(const QString& text, Selector& out) {
    static const QRegularExpression token(
        u"\\s*([>+~])?\\s*([A-Za-z][\\w-]*|\\*)?((?:[.#][\\w-]+|\\[\\s*[\\w:-]+\\s*(?:[~|^$*]?=\\s*(?:\"[^\"]*\"|'[^']*'|[\\w-]+)\\s*)?\\]|:first-child)*)"_s);
    static const QRegularExpression piece(
        u"([.#])([\\w-]+)|\\[\\s*([\\w:-]+)\\s*(?:([~|^$*]?)=\\s*(?:\"([^\"]*)\"|'([^']*)'|([\\w-]+))\\s*)?\\]|(:first-child)"_s);
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    qsizetype at = 0;
    int ids = 0, classes = 0, types = 0;
    while (at < t.size()) {
        const auto m = token.match(t, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        // A zero-length match where text remains means something this grammar does not read, such
        // as ":hover"; the whole selector is refused.
        if (!m.hasMatch() || m.capturedLength() == 0) return false; // siblings, other pseudo-classes, ...
        Compound c;
        if (!m.captured(1).isEmpty()) {
            // A leading combinator, as in "> g", has nothing on its left.
            if (out.parts.empty()) return false;
            c.join = m.captured(1).front();
        }
        // "*" leaves type empty so any name matches.
        if (m.captured(2) != u"*"_s) c.type = m.captured(2);
        if (!c.type.isEmpty()) ++types;
        // A combinator with no compound after it, as at the end of "g >", is refused.
        if (c.type.isEmpty() && m.captured(3).isEmpty() && m.captured(2).isEmpty()) return false;
        auto pieces = piece.globalMatch(m.captured(3));
        while (pieces.hasNext()) {
            const auto p = pieces.next();
            if (p.captured(1) == u"#"_s) {
                c.id = p.captured(2);
                ++ids;
            } else if (p.captured(1) == u"."_s) {
                c.classes << p.captured(2);
                ++classes;
            } else if (!p.captured(8).isEmpty()) {
                c.firstChild = true;
                // :first-child weighs like a class, as do attribute tests below.
                ++classes;
            } else {
                Attribute a;
                a.name = p.captured(3);
                // Group 4 starts at a real position even when it matched nothing, so [a=b] is told
                // from [a].
                const bool hasValue = p.capturedStart(4) >= 0; // an "=" was written
                // '=' for a plain test, the written prefix character for ~=, |= and the rest, a
                // null QChar for presence only.
                a.op = hasValue ? (p.captured(4).isEmpty() ? QChar(u'=') : p.captured(4).front()) : QChar();
                a.value = p.captured(5) + p.captured(6) + p.captured(7);
                // [xlink:href] looks up the name href.
                if (a.name.startsWith(u"xlink:"_s)) a.name = a.name.mid(6);
                c.attributes.push_back(a);
                ++classes;
            }
        }
        out.parts.push_back(std::move(c));
        at = m.capturedEnd();
        // Compounds are apart by white space or a combinator; anything else is not read.
        if (at < t.size() && !t[at].isSpace() && t[at] != u'>' && t[at] != u'+' && t[at] != u'~') return false;
    }
    // Example: "#a .b rect" has one id, one class and one type, giving 10101; levels stay apart
    // while classes or types number under 100.
    out.specificity = ids * 10000 + classes * 100 + types;
    return !out.parts.empty();
}

StyleSheet::StyleSheet(const QString& text) {
    const QString css = withoutComments(text);
    int order = 0;
    qsizetype i = 0;
    while (i < css.size()) {
        const qsizetype open = css.indexOf(u'{', i);
        if (open < 0) break;
        const QString prelude = css.mid(i, open - i).trimmed();
        // For "@import url(x);" the text up to the next '{' holds a ';'; reading resumes after the
        // first ';', leaving any following rule for the next pass.
        if (prelude.startsWith(u'@') && prelude.contains(u';')) { // @import ...; @charset ...;
            i = css.indexOf(u';', i) + 1;
            continue;
        }
        if (prelude.startsWith(u'@')) { // @media, @font-face, ...: not for drawings
            i = skipBlock(css, open);
            continue;
        }
        // The first '}' closes the block; an unclosed one takes the rest of the sheet.
        const qsizetype close = css.indexOf(u'}', open);
        const qsizetype end = close < 0 ? css.size() : close;
        Block b;
        b.normal = ParseDeclarations(css.mid(open + 1, end - open - 1), &b.important);
        m_blocks.push_back(std::move(b));
        // All selectors of one prelude share this block.
        const size_t block = m_blocks.size() - 1;
        for (const QString& raw : prelude.split(u',')) {
            Rule rule;
            // An unreadable selector drops only itself; order counts only the kept ones.
            if (!parseSelector(raw, rule.selector)) continue;
            rule.order = order++;
            rule.block = block;
            index(std::move(rule));
        }
        i = end + 1;
    }
}

void StyleSheet::index(Rule rule) {
    const int at = int(m_rules.size());
    const Compound& s = rule.selector.parts.back();
    // Only the last compound must match the element itself, so its most selective key picks the
    // bucket; the other compounds are checked by matches later.
    if (!s.id.isEmpty()) m_byId[s.id].push_back(at);
    else if (!s.classes.isEmpty()) m_byClass[s.classes.front()].push_back(at);
    else if (!s.type.isEmpty()) m_byType[s.type].push_back(at);
    else m_universal.push_back(at);
    m_rules.push_back(std::move(rule));
}

bool StyleSheet::matches(const Compound& c, const Node& e) const {
    if (!c.type.isEmpty() && c.type != e.name) return false;
    if (!c.id.isEmpty() && c.id != e.attr(u"id"_s)) return false;
    if (!c.classes.isEmpty()) {
        const QStringView classes = e.attr(u"class");
        for (const QString& k : c.classes)
            if (!hasClass(classes, k)) return false;
    }
    for (const Attribute& a : c.attributes) {
        if (!e.has(a.name)) return false;
        const QString v = e.attr(a.name).toString();
        switch (a.op.unicode()) {
        case 0: break;
        case u'=': if (v != a.value) return false; break;
        // ~= asks for the value among the white-space separated words.
        case u'~': if (!v.simplified().split(u' ').contains(a.value)) return false; break;
        // |= takes the exact value or the value followed by '-'.
        case u'|': if (v != a.value && !v.startsWith(a.value + u'-')) return false; break;
        // ^=, $= and *= with an empty value match nothing.
        case u'^': if (a.value.isEmpty() || !v.startsWith(a.value)) return false; break;
        case u'$': if (a.value.isEmpty() || !v.endsWith(a.value)) return false; break;
        case u'*': if (a.value.isEmpty() || !v.contains(a.value)) return false; break;
        default: return false;
        }
    }
    if (c.firstChild) {
        if (!e.parent) return false;
        // Text nodes are skipped: e is first-child when it is the first element child.
        for (const auto& sibling : e.parent->children)
            if (!sibling->isText()) return sibling == &e;
    }
    return true;
}

bool StyleSheet::matches(const Selector& s, const Node& e) const {
    // Right to left: the last compound is the element, each before it an ancestor (the
    // parent for ">") or an earlier sibling (the one just before for "+"). Backtracks
    // over ancestors and siblings for " " and "~".
    std::function<bool(size_t, const Node*)> from = [&](size_t k, const Node* n) -> bool {
        if (!matches(s.parts[k], *n)) return false;
        if (k == 0) return true;
        switch (s.parts[k].join.unicode()) {
        // A compound's join tells how it relates to the compound before it.
        case u'>': return n->parent && from(k - 1, n->parent);
        case u'+': {
            const Node* before = n->previousElement();
            return before && from(k - 1, before);
        }
        case u'~':
            for (const Node* b = n->previousElement(); b; b = b->previousElement())
                if (from(k - 1, b)) return true;
            return false;
        default:
            // White space: every ancestor is tried, backtracking when a deeper choice fails.
            for (const Node* a = n->parent; a; a = a->parent)
                if (from(k - 1, a)) return true;
            return false;
        }
    };
    return from(s.parts.size() - 1, &e);
}

std::vector<int> StyleSheet::matchingRules(const Node& e) const {
    std::vector<int> candidates;
    auto take = [&](const QHash<QStringView, std::vector<int>>& map, QStringView key) {
        const auto it = map.constFind(key);
        if (it != map.constEnd()) candidates.insert(candidates.end(), it->begin(), it->end());
    };
    const QStringView id = e.attr(u"id"_s);
    if (!id.isEmpty()) take(m_byId, id);
    // Each class once, however often the attribute names it.
    QVarLengthArray<QStringView, 8> classes;
    forEachClass(e.attr(u"class"), [&](QStringView word) {
        // Each rule sits in one bucket, so with classes taken once no rule becomes a candidate
        // twice.
        if (std::find(classes.begin(), classes.end(), word) == classes.end()) {
            classes.push_back(word);
            take(m_byClass, word);
        }
        return true;
    });
    take(m_byType, e.name);
    candidates.insert(candidates.end(), m_universal.begin(), m_universal.end());
    // Candidates come from the last compound only; here the whole selector is checked.
    std::erase_if(candidates, [&](int r) { return !matches(m_rules[size_t(r)].selector, e); });
    // Ascending, so the strongest rule comes last; equal specificity falls back to source order.
    std::sort(candidates.begin(), candidates.end(), [&](int a, int b) {
        const Rule &x = m_rules[size_t(a)], &y = m_rules[size_t(b)];
        return x.selector.specificity != y.selector.specificity ? x.selector.specificity < y.selector.specificity
                                                                : x.order < y.order;
    });
    return candidates;
}

} // namespace qv::draw::svg
