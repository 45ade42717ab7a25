#pragma once
// The table window "表格绘制与转换" (registry name "TableDeal", icon 7, hot key 18): a
// create view (table sources, the editable grid on the right) and a beautify view (fills,
// borders, gaps, fonts, the two embedded panels), switched by the menus "创建表格" and
// "美化表格". Single instance, topmost, registered in OpenFormList while it lives.
//
// Files: TableDeal.cpp (load, views, editable grid, options, panels),
// TableDeal_Layout.cpp (the controls), TableDeal_Colours.cpp (the colour lists and the
// border option); the commands come in files of their own, named below with them.
//
// Sizes given in twips are turned into pixels at 15 twips per pixel (96 dpi). One unit of
// the editable grid is one pixel (2.54 per millimetre, see C_Table.h). Handlers are public
// so that tests drive the window as a user would.
#include "automation/draw/Color.h"
#include "automation/draw/Forward.h"
#include "text/FontPicker.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QAction;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolButton;

namespace qv {

class EasyAlign;
class FlexGrid;
class SmartTextAlign;

class TableDeal : public QWidget, public FontPickerTarget {
    Q_OBJECT
    // The capture overlay hands the table request's id over by this name.
    Q_PROPERTY(QString RequestID MEMBER RequestID)
public:
    static constexpr const char16_t* FormName = u"TableDeal";

    // The largest table the editable grid draws: each cell becomes a text of its own in
    // the drawing, and a table past a thousand rows or a hundred columns is no longer
    // one a page can show. "生成" and the "+" buttons refuse more, saying so.
    static constexpr int MaxTableRows = 1000;
    static constexpr int MaxTableCols = 100;

    explicit TableDeal(QWidget* parent = nullptr);
    ~TableDeal() override;

    // 1 with "CDR标准表格" chosen, else 2 ("矩形或线条表格").
    qint32 GetTableKind() const;

    // ---- State ----
    QString RequestID;  // pending table-OCR request
    QDateTime StartT;   // start of the OCR countdown
    QString TableFolder; // the program folder's work folder Table
    // 0 2D inner lines, 1 2D border, 2 3D top-left, 3 3D bottom-right, 4 3D background.
    std::array<QString, 5> LineColorTexts;
    draw::Color CellFillColor;
    draw::Color TextFillColor;
    QPointer<SmartTextAlign> AlignPanel;
    QPointer<EasyAlign> CenterPanel; // the last centring panel opened
    bool SortDescending = false; // the direction of the next header-click sort, inverted
    bool Busy = false;
    bool CreateMode = true;
    QTimer* Timer1 = nullptr;

    // ---- Handlers ----
    void ShowCreateTable_Click();
    void ShowBeautifyTable_Click();
    void Command2_Click();
    void Form_Click();
    void AddRow_Click();
    void AddCol_Click();
    void DelRow_Click();
    void DelCol_Click();
    void ClearAllRowCol_Click();
    void CommandCreateFlexcell_Click();
    void Rows_Change();
    void Cols_Change();
    void FlexTable_HeadClick(int Col);
    // Tab- and line-separated text into the cells from the current one on; rows and
    // columns beyond the grid are dropped.
    void FlexTable_Paste(const QString& Text);
    void StandardTable_Click();
    void LineRectTable_Click();
    void OptionExcelWPS_Click(int Index);
    void MatrixRC_Change(int Index);
    void CommandZero_Click();
    void CommandModifyAlign_Click();
    void CommandAlignCeter_Click(int Index);
    void OptionFill_Click(int Index);
    void TableAddReduce_Click(int Index);
    void OptionLine_Click(int Index);
    // Conversions of loose texts and of the grid (TableDeal_Convert.cpp).
    void CommandTxtToTable_Click();
    void CDRShapeToCDRTable_Click();
    void CommandSaveAsExcel_Click();

    // Standard tables, the grid, spreadsheets, Word tables and the clipboard
    // (TableDeal_Transfer.cpp): "读取标准表格", "创建CDR表格", "另存Excel" of the table-type
    // frame, "转为CDR文档表格" and the paste button. Each runs as one undo step; a failure
    // closes the step and reaches the user as a message, and the completion notice of
    // "转为CDR文档表格" comes only after a table was made.
    void CDRtoFlex_Click();
    void FlexcellToCDR_Click();
    void CDRtoExcel_Click();
    void LoadFromExcel_Click();
    void PasteTable_Click();

    // The OCR source (TableDeal_Ocr.cpp): a capture for table recognition, the
    // countdown and polling tick, and the two builds from the result text.
    void CmdTableOCR_Click();
    void Timer1_Timer();
    void CommandCreateTableFromJson_Click();
    void CommandCreateExcelFromJson_Click();

    // "文本置入单元格": the selected texts into the cells of the standard tables selected
    // or touching the selection, else (asked first) into closed shapes (TableDeal_CellTexts.cpp).
    void PutTextIntoTable_Click();
    // "从单元格提取文本": the cells' texts of the selected standard tables, else of the
    // selected closed shapes, out into free paragraph texts (see CellTextExtraction.h).
    void GetTextFromTable_Click();
    void GetTextFromRectTable(const draw::ShapeRange& TBRng, const draw::ShapeRange& TxTRng);
    void GetTextFromStandardTable(const draw::Shape& TB);

    // Moves loose texts into the cells of a standard table, or into closed shapes standing
    // for cells (see C_Table.h); the cell-text commands call them.
    void FillTextIntoStandardTable(const draw::Shape& TB, draw::ShapeRange& TxTRng);
    void FillTextIntoRectTable(const draw::ShapeRange& TBRng, draw::ShapeRange& TxTRng);

    // Fills, cell colours and gaps of the beautify view (TableDeal_Beautify.cpp); the
    // banded fills take their colours from GridHead and GridBody (see BandFills.h).
    void AlternatingStandardTable(const draw::Shape& MyTable, bool FillRow);
    void AlternatinRectOrLineTable(const draw::ShapeRange& ShpRng, bool FillRow, double SizeLimit);
    void CommandApplyFill_Click();
    // 0 "填充" with CellFillColor, 1 "无色".
    void CommandCellColor_Click(int Index);
    void CommandParaSpace_Click();
    // Borders (TableDeal_Borders.cpp, engines in TableBorders.h): "应用边框" and the two
    // public routines on one standard table.
    void CommandApplyOutline_Click();
    void SetOutlines(const draw::Shape& MyTable, bool usec1, double width1, const draw::Color& C1, bool usec2,
                     double width2, const draw::Color& C2);
    void Set3dOutlines(const draw::Shape& MyTable, bool usec1, double width1, const draw::Color& C1, bool usec2,
                       double width2, const draw::Color& C2, bool usefc, const draw::Color& FC, bool showOutside,
                       double XSpace, double YSpace);
    // "应用": separated borders with the spacing of XSpace and YSpace on the selected tables.
    void CommandXYSpace_Click();

    // Text style and the number boxes' filters (TableDeal_TextStyle.cpp). "修改文本"
    // restyles the cells' texts of the selected tables, then the other texts selected.
    void CheckFontName_Click();
    void CheckFontSize_Click();
    void CheckFontColor_Click();
    void CommandFont_Click();
    void CommandTextColor_Click();
    // 0 left, 1 top, 2 right, 3 bottom; "四边相同" copies the text to the other three.
    void ParaMargin_Change(int Index);
    // FontPickerTarget: the name (drawn in its face) and the size handed over by the font
    // window; the style boxes are not handed over.
    void SetPickedFont(const QString& FontName) override;
    void SetPickedFontSize(bool SetSize, const QString& SizeText) override;

    // Colour pickers (TableDeal_Pickers.cpp). PickColorAtClick asks for a click in the
    // document and copies the colour found into Colour (never the clicked shape's own
    // colour object); it answers true when the point holds no colour, and Clicked tells
    // whether a click was made at all (a cancel or time-out changes nothing).
    bool PickColorAtClick(draw::Color& Colour, bool* Clicked = nullptr);
    // Index in LineColorTexts order; left button: a click, right button: the colour dialog.
    void PickLineColor(int Index, Qt::MouseButton Button);
    void Picture3_MouseDown(Qt::MouseButton Button);
    void Picture2_MouseDown(Qt::MouseButton Button);
    // A press at Point (the list's viewport) picks the colour of the entry under it.
    void ColourList_MouseDown(FlexGrid* List, Qt::MouseButton Button, const QPoint& Point);
    // The label of a picked colour: RGB and grey keep their model, anything else reads as
    // CMYK (the colour converted with it); a colour never assigned becomes CMYK 0,0,0,0.
    static QString PickedColourText(draw::Color& Colour);

    // ---- Controls: menus ----
    QMenuBar* MenuBar = nullptr;
    QAction* ShowCreateTable = nullptr;
    QAction* ShowBeautifyTable = nullptr;

    // ---- Controls: create view ----
    QWidget* FrameCreateTable = nullptr;
    QWidget* FrameTools = nullptr;
    QGroupBox* FrameTableCreate = nullptr;
    QRadioButton* StandardTable = nullptr;
    QRadioButton* LineRectTable = nullptr;
    QWidget* FrameStandard = nullptr;
    QLabel* Label25 = nullptr;
    QGroupBox* FrameCellRect = nullptr;
    QCheckBox* TableLine = nullptr;
    QCheckBox* TableRect = nullptr;
    QGroupBox* FrameCellText = nullptr;
    QRadioButton* ToParagraph = nullptr;
    QRadioButton* ToArtistic = nullptr;
    QPushButton* CDRtoExcel = nullptr;
    QGroupBox* Frame3 = nullptr;
    QPushButton* PutTextIntoTable = nullptr;
    QPushButton* GetTextFromTable = nullptr;
    QGroupBox* Frame6 = nullptr;
    QToolButton* CmdTableOCR = nullptr;
    QLabel* TimeRemain = nullptr;
    QLabel* LabelRst = nullptr;
    QPushButton* CommandCreateTableFromJson = nullptr;
    QPushButton* CommandCreateExcelFromJson = nullptr;
    QGroupBox* FrameFromCDR = nullptr;
    std::array<QLineEdit*, 4> MatrixRC{}; // left, right, top, bottom
    QLabel* Label27 = nullptr;
    QPushButton* CommandZero = nullptr;
    std::array<QPushButton*, 2> CommandAlignCeter{};
    QLabel* Label26 = nullptr;
    QPushButton* CDRShapeToCDRTable = nullptr;
    QGroupBox* FrameFromExcel = nullptr;
    std::array<QRadioButton*, 4> OptionExcelWPS{};
    QGroupBox* Frame8 = nullptr;
    QRadioButton* OptionUsedRange = nullptr;
    QRadioButton* OptionSelection = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* LoadFromExcel = nullptr;
    QLabel* ProgressBar = nullptr;
    QLabel* Label12 = nullptr;
    QToolButton* PasteTable = nullptr;
    QPushButton* Command2 = nullptr;
    // Right-hand area.
    QPlainTextEdit* TextJson = nullptr;
    QGroupBox* FrameCustomDraw = nullptr;
    QPushButton* CDRtoFlex = nullptr;
    QPushButton* CommandTxtToTable = nullptr;
    QLineEdit* Rows = nullptr;
    QLineEdit* Cols = nullptr;
    QPushButton* AddRow = nullptr;
    QPushButton* DelRow = nullptr;
    QPushButton* AddCol = nullptr;
    QPushButton* DelCol = nullptr;
    QPushButton* CommandCreateFlexcell = nullptr;
    QPushButton* FlexcellToCDR = nullptr;
    QPushButton* ClearAllRowCol = nullptr;
    QPushButton* CommandSaveAsExcel = nullptr;
    FlexGrid* FlexTable = nullptr;

    // ---- Controls: beautify view ----
    QGroupBox* FrameTablePreset = nullptr;
    QGroupBox* Frame4 = nullptr;
    FlexGrid* GridHead = nullptr;
    FlexGrid* GridBody = nullptr;
    std::array<QToolButton*, 4> TableAddReduce{};
    std::array<QRadioButton*, 2> OptionFill{};
    QPushButton* CommandApplyFill = nullptr;
    QLineEdit* TableLineW = nullptr;
    QLabel* Picture3 = nullptr;
    QLabel* SelCor = nullptr;
    QLabel* Label13 = nullptr;
    std::array<QPushButton*, 2> CommandCellColor{};
    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 3> OptionLine{};
    QWidget* Frame2D = nullptr;
    QCheckBox* Check2DInside = nullptr;
    QLabel* Cor2DInside = nullptr;
    QLineEdit* LineWidth2DInside = nullptr;
    QCheckBox* Check2DBorder = nullptr;
    QLabel* Cor2DBorder = nullptr;
    QLineEdit* LineWidth2DBorder = nullptr;
    QLabel* Show2DBorder = nullptr;
    std::array<QLabel*, 2> Show2DInside{};
    QWidget* Frame3D = nullptr;
    QCheckBox* Check3DTL = nullptr;
    QLabel* Cor3DTL = nullptr;
    QLineEdit* LineWidth3DTL = nullptr;
    QCheckBox* Check3DBR = nullptr;
    QLabel* Cor3DBR = nullptr;
    QLineEdit* LineWidth3DBR = nullptr;
    QCheckBox* Check3DBG = nullptr;
    QLabel* Cor3DBG = nullptr;
    QCheckBox* Check3DBorder = nullptr;
    QLineEdit* XSpace = nullptr;
    QLineEdit* YSpace = nullptr;
    QPushButton* CommandXYSpace = nullptr;
    QPushButton* CommandApplyOutline = nullptr;
    QGroupBox* Frame5 = nullptr;
    QLineEdit* LParaMargin = nullptr;
    QLineEdit* TParaMargin = nullptr;
    QLineEdit* RParaMargin = nullptr;
    QLineEdit* BParaMargin = nullptr;
    QCheckBox* MarginChangeSame = nullptr;
    QPushButton* CommandParaSpace = nullptr;
    QGroupBox* Frame2 = nullptr;
    QCheckBox* CheckFontName = nullptr;
    QLineEdit* CommandFont = nullptr;
    QCheckBox* CheckFontSize = nullptr;
    QLineEdit* TextFontSize = nullptr;
    QCheckBox* CheckFontColor = nullptr;
    QLabel* Picture2 = nullptr;
    QLabel* LabelTextCor = nullptr;
    QPushButton* CommandTextColor = nullptr;
    QPushButton* CommandModifyAlign = nullptr;

    // The five swatches in LineColorTexts order.
    std::array<QLabel*, 5> LineSwatches() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    QWidget* CreateCreateView();
    QWidget* CreateRightArea();
    QGroupBox* CreateBeautifyView();
    void LoadStartValues();
    // Sizes the two views and the window to what their captions need (at least the
    // design's), in each state the views show.
    void FitViewsToCaptions();
    void PlacePanel(QWidget* panel, const QString& name);
    void LayoutColourLists(bool byRows);
    void ConnectConversions();
    void ConnectTransfers();
    void ConnectCellTexts();
    void ConnectOcr();
    void ConnectBeautify();
    void ConnectTextStyle();
    void ConnectPickers();
    void ConnectBorders();
    // The window hidden while a new colour is picked by the button; false when nothing was
    // picked (Picked and Text then untouched).
    bool PickNewColour(Qt::MouseButton Button, draw::Color& Picked, QString& Text);
    // The box's text reduced to a number text (no minus, one point), caret at its end.
    void FilterNumberBox(QLineEdit* Box);
    // The grid beside the sources, the window widened for it.
    void ShowWideView();
    // The tolerance boxes MatrixRC as numbers (an empty box counts 0).
    std::array<double, 4> Tolerances() const;

    bool m_ocrPolling = false; // a poll (or a message it raised) is still open
    int m_toolsWidth = 288; // the views' width: 4320 twips, or what their captions need
};

} // namespace qv
