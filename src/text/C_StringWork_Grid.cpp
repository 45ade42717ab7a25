/*
 * Applies the text window's named operations to a FlexGrid. DoTableOpInGrid moves the selected
 * block off the fixed row 0 and column 0, pauses redrawing through RedrawPause for the whole call,
 * and picks the operation by name. The string operations and "自定义替换" rewrite each cell, through
 * DoTextOpOnString or a plain replace, visiting the cells column by column. "累加" joins the cells
 * into one line, with WithoutOldTotal removing earlier totals, and hands it to EvaluateLine. The
 * remaining operations reshape the grid itself: merging, adding or deleting rows and columns,
 * folding a column into several, transposing every data cell, and splitting a column's text into
 * fields.
 */
#include "text/C_StringWork_Grid.h"

#include "common/FlexGrid.h"
#include "platform/Ui.h"
#include "text/C_StringWork_Matches.h"

#include <QStringList>
#include <vector>

namespace qv {

namespace {

// Suspends the grid's drawing while it is rewritten, then puts the old state back.
class RedrawPause {
public:
    // The current AutoRedraw is saved before drawing is switched off, so the destructor can
    // restore it, including when the caller returns early.
    explicit RedrawPause(FlexGrid& grid) : m_grid(grid), m_was(grid.AutoRedraw()) {
        m_grid.SetAutoRedraw(false);
    }
    ~RedrawPause() { m_grid.SetAutoRedraw(m_was); }

private:
    FlexGrid& m_grid;
    bool m_was;
};

// Compiled once, on first use. It matches an "=" followed by any number of numbers, each of which
// may be led by blanks, e.g. "= 7" or "=12 3.5".
const regexp::Regex& OldTotal() {
    static const regexp::Regex re = stringwork::CompiledPattern(u"(=(?: *\\d+(?:\\.\\d*)?)*)");
    return re;
}

// A cell's text for the selection's sum: an earlier total ("=" and its numbers) taken out.
QString WithoutOldTotal(QString t) {
    // Blanks are removed only when a total is present: "3 + 4 = 7" becomes "3+4=7", then the "=7"
    // match is dropped, leaving "3+4".
    if (!regexp::HasMatch(OldTotal(), t))
        return t;
    t.remove(u' ');
    const std::vector<RegexMatchRecord> totals = stringwork::CollectMatches(OldTotal(), t);
    return stringwork::RewriteMatches(t, totals, [](const RegexMatchRecord&) { return QString(); });
}

// Cells are read column by column, each top to bottom, and joined with "+". The line's value lands
// in p.Sum, which stays 0 when the line has no operator (e.g. a single cell).
void SumSelection(FlexGrid& g, const FlexGrid::Block& b, StringWorkParams& p) {
    p.Sum = 0;
    QString running;
    bool first = true;
    for (int c = b.col1; c <= b.col2; ++c)
        for (int r = b.row1; r <= b.row2; ++r) {
            const QString t = WithoutOldTotal(g.CellText(r, c));
            running = first ? t : running + u'+' + t;
            first = false;
        }
    EvaluateLine(running, p.Sum);
}

// Needs at least two selected columns. Each selected column's cells are then joined top to bottom,
// with no separator, into its first selected row, and the other cells are emptied: "a", "b", "c"
// become "abc", "", "".
void MergeColumns(FlexGrid& g, const FlexGrid::Block& b) {
    if (b.col2 <= b.col1)
        return;
    for (int c = b.col1; c <= b.col2; ++c) {
        QString joined;
        for (int r = b.row1; r <= b.row2; ++r) {
            joined += g.CellText(r, c);
            if (r > b.row1)
                g.SetCellText(r, c, QString());
        }
        g.SetCellText(b.row1, c, joined);
    }
}

// Mirrors MergeColumns: it needs at least two selected rows, and each row's cells are joined left
// to right into the first selected column.
void MergeRows(FlexGrid& g, const FlexGrid::Block& b) {
    if (b.row2 <= b.row1)
        return;
    for (int r = b.row1; r <= b.row2; ++r) {
        QString joined;
        for (int c = b.col1; c <= b.col2; ++c) {
            joined += g.CellText(r, c);
            if (c > b.col1)
                g.SetCellText(r, c, QString());
        }
        g.SetCellText(r, b.col1, joined);
    }
}

// A count of 0 is taken as 1 and written back to Params; a negative count does nothing.
void Fold(FlexGrid& g, const FlexGrid::Block& b, StringWorkParams& p) {
    if (p.Count == 0)
        p.Count = 1;
    const int count = p.Count;
    if (count < 0)
        return;
    // When the column is the last one, a column is appended and count - 1 more are inserted before
    // it, so either way the column gets count new columns to its right.
    if (b.col1 == g.Cols() - 1) {
        g.SetCols(g.Cols() + 1);
        g.InsertCols(g.Cols() - 1, count - 1);
    } else {
        g.InsertCols(b.col1 + 1, count);
    }
    // Cell i of the source column goes to row row1 + i / count and column col1 + 1 + i % count.
    // With count 3, the fifth cell (i = 4) lands in row row1 + 1, second new column. The source
    // column lies left of every written cell, so the reads always see its original texts.
    const int n = b.row2 - b.row1 + 1;
    for (int i = 0; i < n; ++i)
        g.SetCellText(b.row1 + i / count, b.col1 + 1 + i % count, g.CellText(b.row1 + i, b.col1));
}

// Every cell keeps its place: cell (r, c) goes to (c, r), empty cells included, so a
// column whose first cells are empty does not slide its values into other cells.
void Transpose(FlexGrid& g) {
    const int rows = g.Rows();
    const int cols = g.Cols();
    // A grid with only its fixed row or column has no data cells to move.
    if (rows <= 1 || cols <= 1)
        return;
    // Data cells are kept column by column, at index (c-1)*(rows-1)+(r-1), because the grid is
    // emptied before they are written back.
    std::vector<QString> cells(size_t(rows - 1) * size_t(cols - 1));
    for (int c = 1; c < cols; ++c)
        for (int r = 1; r < rows; ++r)
            cells[size_t(c - 1) * size_t(rows - 1) + size_t(r - 1)] = g.CellText(r, c);
    // Emptied down to the fixed row first: widening a full grid would make every new
    // cell of every old row.
    g.SetRows(1);
    // The counts swap: 4 rows by 3 columns (3 by 2 data cells) become 3 rows by 4 columns (2 by 3
    // data cells).
    g.SetCols(rows);
    g.SetRows(cols);
    for (int c = 1; c < cols; ++c)
        for (int r = 1; r < rows; ++r) {
            const QString& t = cells[size_t(c - 1) * size_t(rows - 1) + size_t(r - 1)];
            if (!t.isEmpty())
                g.SetCellText(c, r, t);
        }
}

// Each row's text in the first selected column is split into fields written to its right. `made`
// counts the field columns already created, so new columns are added only when a row has more
// fields than any earlier row.
void Split(FlexGrid& g, const FlexGrid::Block& b, StringWorkParams& p) {
    int made = 0; // field columns made for earlier rows
    for (int r = b.row1; r <= b.row2; ++r) {
        QString t = g.CellText(r, b.col1);
        p.PunctChars = (p.PunctChars.isEmpty() ? QStringLiteral(" ") : p.PunctChars) + u'\t';
        // An empty cell ends the whole split, so every row below it is left as it is.
        if (t.isEmpty())
            return;
        // Every separator becomes a NUL and empty parts are dropped, so a run of separators makes
        // one break: "a  b" split at blanks gives "a" and "b". A row made only of separators gives
        // no fields and is skipped.
        for (QChar ch : std::as_const(p.PunctChars))
            t.replace(ch, QChar(0));
        QStringList fields = t.split(QChar(0), Qt::SkipEmptyParts);
        if (fields.isEmpty())
            continue;
        const int n = int(fields.size());
        if (n > made) {
            const int at = b.col1 + made + 1;
            // New columns go right after the existing field columns, or are appended when the grid
            // ends there. With col1 = 1, a first row of 3 fields inserts 3 columns at column 2,
            // and a later row of 5 fields inserts 2 more at column 5.
            if (g.Cols() - 1 < at)
                g.SetCols(g.Cols() + (n - made));
            else
                g.InsertCols(at, n - made);
            made = n;
        }
        for (int i = 0; i < n; ++i)
            g.SetCellText(r, b.col1 + 1 + i, fields[i]);
    }
}

// The eight names that are passed cell by cell to DoTextOpOnString.
bool IsStringOperation(const QString& name) {
    static const QStringList names = {QStringLiteral("数字自变"),
                                      QStringLiteral("数字空隔"),
                                      QStringLiteral("阿数->中数"),
                                      QStringLiteral("中数->阿数"),
                                      QStringLiteral("繁体转简体"),
                                      QStringLiteral("简体转繁体"),
                                      QStringLiteral("删除头尾及重复空格"),
                                      QStringLiteral("标点符号->空格")};
    return names.contains(name);
}

} // namespace

void DoTableOpInGrid(FlexGrid& Grid, const QString& OperationName, StringWorkParams& Params) {
    FlexGrid::Block b;
    if (!Grid.SelectedBlock(b)) {
        platform::ui().MsgBox(QStringLiteral("请选择区域"));
        return;
    }
    // A selection on the fixed row or column starts at 1 instead; a selection lying wholly inside
    // them is left alone.
    b.col1 = std::max(b.col1, 1);
    b.row1 = std::max(b.row1, 1);
    if (b.col2 < b.col1 || b.row2 < b.row1)
        return;
    const QString& name = OperationName;
    // Destroyed on every return below, which restores the grid's redraw state.
    RedrawPause pause(Grid);

    auto eachCell = [&](auto&& work) {
        for (int c = b.col1; c <= b.col2; ++c)
            for (int r = b.row1; r <= b.row2; ++r)
                work(r, c);
    };
    if (name == QStringLiteral("自定义替换")) {
        if (Params.FindText.isEmpty())
            return;
        eachCell([&](int r, int c) {
            QString t = Grid.CellText(r, c);
            t.replace(Params.FindText, Params.ReplaceText);
            Grid.SetCellText(r, c, t);
        });
    } else if (IsStringOperation(name) || name == QStringLiteral("计算")) {
        if (name == QStringLiteral("计算")) {
            // Needs at least two data rows besides the fixed row; otherwise nothing changes and
            // Sum is not reset.
            if (Grid.Rows() <= 2)
                return;
            Params.Sum = 0;
        }
        eachCell([&](int r, int c) {
            QString t = Grid.CellText(r, c);
            DoTextOpOnString(name, t, Params);
            Grid.SetCellText(r, c, t);
        });
    } else if (name == QStringLiteral("累加")) {
        if (Grid.Rows() > 2)
            SumSelection(Grid, b, Params);
    } else if (name == QStringLiteral("合并列")) {
        MergeColumns(Grid, b);
    } else if (name == QStringLiteral("合并行")) {
        MergeRows(Grid, b);
    } else if (name == QStringLiteral("添加列") || name == QStringLiteral("添加行")) {
        if (Params.Count == 0)
            Params.Count = 1;
        if (Params.Count < 0)
            return;
        // A count from the user's box: beyond what a grid holds it is refused whole, with
        // the bounds named, before anything is made.
        const bool cols = name == QStringLiteral("添加列");
        const int have = cols ? Grid.Cols() : Grid.Rows();
        // qint64 keeps have + Count from overflowing int. A grid with only its fixed row or column
        // grows by Count + 1, matching the SetCols or SetRows branch below. For example, 5 columns
        // and Count 3 ask for 8.
        const qint64 wanted = qint64(have) + Params.Count + (have > 1 ? 0 : 1);
        const QString refusal =
            cols ? FlexGrid::SizeRefusal(Grid.Rows(), wanted) : FlexGrid::SizeRefusal(wanted, Grid.Cols());
        if (!refusal.isEmpty()) {
            platform::ui().MsgBox(refusal, platform::vbExclamation);
            return;
        }
        if (cols) {
            // When data columns exist, the new ones are inserted before the block's first column;
            // otherwise the grid is widened.
            if (Grid.Cols() > 1)
                Grid.InsertCols(b.col1, Params.Count);
            else
                Grid.SetCols(Grid.Cols() + Params.Count + 1);
        } else {
            if (Grid.Rows() > 1)
                Grid.InsertRows(b.row1, Params.Count);
            else
                Grid.SetRows(Grid.Rows() + Params.Count + 1);
        }
    } else if (name == QStringLiteral("删除列")) {
        Grid.RemoveCols(b.col1, b.col2);
    } else if (name == QStringLiteral("删除行")) {
        Grid.RemoveRows(b.row1, b.row2);
    } else if (name == QStringLiteral("折叠")) {
        Fold(Grid, b, Params);
    } else if (name == QStringLiteral("转置")) {
        // Works on the whole grid, whatever the selection.
        Transpose(Grid);
    } else if (name == QStringLiteral("拆分成表格")) {
        Split(Grid, b, Params);
    }
}

} // namespace qv
