#include "automation/draw/formats/svg/SvgCss.h"

#include "automation/draw/formats/svg/SvgDom.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace qv::draw::svg {

using namespace Qt::StringLiterals;

namespace {

QString withoutComments(QString css) {
    static const QRegularExpression comment(u"/\\*.*?\\*/"_s, QRegularExpression::DotMatchesEverythingOption);
    css.remove(comment);
    // Editors sometimes wrap style sheets in HTML comment markers.
    css.replace(u"<!--"_s, u" "_s).replace(u"-->"_s, u" "_s);
    return css;
}

// Skips a block starting at css[i] == '{' (nested blocks included); answers the index
// after its closing brace.
qsizetype skipBlock(const QString& css, qsizetype i) {
    int depth = 0;
    for (; i < css.size(); ++i) {
        if (css[i] == u'{') ++depth;
        else if (css[i] == u'}' && --depth == 0) return i + 1;
    }
    return css.size();
}

} // namespace

Declarations ParseDeclarations(const QString& text) {
    Declarations out;
    for (const QString& part : text.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype colon = part.indexOf(u':');
        if (colon <= 0) continue;
        QString value = part.mid(colon + 1).trimmed();
        const qsizetype bang = value.indexOf(u"!important"_s, 0, Qt::CaseInsensitive);
        if (bang >= 0) value = value.left(bang).trimmed();
        const QString name = part.left(colon).trimmed().toLower();
        if (!name.isEmpty() && !value.isEmpty()) out.emplace_back(name, value);
    }
    return out;
}

StyleSheet::StyleSheet(const QString& text) {
    const QString css = withoutComments(text);
    static const QRegularExpression simple(u"^([A-Za-z][\\w-]*|\\*)?((?:[.#][\\w-]+)*)$"_s);
    static const QRegularExpression part(u"([.#])([\\w-]+)"_s);
    int order = 0;
    qsizetype i = 0;
    while (i < css.size()) {
        const qsizetype open = css.indexOf(u'{', i);
        if (open < 0) break;
        const QString prelude = css.mid(i, open - i).trimmed();
        if (prelude.startsWith(u'@') && prelude.contains(u';')) { // @import ...; @charset ...;
            i = css.indexOf(u';', i) + 1;
            continue;
        }
        if (prelude.startsWith(u'@')) { // @media, @font-face, ...: not for drawings
            i = skipBlock(css, open);
            continue;
        }
        const qsizetype close = css.indexOf(u'}', open);
        const qsizetype end = close < 0 ? css.size() : close;
        m_blocks.push_back(ParseDeclarations(css.mid(open + 1, end - open - 1)));
        const size_t block = m_blocks.size() - 1;
        for (const QString& raw : prelude.split(u',')) {
            const auto m = simple.match(raw.trimmed());
            if (!m.hasMatch() || raw.trimmed().isEmpty()) continue;
            Rule rule;
            rule.order = order++;
            rule.block = block;
            Selector& s = rule.selector;
            if (m.captured(1) != u"*"_s) s.type = m.captured(1);
            auto parts = part.globalMatch(m.captured(2));
            while (parts.hasNext()) {
                const auto p = parts.next();
                if (p.captured(1) == u"#"_s) s.id = p.captured(2);
                else s.classes << p.captured(2);
            }
            s.specificity = (s.id.isEmpty() ? 0 : 10000) + int(s.classes.size()) * 100 + (s.type.isEmpty() ? 0 : 1);
            index(std::move(rule));
        }
        i = end + 1;
    }
}

void StyleSheet::index(Rule rule) {
    const int at = int(m_rules.size());
    const Selector& s = rule.selector;
    if (!s.id.isEmpty()) m_byId[s.id].push_back(at);
    else if (!s.classes.isEmpty()) m_byClass[s.classes.front()].push_back(at);
    else if (!s.type.isEmpty()) m_byType[s.type].push_back(at);
    else m_universal.push_back(at);
    m_rules.push_back(std::move(rule));
}

bool StyleSheet::matches(const Selector& s, const Node& e, const QStringList& classes) const {
    if (!s.type.isEmpty() && s.type != e.name) return false;
    if (!s.id.isEmpty() && s.id != e.attr(u"id"_s)) return false;
    for (const QString& c : s.classes)
        if (!classes.contains(c)) return false;
    return true;
}

Declarations StyleSheet::matching(const Node& e) const {
    if (m_rules.empty()) return {};
    const QStringList classes = e.attr(u"class"_s).simplified().split(u' ', Qt::SkipEmptyParts);
    std::vector<int> candidates;
    auto take = [&](const QHash<QString, std::vector<int>>& map, const QString& key) {
        const auto it = map.constFind(key);
        if (it != map.constEnd()) candidates.insert(candidates.end(), it->begin(), it->end());
    };
    const QString id = e.attr(u"id"_s);
    if (!id.isEmpty()) take(m_byId, id);
    for (const QString& c : QSet<QString>(classes.begin(), classes.end())) take(m_byClass, c);
    take(m_byType, e.name);
    candidates.insert(candidates.end(), m_universal.begin(), m_universal.end());
    std::erase_if(candidates, [&](int r) { return !matches(m_rules[size_t(r)].selector, e, classes); });
    std::sort(candidates.begin(), candidates.end(), [&](int a, int b) {
        const Rule &x = m_rules[size_t(a)], &y = m_rules[size_t(b)];
        return x.selector.specificity != y.selector.specificity ? x.selector.specificity < y.selector.specificity
                                                                : x.order < y.order;
    });
    Declarations out;
    for (int r : candidates) {
        const Declarations& d = m_blocks[m_rules[size_t(r)].block];
        out.insert(out.end(), d.begin(), d.end());
    }
    return out;
}

} // namespace qv::draw::svg
