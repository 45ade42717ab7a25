#pragma once
// "对象属性变化": the action editor of one action row of a variable-data template. The
// variable-data window makes a fresh one per edit (EasyCopy::EditActionRow), sets
// ModlCDRDOC, ShpNameStr (and GridModl, its element grid, for the previews), puts the
// row's text in through a decoder, shows it modally and reads the text back through the
// encoder of the chosen kind. The lines' formats are the codec's (ActionLineCodec.h);
// every encoder and decoder here is one call into it on the window's controls.
//
// Files: EasyCopyActionList.cpp (load, switching, the text frame, OK, codec members),
// EasyCopyActionList_Layout.cpp (the controls), EasyCopyActionList_Pickers.cpp (the colour
// pick, the document objects, the reference pickers and the property lines).
#include "automation/draw/Document.h"
#include "automation/draw/Shape.h"
#include "vardata/ActionLineCodec.h"

#include "vardata/ModalDialogs.h"

#include <QString>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace qv {
class FlexGrid;
}

namespace qv::vardata {

class EasyCopyActionList : public FixedDialog {
    Q_OBJECT
public:
    explicit EasyCopyActionList(QWidget* parent = nullptr);
    ~EasyCopyActionList() override;

    // Set by the caller before the window is shown.
    draw::Document ModlCDRDOC;
    QString ShpNameStr;
    // The variable-data window's element grid, where previews of named elements are looked
    // up (may be null).
    const FlexGrid* GridModl = nullptr;
    // The shape of the element ShpNameStr names on ModlCDRDOC's active page, found as the
    // element click and the batch find it (ElementShape.h: its StaticID in GridModl
    // first, its name second); null for a list of several names, without a document, or
    // when nothing is found. Throws what the host throws.
    draw::Shape ElementShape() const;

    // ---- The codec on the window's controls ----
    QString EncodeStoryRange() const;
    QString EncodeBitmap() const;
    QString EncodeCodeData() const;
    QString EncodeCDRShapeStr() const;
    QString EncodeActionStr() const;
    // Each answers false, with the controls as they were, for a text its line format
    // cannot read.
    bool DecodeStoryRange(const QString& t);
    bool DecodeBitmap(const QString& t);
    bool DecodeQRCodeData(const QString& t);
    bool DecodeBarCodeData(const QString& t);
    bool DecodeCDRShapeStr(const QString& t);
    bool DecodeActionStr(const QString& t);

    // The element's story in the story box (the host's paragraph ends shown as lines).
    void SetStory(const QString& story);

    // The controls' choices as the codec reads them, and back.
    ActionEditorChoices Choices() const;
    void ShowChoices(const ActionEditorChoices& c);

    // ---- Handlers, public so that the caller and the tests press them ----
    void OptionActionType_Click(int index);
    void OptionDataType_Click(int index);
    void OptionPropertyType_Click(int index);
    // Chooses the option and runs its click handler, as the caller does.
    void SetActionType(int index);
    void SetDataType(int index);
    void SetPropertyType(int index);
    int ActionType() const;
    int DataType() const;
    int PropertyType() const;

    void CommandSetRange_Click();
    void CommandDelTxt_Click();
    void CheckSizeLimit_Click(int index);
    void SizeWH_Change(int index);
    void CommandGetColor_Click();
    void CommandApplytoShape_Click();
    void CommandAssignRefShape_Click();
    void CommandSizeRef_Click(int index);
    void CommandAddAction_Click();
    void CommandDel_Click();
    void Grid1_Click(int row);
    void CommandOK_Click();

    // Point buttons 1..9 of a group (index 0 unused); the chosen one, 9 when none.
    static int ChosenPoint(QToolButton* const (&group)[10]);
    static void ChoosePoint(QToolButton* const (&group)[10], int point);

    // ---- Controls ----
    QRadioButton* OptionActionType[2] = {};
    QGroupBox* FrameCreateShape = nullptr;
    QGroupBox* FrameChangeProperty = nullptr;
    QRadioButton* OptionDataType[4] = {};
    QWidget* FrameText = nullptr;
    QWidget* FrameBitmap = nullptr;
    QWidget* FrameCodeShape = nullptr;
    QWidget* FrameCDRShape = nullptr;
    // text
    QPlainTextEdit* Story = nullptr;
    QPushButton* CommandSetRange = nullptr;
    QPushButton* CommandDelTxt = nullptr;
    FlexGrid* GridText = nullptr;
    QCheckBox* CheckSizeLimit[3] = {};
    QLineEdit* SizeWH[2] = {};
    // picture
    QComboBox* ComboBitmapData = nullptr;
    QComboBox* ComboBitmapType = nullptr;
    QComboBox* ComboScaleBMP = nullptr;
    // codes
    QComboBox* ComboCodeType = nullptr;
    QComboBox* ComboCodeData = nullptr;
    QLineEdit* CodeColor = nullptr;
    QPushButton* CommandGetColor = nullptr;
    QComboBox* QRSetCombo[4] = {};
    // document object
    QComboBox* ComboCDRShape = nullptr;
    QPushButton* CommandApplytoShape = nullptr;
    QLineEdit* ShpRngIDStr = nullptr;
    QLabel* PicCDRShape = nullptr;
    QString CDRShapePicBase64;
    // property lines
    QRadioButton* OptionPropertyType[3] = {};
    QWidget* FrameSize = nullptr;
    QWidget* FramePosition = nullptr;
    QWidget* FrameAngle = nullptr;
    FlexGrid* Grid1 = nullptr;
    QPushButton* CommandAddAction = nullptr;
    QPushButton* CommandDel = nullptr;
    // size
    QRadioButton* OptionSetSizeMode[4] = {};
    QGroupBox* FrameSizeData = nullptr;
    QGroupBox* FrameTwoShape = nullptr;
    QComboBox* TWidth = nullptr;
    QComboBox* THeight = nullptr;
    QToolButton* SizeChgRefPoint[10] = {};
    QLineEdit* RefSizeShpA = nullptr;
    QLineEdit* RefSizeShpB = nullptr;
    QPushButton* CommandSizeRef[2] = {};
    QToolButton* SizeRefA[10] = {};
    QToolButton* SizeRefB[10] = {};
    QLabel* PicSizeRefA = nullptr;
    QLabel* PicSizeRefB = nullptr;
    QLabel* LabelSizeRefA = nullptr;
    QLabel* LabelSizeRefB = nullptr;
    QLineEdit* SizeGap = nullptr;
    // position
    QLineEdit* RefStaticID = nullptr;
    QPushButton* CommandAssignRefShape = nullptr;
    QLabel* Picture1 = nullptr;
    QLabel* LabelRefPos = nullptr;
    QToolButton* PosChgRefPoint[10] = {};
    QToolButton* PosChgDesPoint[10] = {};
    QRadioButton* OptionSetPositionValue[2] = {};
    QComboBox* SpaceX = nullptr;
    QComboBox* SpaceY = nullptr;
    // angle
    QComboBox* ComboAngle = nullptr;
    QPushButton* CommandOK = nullptr;

private:
    void CreateControls();
    QWidget* CreateTextFrame();
    QWidget* CreatePictureFrame();
    QWidget* CreateCodeFrame();
    QWidget* CreateObjectFrame();
    QWidget* CreatePropertyFrame();
    QWidget* CreateSizeFrame();
    QWidget* CreatePositionFrame();
    void ConnectControls();
    // The nine point buttons of a group as a 3 × 3 square in the host's numbering.
    QWidget* PointSquare(QToolButton* (&group)[10], const QString& name);

    SizeLineChoices SizeChoices() const;
    PositionLineChoices PositionChoices() const;
    // Puts a property line's fields back into the controls of its kind.
    void ShowPropertyLine(const QString& line);
    // The preview of a reference: the picture of the first selected shape of ModlCDRDOC, or
    // its text in the label. Answers the shape's name; nothing without a selection.
    std::optional<QString> PickReference(QLabel* picture, QLabel* label);
    // The preview of a template element by name from GridModl.
    void ShowElementPreview(const QString& name, QLabel* picture, QLabel* label);
};

// The text of a reference shown in a preview label: the whole text up to 9 characters,
// else its first 10 characters and "……".
QString ReferenceLabelText(const QString& text);

} // namespace qv::vardata
