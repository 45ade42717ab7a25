#pragma once
// The SVG document as a small tree: elements with their attributes, text pieces kept in
// place for text layout, an index of ids (references go forwards as often as backwards,
// so shapes are made only once the whole file was read) and the text of every <style>.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace qv::draw::svg {

struct Node {
    QString name;                  // local element name; empty for a text piece
    QString text;                  // text pieces only
    // "xlink:href" is read as "href". Elements carry a handful of attributes: a list
    // searched in order costs less than a hash table per element.
    std::vector<std::pair<QString, QString>> attrs;
    std::vector<std::unique_ptr<Node>> children;
    Node* parent = nullptr;
    int index = 0; // its place among the parent's children
    // Cascaded declarations in increasing precedence: presentation attributes, style
    // sheet rules, the style attribute (filled once the style sheets are known).
    std::vector<std::pair<QString, QString>> declared;

    bool isText() const { return name.isEmpty(); }
    QString attr(const QString& key) const {
        const auto* a = find(key);
        return a ? a->second : QString();
    }
    bool has(const QString& key) const { return find(key) != nullptr; }
    const std::pair<QString, QString>* find(const QString& key) const {
        for (const auto& a : attrs)
            if (a.first == key) return &a;
        return nullptr;
    }
    // The element just before this one among its parent's children (text between them
    // passed over); null for the first.
    const Node* previousElement() const {
        if (!parent) return nullptr;
        for (int i = index - 1; i >= 0; --i)
            if (!parent->children[size_t(i)]->isText()) return parent->children[size_t(i)].get();
        return nullptr;
    }
};

struct Dom {
    std::unique_ptr<Node> root; // the outermost <svg>
    QHash<QString, Node*> ids;
    QString styleSheets; // the text of all <style> elements, in document order
    qsizetype elements = 0;
    const Node* byId(const QString& id) const { return ids.value(id); }
};

// HostError when the data is not well-formed XML or holds no <svg> element.
Dom ParseDom(const QByteArray& data);

// "url(#id)" or "#id" (with or without quotes) → "id"; empty when it names no local element.
QString LocalReference(const QString& value);

} // namespace qv::draw::svg
