#pragma once
// A saved host document with the template state of the variable-data window.
#include "support/DrawDocumentFixture.h"
#include "vardata/EasyCopyTemplate.h"

#include <memory>

namespace qv::test {

class TemplateFixture : public DrawDocumentFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // Saves the document to the program folder as `name`.
    void saveDoc(const QString& name = QStringLiteral("modl"));
    // Selects exactly these shapes in this order.
    void select(const QList<draw::Shape>& shapes);
    draw::Shape text(const QString& name, const QString& story, double x = 10, double y = 10);
    // Cells of the element grid's column (1-based data rows).
    QStringList column(int col) const;

    std::unique_ptr<vardata::EasyCopyTemplate> modl;
};

} // namespace qv::test
