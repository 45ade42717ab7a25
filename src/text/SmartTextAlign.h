#pragma once
// The text-alignment picker: a 3 × 3 grid of squares whose column chooses the
// horizontal alignment (left, centre, right) and whose row the vertical one (top,
// middle, bottom). A click applies both to the selected tables of the document (their
// selected cells, or all cells) and to the selected texts, which keep their place on the
// page. The codes and the table-cell work come from the smart-centring engine.
//
// Its openers make a new instance each time and set its caption: the table window
// embeds one as a child widget ("智能为本对齐"), the text-object panel opens one as a
// window of its own ("智能段落文本对齐设置"). Each instance registers itself in
// OpenFormList under its own FormHandle when it loads and leaves it when destroyed.
// Handlers are public so that tests drive the window as a user would.
#include <QColor>
#include <QWidget>

class QLabel;

namespace qv {

class FlexGrid;

class SmartTextAlign : public QWidget {
    Q_OBJECT
public:
    static constexpr const char16_t* FormName = u"SmartTextAlign";
    // The squares of the chosen column and row.
    static inline const QColor ColumnColor{0, 255, 0};
    static inline const QColor RowColor{0, 0, 255};

    // Load: the grid, the start choice ("水平左对齐", "垂直顶对齐"), registered.
    explicit SmartTextAlign(QWidget* parent = nullptr);
    ~SmartTextAlign() override;

    // The grid's selection event, with the first row and column of the selection: the
    // column (1..3) chooses the horizontal alignment, the row (1..3) the vertical one;
    // anything else leaves that choice.
    void GridAlign_SelChange(int FirstRow, int FirstCol);
    // The click: the active square chosen, then applied to the document's selection as
    // the undo step "TableTextAlign".
    void GridAlign_Click();

    FlexGrid* GridAlign = nullptr;
    QLabel* HAlign = nullptr;
    QLabel* VAlign = nullptr;
    QLabel* Label16 = nullptr;
    QLabel* Label17 = nullptr;
    QLabel* Label18 = nullptr;

private:
    void Paint(int Row, int Col);
    int m_row = 1;
    int m_col = 1;
};

} // namespace qv
