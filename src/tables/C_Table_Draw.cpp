/*
 * Builds a drawn table from row and column line positions and cell boxes, merges the spanning
 * boxes, breaks the table into curves and keeps or deletes the grouped outlines. CreateLineTable
 * returns false only if the guarded creation block fails, and every later step goes through step,
 * so one failed step skips only itself. MarkFilledTableTexts fills the non-blank paragraph texts
 * inside the tables on the active page with red.
 */
#include "tables/C_Table.h"

#include "automation/draw/Document.h"
#include "automation/draw/HostError.h"
#include "automation/draw/Layer.h"
#include "automation/draw/Page.h"
#include "automation/draw/Shape.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/Table.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "tables/LineTableParts.h"

#include <QWidget>

#include <exception>

namespace qv {

namespace {

constexpr qint32 ProgressFullWidth = 3600;

// Runs one step whose failure must not stop the ones after it.
template <class F> void step(F f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}

void hide(QWidget* w) {
    if (w)
        w->setVisible(false);
}

} // namespace

bool CreateLineTable(const QVector<CellBox>& Cells, const RowLines& Rows, const ColumnLines& Columns,
                     bool KeepLines, bool KeepRects, draw::ShapeRange& Result, QWidget* Form,
                     QWidget* ProgressBar) {
    Result = draw::ShapeRange();
    // n line positions bound n - 1 rows or columns, so four row positions give r = 3.
    const int r = int(Rows.size()) - 1;
    const int c = int(Columns.size()) - 1;
    const draw::Document doc = CDRActiveDoc;
    draw::Table table;
    try {
        doc.CreateFill(QStringLiteral("CellFill")).UniformColor().CMYKAssign(0, 0, 0, 0);
        draw::Outline line = doc.NamedOutline(QStringLiteral("TableLine"));
        line.Color().CMYKAssign(0, 0, 0, 100);
        line.SetWidth(0.2);
        // The throw reaches the catch below, so a table without rows or columns returns false with
        // the progress label hidden.
        if (r < 1 || c < 1)
            throw draw::HostError(QStringLiteral("表格没有行或列"));
        const draw::Shape shape = doc.ActiveLayer().CreateCustomShape(
            QStringLiteral("Table"), Columns[0], Rows[r], Columns[c], Rows[0], c, r);
        table = shape.Custom();
    } catch (const std::exception&) {
        hide(ProgressBar);
        return false;
    }
    if (ProgressBar)
        ProgressBar->setVisible(true);
    step([&] { table.CellRange(1, 1, c, r).ApplyFill(doc.CreateFill(QStringLiteral("CellFill"))); });
    for (int k = 1; k <= r; ++k)
        step([&] { table.Rows().Item(k).SetHeight(Rows[r - k + 1] - Rows[r - k]); });
    for (int k = 1; k <= c; ++k)
        step([&] { table.Columns().Item(k).SetWidth(Columns[k] - Columns[k - 1]); });
    for (int i = 0; i < Cells.size(); ++i) {
        const CellBox& cell = Cells[i];
        step([&] { ShowProgress(Form, ProgressBar, ProgressFullWidth, i, double(c) * r); });
        if (!cell.Spans())
            continue;
        step([&] {
            draw::CellRange range =
                table.CellRange(cell.StartColumn, cell.StartRow, cell.EndColumn, cell.EndRow);
            if (range.CanMerge())
                range.Merge();
        });
    }
    step([&] {
        draw::ShapeRange closed, all;
        BreakTableIntoCurves(table.Shape(), closed, all);
        const draw::Outline outline = doc.NamedOutline(QStringLiteral("TableLine"));
        // An empty range is skipped. Otherwise the range is grouped and the group is either
        // deleted or added to Result, sent to the back and given the TableLine outline.
        auto keepOrDelete = [&](const draw::ShapeRange& shapes, bool keep) {
            if (shapes.Count() == 0)
                return;
            const draw::Shape group = shapes.Group();
            if (!keep) {
                group.Delete();
                return;
            }
            Result.Add(group);
            group.OrderToBack();
            group.Outline().CopyAssign(outline);
        };
        step([&] { keepOrDelete(closed, KeepRects); });
        step([&] { keepOrDelete(all, KeepLines); });
    });
    hide(ProgressBar);
    return true;
}

// Each table found by the page query is searched recursively for paragraph texts whose trimmed
// story is not empty, and those texts are filled with red.
void MarkFilledTableTexts() {
    const draw::ShapeRange tables = CDRActiveDoc.ActivePage().Shapes().FindShapes(
        {.Recursive = true,
         .Query = QStringLiteral("@type='plugin:table' and (@com.ParentGroup = null or @com.ParentGroup.Type <> 21)")});
    for (int i = 1; i <= tables.Count(); ++i) {
        const draw::ShapeRange texts = tables.Item(i).Shapes().FindShapes(
            {.Recursive = true,
             .Query = QStringLiteral("@type='text:paragraph' and !@com.Text.Story.Text.Trim.empty")});
        draw::Color red;
        red.RGBAssign(255, 0, 0);
        texts.ApplyUniformFill(red);
    }
}

} // namespace qv
