// Standard tables read back into a new workbook and into the editable grid.
#include "tables/C_TableConvert.h"

#include "automation/draw/Color.h"
#include "automation/draw/Fill.h"
#include "automation/draw/Shape.h"
#include "automation/draw/Table.h"
#include "automation/draw/Text.h"
#include "common/B_ColorFunctions.h"
#include "common/FlexGrid.h"
#include "tables/C_Table.h"
#include "tables/TableBounds.h"

#include <QColor>

namespace qv {

namespace {

QColor windowColor(qint32 rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

// What the readers take of one cell, converted on copies of the host's colours.
struct CellRead {
    int ci = 0, ri = 0;
    int endColumn = 0, endRow = 0; // 0: not merged, or no boundary met its edge
    qint32 back = 0;
    QString story;
    qint32 fore = 0;
    QString font;
};

CellRead readCell(const draw::Cell& cell, const TableBounds& b) {
    CellRead out;
    out.ci = cell.ColumnIndex();
    out.ri = cell.RowIndex();
    out.back = CdrColorToRgb(cell.Fill().UniformColor());
    const draw::TextRange story = cell.TextShape().Text().Story();
    out.story = story.Text();
    if (!out.story.isEmpty()) {
        out.fore = CdrColorToRgb(story.Fill().UniformColor());
        out.font = story.Font();
    }
    if (cell.IsMerged()) {
        int endColumn = 0, endRow = 0;
        // A cell whose edges meet no boundary (sizes the host reports out of step) is
        // written unmerged.
        if (MergedCellEndColumn(b, out.ci, cell.Width(), endColumn) &&
            MergedCellEndRow(b, out.ri, cell.Height(), endRow)) {
            out.endColumn = endColumn;
            out.endRow = endRow;
        }
    }
    return out;
}

// Screen updating off while the workbook is written, on again on every way out.
class QuietSheets {
public:
    explicit QuietSheets(office::ExcelApp& app) : m_app(app) { m_app.SetScreenUpdating(false); }
    ~QuietSheets() {
        try {
            m_app.SetScreenUpdating(true);
        } catch (...) {
            // An office that went away has nothing left to show.
        }
    }
    QuietSheets(const QuietSheets&) = delete;
    QuietSheets& operator=(const QuietSheets&) = delete;

private:
    office::ExcelApp& m_app;
};

QString writeWorkbook(const draw::Shape& TableShape, const office::ExcelAppPtr& SheetApp) {
    const QuietSheets quiet(*SheetApp);
    const office::WorkbookPtr book = SheetApp->AddWorkbook();
    const office::WorksheetPtr sheet = book->Worksheets(1);
    const TableBounds b = ReadTableBounds(TableShape);
    for (const draw::Cell& cell : TableShape.Custom().Cells()) {
        const CellRead c = readCell(cell, b);
        const office::RangePtr target = sheet->Cells(c.ri, c.ci);
        target->SetInteriorColor(c.back);
        if (!c.story.isEmpty()) {
            target->SetFontColor(c.fore);
            target->SetFontName(c.font);
            // The story's paragraphs become the cell's line breaks.
            QString text = c.story;
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            text.replace(u'\r', u'\n');
            target->SetValue(text);
        }
        if (c.endRow > 0)
            sheet->Range(c.ri, c.ci, c.endRow, c.endColumn)->Merge();
    }
    return book->Name();
}

} // namespace

QString StandardTableToExcel(const draw::Shape& TableShape, const office::ExcelAppPtr& SheetApp,
                             std::exception_ptr* Failure) {
    try {
        return writeWorkbook(TableShape, SheetApp);
    } catch (...) {
        if (Failure)
            *Failure = std::current_exception();
        return {};
    }
}

void StandardTableToGrid(const draw::Shape& TableShape, FlexGrid* Grid) {
    const TableBounds b = ReadTableBounds(TableShape);
    Grid->BeginLoad();
    struct EndLoad {
        FlexGrid* grid;
        ~EndLoad() { grid->EndLoad(); }
    } endLoad{Grid};
    // A grid of R + 1 rows and C + 1 columns with nothing of the last table in it.
    Grid->clearSpans();
    Grid->SetRows(1);
    Grid->SetCols(1);
    Grid->SetRows(b.R + 1);
    Grid->SetCols(b.C + 1);
    for (int k = 1; k <= b.R; ++k)
        Grid->SetRowHeight(k, MmToGridUnits(b.heights[k - 1]));
    for (int k = 1; k <= b.C; ++k)
        Grid->SetColWidth(k, MmToGridUnits(b.widths[k - 1]));
    for (const draw::Cell& cell : TableShape.Custom().Cells()) {
        const CellRead c = readCell(cell, b);
        Grid->SetCellBackColor(c.ri, c.ci, windowColor(c.back));
        if (!c.story.isEmpty()) {
            Grid->SetCellForeColor(c.ri, c.ci, windowColor(c.fore));
            Grid->SetCellFontName(c.ri, c.ci, c.font);
            Grid->SetCellText(c.ri, c.ci, c.story);
        }
        if (c.endRow > 0)
            Grid->setSpan(c.ri, c.ci, c.endRow - c.ri + 1, c.endColumn - c.ci + 1);
    }
}

} // namespace qv
