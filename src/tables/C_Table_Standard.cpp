// Standard tables (custom shape "Table") built from the common table form, and loose
// texts moved into the cells of an existing standard table.
#include "tables/C_Table.h"

#include "automation/draw/Document.h"
#include "automation/draw/HostError.h"
#include "automation/draw/Layer.h"
#include "automation/draw/Shape.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Table.h"
#include "automation/draw/Text.h"
#include "common/B_GroupFunctions.h"
#include "common/B_SortShapeRange.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "tables/TableBounds.h"
#include "text/C_CombineBreakApart.h"

#include <QWidget>

#include <algorithm>
#include <exception>

namespace qv {

namespace {

constexpr qint32 ProgressFullWidth = 3600;
constexpr double MinimumSize = 4; // mm, rows and columns
constexpr double CellMargin = 0.2;
constexpr double BorderWidth = 0.2;

// Runs one step whose failure must not stop the ones after it.
template <class F> void step(F f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}

} // namespace

bool CreateStandardTable(const QVector<CellBox>& Cells, const RowLines& Rows, const ColumnLines& Columns,
                         bool PutTexts, draw::ShapeRange& Result, QWidget* Form, QWidget* ProgressBar) {
    Result = draw::ShapeRange();
    const int r = int(Rows.size()) - 1;
    const int c = int(Columns.size()) - 1;
    const draw::Document doc = CDRActiveDoc;
    draw::Fill fill;
    draw::Table table;
    try {
        fill = doc.CreateFill(QStringLiteral("EmptyCellFill"));
        fill.UniformColor().CMYKAssign(0, 0, 0, 0);
        if (r < 1 || c < 1)
            throw draw::HostError(QStringLiteral("表格没有行或列"));
        const draw::Shape shape = doc.ActiveLayer().CreateCustomShape(
            QStringLiteral("Table"), Columns[0], Rows[r], Columns[c], Rows[0], c, r);
        table = shape.Custom();
        Result.Add(shape);
    } catch (const std::exception&) {
        return false;
    }
    if (ProgressBar)
        ProgressBar->setVisible(true);
    for (int k = 1; k <= r; ++k)
        step([&] { table.Rows().Item(k).SetHeight(std::max(Rows[r - k + 1] - Rows[r - k], MinimumSize)); });
    for (int k = 1; k <= c; ++k)
        step([&] { table.Columns().Item(k).SetWidth(std::max(Columns[k] - Columns[k - 1], MinimumSize)); });
    for (int t = 0; t < Cells.size(); ++t) {
        const CellBox& cell = Cells[t];
        step([&] { ShowProgress(Form, ProgressBar, ProgressFullWidth, t, double(c) * r); });
        // A cell the reader could not place (a row or column of 0) reaches the host as it
        // is: the host refuses a cell outside the table and the step is skipped.
        if (cell.Spans()) {
            step([&] {
                draw::CellRange range =
                    table.CellRange(cell.StartColumn, cell.StartRow, cell.EndColumn, cell.EndRow);
                if (range.CanMerge())
                    range.Merge();
            });
        }
        if (!PutTexts || cell.CellText.isEmpty())
            continue;
        step([&] {
            draw::Cell target = table.Cell(cell.StartColumn, cell.StartRow);
            target.SetMargins(CellMargin, CellMargin, CellMargin, CellMargin);
            const draw::Text text = target.TextShape().Text();
            draw::TextRange story = text.Story();
            story.SetAlignment(3);
            text.Frame().SetVerticalAlignment(1);
            story.SetText(cell.CellText);
            story = text.Story();
            story.SetCharSet(136);
            story.SetLanguageID(-1);
            story.SetFont(QStringLiteral("黑体"));
            story.SetSize(8);
        });
    }
    // The fill and the borders go to the whole table at once: one change each instead of
    // one per cell. The borders end as the cell-by-cell colouring leaves them: every side
    // of every cell 0.2 mm, black.
    step([&] {
        draw::CellRange all = table.CellRange(1, 1, c, r);
        step([&] { all.ApplyFill(fill); });
        step([&] {
            draw::Outline border = doc.CreateOutline();
            border.SetWidth(BorderWidth);
            border.Color().CMYKAssign(0, 0, 0, 100);
            all.SetBorders(63, border);
        });
    });
    if (ProgressBar)
        ProgressBar->setVisible(false);
    return true;
}

void FillTextIntoStandardTable(const draw::Shape& TB, draw::ShapeRange& TxTRng) {
    try {
        const draw::Table table = TB.Custom();
        const TableBounds b = ReadTableBounds(TB);
        const auto cells = table.Cells();
        for (int i = 1; i <= cells.Count() && TxTRng.Count() > 0; ++i) {
            const draw::Cell cell = cells.Item(i);
            const int ci = cell.ColumnIndex(), ri = cell.RowIndex();
            const double width = cell.Width(), height = cell.Height();
            const double left = b.X[ci - 1], top = b.Y[ri - 1];
            const bool merged = cell.IsMerged();
            const double right = merged ? MergedCellRight(b, ci, width) : b.X[ci - 1] + width + b.sx;
            const double bottom = merged ? MergedCellBottom(b, ri, height) : b.Y[ri - 1] - height - b.sy;
            draw::ShapeRange found = FindShapesByCenterInBox(TxTRng, left, top, right, bottom, true);
            if (found.Count() == 0)
                continue;
            TxTRng.RemoveRange(found);
            const draw::Shape base = GetFirstShapeInOrder(found, 1, 0);
            found.Remove(found.IndexOf(base));
            while (found.Count() > 0) {
                const draw::Shape next = GetFirstShapeInOrder(found, 1, 0);
                found.Remove(found.IndexOf(next));
                CombineTwoTexts(next, base, QStringLiteral("\r\n"));
            }
            const draw::Text baseText = base.Text();
            const draw::TextRange baseStory = baseText.Story();
            if (baseStory.Text().isEmpty())
                continue;
            // The formatted copy goes straight from text to text: the user's clipboard is
            // left as it was.
            const draw::Text cellText = cell.TextShape().Text();
            draw::TextRange cellStory = cellText.Story();
            cellStory.InsertRangeAfter(baseStory);
            cellStory.SetAlignment(baseStory.Alignment());
            cellText.Frame().SetVerticalAlignment(baseText.Frame().VerticalAlignment());
            base.Delete();
        }
    } catch (const std::exception&) {
        // The first failure ends the placing; what was placed stays in its cell.
    }
}

} // namespace qv
