// Word tables drawn into the document: the table goes through a scratch sheet, where its
// merged cells are rebuilt from unique marker colours, then takes the Word cells' looks.
#include "tables/C_TableConvert.h"

#include "automation/draw/Application.h"
#include "automation/draw/Color.h"
#include "automation/draw/Document.h"
#include "automation/draw/Layer.h"
#include "automation/draw/Shape.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Table.h"
#include "automation/draw/Text.h"
#include "common/B_ColorFunctions.h"
#include "common/B_Excel.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "host/OfficeAttach.h"
#include "platform/Ui.h"
#include "shapes/C_EasyAlign.h"
#include "tables/C_Table.h"
#include "tables/LineTableParts.h"

#include <QHash>
#include <QWidget>

#include <cmath>
#include <memory>

namespace qv {

namespace {

// WordTableToCDRTable drives the process. It gets the selected table, has WordTableToExcelSheet
// build the scratch sheet, and converts that sheet through ExcelRangeToStandardTable. It then sets
// the smallest defined Word row heights and column widths gathered by takeSmaller, and pairs drawn
// cells with Word cells in order. Finally guards close the scratch document and the scratch
// workbook, and turn screen updating back on, on every exit. For a line table, each cell's text
// moves into its own paragraph shape before FinishLineTable runs.
constexpr double PointsPerMm = 2.54; // the system's factor, see C_TableConvert.h
constexpr qint32 ProgressFullWidth = 3600;
constexpr qint32 White = 16777215;

// Runs `close` on every way out, its own failures swallowed.
template <class F> class Finally {
public:
    // Failures of the closing step are swallowed so that a destructor never throws while an
    // exception is already unwinding.
    explicit Finally(F f) : m_f(std::move(f)) {}
    ~Finally() {
        try {
            m_f();
        } catch (...) {
        }
    }
    Finally(const Finally&) = delete;
    Finally& operator=(const Finally&) = delete;

private:
    F m_f;
};

// The entry for a Word row or column: the smallest size that is defined.
void takeSmaller(QVector<float>& sizes, int index, double size) {
    if (index < 1)
        return;
    // The vector grows to the highest index seen before the size is checked, so its length matches
    // the Word table's row or column count even when sizes are undefined; WordTableToCDRTable
    // relies on that count.
    if (sizes.size() < index)
        sizes.resize(index);
    if (size <= 0 || size >= office::WordUndefined)
        return;
    float& entry = sizes[index - 1];
    if (entry == 0 || size < entry)
        entry = float(size);
}

// Works on the used range after shapes, contents and merges are cleared. Each cell that is not yet
// part of a merge is merged with the run of cells that share its marker colour, and it receives
// the text stored under that colour. Cells are formatted as text ("@") so Word text is stored as
// written.
void rebuildMerges(const office::WorksheetPtr& sheet, const QHash<qint32, std::shared_ptr<ClsCellInfo>>& cells) {
    sheet->DeleteShapes();
    const office::RangePtr used = sheet->UsedRange();
    used->ClearContents();
    used->SetNumberFormat(QStringLiteral("@"));
    const int firstRow = used->Row(), firstColumn = used->Column();
    const int lastRow = firstRow + used->RowsCount() - 1, lastColumn = firstColumn + used->ColumnsCount() - 1;
    used->UnMerge();
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = firstColumn; c <= lastColumn; ++c) {
            const office::RangePtr cell = sheet->Cells(r, c);
            const office::RangePtr area = cell->MergeArea();
            if (area->RowsCount() > 1 || area->ColumnsCount() > 1)
                continue; // merged by this walk already
            const qint32 colour = cell->InteriorColor();
            qint32 endRow = r, endColumn = c;
            FindColorRunEnd(sheet, colour, r, c, lastRow, lastColumn, endRow, endColumn);
            if (endRow > r || endColumn > c)
                sheet->Range(ColumnNumToLetter(c) + QString::number(r) + u':' + ColumnNumToLetter(endColumn) +
                             QString::number(endRow))
                    ->Merge();
            // A colour with no entry yields a null pointer from value, and the cell is left empty.
            if (const auto info = cells.value(colour))
                cell->SetValue(info->CellText());
        }
    // The marker colours are removed so the converted table reads white; the Word shading is
    // applied afterwards, cell by cell.
    used->SetInteriorColor(White);
}

} // namespace

// Skips White so that no marker matches the white interior: k = 16777214 stays as it is, and k =
// 16777215 becomes 16777216.
qint32 WordCellMarker(qint32 k) {
    return k < White ? k : k + 1;
}

office::WorksheetPtr WordTableToExcelSheet(const office::WordAppPtr& WordApp, const office::WordTablePtr& WordTable,
                                           QVector<float>& RowHeights, QVector<float>& ColumnWidths, bool Wps) {
    (void)WordApp; // the copy is made through the table itself, without the clipboard
    // The scratch document is closed by the guard on every exit, including after the workbook has
    // been opened from it and when Excel is not available.
    const office::WordDocumentPtr scratch = WordTable->CopyToScratchDocument();
    const Finally closeScratch([&] { scratch->Close(); });
    const office::WordTablePtr copy = scratch->Tables(1);
    copy->ClearBorders();
    copy->ResetShading();
    QHash<qint32, std::shared_ptr<ClsCellInfo>> cells;
    qint32 k = 0;
    for (const office::WordCell& cell : copy->RangeCells()) {
        takeSmaller(RowHeights, cell.row, cell.height);
        takeSmaller(ColumnWidths, cell.column, cell.width);
        auto info = std::make_shared<ClsCellInfo>();
        info->SetCellText(cell.text);
        // Markers follow the RangeCells order, starting at 1, so each Word cell gets its own
        // colour and its own hash key.
        const qint32 marker = WordCellMarker(++k);
        copy->SetCellShading(cell.row, cell.column, marker);
        info->SetTempCellColor(marker);
        cells.insert(marker, info);
    }
    office::ExcelAppPtr excel;
    GetExcelApp(excel, Wps);
    if (!excel)
        return nullptr;
    // A workbook of its own, hidden: nothing the user has open is pasted into or closed.
    const office::WorkbookPtr book = excel->OpenDocumentTables(*scratch);
    // On success the caller owns the workbook, and WordTableToCDRTable closes it through
    // sheet->Parent(). On failure it is closed here and the exception is rethrown.
    try {
        excel->SetScreenUpdating(false);
        const Finally screenOn([&] { excel->SetScreenUpdating(true); });
        const office::WorksheetPtr sheet = book->Worksheets(1);
        rebuildMerges(sheet, cells);
        return sheet;
    } catch (...) {
        try {
            book->Close();
        } catch (...) {
        }
        throw;
    }
}

// Returns false when Word or its document is missing, when the selection is not a row or column
// selection, when there is no table or sheet, or when the drawn shape is empty.
bool WordTableToCDRTable(bool StandardTable, bool ToArtistic, bool KeepLines, bool KeepRects, bool Wps,
                         QWidget* Form, QWidget* ProgressBar) {
    office::WordAppPtr word;
    GetWordApp(word, Wps);
    if (!word || !word->ActiveDocument())
        return false;
    const int type = word->SelectionType();
    if (type != office::wd::SelectionColumn && type != office::wd::SelectionRow) {
        platform::ui().MsgBox(QStringLiteral("未选中Word表格！"));
        return false;
    }
    word->SetScreenUpdating(false);
    // The closing step, also after a failure.
    const Finally closing([&] {
        if (ProgressBar)
            ProgressBar->setVisible(false);
        word->SetScreenUpdating(true);
        word->ScreenRefresh();
    });
    const office::WordTablePtr wtable = word->SelectionTable();
    if (!wtable)
        return false;
    QVector<float> rowHeights, columnWidths;
    const office::WorksheetPtr sheet = WordTableToExcelSheet(word, wtable, rowHeights, columnWidths, Wps);
    if (!sheet)
        return false;
    draw::Shape shape;
    {
        const office::WorkbookPtr scratchBook = sheet->Parent();
        // The scratch workbook is closed as soon as the drawn table exists, before the Word looks
        // are applied.
        const Finally closeBook([&] { scratchBook->Close(); });
        office::ExcelAppPtr excel;
        GetExcelApp(excel, Wps);
        // Passes true for UseUsedRange, so the whole scratch sheet is converted, and false for
        // KeepProgress.
        shape = ExcelRangeToStandardTable(excel, sheet, CDRApp, true, false, Form, ProgressBar);
    }
    if (shape.IsNull())
        return false;
    const draw::Table table = shape.Custom();
    // Word sizes are used only when the gathered count equals the drawn table's count; entries of
    // 0 keep the sheet's size.
    if (table.RowCount() == rowHeights.size())
        for (int k = 0; k < rowHeights.size(); ++k)
            if (rowHeights[k] > 0)
                table.Rows().Item(k + 1).SetHeight(rowHeights[k] / PointsPerMm);
    if (table.ColumnCount() == columnWidths.size())
        for (int k = 0; k < columnWidths.size(); ++k)
            if (columnWidths[k] > 0)
                table.Columns().Item(k + 1).SetWidth(columnWidths[k] / PointsPerMm);

    if (ProgressBar)
        ProgressBar->setVisible(true);
    const std::vector<office::WordCell> wordCells = wtable->RangeCells();
    const int n = int(wordCells.size());
    const draw::Layer layer = CDRApp.ActiveDocument().ActiveLayer();
    draw::ShapeRange texts;
    const auto cells = table.Cells();
    // The k-th drawn cell is paired with the k-th Word cell, and the loop stops at the shorter of
    // the two lists.
    for (int k = 1; k <= std::min(cells.Count(), n); ++k) {
        const draw::Cell cell = cells.Item(k);
        const office::WordCell& w = wordCells[size_t(k - 1)];
        // This pass fills the second half of the label: with n = 10, k = 1 gives round(5.5) = 6,
        // and k = 10 gives 10.
        ShowProgress(Form, ProgressBar, ProgressFullWidth, qint32(std::nearbyint(k / 2.0 + n / 2.0)), n);
        // A negative Word shading is drawn as white.
        cell.Fill().ApplyUniformFill(RgbToCdrColor(w.shading < 0 ? White : w.shading));
        const draw::Shape own = cell.TextShape();
        const QString story = own.Text().Story().Text();
        // The far-east font name is preferred, then the plain font name, then a fixed default.
        const QString font = !w.fontNameFarEast.isEmpty() ? w.fontNameFarEast
                             : !w.fontName.isEmpty()      ? w.fontName
                                                          : QStringLiteral("黑体");
        draw::Shape target = own;
        // For a line table, the cell's own text is cleared and the text moves into a new paragraph
        // shape at the cell's place; an empty text becomes a single space.
        if (!StandardTable) {
            const double x = own.LeftX(), y = own.TopY(), width = cell.Width(), height = cell.Height();
            own.Text().Story().SetText(QString());
            target = layer.CreateParagraphText(x, y, x + width, y - height, story.isEmpty() ? QStringLiteral(" ") : story,
                                               4100, 136, font, w.fontSize, -2, -2, 0, 3);
            texts.Add(target);
        }
        // Text that is only whitespace gets no colour or alignment.
        if (!story.trimmed().isEmpty()) {
            const draw::Text text = target.Text();
            draw::TextRange range = text.Story();
            if (StandardTable) {
                range.SetText(story);
                range = text.Story();
                range.SetCharSet(136);
                range.SetLanguageID(-1);
                range.SetFont(font);
                range.SetSize(w.fontSize);
            }
            // A negative Word font colour is drawn as 0.
            target.ApplyUniformFill(RgbToCdrColor(w.fontColor < 0 ? 0 : w.fontColor));
            qint32 horizontal = 1, vertical = 0;
            ConvertCellAlignment(QStringLiteral("WORD"), QStringLiteral("CDR"), w.paragraphAlignment,
                                 w.verticalAlignment, horizontal, vertical);
            text.Frame().SetVerticalAlignment(vertical);
            range.SetAlignment(horizontal);
        }
        if (!StandardTable && ToArtistic)
            target.Text().ConvertToArtistic();
    }
    if (!StandardTable)
        FinishLineTable(shape, KeepLines, KeepRects, texts);
    return true;
}

} // namespace qv
