#pragma once
// The simple CSS that editors write into <style>: rules of type, .class and #id
// selectors (compound, as "rect.a", and grouped, as "a, b"), in the cascade's order of
// specificity and then of writing. Selectors with combinators, pseudo-classes or
// attribute tests, and at-rules, are passed over.
#include <QHash>
#include <QString>
#include <utility>
#include <vector>

namespace qv::draw::svg {

struct Node;

using Declarations = std::vector<std::pair<QString, QString>>;

// "a: b; c: d" → {(a, b), (c, d)}; names lower-case, "!important" dropped.
Declarations ParseDeclarations(const QString& text);

class StyleSheet {
public:
    explicit StyleSheet(const QString& css);
    bool isEmpty() const { return m_rules.empty(); }
    // The declarations that match `element`, weakest first.
    Declarations matching(const Node& element) const;

private:
    struct Selector {
        QString type; // empty: any
        QString id;
        QStringList classes;
        int specificity = 0;
    };
    struct Rule {
        Selector selector;
        int order = 0;
        size_t block = 0; // into m_blocks
    };
    bool matches(const Selector& s, const Node& e, const QStringList& classes) const;
    void index(Rule rule);

    std::vector<Declarations> m_blocks;
    std::vector<Rule> m_rules;
    // Rules by the key part that any match needs: id, else a class, else the type.
    QHash<QString, std::vector<int>> m_byId, m_byClass, m_byType;
    std::vector<int> m_universal;
};

} // namespace qv::draw::svg
