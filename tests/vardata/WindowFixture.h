#pragma once
// The variable-data window on a saved host document, with helpers to make a template and
// read its grids. Modal dialogs are answered through vardata::ModalHook.
#include "TemplateFixture.h"
#include "vardata/EasyCopy.h"

#include <QStringList>
#include <memory>

namespace qv::test {

class WindowFixture : public TemplateFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    vardata::EasyCopyTemplate& m() const { return *w->Modl; }
    // Saves the document, selects the shapes and makes a new template of them.
    void makeTemplate(const QList<draw::Shape>& shapes);
    // A column of the element or action grid, data rows only.
    QStringList elements(int col) const;
    QStringList actions(int col) const;
    // The current template's string as the loaded-template list holds it.
    QString currentEntry() const;
    // Puts the grid's current cell (and selection) on rows first..last.
    static void selectRows(FlexGrid* grid, int first, int last);

    std::unique_ptr<vardata::EasyCopy> w;
};

} // namespace qv::test
