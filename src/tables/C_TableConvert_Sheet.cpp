// Spreadsheet ranges drawn into the document as a standard table or a table of curves.
#include "tables/C_TableConvert.h"

#include "automation/draw/Application.h"
#include "automation/draw/Color.h"
#include "automation/draw/Document.h"
#include "automation/draw/Fill.h"
#include "automation/draw/Layer.h"
#include "automation/draw/Shape.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Table.h"
#include "automation/draw/Text.h"
#include "common/B_ColorFunctions.h"
#include "host/A_PublicFunction.h"
#include "platform/Ui.h"
#include "shapes/C_EasyAlign.h"
#include "tables/C_Table.h"
#include "tables/LineTableParts.h"

#include <QWidget>

#include <algorithm>
#include <vector>

namespace qv {

namespace {

// Draws a spreadsheet range into the active drawing document, either as a standard table whose
// cells hold the sheet's text and looks, or as a table plus separate paragraph texts that
// FinishLineTable turns into a table of curves. RangeWalk reads the range's row heights and column
// widths once. It then hands each visible merge area to a callback, which converts the area's
// format with lookOf and fills and merges the matching table cells with fillAndMerge. Both
// conversions first build, through createTable, a table one row and one column larger than the
// range, and remove that extra line with deleteLastLines once the walk is done. ProgressShown
// keeps the progress label visible for the walk.
constexpr double PointsPerMm = 2.54; // the system's factor, see C_TableConvert.h
// Used only for standard tables: a row or column shorter than this, after conversion, is raised to
// it, while line tables keep the sheet's exact size.
constexpr double MinimumSize = 4;
// Set on all four sides of the top-left table cell of every visited area.
constexpr double CellMargin = 0.2;
constexpr qint32 ProgressFullWidth = 3600;
// Used by lookOf when the sheet reports no font name for an area.
const QString DefaultFont = QStringLiteral("黑体");
// Used by lookOf when the sheet reports a font size of zero or less.
constexpr double DefaultSize = 8;

// Hides the progress label on every way out, unless the caller keeps it.
class ProgressShown {
public:
    // A null bar makes the guard do nothing in both the constructor and the destructor.
    ProgressShown(QWidget* bar, bool keep) : m_bar(bar), m_keep(keep) {
        if (m_bar)
            m_bar->setVisible(true);
    }
    ~ProgressShown() {
        if (m_bar && !m_keep)
            m_bar->setVisible(false);
    }
    ProgressShown(const ProgressShown&) = delete;
    ProgressShown& operator=(const ProgressShown&) = delete;

private:
    QWidget* m_bar;
    bool m_keep;
};

// The look of one merge area as the conversions use it: defaults where the sheet gives
// no value, alignments in the host's codes.
struct AreaLook {
    QString text; // LF turned into CR
    QString font;
    double size = DefaultSize;
    // 16777215 is 0xFFFFFF, white; lookOf always overwrites it with the sheet's interior colour.
    qint32 back = 16777215;
    qint32 fore = 0;
    qint32 horizontal = 3; // centre, as the default -4108 converts
    qint32 vertical = 0;   // top, as the default -4160 converts
};

// An alignment of 0 from the sheet is replaced by Center or Top before conversion, so a cell with
// no alignment set ends up centred horizontally and at the top. A font size of 0 becomes 8, and an
// empty font name becomes DefaultFont.
AreaLook lookOf(const office::CellFormat& f) {
    AreaLook look;
    look.text = f.text;
    look.text.replace(u'\n', u'\r');
    look.font = f.fontName.isEmpty() ? DefaultFont : f.fontName;
    look.size = f.fontSize > 0 ? f.fontSize : DefaultSize;
    look.back = f.interiorColor;
    look.fore = f.fontColor;
    ConvertCellAlignment(QStringLiteral("EXCEL"), QStringLiteral("CDR"),
                         f.horizontalAlignment ? f.horizontalAlignment : office::xl::Center,
                         f.verticalAlignment ? f.verticalAlignment : office::xl::Top, look.horizontal, look.vertical);
    return look;
}

// The value is split with red in the lowest byte, green in the next and blue in the third, so
// 0x0000FF gives red 255, green 0, blue 0.
void setUniform(draw::Fill& fill, qint32 rgb) {
    draw::Color colour = fill.UniformColor();
    colour.RGBAssign(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// The walk over a range's visible cells that both tables share.
class RangeWalk {
public:
    // All geometry is read from the sheet in points, and the per-line sizes are read starting at
    // the range's first row r0 and first column c0.
    RangeWalk(const office::WorksheetPtr& sheet, const office::RangePtr& range) : m_sheet(sheet), m_range(range) {
        R = range->RowsCount();
        C = range->ColumnsCount();
        r0 = range->Row();
        c0 = range->Column();
        left = range->Left();
        top = range->Top();
        width = range->Width();
        height = range->Height();
        // Each row's height and column's width is read once; the places of the cells are
        // their sums.
        for (int k = 0; k < R; ++k)
            heights.push_back(sheet->RowHeight(r0 + k));
        for (int k = 0; k < C; ++k)
            widths.push_back(sheet->ColumnWidth(c0 + k));
    }

    // Calls visit(area, sr, er, sc, ec) for every cell with a positive size, row by row,
    // but not for the rest of a merge area in the row of the cell last processed.
    template <class F> void run(QWidget* form, QWidget* bar, F visit) {
        int lastRow = 0, lastColumn = 0;
        qint32 done = 0;
        for (int i = 0; i < R; ++i)
            for (int j = 0; j < C; ++j) {
                // Written as a negated "greater than zero" test, so a zero height or width skips
                // the cell, and so does a NaN.
                if (!(heights[size_t(i)] * widths[size_t(j)] > 0))
                    continue; // hidden rows and columns
                const office::RangePtr area = m_sheet->Cells(r0 + i, c0 + j)->MergeArea();
                // sr and sc are 1-based positions relative to the range, so an area that starts
                // above or left of the range gives 0 or a negative value; areaBox handles that
                // case.
                const int sr = area->Row() - r0 + 1, sc = area->Column() - c0 + 1;
                const int er = sr + area->RowsCount() - 1, ec = sc + area->ColumnsCount() - 1;
                // Only the top-left corner of the previous area is remembered, which lets the
                // other cells of an area that follow it in the same row be skipped.
                if (sr == lastRow && sc == lastColumn)
                    continue;
                lastRow = sr;
                lastColumn = sc;
                done += (ec - sc + 1) * (er - sr + 1);
                ShowProgress(form, bar, ProgressFullWidth, done, double(C) * R);
                visit(area, sr, er, sc, ec);
            }
    }

    // The merge area's place and size on the sheet, points.
    void areaBox(const office::RangePtr& area, int sr, int er, int sc, int ec, double& x, double& y, double& w,
                 double& h) const {
        // An area that starts before the range or ends past it has no entries in heights or widths
        // to sum.
        if (sr < 1 || sc < 1 || er > R || ec > C) {
            // An area reaching out of the range: the sheet knows its place.
            x = area->Left(), y = area->Top(), w = area->Width(), h = area->Height();
            return;
        }
        // x is the range's left edge plus the widths of the columns before sc: for sc = 3, x =
        // left + widths[0] + widths[1]. y is found the same way from the rows.
        x = left, y = top, w = 0, h = 0;
        for (int k = 1; k < sc; ++k)
            x += widths[size_t(k - 1)];
        for (int k = 1; k < sr; ++k)
            y += heights[size_t(k - 1)];
        for (int k = sc; k <= ec; ++k)
            w += widths[size_t(k - 1)];
        for (int k = sr; k <= er; ++k)
            h += heights[size_t(k - 1)];
    }

    // R and C count the range's rows and columns, and r0 and c0 are the sheet row and column of
    // its first cell.
    int R = 0, C = 0, r0 = 0, c0 = 0;
    double left = 0, top = 0, width = 0, height = 0;
    std::vector<double> heights, widths;

private:
    office::WorksheetPtr m_sheet;
    office::RangePtr m_range;
};

// The table one row and one column larger than the range, sized from it.
draw::Table createTable(const draw::Layer& layer, const RangeWalk& walk, bool lineTable) {
    // Points are divided by PointsPerMm. A line table negates y, so its top is -(top) and its
    // bottom is -(top + height), while a standard table keeps top and uses top - height as its
    // bottom.
    const double left = walk.left / PointsPerMm, right = (walk.left + walk.width) / PointsPerMm;
    const double top = lineTable ? -(walk.top / PointsPerMm) : walk.top / PointsPerMm;
    const double bottom =
        lineTable ? -((walk.top + walk.height) / PointsPerMm) : (walk.top - walk.height) / PointsPerMm;
    const draw::Table table =
        layer.CreateCustomShape(QStringLiteral("Table"), left, top, right, bottom, walk.C + 1, walk.R + 1).Custom();
    // A hidden row or column, which has size 0, keeps the size the host gave it when the table was
    // created.
    for (int k = 1; k <= walk.R; ++k)
        if (const double h = walk.heights[size_t(k - 1)] / PointsPerMm; h > 0)
            table.Rows().Item(k).SetHeight(lineTable ? h : std::max(h, MinimumSize));
    for (int k = 1; k <= walk.C; ++k)
        if (const double w = walk.widths[size_t(k - 1)] / PointsPerMm; w > 0)
            table.Columns().Item(k).SetWidth(lineTable ? w : std::max(w, MinimumSize));
    return table;
}

// The table's cell range is addressed column first (sc, sr, ec, er). A single cell is never
// merged, and a larger area is merged only when the host reports CanMerge.
void fillAndMerge(const draw::Table& table, draw::Fill& fill, const AreaLook& look, int sr, int er, int sc, int ec) {
    draw::CellRange range = table.CellRange(sc, sr, ec, er);
    setUniform(fill, look.back);
    range.ApplyFill(fill);
    if ((ec > sc || er > sr) && range.CanMerge())
        range.Merge();
}

// The extra last row and column go.
void deleteLastLines(const draw::Table& table) {
    for (draw::TableLine row : table.Rows())
        if (row.IsLast())
            row.Delete();
    for (draw::TableLine column : table.Columns())
        if (column.IsLast())
            column.Delete();
}

} // namespace

// With UseUsedRange the whole used range of the sheet is taken. Otherwise a selection is required:
// without one, a message is shown and null is returned, and each caller then stops without
// drawing.
office::RangePtr SourceRange(const office::ExcelAppPtr& App, const office::WorksheetPtr& Sheet, bool UseUsedRange) {
    if (UseUsedRange)
        return Sheet->UsedRange();
    if (!App->Selection()) {
        platform::ui().MsgBox(QStringLiteral("没有选中单元格区域！"));
        return nullptr;
    }
    return GetSelectedUsedRange(App, Sheet);
}

// Returns an empty shape when there is no source range. The table is created before the
// list-object question, and the walk then writes text and format into the top-left cell (sc, sr)
// of each area.
draw::Shape ExcelRangeToStandardTable(const office::ExcelAppPtr& ExcelApp, const office::WorksheetPtr& Sheet,
                                      const draw::Application& App, bool UseUsedRange, bool KeepProgress,
                                      QWidget* Form, QWidget* ProgressBar) {
    const office::RangePtr range = SourceRange(ExcelApp, Sheet, UseUsedRange);
    if (!range)
        return {};
    const draw::Document doc = App.ActiveDocument();
    draw::Fill fill = doc.CreateFill(QStringLiteral("CellFill"));
    RangeWalk walk(Sheet, range);
    const draw::Table table = createTable(doc.ActiveLayer(), walk, false);
    // Unlisting is repeated until the range reports no list object, and it happens only if the
    // user answers yes.
    if (range->HasListObject()) {
        const QString question = QStringLiteral("Worksheet中检测到数据表，是否转换为普通区域？\r\n"
                                                "不转换为普通区域会导致单元格颜色全部为【白色】\r\n"
                                                "当转换区域为【可用区域】时，表中行或列如果没有填充数据，"
                                                "将可能会忽略掉没有数据的行列区域");
        if (platform::ui().MsgBox(question, platform::vbYesNo) == platform::vbYes)
            while (range->HasListObject())
                range->UnlistListObject();
    }
    const ProgressShown progress(ProgressBar, KeepProgress);
    walk.run(Form, ProgressBar, [&](const office::RangePtr& area, int sr, int er, int sc, int ec) {
        const AreaLook look = lookOf(area->Format());
        fillAndMerge(table, fill, look, sr, er, sc, ec);
        draw::Cell cell = table.Cell(sc, sr);
        cell.SetMargins(CellMargin, CellMargin, CellMargin, CellMargin);
        // An empty area keeps only its fill and margins.
        if (look.text.isEmpty())
            return;
        const draw::Shape shape = cell.TextShape();
        const draw::Text text = shape.Text();
        // The story is fetched again after SetText, and the character set, language, alignment,
        // font and size are applied to that fetched range.
        text.Story().SetText(look.text);
        draw::TextRange story = text.Story();
        story.SetCharSet(136);
        story.SetLanguageID(-1);
        story.SetAlignment(look.horizontal);
        text.Frame().SetVerticalAlignment(look.vertical);
        story.SetFont(look.font);
        story.SetSize(look.size);
        shape.ApplyUniformFill(RgbToCdrColor(look.fore));
    });
    deleteLastLines(table);
    return table.Shape();
}

// Returns false only when there is no source range. Every visited area, empty or not, gets its own
// paragraph text, placed from areaBox and collected in texts for FinishLineTable.
bool ExcelRangeToLineTable(const office::ExcelAppPtr& ExcelApp, const office::WorksheetPtr& Sheet,
                           const draw::Application& App, bool ToArtistic, bool KeepLines, bool KeepRects,
                           bool UseUsedRange, QWidget* Form, QWidget* ProgressBar) {
    const office::RangePtr range = SourceRange(ExcelApp, Sheet, UseUsedRange);
    if (!range)
        return false;
    const draw::Document doc = App.ActiveDocument();
    const draw::Layer layer = doc.ActiveLayer();
    draw::Fill fill = doc.CreateFill(QStringLiteral("CellFill"));
    RangeWalk walk(Sheet, range);
    const draw::Table table = createTable(layer, walk, true);
    draw::ShapeRange texts;
    {
        const ProgressShown progress(ProgressBar, false);
        walk.run(Form, ProgressBar, [&](const office::RangePtr& area, int sr, int er, int sc, int ec) {
            const AreaLook look = lookOf(area->Format());
            fillAndMerge(table, fill, look, sr, er, sc, ec);
            double x = 0, y = 0, w = 0, h = 0;
            walk.areaBox(area, sr, er, sc, ec, x, y, w, h);
            // Sizes are converted from points, and y is negated below to match createTable's
            // negated top and bottom for line tables.
            x /= PointsPerMm, y /= PointsPerMm, w /= PointsPerMm, h /= PointsPerMm;
            // Every cell gets a text of its size, an empty one a single space.
            const draw::Shape shape =
                layer.CreateParagraphText(x, -y, x + w, -y - h, look.text.isEmpty() ? QStringLiteral(" ") : look.text,
                                          4100, 136, look.font, look.size, -2, -2, 0, 3);
            draw::Text text = shape.Text();
            draw::TextRange story = text.Story();
            story.SetCharSet(136);
            story.SetLanguageID(-1);
            story.SetFont(look.font);
            shape.ApplyUniformFill(RgbToCdrColor(look.fore));
            text.Frame().SetVerticalAlignment(look.vertical);
            story.SetAlignment(look.horizontal);
            if (ToArtistic)
                text.ConvertToArtistic();
            texts.Add(shape);
            table.Cell(sc, sr).SetMargins(CellMargin, CellMargin, CellMargin, CellMargin);
        });
        deleteLastLines(table);
        // Runs inside the block, so the progress label stays visible until the table has been
        // turned into curves.
        FinishLineTable(table.Shape(), KeepLines, KeepRects, texts);
    }
    return true;
}

} // namespace qv
