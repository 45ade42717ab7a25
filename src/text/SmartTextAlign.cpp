/*
 * Builds the alignment picker's window and links its grid to the document. The constructor lays
 * out the labels and a 4 × 4 FlexGrid whose row 0 and column 0 are hidden, so the visible squares
 * are rows and columns 1..3. A selection change stores the chosen row and column in m_row and
 * m_col, updates the two caption labels and repaints. A click first makes the same choice from the
 * active square. It then turns the two captions into alignment codes and applies them to the
 * tables and texts of the document's selection inside one undo group.
 */
#include "text/SmartTextAlign.h"

#include "automation/draw/Document.h"
#include "automation/draw/Text.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "host/OpenForms.h"
#include "platform/Ui.h"
#include "shapes/C_EasyAlign.h"

#include <QLabel>

#include <exception>

namespace qv {

namespace {
// Form sizes are divided by this, so 4035 × 1500 gives a window of 269 × 100 pixels.
constexpr int kTwipsPerPixel = 15;
// Indexed by grid column minus one for the horizontal caption and grid row minus one for the
// vertical one, so column 3 shows "水平右对齐".
const char16_t* const kHorizontal[] = {u"水平左对齐", u"水平中对齐", u"水平右对齐"};
const char16_t* const kVertical[] = {u"垂直顶对齐", u"垂直中对齐", u"垂直底对齐"};
} // namespace

SmartTextAlign::SmartTextAlign(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("文本对齐-支持表格"));
    setFixedSize(4035 / kTwipsPerPixel, 1500 / kTwipsPerPixel);

    Label16 = new QLabel(QStringLiteral("文本对齐"), this);
    QFont bold = Label16->font();
    bold.setBold(true);
    Label16->setFont(bold);
    Label16->setGeometry(8, 4, 80, 18);
    HAlign = new QLabel(this);
    HAlign->setGeometry(8, 24, 78, 18);
    HAlign->setAlignment(Qt::AlignCenter);
    HAlign->setStyleSheet(QStringLiteral("background-color: rgb(0, 0, 255); color: rgb(255, 255, 255);"));
    VAlign = new QLabel(this);
    VAlign->setGeometry(92, 24, 78, 18);
    VAlign->setAlignment(Qt::AlignCenter);
    VAlign->setStyleSheet(QStringLiteral("background-color: rgb(0, 255, 0);"));
    QFont small = font();
    small.setPixelSize(11);
    Label17 = new QLabel(QStringLiteral("1、可选中部分单元格设置文本对齐方式；"), this);
    Label17->setFont(small);
    Label17->setGeometry(8, 45, 168, 26);
    Label17->setWordWrap(true);
    Label18 = new QLabel(QStringLiteral("2、可以同时对多个表格进行设置。"), this);
    Label18->setFont(small);
    Label18->setGeometry(8, 72, 168, 26);
    Label18->setWordWrap(true);
    // The two notes take the lines their text needs in the program's font, the panel
    // growing below them.
    Label17->resize(168, std::max(26, Label17->heightForWidth(168)));
    // The second note sits 2 pixels below the first note's final bottom, so a wrapped first note
    // pushes it down.
    Label18->setGeometry(8, Label17->geometry().bottom() + 2, 168, std::max(26, Label18->heightForWidth(168)));
    // The height only grows: if both notes fit in 26 pixels it stays 100, otherwise it reaches 3
    // pixels below the second note.
    setFixedSize(width(), std::max(height(), Label18->geometry().bottom() + 3));

    GridAlign = new FlexGrid(this);
    GridAlign->BeginLoad();
    GridAlign->SetRows(4);
    GridAlign->SetCols(4);
    // A zero height for row 0 and a zero width for column 0 hide the header line, so each cell (r,
    // c) with r and c in 1..3 is one of the nine 30-pixel squares.
    GridAlign->SetRowHeight(0, 0);
    GridAlign->SetColWidth(0, 0);
    for (int i = 1; i <= 3; ++i) {
        GridAlign->SetRowHeight(i, 30);
        GridAlign->SetColWidth(i, 30);
        for (int j = 1; j <= 3; ++j)
            GridAlign->SetCellLocked(i, j, true);
    }
    GridAlign->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridAlign->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridAlign->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The squares' own colours show the choice: the current square is not drawn selected.
    GridAlign->setSelectionMode(QAbstractItemView::NoSelection);
    GridAlign->setFocusPolicy(Qt::NoFocus);
    // The width is fixed at 269, so the grid starts at x = 269 − 96 − 6 = 167.
    GridAlign->setGeometry(width() - 96 - 6, 2, 96, 96);
    GridAlign->EndLoad();

    HAlign->setText(QString::fromUtf16(kHorizontal[0]));
    VAlign->setText(QString::fromUtf16(kVertical[0]));
    // This matches the start value 1 of m_row and m_col, so the captions, the colours and the
    // stored choice agree before the first click.
    Paint(1, 1);

    // A selection change only records the choice; only a click applies it to the document.
    connect(GridAlign, &FlexGrid::CellSelected, this, [this](int row, int col) { GridAlign_SelChange(row, col); });
    connect(GridAlign, &FlexGrid::cellClicked, this, [this](int, int) { GridAlign_Click(); });
    RegisterToolWindow(this, QString::fromUtf16(FormName));
}

SmartTextAlign::~SmartTextAlign() = default;

// Whites out all nine squares, then colours column Col green and row Row blue. The row is painted
// last, so the crossing square shows RowColor: Paint(2, 3) makes column 3 green, except (2, 3),
// which is blue with the rest of row 2.
void SmartTextAlign::Paint(int Row, int Col) {
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            GridAlign->SetCellBackColor(r, c, Qt::white);
    for (int i = 1; i <= 3; ++i)
        GridAlign->SetCellBackColor(i, Col, ColumnColor);
    for (int i = 1; i <= 3; ++i)
        GridAlign->SetCellBackColor(Row, i, RowColor);
}

void SmartTextAlign::GridAlign_SelChange(int FirstRow, int FirstCol) {
    if (FirstCol >= 1 && FirstCol <= 3) {
        m_col = FirstCol;
        HAlign->setText(QString::fromUtf16(kHorizontal[FirstCol - 1]));
    }
    if (FirstRow >= 1 && FirstRow <= 3) {
        m_row = FirstRow;
        VAlign->setText(QString::fromUtf16(kVertical[FirstRow - 1]));
    }
    // Out-of-range values keep the earlier choice: (0, 2) changes only the horizontal caption and
    // repaints with the old row.
    Paint(m_row, m_col);
}

void SmartTextAlign::GridAlign_Click() {
    // A negative active row or column means no square is active, so nothing is chosen or applied.
    const int row = GridAlign->ActiveRow(), col = GridAlign->ActiveCol();
    if (row < 0 || col < 0)
        return;
    GridAlign_SelChange(row, col);
    // The codes are taken from the caption texts, not from m_row and m_col; 1 and 0 are their
    // values before MapAlignmentCaption is called.
    qint32 hCode = 1, vCode = 0;
    MapAlignmentCaption(HAlign->text(), VAlign->text(), hCode, vCode);
    // The choice is already shown before the host check, so it stays even when the document work
    // is skipped.
    if (!CheckAppRun(true))
        return;
    try {
        draw::ShapeRange selection = CDRActiveDoc.SelectionRange();
        if (selection.Count() == 0) {
            platform::ui().MsgBox(QStringLiteral("没有选中任何对象"), platform::vbOKOnly);
            EndCDRCommandGroup();
            return;
        }
        CDRCommandGroup group(QStringLiteral("TableTextAlign"));
        // Because the search is recursive, tables inside groups are found too, subject to the
        // parent-group condition in the query.
        const draw::ShapeRange tables = selection.FindShapes(
            {.Recursive = true,
             .Query = QStringLiteral("@type='plugin:table' and (@com.ParentGroup = null or @com.ParentGroup.Type <> 21)")});
        for (const draw::Shape& table : tables.items())
            SetTableCellTextAlignment(table, hCode, vCode);
        // The tables already handled leave the range before the text search.
        selection.RemoveRange(tables);
        const draw::ShapeRange texts = selection.FindShapes(
            {.Recursive = true, .Query = QStringLiteral("@type='text:artistic' or @type='text:paragraph'")});
        for (const draw::Shape& text : texts.items()) {
            // The position is read before the alignment change and written back after it, so the
            // text keeps its place on the page.
            double x = 0, y = 0;
            text.GetPosition(x, y);
            const draw::Text t = text.Text();
            t.Story().SetAlignment(hCode);
            t.Frame().SetVerticalAlignment(vCode);
            text.SetPosition(x, y);
        }
    } catch (const std::exception&) {
        // A failing step ends the click; the group is closed on the way out.
    }
}

} // namespace qv
