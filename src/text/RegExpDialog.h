#pragma once
// The regular-expression builder "正则构造与分析": the user writes a pattern with the help
// of pick lists and sees its analysis as a tree. Every change of the pattern box runs the
// analyser (B_RegExp.h); its verdict shows in red, its elements fill the tree grid with
// their descriptions and quantifiers; selecting a row marks the element in the pattern,
// editing a cell rewrites it, and the list of capturing groups offers back-references.
//
// Not a single-instance window: the text window opens a new builder each time its edit
// button is pressed (OpenRegExpBuilder), and from then on every change of the builder's
// pattern is handed to it (RegExpPatternTarget). The builder enters OpenFormList as
// "RegExpDialog" with state "1" when it loads and leaves it when it closes.
//
// Files: RegExpDialog.cpp (load, pattern box, tree rebuild, pick lists, favourites,
// unload), RegExpDialog_Layout.cpp (controls, places, menu), RegExpDialog_Tree.cpp (the
// tree column's drawing, its clicks, the menu commands and the row moves). Handlers are
// public so that tests drive the window as a user would.
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPainter;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace qv {

class FlexGrid;
class clsTreeNode;

// What the window that opened a builder implements (besides QWidget) to receive the
// builder's pattern on every change.
class RegExpPatternTarget {
public:
    virtual ~RegExpPatternTarget() = default;
    virtual void SetRegExpPattern(const QString& Pattern) = 0;
};

class RegExpDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr const char16_t* FormName = u"RegExpDialog";
    // Grid1's columns.
    enum { ColTree = 1, ColDescription, ColQuantifier, ColQuantifierDescription, ColKind, ColStart, ColEnd,
           ColQuantifierEnd };

    // Loads the window: grids set up, "基础字符代号" chosen, the basic codes and the
    // quantifiers listed, on top (not centred), registered.
    explicit RegExpDialog(QWidget* parent = nullptr);
    ~RegExpDialog() override;

    // The window whose pattern box receives the pattern, or none. A closed window
    // receives nothing.
    QPointer<QWidget> ParentForm;

    // Rebuilds LabelInfo, Grid1, the tree and GridRef from the pattern box. An empty
    // pattern cuts Grid1 to its header row and leaves LabelInfo and GridRef as they are.
    void CreateRegexpTree();
    // Fills a pick list: "B" basic codes, "S" characters that need a backslash, "C" common
    // patterns and the favourites (List1), "F" quantifiers (List2).
    void ShowReferenceList(const QString& Kind);
    // Appends the rows of table RegExp to List1; silent when the database fails.
    void LoadFavouriteRegExps();
    // True while a text box has the keyboard focus.
    bool IsTextBoxFocused() const;

    // The node shown in Grid1's data row `Row` (null for none).
    clsTreeNode* RowNode(int Row) const;
    clsTreeNode* TreeRoot() const { return m_root.get(); }
    bool TreeBuilt() const { return m_treeBuilt; }
    // The pattern box's text.
    QString Pattern() const;

    // ---- Handlers ----
    void TextRegExp_Change();
    void TextRegExp_KeyUp(int KeyCode);
    void OptionBasicRegExp_Click();
    void OptionSpecialRegExp_Click();
    void OptionCustomRegExp_Click();
    // "收藏": the pattern stored once in table RegExp with the description the user gives.
    void CommandSave_Click();
    // "×": closes the window.
    void CommandOk_Click();
    void Check1_Click();
    void Form_Click();
    // Column 2 of the list's active row put into the pattern box over its selection.
    void List1_DblClick();
    void List2_DblClick();
    void GridRef_DblClick();
    // Column 3 of data row k: the k-th capturing group's row of Grid1 coloured.
    void GridRef_Click(int Row, int Col);
    // The tree column's box, at a point of Grid1's viewport: collapse or expand.
    void Grid1_Click(const QPoint& ViewportPos);
    void Grid1_MouseDown(Qt::MouseButton Button, const QPoint& ViewportPos);
    // The right button pops the menu up for the active tree cell (items enabled first).
    void Grid1_MouseUp(Qt::MouseButton Button, const QPoint& ViewportPos);
    void Grid1_SelChange(int Row, int Col);
    // An edited cell of column 1 or 3 rewrites the element or its quantifier.
    void Grid1_CellEdit(int Row, int Col);
    // The menu's commands on the active row.
    void mnuExpand_Click();
    void mnuCollapse_Click();
    void mnuAdd_Click();
    void mnuRemove_Click();
    void mnuLevelUp_Click();
    void mnuLevelDown_Click();
    void mnuMoveUp_Click();
    void mnuMoveDown_Click();
    // Enables the menu's items for the node of a data row, as the menu shows them.
    void EnableTreeMenu(int Row);

    // Draws the tree column of a data row (Grid1's delegate calls it).
    void PaintTreeCell(QPainter* Painter, const QRect& Cell, int Row) const;

    // ---- Controls ----
    QRadioButton* OptionBasicRegExp = nullptr;
    QRadioButton* OptionSpecialRegExp = nullptr;
    QRadioButton* OptionCustomRegExp = nullptr;
    FlexGrid* List1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label1 = nullptr;
    FlexGrid* List2 = nullptr;
    FlexGrid* GridRef = nullptr;
    QLabel* LabelInfo = nullptr;
    QLabel* Label3 = nullptr;
    QPlainTextEdit* TextRegExp = nullptr;
    QPushButton* CommandSave = nullptr;
    QPushButton* CommandOk = nullptr;
    FlexGrid* Grid1 = nullptr;
    QCheckBox* Check1 = nullptr;
    std::array<QPixmap, 10> ImgIcon;
    QMenu* mnuTree = nullptr;
    QAction* mnuExpand = nullptr;
    QAction* mnuCollapse = nullptr;
    QAction* mnuAdd = nullptr;
    QAction* mnuRemove = nullptr;
    QAction* mnuLevelUp = nullptr;
    QAction* mnuLevelDown = nullptr;
    QAction* mnuMoveUp = nullptr;
    QAction* mnuMoveDown = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls(); // RegExpDialog_Layout.cpp
    void InstallTreeDelegate(); // RegExpDialog_Tree.cpp
    void SetUpGrids();
    void InsertIntoPattern(const QString& Text);
    void SelectInPattern(int Start, int Length);
    // The element (columns 1, 2) or the quantifier (3, 4) of a data row selected.
    bool SelectRowPart(int Row, int Col);
    // Indent and line offset of the tree column.
    int TreeIndent() const;
    int TreeLineOffset() const;
    QRect TreeBox(const QRect& Cell, int Level) const;
    // Grid1's row work (RegExpDialog_Tree.cpp).
    void MoveGridRow(int From, int To);
    void InsertGridRow(int Row);
    void ShowRow(int Row, bool Shown);
    int DefaultRowHeight() const;

    std::unique_ptr<clsTreeNode> m_root;
    bool m_treeBuilt = false;
    bool m_busy = true;       // while loading and from the unload on
    bool m_rebuilding = false; // the grid's own selection changes during a rebuild
    bool m_rightPressAccepted = false;
    // The four pick lists as (pattern, description) pairs.
    std::array<QList<std::pair<QString, QString>>, 4> m_lists;
};

// Opens a new builder for the text window: the pattern put into its pattern box, the
// builder shown without waiting, and then its ParentForm set to the text window, which
// receives every later change.
RegExpDialog* OpenRegExpBuilder(QWidget* TextWindow, const QString& Pattern);

} // namespace qv
