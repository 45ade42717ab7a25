#pragma once
// The text window "文本处理": picks one text source (its own text box, its result grid,
// the selected texts of the drawing, an office sheet or document, the image editor's
// text layers) and hands the basic operations and the regular-expression settings to the
// text engines. It also loads drawing texts in reading order into its box or grid,
// makes drawing texts from the grid, and opens the text-object panel, the
// regular-expression builder and the font window as a picker.
//
// One instance (window registry, icon 5, hot key 8). Neither settings nor history
// survive the window. Handlers are public so that tests drive the window as a user
// would; the engines are reached through Engines, which tests replace with recorders.
#include "text/C_StringWork.h"
#include "text/FontPicker.h"
#include "text/RegExpDialog.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace qv {

class FlexGrid;

class TextWork : public QWidget, public RegExpPatternTarget, public FontPickerTarget {
    Q_OBJECT
public:
    static constexpr const char16_t* FormName = u"TextWork";
    static constexpr const char16_t* UnsetColor = u"未设置,左键吸取,右键指定";
    static constexpr const char16_t* UnsetFont = u"未设置";

    // The engines the basic operations call, by source. Answers of the drawing engine:
    // false when it stopped on a host failure.
    struct EngineSet {
        std::function<void(const QString&, QString&, StringWorkParams&)> OnString;
        std::function<void(FlexGrid&, const QString&, StringWorkParams&)> InGrid;
        std::function<bool(const QString&, StringWorkParams&)> InCDR;
        std::function<void(const QString&, StringWorkParams&, bool)> InExcel;
        std::function<void(const QString&, StringWorkParams&)> InPhotoshop;
        std::function<void(const QString&, StringWorkParams&, bool)> InWord;
    };
    EngineSet Engines;

    // Sources, the index of OptionTextSource.
    enum Source { SrcTextBox, SrcTable, SrcCDR, SrcExcel, SrcPs, SrcWord, SrcWpsSheet, SrcWpsWriter };

    explicit TextWork(QWidget* parent = nullptr);
    ~TextWork() override;

    // ---- Public members ----
    void CMDVisibleControl(const QString& Operation);
    QString GetMethod() const;
    void HistoryBackup(const QString& TStr);
    void OptionRegExpSubMatch_Click();
    // Font name, size or "SN", "BY"/"BN", "IY"/"IN", "UY"/"UN", colour or "0", NUL-joined.
    QString GetFontSpecText() const;

    // RegExpPatternTarget / FontPickerTarget.
    void SetRegExpPattern(const QString& Pattern) override;
    void SetPickedFont(const QString& FontName) override;
    void SetPickedFontSize(bool SetSize, const QString& SizeText) override;
    void SetPickedFontStyles(bool Bold, bool Italic, bool Underline) override;

    // ---- Handlers ----
    int ChosenSource() const;
    void OptionTextSource_Click(int Index);
    // A basic-operation button by its operation name (the names of the button table).
    void RunBasicOperation(const QString& OperationName);
    void CommandSwitch_Click();
    void CommandClearTxtInput_Click();
    void ListHistory_DblClick(int Row);
    void CommandTextFromCDR_Click();
    void CommandCDRText_Click();
    // "+": a new text-object panel; answers it.
    QWidget* CommandCDRTextShape_Click();
    QWidget* LastTextShapePanel() const { return m_panel; }
    // The table menu's items by caption.
    void TableEdit_Click(const QString& Item);
    void CommandAddRow_Click();
    void CommandAddCol_Click();
    void RefillSubMatchGrid();
    void GridSubMatch_CellChange(int Row, int Col);
    void CommandInputRegexp_Click(int Index);
    void CommandSetSubMatch_Click();
    void CommandShowSubMatch_Click();
    RegExpDialog* EditRegExp_Click();
    void TextFont_MouseDown();
    void CheckFontSize_Click();
    void CommandPickColor_MouseDown(Qt::MouseButton Button);
    void CommandUnSetCor_Click();
    // The regular-expression action on the chosen source.
    void CommandDoRegExp_Click();
    // The ticked rows of GridSubMatch, joined by NUL; "" when none.
    QString GroupChoiceText() const;

    // ---- Controls ----
    QGroupBox* FrameObjectSelect = nullptr;
    QRadioButton* OptionTextSource[8] = {};
    QToolButton* CommandCDRTextShape = nullptr;
    QGroupBox* FrameOperation = nullptr;
    QRadioButton* OptionBasic = nullptr;
    QRadioButton* OptionRegExp = nullptr;
    QGroupBox* FrameBasic = nullptr;
    QLineEdit* REPA = nullptr;
    QLineEdit* REPB = nullptr;
    QLineEdit* Expression = nullptr;
    QCheckBox* CheckNumGap[2] = {};
    QCheckBox* CheckSimpleChn = nullptr;
    QCheckBox* CheckRMB = nullptr;
    QLineEdit* TextPunctuation = nullptr;
    QLineEdit* TextColNum = nullptr;
    QGroupBox* FrameRegExp = nullptr;
    QLineEdit* TextRegExp = nullptr;
    QLabel* RegInfo = nullptr;
    QFrame* Frame1 = nullptr;
    QRadioButton* OptionRegExpAll = nullptr;
    QRadioButton* OptionRegExpSubMatch = nullptr;
    QToolButton* CommandShowSubMatch = nullptr;
    FlexGrid* GridSubMatch = nullptr;
    QRadioButton* OptionMethod[6] = {};
    QFrame* FrameRegActionPara[6] = {};
    QPlainTextEdit* TextInsertOrReplace = nullptr;
    QLineEdit* TextFont = nullptr;
    QCheckBox* CheckFontSize = nullptr;
    QLineEdit* TextFontSize = nullptr;
    QLabel* LabelPt = nullptr;
    QCheckBox* CheckFontBold = nullptr;
    QCheckBox* CheckFontItalic = nullptr;
    QCheckBox* CheckFontUnderline = nullptr;
    QLabel* CommandPickColor = nullptr;
    QLineEdit* StartNum = nullptr;
    QComboBox* ComboNumType = nullptr;
    QLineEdit* TextQianZ = nullptr;
    QLineEdit* TextHouZ = nullptr;
    QLabel* LabelDoaction = nullptr;
    QPushButton* EditRegExp = nullptr;
    QToolButton* CommandDoRegExp = nullptr;
    QGroupBox* FrameTextInput = nullptr;
    QPlainTextEdit* InputTXT = nullptr;
    QListWidget* ListHistory = nullptr;
    QGroupBox* FrameTable = nullptr;
    FlexGrid* GridRst = nullptr;
    QLineEdit* TextAddRow = nullptr;
    QLineEdit* TextAddCol = nullptr;
    QMenu* TableEdit = nullptr;
    QGroupBox* FrameLoadCDRText = nullptr;
    QRadioButton* OptionH = nullptr;
    QRadioButton* OptionV = nullptr;
    QPushButton* CommandTextFromCDR = nullptr;
    QPushButton* CommandClearTxtInput = nullptr;
    QPushButton* CommandCDRText = nullptr;

    // The settings the basic operations fill.
    StringWorkParams Params;
    QStringList History;
    int HistoryIndex = -1;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    QWidget* CreateBasicFrame();
    QWidget* CreateRegExpFrame();
    QWidget* CreateRightFrames();
    void CreateTextInputFrame();
    void CreateTableFrame();
    void CreateLoadFrame();
    void CreateFontFrame(QFrame* frame);
    void LayoutSubMatchGrid();
    // The width a heading of the group grid needs to read whole, margins included.
    int SubMatchHeadingWidth(int Col) const;
    void SizeSubMatchColumns();
    // Places the right-hand frames, the load frame and "生成cdr文本" for the window's size.
    void LayOutRightSide();
    // A whole number ≥ 1 of a box, else the box falls back to its default text.
    static int WholeNumberOf(QLineEdit* box, int fallback);
    void SetColorLabel(const QString& Caption, const QColor& Back);
    void CopyGridSelection(bool Cut);
    void PasteIntoGrid();
    void ClearGridSelection();

    // The left column's size over every mode, at least the design's 254 × 640.
    QSize LeftColumnNeed(QWidget* left);
    int narrowWidth() const;
    int wideWidth() const;

    // The group grid's width that its columns leave to its frame and scroll bar.
    static constexpr int kSubMatchGridAllowance = 20;

    QPointer<QWidget> m_panel;
    bool m_tickRewriting = false;
    int m_rightX = 256;  // where the right-hand frames start
    int m_height = 660;
};

} // namespace qv
