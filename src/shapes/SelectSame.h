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
// the selection it makes), SelectSame_Batch.cpp (the batch page: page range, starting a
// run, the page loop, the parameters dialog), SelectSame_Operations.cpp (what each batch
// operation does on one page). Handlers are public so that tests drive the window as a
// user would.
#include "automation/draw/Shape.h"
#include "automation/draw/ShapeRange.h"

#include <QString>
#include <QWidget>
#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenuBar;
class QPushButton;
class QRadioButton;

namespace qv {

class ActionPrameters;
class FlexGrid;
struct BatchArgs;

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
    // Refills the batch page's operation list (Grid2): its header row and the 23
    // operations in list order.
    void FillOperationList();

    // ---- Batch page ----
    // Runs the operation Name on the pages LastPage down to FirstPage (1-based) of
    // CDRActiveDoc as one undo step named Name, and makes page CurrentPage active again.
    // The parameters dialog is prepared (and shown when the operation has settings)
    // first; 替换对象 then asks for the replacement shapes. Answers false when the run
    // did not take place: the dialog was closed by its close box, or the replacement pick
    // ended with its message. A host failure ends the run and goes to the caller, with
    // the undo group closed and the start page active again; what was done stays.
    // REQUIRES: a successful CheckAppRun(true).
    bool RunBatchOperation(const QString& Name, qint32 CurrentPage, qint32 LastPage, qint32 FirstPage);
    // Prepares the parameters dialog for the operation (made on first use) and shows it
    // modally when the operation has settings. False when the user closed it by its
    // close box: the run does not take place.
    bool PreparePara(const QString& Method);
    // The parameters dialog; null until the first PreparePara.
    ActionPrameters* Parameters() const { return m_parameters; }

    // 页面范围从: the two page lists enabled and filled with the page numbers, or disabled
    // and "1".
    void AllPage_Click();
    // A page chosen from a list (Index 0 from, 1 to): digits only, to not below from.
    void ComboPage_Click(int Index);
    // 执行: the operation of the chosen row. Without a chosen row nothing happens.
    void CommandDoAction_Click();
    // A double-click on a cell of Grid2: the window hides; a data cell of column 1 runs
    // its operation.
    void Grid2_DblClick(int Row, int Col);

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
    QCheckBox* AllPage = nullptr;
    std::array<QComboBox*, 2> ComboPage{};
    QLabel* LabelPageTo = nullptr;
    QLabel* LabelDoSel = nullptr;
    std::array<QRadioButton*, 2> OptionDoSel{};
    QPushButton* CommandDoAction = nullptr;

    // The replacement shapes the user picked for 替换对象 (kept between the steps of a
    // run, forgotten when the window unloads).
    draw::ShapeRange ReplaceRange;

    // The grid row whose condition list is open.
    int ConditionRow = 0;
    // Set while the window writes into its own controls: their handlers do nothing.
    bool Busy = false;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void CreateControls(); // SelectSame_Layout.cpp
    void SetUpGrids();
    // The name, pages and run of 执行 and the double-click.
    void StartRun(const QString& Name);
    // 替换对象: asks for the replacement shapes; false (after its message) when the run
    // must end.
    bool PickReplacements(qint32 LastPage, qint32 FirstPage);
    // The settings the operation reads from the dialog, converted once before the run.
    BatchArgs ReadBatchArgs(const QString& Name) const;
    // One operation on the active page's working range. SelectSame_Operations.cpp.
    void RunOperationOnPage(const BatchArgs& Args, draw::ShapeRange Work);
    void ShowRunProgress(qint32 Done, double Total);

    ActionPrameters* m_parameters = nullptr;
};

} // namespace qv
