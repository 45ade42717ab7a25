#pragma once
// The select-same window "选择相同": the attributes of one sample shape as a grid of
// conditions, and the selection of every shape of the active page (or of the current
// selection) that meets the chosen ones. A second page holds the list of batch
// operations over the same query.
//
// Doors: icon 18 opens the window by name; hot keys 12 and 13 open it, keep it on top
// and call EnhancedSelection_Click or DoRepeat_Click by name, so those two are public
// slots without arguments. Loading enters it in OpenFormList (RegisterToolWindow) and
// centres it; destroying it (its close box) leaves the list.
//
// Files of the window: SelectSame.cpp (load, unload, pages, the grid's handlers),
// SelectSame_Layout.cpp (controls and places), SelectSame_Catalogue.cpp (GetShpInfoList:
// the attribute catalogue of one shape), SelectSame_Query.cpp (the query of the grid and
// the selection it makes). Handlers are public so that tests drive the window as a user
// would.
#include "automation/draw/Shape.h"

#include <QString>
#include <QWidget>
#include <array>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenuBar;
class QPushButton;

namespace qv {

class FlexGrid;

// The row that parts the attributes every shape has from those of its kind.
inline constexpr char16_t ShpInfoSeparator[] = u"QuorvillaSeperater";
// Where the query builder puts a row's parameter.
inline constexpr char16_t ShpInfoPlaceholder[] = u"QuorvillaX";

// The query value of an enumerated row's display label: Label one of CQL类型, CDR类型,
// 立体化类型, 轮廓图方向, 阴影方向, 填充类型, 轮廓类型, 透明度类型, 色彩模式, 垂直对齐,
// 水平对齐, 多边形类型, 椭圆类型 ("CQL类型", "位图" gives "bitmap"); "" for any other
// label or a text that is no display label of it.
QString MapLabelToQueryValue(const QString& Label, const QString& Text);
// ".5" -> "0.5", "-.5" -> "-0.5"; every other text unchanged.
QString FixLeadingDecimalPoint(const QString& Text);

class SelectSame : public QWidget {
    Q_OBJECT
public:
    static constexpr const char16_t* FormName = u"SelectSame";
    // Grid1's columns: a catalogue row's six fields in columns 1 to 6.
    enum { ColLabel = 1, ColValue = 2, ColCondition = 3, ColParameter = 4, ColChoices = 5, ColTemplates = 6 };

    // Loads the window: grids laid out, 检查群组 ticked, the attribute page shown,
    // registered in OpenFormList, centred and topmost. Not shown.
    explicit SelectSame(QWidget* parent = nullptr);
    ~SelectSame() override;

    // The attribute catalogue of one shape (ShpInfoList): rows joined by one NUL; a full
    // row is label TAB value TAB "---" TAB "---" TAB choices TAB templates (choices and
    // templates joined by "|", the first choice "---" with the template " "); an
    // information row is label TAB value; the separator row ShpInfoSeparator parts the
    // general rows from the rows of the shape's kind. "" for a null shape. Sets
    // CDRActiveDoc's unit (the shape's document's when none is attached) to millimetres
    // and changes nothing else: colours read from the shape are copied before the colour
    // queries see them. Texts put between quotes in a template have their quotes doubled.
    // Host errors while reading go to the caller.
    static QString GetShpInfoList(const draw::Shape& Shape);

    // The query of the chosen conditions of Grid1, joined by " and "; "" when none is
    // chosen. TypeRowsUsed tells whether a condition below the separator row was chosen.
    // A condition whose template is empty adds nothing.
    QString BuildSelectQuery(bool& TypeRowsUsed) const;
    // The query SelectByQuery runs: BuildSelectQuery's, with the sample's type condition
    // put in front when a type row is used and the query does not begin with one.
    QString SelectQuery() const;
    // Runs the query over the selection of CDRActiveDoc, or over the active page when
    // nothing is selected, and selects what it finds (with 选中父对象 their outermost
    // groups). Finding nothing, or any failure, leaves the selection as it was, quietly.
    void SelectByQuery();
    // Refills the batch page's operation list (Grid2): cut to its header row. The batch
    // operations themselves are not part of this window yet.
    void FillOperationList();

public slots:
    // 增强选择 (hot key 12): the attribute page, the count label transparent and empty.
    void EnhancedSelection_Click();
    // 批量操作 (hot key 13): the batch page, the progress label hidden; the operation
    // list refilled.
    void DoRepeat_Click();

public:
    // ---- Handlers ----
    // 取所选对象属性: the first selected shape's catalogue into Grid1. Without a host,
    // document or selection nothing changes.
    void CommandGet_Click();
    // 选择相似对象: SelectByQuery, then "共选中" n "个对象！" in LabelPro.
    void CommandSel_Click();
    // 检查群组 (Index 1): 选中父对象 shown only while it is ticked.
    void CheckGroup_Click(int Index);
    // A click on Grid1 at a point of its viewport: on a data cell of column 3 of a row
    // that offers conditions, the condition list is put on the cell with the row's
    // choices; anywhere else the list is hidden.
    void Grid1_Click(const QPoint& ViewportPos);
    // A click on an item of the condition list: the item into column 3 of the row the
    // list was opened for, the list hidden, the cell-change rules run.
    void ConditionList_Click(int Item);
    // A change of column 3 or 4 of a data row: the parameter follows the condition.
    void Grid1_CellChange(int Row, int Col);
    // A click on the window's background: on top again, not centred.
    void Form_Click();

    // ---- Controls ----
    QMenuBar* MenuBar = nullptr;
    QAction* EnhancedSelection = nullptr;
    QAction* DoRepeat = nullptr;
    std::array<QFrame*, 2> FrameSelect{};
    QLabel* LabelPro = nullptr;
    FlexGrid* Grid1 = nullptr;
    QListWidget* ConditionList = nullptr;
    QPushButton* CommandGet = nullptr;
    QPushButton* CommandSel = nullptr;
    // Only CheckGroup[1] (检查群组) is on this page.
    std::array<QCheckBox*, 2> CheckGroup{};
    QCheckBox* CheckSelFather = nullptr;
    FlexGrid* Grid2 = nullptr;

    // The grid row whose condition list is open.
    int ConditionRow = 0;
    // Set while the window writes into its own controls: their handlers do nothing.
    bool Busy = false;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void CreateControls(); // SelectSame_Layout.cpp
    void SetUpGrids();
};

} // namespace qv
