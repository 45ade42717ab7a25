#pragma once
// The SVG document as a small tree: elements with their attributes, text pieces kept in
// place for text layout, an index of ids (references go forwards as often as backwards,
// so shapes are made only once the whole file was read) and the text of every <style>.
//
// Drawings hold tens of thousands of elements: nodes, attribute lists, child lists and
// every text of the file live in a few large blocks the Dom owns, and names and values are
// views into them (valid as long as the Dom; whatever outlives the import copies them).
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringView>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace qv::draw::svg {

class StyleSheet;

// An attribute: name, value.
struct Attribute {
    QStringView first;
    QStringView second;
};

// A cascaded declaration of a property the import reads: its value, and the property as
// the style reader's number for it (declarations of other properties are not kept).
struct Declaration {
    QStringView value;
    int property = 0;
};

// Element and attribute names: most differ in length, which is seen without a call.
inline bool SameName(QStringView a, QStringView b) {
    return a.size() == b.size() && (a.data() == b.data() || a == b);
}

struct Node {
    QStringView name; // local element name; empty for a text piece
    QStringView text; // text pieces only
    // "xlink:href" is read as "href". Elements carry a handful of attributes: a list
    // searched in order costs less than a hash table per element.
    std::span<const Attribute> attrs;
    std::span<Node* const> children;
    Node* parent = nullptr;
    int index = 0; // its place among the parent's children
    // Cascaded declarations in increasing precedence: presentation attributes, style
    // sheet rules, the style attribute (filled once the style sheets are known).
    std::span<const Declaration> declared;

    bool isText() const { return name.isEmpty(); }
    // The value; a null view when the element has no such attribute.
    QStringView attr(QStringView key) const {
        const auto* a = find(key);
        return a ? a->second : QStringView();
    }
    bool has(QStringView key) const { return find(key) != nullptr; }
    const Attribute* find(QStringView key) const {
        for (const auto& a : attrs)
            if (SameName(a.first, key)) return &a;
        return nullptr;
    }
    // The element just before this one among its parent's children (text between them
    // passed over); null for the first.
    const Node* previousElement() const {
        if (!parent) return nullptr;
        for (int i = index - 1; i >= 0; --i)
            if (!parent->children[size_t(i)]->isText()) return parent->children[size_t(i)];
        return nullptr;
    }
};

// Blocks of memory handed out in order and freed all at once; what lives in them is
// trivially destructible.
class Arena {
public:
    Arena() = default;
    Arena(Arena&&) noexcept = default;
    Arena& operator=(Arena&&) noexcept = default;

    template <typename T>
    T* make(size_t count) {
        static_assert(std::is_trivially_destructible_v<T>);
        void* p = allocate(sizeof(T) * count, alignof(T));
        T* first = static_cast<T*>(p);
        for (size_t i = 0; i < count; ++i) new (first + i) T();
        return first;
    }
    // A copy of `text` that stays where it is while the arena lives.
    QStringView keep(QStringView text);
    // The same of text in ASCII.
    QStringView keepAscii(QByteArrayView text);

private:
    void* allocate(size_t bytes, size_t align);
    struct Block {
        std::unique_ptr<std::byte[]> data;
        size_t size = 0;
    };
    std::vector<Block> m_blocks;
    std::byte* m_at = nullptr;
    size_t m_left = 0;
};

struct Dom {
    Node* root = nullptr; // the outermost <svg>
    QHash<QStringView, Node*> ids;
    QString styleSheets; // the text of all <style> elements, in document order
    qsizetype elements = 0;
    Arena arena;
    // Names of elements, attributes and properties, each kept once.
    QHash<QStringView, QStringView> names;
    // The style sheet the declarations were cascaded from (they view its text).
    std::shared_ptr<const StyleSheet> sheet;

    const Node* byId(QStringView id) const { return ids.value(id); }
    QStringView name(QStringView n) {
        if (const auto it = names.constFind(n); it != names.constEnd()) return *it;
        const QStringView kept = arena.keep(n);
        names.insert(kept, kept);
        return kept;
    }
};

// HostError when the data is not well-formed XML or holds no <svg> element.
Dom ParseDom(const QByteArray& data);

// The two readers behind ParseDom, which make the same tree of any file both read.
// Most drawings are UTF-8 (or ASCII) without a document type of their own (one naming
// an external document type at most): this module's own reader takes those in one pass
// over the bytes; nullopt for anything else and for every file that is not well formed
// or holds no drawing.
std::optional<Dom> ReadPlainXml(const QByteArray& data);
// Qt's reader: any encoding, the document type's entities, and the errors reported.
Dom ReadAnyXml(const QByteArray& data);

// "url(#id)" or "#id" (with or without quotes) → "id"; empty when it names no local element.
QStringView LocalReference(QStringView value);

} // namespace qv::draw::svg
