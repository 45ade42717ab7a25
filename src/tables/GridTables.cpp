// The editable grid drawn into the document as a standard table or a table of curves.
#include "tables/GridTables.h"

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
#include "common/FlexGrid.h"
#include "tables/LineTableParts.h"

#include <algorithm>
#include <vector>

namespace qv {

namespace {

constexpr double GridUnitsPerMm = 2.54;
constexpr double MinimumSize = 4; // mm, rows and columns of the drawn table
constexpr double CellMargin = 0.2;

// The grid's colour with red in the low byte.
qint32 gridColor(const QColor& c) {
    return qint32(c.red()) | (qint32(c.green()) << 8) | (qint32(c.blue()) << 16);
}

// Switches the grid's redraw off while its cells are read, and on again with a refresh
// on every way out.
class RedrawOff {
public:
    explicit RedrawOff(FlexGrid* grid) : m_grid(grid), m_was(grid->AutoRedraw()) { m_grid->SetAutoRedraw(false); }
    ~RedrawOff() {
        m_grid->SetAutoRedraw(m_was);
        m_grid->Refresh();
    }
    RedrawOff(const RedrawOff&) = delete;
    RedrawOff& operator=(const RedrawOff&) = delete;

private:
    FlexGrid* m_grid;
    bool m_was;
};

// One drawn cell range: the grid's merged range or a single cell, by its top-left cell.
struct GridCell {
    int row1, col1, row2, col2;
    bool merged;
};

// Every cell range of the data rows and columns, row by row, each once from its top-left
// cell; cells covered by a merged range whose corner lies elsewhere are left out.
std::vector<GridCell> gridCells(const FlexGrid& grid, int R, int C) {
    std::vector<int> owner(size_t(R + 1) * size_t(C + 1), -1);
    const QVector<FlexGrid::Block> spans = grid.MergedRanges();
    for (int s = 0; s < spans.size(); ++s) {
        const FlexGrid::Block& b = spans[s];
        for (int r = b.row1; r <= std::min(b.row2, R); ++r)
            for (int c = b.col1; c <= std::min(b.col2, C); ++c)
                owner[size_t(r) * size_t(C + 1) + size_t(c)] = s;
    }
    std::vector<GridCell> cells;
    for (int i = 1; i <= R; ++i)
        for (int j = 1; j <= C; ++j) {
            const int s = owner[size_t(i) * size_t(C + 1) + size_t(j)];
            if (s < 0) {
                cells.push_back({i, j, i, j, false});
                continue;
            }
            const FlexGrid::Block& b = spans[s];
            if (b.row1 == i && b.col1 == j)
                cells.push_back({i, j, std::min(b.row2, R), std::min(b.col2, C), true});
        }
    return cells;
}

struct GridTable {
    draw::Layer layer;
    draw::Fill fill;
    draw::Table table;
    int R = 0, C = 0;
};

// The common start: the fill, the table over the grid's extent at the page's origin, its
// row heights and column widths.
GridTable startTable(const FlexGrid& grid, const draw::Application& App) {
    GridTable t;
    const draw::Document doc = App.ActiveDocument();
    t.layer = doc.ActiveLayer();
    t.fill = doc.CreateFill(QStringLiteral("CellFill"));
    t.R = grid.Rows() - 1;
    t.C = grid.Cols() - 1;
    const double left = grid.CellLeft(1) / GridUnitsPerMm;
    const double top = grid.CellTop(1) / GridUnitsPerMm;
    const double right = (grid.CellLeft(t.C) + grid.ColWidth(t.C)) / GridUnitsPerMm;
    const double bottom = (grid.CellTop(t.R) + grid.RowHeight(t.R)) / GridUnitsPerMm;
    t.table = t.layer.CreateCustomShape(QStringLiteral("Table"), 0, 0, right - left, top - bottom, t.C, t.R).Custom();
    for (int i = 1; i <= t.R; ++i)
        if (const double h = grid.RowHeight(i) / GridUnitsPerMm; h > 0)
            t.table.Rows().Item(i).SetHeight(std::max(h, MinimumSize));
    for (int j = 1; j <= t.C; ++j)
        if (const double w = grid.ColWidth(j) / GridUnitsPerMm; w > 0)
            t.table.Columns().Item(j).SetWidth(std::max(w, MinimumSize));
    return t;
}

// Fills the range from the grid cell's back colour (every range, white ones too) and merges
// it where it is a merged range of the grid and the host allows.
void fillAndMerge(const GridTable& t, const FlexGrid& grid, const GridCell& cell) {
    draw::CellRange range = t.table.CellRange(cell.col1, cell.row1, cell.col2, cell.row2);
    const qint32 back = gridColor(grid.CellBackColor(cell.row1, cell.col1));
    draw::Color colour = t.fill.UniformColor();
    colour.RGBAssign(back & 0xFF, (back >> 8) & 0xFF, (back >> 16) & 0xFF);
    range.ApplyFill(t.fill);
    if (cell.merged && range.CanMerge())
        range.Merge();
}

// Walks the data cells with the grid's redraw off; `text` gets each drawn range after its
// fill and merge.
template <class F> void eachCell(FlexGrid* Grid, const GridTable& t, F text) {
    const RedrawOff quiet(Grid);
    for (const GridCell& cell : gridCells(*Grid, t.R, t.C)) {
        fillAndMerge(t, *Grid, cell);
        text(cell);
    }
}

} // namespace

void GridToStandardTable(FlexGrid* Grid, const draw::Application& App, bool, bool, bool) {
    const GridTable t = startTable(*Grid, App);
    eachCell(Grid, t, [&](const GridCell& cell) {
        const QString value = Grid->CellText(cell.row1, cell.col1);
        if (value.isEmpty())
            return;
        draw::Cell target = t.table.Cell(cell.col1, cell.row1);
        target.SetMargins(CellMargin, CellMargin, CellMargin, CellMargin);
        const draw::Shape shape = target.TextShape();
        const draw::Text text = shape.Text();
        draw::TextRange story = text.Story();
        story.SetText(value);
        story = text.Story();
        story.SetAlignment(3);
        text.Frame().SetVerticalAlignment(1);
        story.SetCharSet(136);
        story.SetLanguageID(-1);
        story.SetFont(Grid->CellFontName(cell.row1, cell.col1));
        story.SetSize(Grid->CellFontSize(cell.row1, cell.col1));
        shape.ApplyUniformFill(RgbToCdrColor(gridColor(Grid->CellForeColor(cell.row1, cell.col1))));
    });
}

void GridToLineTable(FlexGrid* Grid, const draw::Application& App, bool ToArtistic, bool KeepLines,
                     bool KeepRects) {
    const GridTable t = startTable(*Grid, App);
    draw::ShapeRange texts;
    // The grid's own places of the cells: sums of the sizes of the data rows and columns
    // before them, read once.
    std::vector<int> xs{0}, ys{0};
    for (int j = 1; j <= t.C; ++j)
        xs.push_back(xs.back() + Grid->ColWidth(j));
    for (int i = 1; i <= t.R; ++i)
        ys.push_back(ys.back() + Grid->RowHeight(i));
    eachCell(Grid, t, [&](const GridCell& cell) {
        // The text keeps the grid's place of the cell, whatever size the table gave it.
        const double x = xs[size_t(cell.col1 - 1)] / GridUnitsPerMm;
        const double y = ys[size_t(cell.row1 - 1)] / GridUnitsPerMm;
        const double w = (xs[size_t(cell.col2)] - xs[size_t(cell.col1 - 1)]) / GridUnitsPerMm;
        const double h = (ys[size_t(cell.row2)] - ys[size_t(cell.row1 - 1)]) / GridUnitsPerMm;
        const QString value = Grid->CellText(cell.row1, cell.col1);
        if (!value.isEmpty()) {
            const draw::Shape shape = t.layer.CreateParagraphText(
                x, -y, x + w, -y - h, value, 4100, 136, Grid->CellFontName(cell.row1, cell.col1), 10, -2, -2, 0, 3);
            shape.ApplyUniformFill(RgbToCdrColor(gridColor(Grid->CellForeColor(cell.row1, cell.col1))));
            draw::Text text = shape.Text();
            text.Frame().SetVerticalAlignment(1);
            if (ToArtistic)
                text.ConvertToArtistic();
            texts.Add(shape);
        }
        t.table.Cell(cell.col1, cell.row1).SetMargins(0, 0, 0, 0);
    });
    FinishLineTable(t.table.Shape(), KeepLines, KeepRects, texts);
}

} // namespace qv
