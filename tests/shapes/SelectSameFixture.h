#pragma once
// The select-same window on a running host with one document: the catalogue parsed into
// rows, and the steps a user takes (pick a sample, choose a condition, type a
// parameter, select).
#include "shapes/SelectSame.h"

#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/EffectGroups.h"
#include "common/FlexGrid.h"
#include "host/OpenForms.h"
#include "host/WindowRegistry.h"
#include "support/DrawDocumentFixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>

namespace qv::test {

using namespace Qt::Literals::StringLiterals;

// One catalogue row's fields (2 for an information row, 1 for the separator).
using CatalogueRow = QStringList;

inline QList<CatalogueRow> parseCatalogue(const QString& list) {
    QList<CatalogueRow> rows;
    for (const QString& r : list.split(QChar(0)))
        rows << r.split(u'\t');
    return rows;
}

inline const CatalogueRow* rowOf(const QList<CatalogueRow>& rows, const QString& label) {
    for (const CatalogueRow& r : rows)
        if (r.value(0) == label)
            return &r;
    return nullptr;
}

class SelectSameFixture : public DrawDocumentFixture {
protected:
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        if (!HasFormFactory(u"SelectSame"_s))
            RegisterFormFactory(u"SelectSame"_s, [] { return new SelectSame; });
        form = new SelectSame;
    }
    void TearDown() override {
        delete form.data();
        ClearFormRegistry();
        OpenFormList.clear();
        DrawDocumentFixture::TearDown();
    }

    // Effects made as the host makes them: a generated part behind the control shape.
    void addEffect(const draw::Shape& control, int kind, int subType) {
        draw::internal::DocNode* d = doc.node().get();
        draw::internal::ChangeScope scope(d, u"Effect"_s);
        auto part = draw::internal::newShape(d, draw::internal::TypeRectangle);
        part->d.rect = QRectF(control.LeftX(), control.BottomY(), 1, 1);
        draw::internal::makeEffectGroup(d, control.node(), kind, subType, {part});
    }

    // 取所选对象属性 on the sample.
    void takeSample(const draw::Shape& sample) {
        sample.CreateSelection();
        form->CommandGet_Click();
    }
    int gridRow(const QString& label) const {
        for (int r = 1; r < form->Grid1->Rows(); ++r)
            if (form->Grid1->CellText(r, SelectSame::ColLabel) == label)
                return r;
        return -1;
    }
    // A condition chosen from the list of the row's condition cell; false when the row
    // or the choice is not there.
    bool choose(const QString& label, const QString& condition) {
        const int row = gridRow(label);
        if (row < 0)
            return false;
        form->ConditionRow = row;
        const QStringList choices = form->Grid1->CellText(row, SelectSame::ColChoices).split(u'|');
        const int at = int(choices.indexOf(condition));
        if (at < 0)
            return false;
        form->ConditionList->clear();
        form->ConditionList->addItems(choices);
        form->ConditionList_Click(at);
        return true;
    }
    // The user's edit of a cell (column 3 or 4): the grid raises CellChange.
    void edit(const QString& label, int col, const QString& text) {
        const int row = gridRow(label);
        ASSERT_GE(row, 0) << label.toStdString();
        form->Grid1->model()->setData(form->Grid1->model()->index(row, col), text, Qt::EditRole);
    }
    QString cell(const QString& label, int col) const {
        const int row = gridRow(label);
        return row < 0 ? u"<no row>"_s : form->Grid1->CellText(row, col);
    }
    // The query as the window would run it now.
    QString query() const { return form->SelectQuery(); }
    // 选择相似对象 with nothing selected: the search runs over the active page.
    QStringList selectOnPage() {
        doc.ClearSelection();
        form->CommandSel_Click();
        QStringList names = namesOf(doc.SelectionRange());
        names.sort();
        return names;
    }

    QPointer<SelectSame> form;
};

} // namespace qv::test
