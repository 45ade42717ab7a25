#pragma once
// Properties stored on shapes (by name and index) and on documents (by name and ID).
// Values keep every character, NULs included.
#include "automation/draw/Collection.h"

#include <QString>
#include <QVariant>
#include <memory>

namespace qv::draw {

namespace internal {
struct ShapeNode;
struct DocNode;
} // namespace internal

class ShapeProperties {
public:
    ShapeProperties() = default;
    explicit ShapeProperties(std::shared_ptr<internal::ShapeNode> shape) : m_shape(std::move(shape)) {}
    bool Exists(const QString& name, int index) const;
    // An invalid QVariant when absent.
    QVariant Item(const QString& name, int index) const;
    QVariant operator()(const QString& name, int index) const { return Item(name, index); }
    void SetItem(const QString& name, int index, const QVariant& value);
    void Delete(const QString& name, int index);
    int Count() const;

private:
    std::shared_ptr<internal::ShapeNode> m_shape;
};

struct DocumentProperty {
    QString Name;
    int ID = 0;
    QString Value;
};

class DocumentProperties {
public:
    DocumentProperties() = default;
    explicit DocumentProperties(std::shared_ptr<internal::DocNode> doc) : m_doc(std::move(doc)) {}
    int Count() const;
    DocumentProperty Item(int index) const; // 1-based
    bool Exists(const QString& name, int id) const;
    // Overwrites the value under (name, id) or adds it.
    void SetItem(const QString& name, int id, const QString& value);
    void Delete(const QString& name, int id);
    // A free ID for a new property of that name: Count + 1 unless taken, else max + 1.
    int FreeID(const QString& name) const;

private:
    std::shared_ptr<internal::DocNode> m_doc;
};

} // namespace qv::draw
