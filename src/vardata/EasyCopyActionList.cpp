#include "vardata/EasyCopyActionList.h"

#include "common/B_Math.h"
#include "common/BoxRule.h"
#include "common/DoubleText.h"
#include "common/FlexGrid.h"
#include "platform/Door.h"
#include "platform/Ui.h"
#include "vardata/EasyCopyTemplate.h"
#include "vardata/ModalDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QToolButton>

namespace qv::vardata {

namespace {

// The story box shows paragraphs on lines of their own; the host ends them with CR.
QString StoryToBox(QString story) {
    return story.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}
QString BoxToStory(QString text) {
    return text.replace(QChar(0x2029), u'\r').replace(u'\n', u'\r');
}

void Say(const QString& text) {
    platform::ui().MsgBox(text, platform::vbOKOnly);
}

} // namespace

QString ReferenceLabelText(const QString& text) {
    return text.size() >= 10 ? text.left(10) + QStringLiteral("……") : text;
}

EasyCopyActionList::EasyCopyActionList(QWidget* parent) : FixedDialog(parent) {
    setObjectName(QStringLiteral("EasyCopyActionList"));
    setWindowTitle(QStringLiteral("对象属性变化"));
    CreateControls();
    ConnectControls();
    SetActionType(0);
    SetDataType(0);
    SetPropertyType(0);
}

EasyCopyActionList::~EasyCopyActionList() {
    ModlCDRDOC = {};
}

void EasyCopyActionList::ConnectControls() {
    auto door = [this](QAbstractButton* b, auto handler) {
        connect(b, &QAbstractButton::clicked, this,
                [this, b, handler] { platform::RunDoor(b->text(), [this, handler] { handler(); }); });
    };
    for (int i = 0; i < 2; ++i)
        door(OptionActionType[i], [this, i] { OptionActionType_Click(i); });
    for (int i = 0; i < 4; ++i)
        door(OptionDataType[i], [this, i] { OptionDataType_Click(i); });
    for (int i = 0; i < 3; ++i)
        door(OptionPropertyType[i], [this, i] { OptionPropertyType_Click(i); });
    for (int i = 0; i < 4; ++i)
        door(OptionSetSizeMode[i], [this, i] {
            FrameSizeData->setVisible(i <= 1);
            FrameTwoShape->setVisible(i == 3);
        });
    door(CommandSetRange, [this] { CommandSetRange_Click(); });
    door(CommandDelTxt, [this] { CommandDelTxt_Click(); });
    for (int i = 0; i < 2; ++i) {
        door(CheckSizeLimit[i], [this, i] { CheckSizeLimit_Click(i); });
        SetBoxRule(SizeWH[i], Quietly([this, i] { SizeWH_Change(i); }));
        door(CommandSizeRef[i], [this, i] { CommandSizeRef_Click(i); });
    }
    door(CommandGetColor, [this] { CommandGetColor_Click(); });
    door(CommandApplytoShape, [this] { CommandApplytoShape_Click(); });
    door(CommandAssignRefShape, [this] { CommandAssignRefShape_Click(); });
    door(CommandAddAction, [this] { CommandAddAction_Click(); });
    door(CommandDel, [this] { CommandDel_Click(); });
    door(CommandOK, [this] { CommandOK_Click(); });
    connect(Grid1, &FlexGrid::cellClicked, this,
            [this](int row, int) { platform::RunDoor(windowTitle(), [this, row] { Grid1_Click(row); }); });
}

// ---- Switching ----

void EasyCopyActionList::OptionActionType_Click(int index) {
    FrameCreateShape->setVisible(index == 0);
    FrameChangeProperty->setVisible(index == 1);
}

void EasyCopyActionList::OptionDataType_Click(int index) {
    FrameText->setVisible(index == 0);
    FrameBitmap->setVisible(index == 1);
    FrameCodeShape->setVisible(index == 2);
    FrameCDRShape->setVisible(index == 3);
}

void EasyCopyActionList::OptionPropertyType_Click(int index) {
    FrameSize->setVisible(index == 0);
    FramePosition->setVisible(index == 1);
    FrameAngle->setVisible(index == 2);
}

void EasyCopyActionList::SetActionType(int index) {
    OptionActionType[index]->setChecked(true);
    OptionActionType_Click(index);
}

void EasyCopyActionList::SetDataType(int index) {
    OptionDataType[index]->setChecked(true);
    OptionDataType_Click(index);
}

void EasyCopyActionList::SetPropertyType(int index) {
    OptionPropertyType[index]->setChecked(true);
    OptionPropertyType_Click(index);
}

int EasyCopyActionList::ActionType() const {
    return OptionActionType[1]->isChecked() ? 1 : 0;
}

int EasyCopyActionList::DataType() const {
    for (int i = 0; i < 4; ++i)
        if (OptionDataType[i]->isChecked())
            return i;
    return 0;
}

int EasyCopyActionList::PropertyType() const {
    for (int i = 0; i < 3; ++i)
        if (OptionPropertyType[i]->isChecked())
            return i;
    return 0;
}

int EasyCopyActionList::ChosenPoint(QToolButton* const (&group)[10]) {
    for (int p = 1; p <= 9; ++p)
        if (group[p] && group[p]->isChecked())
            return p;
    return 9;
}

void EasyCopyActionList::ChoosePoint(QToolButton* const (&group)[10], int point) {
    if (point >= 1 && point <= 9 && group[point])
        group[point]->setChecked(true);
}

// ---- The choices and the codec ----

ActionEditorChoices EasyCopyActionList::Choices() const {
    ActionEditorChoices c;
    for (int r = 1; r < GridText->Rows(); ++r)
        c.GridText.append({GridText->CellText(r, 1), GridText->CellText(r, 2)});
    for (int i = 0; i < 2; ++i) {
        c.SizeWH[i] = SizeWH[i]->text();
        c.SizeWHVisible[i] = !SizeWH[i]->isHidden();
    }
    for (int i = 0; i < 3; ++i)
        c.CheckSizeLimit[i] = CheckSizeLimit[i]->isChecked();
    c.DeformVisible = !CheckSizeLimit[2]->isHidden();
    c.ComboBitmapData = ComboBitmapData->currentText();
    c.ComboBitmapType = ComboBitmapType->currentText();
    c.ComboScaleBMP = ComboScaleBMP->currentText();
    c.ComboCodeType = ComboCodeType->currentText();
    c.ComboCodeData = ComboCodeData->currentText();
    c.CodeColor = CodeColor->text();
    for (int i = 0; i < 4; ++i)
        c.QRSetCombo[i].SetText(QRSetCombo[i]->currentText());
    c.ComboCDRShape = ComboCDRShape->currentText();
    c.CDRShapePicBase64 = CDRShapePicBase64;
    c.ShpRngIDStr = ShpRngIDStr->text();
    for (int r = 1; r < Grid1->Rows(); ++r)
        c.Grid1 << Grid1->CellText(r, 1);
    return c;
}

void EasyCopyActionList::ShowChoices(const ActionEditorChoices& c) {
    GridText->SetRows(1 + int(c.GridText.size()));
    for (int i = 0; i < c.GridText.size(); ++i) {
        GridText->SetCellText(i + 1, 1, c.GridText[i].Text);
        GridText->SetCellText(i + 1, 2, c.GridText[i].Column);
    }
    for (int i = 0; i < 2; ++i) {
        SizeWH[i]->setText(c.SizeWH[i]);
        SizeWH[i]->setVisible(c.SizeWHVisible[i]);
    }
    for (int i = 0; i < 3; ++i)
        CheckSizeLimit[i]->setChecked(c.CheckSizeLimit[i]);
    CheckSizeLimit[2]->setVisible(c.DeformVisible);
    ComboBitmapData->setEditText(c.ComboBitmapData);
    ComboBitmapType->setEditText(c.ComboBitmapType);
    ComboScaleBMP->setEditText(c.ComboScaleBMP);
    ComboCodeType->setEditText(c.ComboCodeType);
    ComboCodeData->setEditText(c.ComboCodeData);
    CodeColor->setText(c.CodeColor);
    for (int i = 0; i < 4; ++i) {
        QRSetCombo[i]->setCurrentIndex(c.QRSetCombo[i].ListIndex);
        QRSetCombo[i]->setEditText(c.QRSetCombo[i].Text);
    }
    ComboCDRShape->setEditText(c.ComboCDRShape);
    CDRShapePicBase64 = c.CDRShapePicBase64;
    ShpRngIDStr->setText(c.ShpRngIDStr);
    if (!c.PicCDRShape.isEmpty())
        PicCDRShape->setPixmap(QPixmap(c.PicCDRShape));
    Grid1->SetRows(1 + int(c.Grid1.size()));
    for (int i = 0; i < c.Grid1.size(); ++i)
        Grid1->SetCellText(i + 1, 1, c.Grid1[i]);
}

QString EasyCopyActionList::EncodeStoryRange() const { return vardata::EncodeStoryRange(Choices()); }
QString EasyCopyActionList::EncodeBitmap() const { return vardata::EncodeBitmap(Choices()); }
QString EasyCopyActionList::EncodeCodeData() const { return vardata::EncodeCodeData(Choices()); }
QString EasyCopyActionList::EncodeCDRShapeStr() const { return vardata::EncodeCDRShapeStr(Choices()); }
QString EasyCopyActionList::EncodeActionStr() const { return vardata::EncodeActionStr(Choices()); }

namespace {
// One decoder on the window's choices: the controls change only when it reads the text.
template <class Decode> bool DecodeInto(EasyCopyActionList& w, Decode decode) {
    ActionEditorChoices c = w.Choices();
    if (!decode(c))
        return false;
    w.ShowChoices(c);
    return true;
}
} // namespace

bool EasyCopyActionList::DecodeStoryRange(const QString& t) {
    return DecodeInto(*this, [&](ActionEditorChoices& c) { return vardata::DecodeStoryRange(t, c); });
}
bool EasyCopyActionList::DecodeBitmap(const QString& t) {
    return DecodeInto(*this, [&](ActionEditorChoices& c) { return vardata::DecodeBitmap(t, c); });
}
bool EasyCopyActionList::DecodeQRCodeData(const QString& t) {
    return DecodeInto(*this, [&](ActionEditorChoices& c) { return vardata::DecodeQRCodeData(t, c); });
}
bool EasyCopyActionList::DecodeBarCodeData(const QString& t) {
    return DecodeInto(*this, [&](ActionEditorChoices& c) { return vardata::DecodeBarCodeData(t, c); });
}
bool EasyCopyActionList::DecodeCDRShapeStr(const QString& t) {
    return DecodeInto(*this, [&](ActionEditorChoices& c) {
        return vardata::DecodeCDRShapeStr(t, c, EasyCopyTemplate::WorkFolder());
    });
}
bool EasyCopyActionList::DecodeActionStr(const QString& t) {
    if (!DecodeInto(*this, [&](ActionEditorChoices& c) { return vardata::DecodeActionStr(t, c); }))
        return false;
    if (Grid1->Rows() > 1)
        Grid1_Click(1);
    return true;
}

// ---- The text frame ----

void EasyCopyActionList::SetStory(const QString& story) {
    Story->setPlainText(StoryToBox(story));
}

void EasyCopyActionList::CommandSetRange_Click() {
    const QTextCursor cursor = Story->textCursor();
    const QString piece = BoxToStory(cursor.hasSelection() ? cursor.selectedText() : Story->toPlainText());
    for (int r = 1; r < GridText->Rows(); ++r)
        if (GridText->CellText(r, 1) == piece) {
            Say(QStringLiteral("出现重合变量！"));
            return;
        }
    const int r = GridText->Rows();
    GridText->SetRows(r + 1);
    GridText->SetCellText(r, 1, piece);
    GridText->SetCellText(r, 2, QString());
}

void EasyCopyActionList::CommandDelTxt_Click() {
    const QList<int> rows = SelectedDataRows(GridText);
    if (rows.isEmpty()) {
        GridText->SetRows(1);
        return;
    }
    for (auto r = rows.crbegin(); r != rows.crend(); ++r)
        GridText->RemoveItem(*r);
}

void EasyCopyActionList::CheckSizeLimit_Click(int index) {
    SizeWH[index]->setVisible(CheckSizeLimit[index]->isChecked());
    CheckSizeLimit[2]->setVisible(CheckSizeLimit[0]->isChecked() || CheckSizeLimit[1]->isChecked());
}

void EasyCopyActionList::SizeWH_Change(int index) {
    QString text = FilterNumberText(SizeWH[index]->text(), false, true);
    double value = 0;
    if (!TextToDouble(text, value) || value <= 0)
        text = QStringLiteral("10");
    if (text != SizeWH[index]->text())
        SizeWH[index]->setText(text);
}

// ---- OK ----

void EasyCopyActionList::CommandOK_Click() {
    if (!ApplyBoxRules({SizeWH[0], SizeWH[1]}))
        return;
    if (ActionType() == 1) {
        accept();
        return;
    }
    bool pass = true;
    switch (DataType()) {
    case 0:
        for (int r = 1; r < GridText->Rows(); ++r)
            if (GridText->CellText(r, 2).isEmpty()) {
                Say(QStringLiteral("第") + QString::number(r) +
                    QStringLiteral("行未绑定可变文本区间对应Excel/WPS数据列"));
                pass = false;
            }
        break;
    case 1:
        if (ComboBitmapData->currentText().isEmpty())
            Say(QStringLiteral("请绑定可变位图对应Excel/WPS数据列！"));
        else if (ComboBitmapType->currentText().isEmpty())
            Say(QStringLiteral("请设置位图导入方式！"));
        else if (ComboScaleBMP->currentText().isEmpty())
            Say(QStringLiteral("请设置位图缩放方式！"));
        else
            break;
        pass = false;
        break;
    case 2:
        if (ComboCodeType->currentText().isEmpty())
            Say(QStringLiteral("请设置条形码类型！"));
        else if (ComboCodeData->currentText().isEmpty())
            Say(QStringLiteral("请设置二维码/条形码对应Excel/WPS数据列！"));
        else
            break;
        pass = false;
        break;
    default:
        if (ComboCDRShape->currentText().isEmpty()) {
            Say(QStringLiteral("请绑定对应Excel/WPS列！"));
            pass = false;
        }
        if (ShpRngIDStr->text().isEmpty()) {
            Say(QStringLiteral("请绑定对应Excel/WPS列！"));
            pass = false;
        }
        break;
    }
    if (pass)
        accept();
}

} // namespace qv::vardata
