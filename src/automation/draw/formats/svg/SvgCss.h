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

// "a: b; c: d" → {(a, b), (c, d)}; names lower-case. Declarations marked "!important"
// go to `important` when given (else they are kept among the others, unmarked).
Declarations ParseDeclarations(const QString& text, Declarations* important = nullptr);

class StyleSheet {
public:
    explicit StyleSheet(const QString& css);
    bool isEmpty() const { return m_rules.empty(); }
    // The declarations that match `element`, weakest first; its "!important" ones in
    // `important`, weakest first.
    Declarations matching(const Node& element, Declarations* important = nullptr) const;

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

    std::vector<Block> m_blocks;
    std::vector<Rule> m_rules;
    // Rules by the key part that any match of their last compound needs: id, else a
    // class, else the type.
    QHash<QString, std::vector<int>> m_byId, m_byClass, m_byType;
    std::vector<int> m_universal;
};

} // namespace qv::draw::svg
