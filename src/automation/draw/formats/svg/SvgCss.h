#pragma once
// The CSS that editors write into <style>: rules of type, .class, #id and attribute
// selectors ([a], [a=v], [a~=v], [a|=v], [a^=v], [a$=v], [a*=v]), compound ("rect.a")
// and joined by descendant (" "), child (">"), next-sibling ("+") and later-sibling ("~")
// combinators, grouped with ","; :first-child. "!important" declarations come above all
// others. Selectors with other pseudo-classes, and at-rules, are passed over.
#include <QHash>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace qv::draw::svg {

struct Node;

using Declarations = std::vector<std::pair<QString, QString>>;

// "a: b; c: d" → (a, b), (c, d) in order, each given to `take(name, value, important)`
// as views into `text`, both trimmed, the value without its "!important"; names as
// written (CSS reads them in any case).
template <typename Take>
void ReadDeclarations(QStringView text, Take&& take) {
    qsizetype at = 0;
    while (at <= text.size()) {
        qsizetype end = text.indexOf(u';', at);
        if (end < 0) end = text.size();
        const QStringView part = text.mid(at, end - at);
        at = end + 1;
        const qsizetype colon = part.indexOf(u':');
        if (colon <= 0) continue;
        QStringView value = part.mid(colon + 1).trimmed();
        const qsizetype bang = value.indexOf(u"!important", 0, Qt::CaseInsensitive);
        if (bang >= 0) value = value.left(bang).trimmed();
        const QStringView name = part.left(colon).trimmed();
        if (name.isEmpty() || value.isEmpty()) continue;
        take(name, value, bang >= 0);
    }
}

// "a: b; c: d" → {(a, b), (c, d)}; names lower-case. Declarations marked "!important"
// go to `important` when given (else they are kept among the others, unmarked).
Declarations ParseDeclarations(QStringView text, Declarations* important = nullptr);

class StyleSheet {
public:
    explicit StyleSheet(const QString& css);
    bool isEmpty() const { return m_rules.empty(); }
    // The declarations that match `element`, weakest first, each given to
    // `take(name, value, important)` (views into the sheet).
    template <typename Take>
    void matching(const Node& element, Take&& take) const {
        if (m_rules.empty()) return;
        for (int r : matchingRules(element)) {
            const Block& b = m_blocks[m_rules[size_t(r)].block];
            for (const auto& [name, value] : b.normal) take(QStringView(name), QStringView(value), false);
            for (const auto& [name, value] : b.important) take(QStringView(name), QStringView(value), true);
        }
    }

private:
    struct Attribute {
        QString name;
        QChar op; // 0: present; '=', '~', '|', '^', '$', '*'
        QString value;
    };
    struct Compound {
        QString type; // empty: any
        QString id;
        QStringList classes;
        std::vector<Attribute> attributes;
        bool firstChild = false;
        QChar join = u' '; // to the compound before it: ' ', '>', '+' or '~'
    };
    struct Selector {
        std::vector<Compound> parts; // left to right; the last is the element itself
        int specificity = 0;
    };
    struct Rule {
        Selector selector;
        int order = 0;
        size_t block = 0; // into m_blocks
    };
    struct Block {
        Declarations normal, important;
    };
    static bool parseSelector(const QString& text, Selector& out);
    bool matches(const Compound& c, const Node& e) const;
    bool matches(const Selector& s, const Node& e) const;
    void index(Rule rule);
    // The rules that match, weakest first.
    std::vector<int> matchingRules(const Node& element) const;

    std::vector<Block> m_blocks;
    std::vector<Rule> m_rules;
    // Rules by the key part that any match of their last compound needs: id, else a
    // class, else the type.
    // (The keys view the rules' own names.)
    QHash<QStringView, std::vector<int>> m_byId, m_byClass, m_byType;
    std::vector<int> m_universal;
};

} // namespace qv::draw::svg
