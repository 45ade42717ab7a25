// The controls of the action editor, as its table gives them: captions, lists, defaults.
#include "common/B_Excel.h"
#include "common/FlexGrid.h"
#include "vardata/EasyCopyActionList.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv::vardata {

namespace {

// Sets the object name and hands back the same pointer with its own type, so a control can be
// made, named and stored in its typed member in one expression; the names follow the member names,
// with an array index or side letter appended.
template <class W> W* named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

// The list shown in every column choice box: the names ColumnNumToLetter gives for column numbers
// 1 to 100, in that order, so item i of a box is column i + 1. A fresh list is built on each call,
// one per box.
QStringList ColumnLetters() {
    QStringList out;
    out.reserve(100);
    for (int c = 1; c <= 100; ++c)
        out << ColumnNumToLetter(c);
    return out;
}

// A drop-down list whose text can also be typed, filled and showing `text`.
QComboBox* ChoiceBox(QWidget* parent, const QString& name, const QStringList& items, const QString& text = {}) {
    auto* box = named(new QComboBox(parent), name);
    box->setEditable(true);
    box->addItems(items);
    // addItems on an empty box makes its first item current; clearing the index here leaves no
    // item chosen, so the edit shows only `text` (empty by default) rather than the first list
    // entry.
    box->setCurrentIndex(-1);
    box->setEditText(text);
    box->setMinimumContentsLength(6);
    return box;
}

// A 70 × 70 framed box with centred contents for a reference's picture; the document-object
// preview uses the same look at 85 × 85.
QLabel* PreviewBox(QWidget* parent, const QString& name) {
    auto* l = named(new QLabel(parent), name);
    l->setFixedSize(70, 70);
    l->setFrameShape(QFrame::Box);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// A wrapping text line that starts hidden, for a reference preview that shows the reference as
// text in place of a picture.
QLabel* PreviewLabel(QWidget* parent, const QString& name) {
    auto* l = named(new QLabel(parent), name);
    l->setWordWrap(true);
    l->hide();
    return l;
}

} // namespace

// Makes nine checkable 16 × 16 buttons in an exclusive button group, each with its point number as
// group id, stores each at group[point] and names it name plus that number, e.g. "PosChgRefPoint9"
// for the centre; group[0] is left as it was.
QWidget* EasyCopyActionList::PointSquare(QToolButton* (&group)[10], const QString& name) {
    auto* square = named(new QWidget(this), name);
    auto* grid = new QGridLayout(square);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(1);
    auto* buttons = new QButtonGroup(square);
    buttons->setExclusive(true);
    // The host's numbering: top 3, 2, 1; middle 4, 9, 8; bottom 5, 6, 7.
    const int layout[3][3] = {{3, 2, 1}, {4, 9, 8}, {5, 6, 7}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // Grid row r, column c takes layout[r][c]: r = 0, c = 0 gives point 3 at the top left,
            // r = 1, c = 1 gives point 9 in the centre, so group[1] ends up as the top-right
            // button.
            const int point = layout[r][c];
            auto* b = named(new QToolButton(square), name + QString::number(point));
            b->setCheckable(true);
            b->setFixedSize(16, 16);
            // Exclusivity keeps at most one point of a square checked, and the id ties the group's
            // numbering to the host's point numbers.
            buttons->addButton(b, point);
            grid->addWidget(b, r, c);
            group[point] = b;
        }
    // The centre point starts chosen, so every square opens with point 9 checked.
    ChoosePoint(group, 9);
    return square;
}

// The window is one column: the two action-mode radios, the create-object box with its four data
// kinds and their four frames, the change-property box, and OK at the right. None of the mode or
// kind radios is checked here and none of these frames is hidden here.
void EasyCopyActionList::CreateControls() {
    auto* root = new QVBoxLayout(this);
    auto* modes = new QHBoxLayout();
    const char16_t* modeCaptions[2] = {u"创建对象", u"改变属性"};
    for (int i = 0; i < 2; ++i) {
        OptionActionType[i] =
            named(new QRadioButton(QString::fromUtf16(modeCaptions[i]), this), QStringLiteral("OptionActionType%1").arg(i));
        modes->addWidget(OptionActionType[i]);
    }
    modes->addStretch(1);
    root->addLayout(modes);

    FrameCreateShape = named(new QGroupBox(this), QStringLiteral("FrameCreateShape"));
    auto* create = new QVBoxLayout(FrameCreateShape);
    auto* kinds = new QGridLayout();
    const char16_t* kindCaptions[4] = {u"可变文本", u"可变位图", u"二维码/条形码", u"CDR文档内置对象"};
    for (int i = 0; i < 4; ++i) {
        OptionDataType[i] = named(new QRadioButton(QString::fromUtf16(kindCaptions[i]), FrameCreateShape),
                                  QStringLiteral("OptionDataType%1").arg(i));
        // i / 2 and i % 2 lay the four kinds in two rows of two: 0 and 1 on top, 2 and 3 below.
        kinds->addWidget(OptionDataType[i], i / 2, i % 2);
    }
    create->addLayout(kinds);
    FrameText = CreateTextFrame();
    FrameBitmap = CreatePictureFrame();
    FrameCodeShape = CreateCodeFrame();
    FrameCDRShape = CreateObjectFrame();
    // The frames stack in the same order as the kind radios (text, picture, codes, document
    // object), so OptionDataType[i] goes with the i-th frame.
    for (QWidget* f : {FrameText, FrameBitmap, FrameCodeShape, FrameCDRShape})
        create->addWidget(f);
    root->addWidget(FrameCreateShape);

    FrameChangeProperty = named(new QGroupBox(this), QStringLiteral("FrameChangeProperty"));
    auto* property = new QVBoxLayout(FrameChangeProperty);
    property->addWidget(CreatePropertyFrame());
    root->addWidget(FrameChangeProperty);

    CommandOK = named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("CommandOK"));
    auto* ok = new QHBoxLayout();
    ok->addStretch(1);
    ok->addWidget(CommandOK);
    root->addLayout(ok);
    // The window takes its layout's size hint and cannot be resized by the user; as frames are
    // shown or hidden the hint changes and the window follows.
    root->setSizeConstraint(QLayout::SetFixedSize);
}

// GridText gets three columns and only its header row: column 0 has zero width so it takes no
// space, column 1 is titled variable and locked, and column 2 is titled Excel column and offers
// the column list as a drop-down.
QWidget* EasyCopyActionList::CreateTextFrame() {
    auto* frame = named(new QWidget(this), QStringLiteral("FrameText"));
    auto* col = new QVBoxLayout(frame);
    col->setContentsMargins(0, 0, 0, 0);
    Story = named(new QPlainTextEdit(frame), QStringLiteral("Story"));
    Story->setFixedHeight(70);
    col->addWidget(Story);
    auto* buttons = new QHBoxLayout();
    CommandSetRange = named(new QPushButton(QStringLiteral("所选文本可变"), frame), QStringLiteral("CommandSetRange"));
    CommandDelTxt = named(new QPushButton(QStringLiteral("清"), frame), QStringLiteral("CommandDelTxt"));
    buttons->addWidget(CommandSetRange);
    buttons->addWidget(CommandDelTxt);
    buttons->addStretch(1);
    col->addLayout(buttons);
    GridText = named(new FlexGrid(frame), QStringLiteral("GridText"));
    GridText->SetCols(3);
    GridText->SetRows(1);
    GridText->SetColWidth(0, 0);
    GridText->SetColWidth(1, 80);
    GridText->SetColWidth(2, 80);
    GridText->SetCellText(0, 1, QStringLiteral("变量"));
    GridText->SetCellText(0, 2, QStringLiteral("Excel列号"));
    GridText->SetColumnKind(2, FlexGrid::CellKind::ComboBox);
    GridText->SetColumnComboList(2, ColumnLetters());
    GridText->SetColumnLocked(1, true);
    GridText->setFixedHeight(110);
    col->addWidget(GridText);
    auto* limits = new QGridLayout();
    const char16_t* limitCaptions[3] = {u"限制文本对象最大宽度(mm)", u"限制文本对象最大高度(mm)", u"文本可变形"};
    // The three checkboxes stand in rows 0 to 2; the two size edits go beside the first two, so
    // SizeWH[0] sits next to the width limit and SizeWH[1] next to the height limit.
    for (int i = 0; i < 3; ++i) {
        CheckSizeLimit[i] = named(new QCheckBox(QString::fromUtf16(limitCaptions[i]), frame),
                                  QStringLiteral("CheckSizeLimit%1").arg(i));
        limits->addWidget(CheckSizeLimit[i], i, 0);
    }
    for (int i = 0; i < 2; ++i) {
        SizeWH[i] = named(new QLineEdit(frame), QStringLiteral("SizeWH%1").arg(i));
        SizeWH[i]->setFixedWidth(60);
        // Both size edits start hidden, as does the third checkbox below, leaving only the two
        // limit checkboxes visible at first.
        SizeWH[i]->hide();
        limits->addWidget(SizeWH[i], i, 1);
    }
    CheckSizeLimit[2]->hide();
    col->addLayout(limits);
    return frame;
}

// A column box, then the import-way box (external link, embedded), then the scale box (fit inside,
// cover). All three start with no item chosen, since ChoiceBox clears the index.
QWidget* EasyCopyActionList::CreatePictureFrame() {
    auto* frame = named(new QWidget(this), QStringLiteral("FrameBitmap"));
    auto* col = new QVBoxLayout(frame);
    col->setContentsMargins(0, 0, 0, 0);
    auto* data = new QHBoxLayout();
    ComboBitmapData = ChoiceBox(frame, QStringLiteral("ComboBitmapData"), ColumnLetters());
    data->addWidget(new QLabel(QStringLiteral("Excel列号"), frame));
    data->addWidget(ComboBitmapData);
    data->addStretch(1);
    col->addLayout(data);
    auto* type = new QGroupBox(QStringLiteral("位图导入方式"), frame);
    auto* t = new QHBoxLayout(type);
    ComboBitmapType =
        ChoiceBox(type, QStringLiteral("ComboBitmapType"), {QStringLiteral("外部链接图"), QStringLiteral("嵌入图")});
    t->addWidget(ComboBitmapType);
    col->addWidget(type);
    auto* scale = new QGroupBox(QStringLiteral("缩放方式"), frame);
    auto* s = new QGridLayout(scale);
    ComboScaleBMP = ChoiceBox(scale, QStringLiteral("ComboScaleBMP"), {QStringLiteral("内嵌"), QStringLiteral("外包")});
    s->addWidget(ComboScaleBMP, 0, 0, 1, 2);
    // Explanatory rows under the scale box: covering fills the template object's size with no
    // blank margin, fitting inside may leave a blank margin. Their order, cover first, differs
    // from the box's items, where fit inside is index 0.
    const char16_t* notes[2][2] = {{u"外包", u"导入的新图片完全包含模板中的对应对象尺寸，不会出现留白"},
                                   {u"内嵌", u"导入的新图片嵌入到模板中对应对象中，有可能会出现留白"}};
    for (int i = 0; i < 2; ++i) {
        s->addWidget(new QLabel(QString::fromUtf16(notes[i][0]), scale), i + 1, 0, Qt::AlignTop);
        auto* note = new QLabel(QString::fromUtf16(notes[i][1]), scale);
        note->setWordWrap(true);
        note->setMinimumWidth(220);
        s->addWidget(note, i + 1, 1);
    }
    col->addWidget(scale);
    return frame;
}

// The code kind (QRCode, then six barcode kinds), the data column, the colour with its pick
// button, and four QR settings in grid rows 3 to 6.
QWidget* EasyCopyActionList::CreateCodeFrame() {
    auto* frame = named(new QWidget(this), QStringLiteral("FrameCodeShape"));
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(0, 0, 0, 0);
    ComboCodeType = ChoiceBox(frame, QStringLiteral("ComboCodeType"),
                              {QStringLiteral("QRCode"), QStringLiteral("Code128A"), QStringLiteral("Code128B"),
                               QStringLiteral("Code128C"), QStringLiteral("EAN128"), QStringLiteral("Code39"),
                               QStringLiteral("Codabar")});
    ComboCodeData = ChoiceBox(frame, QStringLiteral("ComboCodeData"), ColumnLetters());
    grid->addWidget(ComboCodeType, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Excel列号"), frame), 1, 0);
    grid->addWidget(ComboCodeData, 1, 1);
    auto* colour = new QHBoxLayout();
    CodeColor = named(new QLineEdit(frame), QStringLiteral("CodeColor"));
    CommandGetColor = named(new QPushButton(QStringLiteral("取"), frame), QStringLiteral("CommandGetColor"));
    colour->addWidget(CodeColor, 1);
    colour->addWidget(CommandGetColor);
    grid->addLayout(colour, 2, 0, 1, 2);
    const char16_t* captions[4] = {u"Version版本", u"ECLevel容错率", u"MaskType掩膜样式", u"编码方式"};
    const QStringList lists[4] = {QRVersionItems(), QRLevelItems(), QRMaskItems(), QREncodingItems()};
    const int defaults[4] = {0, 0, 0, 1};
    for (int i = 0; i < 4; ++i) {
        QRSetCombo[i] = ChoiceBox(frame, QStringLiteral("QRSetCombo%1").arg(i), lists[i]);
        // Unlike the other choice boxes, these four start with an item chosen: the first item of
        // the version, error-level and mask lists and the second item of the encoding list.
        QRSetCombo[i]->setCurrentIndex(defaults[i]);
        grid->addWidget(new QLabel(QString::fromUtf16(captions[i]), frame), 3 + i, 0);
        grid->addWidget(QRSetCombo[i], 3 + i, 1);
    }
    return frame;
}

// The data column, the button that marks the selected document objects as variable data, the
// ShpRngIDStr box and a preview enlarged to 85 × 85 from PreviewBox's 70 × 70.
QWidget* EasyCopyActionList::CreateObjectFrame() {
    auto* frame = named(new QWidget(this), QStringLiteral("FrameCDRShape"));
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(0, 0, 0, 0);
    ComboCDRShape = ChoiceBox(frame, QStringLiteral("ComboCDRShape"), ColumnLetters());
    grid->addWidget(new QLabel(QStringLiteral("Excel列号"), frame), 0, 0);
    grid->addWidget(ComboCDRShape, 0, 1);
    CommandApplytoShape = named(new QPushButton(QStringLiteral("圈定所选CDR对象可变数据"), frame),
                                QStringLiteral("CommandApplytoShape"));
    grid->addWidget(CommandApplytoShape, 1, 0, 1, 2);
    ShpRngIDStr = named(new QLineEdit(frame), QStringLiteral("ShpRngIDStr"));
    // Read-only, so its text changes only from code, never by typing.
    ShpRngIDStr->setReadOnly(true);
    grid->addWidget(ShpRngIDStr, 2, 0, 1, 2);
    PicCDRShape = PreviewBox(frame, QStringLiteral("PicCDRShape"));
    PicCDRShape->setFixedSize(85, 85);
    grid->addWidget(PicCDRShape, 3, 0, 1, 2, Qt::AlignLeft);
    return frame;
}

// The frame itself has no object name, only its parts do. It holds the three property kinds (size,
// position, angle) over their three stacked frames, then the list of property lines with buttons
// to add and remove one.
QWidget* EasyCopyActionList::CreatePropertyFrame() {
    auto* frame = new QWidget(this);
    auto* col = new QVBoxLayout(frame);
    col->setContentsMargins(0, 0, 0, 0);
    auto* kinds = new QHBoxLayout();
    const char16_t* captions[3] = {u"尺寸", u"位置", u"角度"};
    for (int i = 0; i < 3; ++i) {
        OptionPropertyType[i] = named(new QRadioButton(QString::fromUtf16(captions[i]), frame),
                                      QStringLiteral("OptionPropertyType%1").arg(i));
        kinds->addWidget(OptionPropertyType[i]);
    }
    kinds->addStretch(1);
    col->addLayout(kinds);
    FrameSize = CreateSizeFrame();
    FramePosition = CreatePositionFrame();
    FrameAngle = named(new QWidget(frame), QStringLiteral("FrameAngle"));
    auto* angle = new QHBoxLayout(FrameAngle);
    angle->setContentsMargins(0, 0, 0, 0);
    // Like TWidth, THeight, SpaceX and SpaceY, the angle box starts with "0" typed in and no list
    // item chosen; the user may type a value or pick a column name.
    ComboAngle = ChoiceBox(FrameAngle, QStringLiteral("ComboAngle"), ColumnLetters(), QStringLiteral("0"));
    angle->addWidget(new QLabel(QStringLiteral("设置角度对应Excel列："), FrameAngle));
    angle->addWidget(ComboAngle);
    angle->addStretch(1);
    for (QWidget* f : {FrameSize, FramePosition, FrameAngle})
        col->addWidget(f);

    col->addWidget(new QLabel(QStringLiteral("点击下列动作查看参数意义"), frame));
    Grid1 = named(new FlexGrid(frame), QStringLiteral("Grid1"));
    Grid1->SetCols(2);
    Grid1->SetRows(1);
    // Grid1 has two columns and just its header row: column 0 has zero width, and column 1, titled
    // action parameters, holds the lines. Editing is off and a click selects the whole row.
    Grid1->SetColWidth(0, 0);
    Grid1->SetColWidth(1, 200);
    Grid1->SetCellText(0, 1, QStringLiteral("动作参数"));
    Grid1->SetColumnLocked(1, true);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1->setFixedHeight(100);
    col->addWidget(Grid1);
    auto* buttons = new QHBoxLayout();
    CommandAddAction = named(new QPushButton(QStringLiteral("加动作"), frame), QStringLiteral("CommandAddAction"));
    CommandDel = named(new QPushButton(QStringLiteral("减动作"), frame), QStringLiteral("CommandDel"));
    buttons->addWidget(CommandAddAction);
    buttons->addWidget(CommandDel);
    buttons->addStretch(1);
    col->addLayout(buttons);
    return frame;
}

// Four size modes, of which the first (given width and height) starts checked; the width and
// height box beside its reference-point square; and the two-object box, which starts hidden.
QWidget* EasyCopyActionList::CreateSizeFrame() {
    auto* frame = named(new QWidget(this), QStringLiteral("FrameSize"));
    auto* col = new QVBoxLayout(frame);
    col->setContentsMargins(0, 0, 0, 0);
    auto* modes = new QGridLayout();
    const char16_t* captions[4] = {u"指定宽高数据", u"指定缩放系数", u"按路径模板改变", u"指定两个对象"};
    for (int i = 0; i < 4; ++i) {
        OptionSetSizeMode[i] = named(new QRadioButton(QString::fromUtf16(captions[i]), frame),
                                     QStringLiteral("OptionSetSizeMode%1").arg(i));
        modes->addWidget(OptionSetSizeMode[i], i / 2, i % 2);
    }
    OptionSetSizeMode[0]->setChecked(true);
    col->addLayout(modes);

    auto* dataRow = new QHBoxLayout();
    FrameSizeData = named(new QGroupBox(QStringLiteral("尺寸"), frame), QStringLiteral("FrameSizeData"));
    auto* data = new QGridLayout(FrameSizeData);
    TWidth = ChoiceBox(FrameSizeData, QStringLiteral("TWidth"), ColumnLetters(), QStringLiteral("0"));
    THeight = ChoiceBox(FrameSizeData, QStringLiteral("THeight"), ColumnLetters(), QStringLiteral("0"));
    data->addWidget(new QLabel(QStringLiteral("宽:"), FrameSizeData), 0, 0);
    data->addWidget(TWidth, 0, 1);
    data->addWidget(new QLabel(QStringLiteral("高:"), FrameSizeData), 1, 0);
    data->addWidget(THeight, 1, 1);
    dataRow->addWidget(FrameSizeData);
    dataRow->addWidget(PointSquare(SizeChgRefPoint, QStringLiteral("SizeChgRefPoint")), 0, Qt::AlignVCenter);
    dataRow->addStretch(1);
    col->addLayout(dataRow);

    FrameTwoShape = named(new QGroupBox(QStringLiteral("指定两个对象"), frame), QStringLiteral("FrameTwoShape"));
    auto* two = new QGridLayout(FrameTwoShape);
    // Pointers to the member pointers let one loop fill both sides: i = 0 writes RefSizeShpA,
    // PicSizeRefA and LabelSizeRefA and uses SizeRefA; i = 1 does the same for the B members.
    QLineEdit** boxes[2] = {&RefSizeShpA, &RefSizeShpB};
    QLabel** pictures[2] = {&PicSizeRefA, &PicSizeRefB};
    QLabel** labels[2] = {&LabelSizeRefA, &LabelSizeRefB};
    const char16_t* names[2] = {u"对象1:", u"对象2:"};
    for (int i = 0; i < 2; ++i) {
        const QString side = i == 0 ? QStringLiteral("A") : QStringLiteral("B");
        auto* box = named(new QLineEdit(FrameTwoShape), QStringLiteral("RefSizeShp") + side);
        box->setReadOnly(true);
        *boxes[i] = box;
        CommandSizeRef[i] =
            named(new QPushButton(QStringLiteral("指定"), FrameTwoShape), QStringLiteral("CommandSizeRef%1").arg(i));
        *pictures[i] = PreviewBox(FrameTwoShape, QStringLiteral("PicSizeRef") + side);
        *labels[i] = PreviewLabel(FrameTwoShape, QStringLiteral("LabelSizeRef") + side);
        // Side A takes grid columns 0 to 2 and side B columns 3 to 5: row 0 has caption, read-only
        // name box and assign button; row 1 the point square with the text label across the next
        // two columns; row 2 the picture under that label.
        const int c = i * 3;
        two->addWidget(new QLabel(QString::fromUtf16(names[i]), FrameTwoShape), 0, c);
        two->addWidget(box, 0, c + 1);
        two->addWidget(CommandSizeRef[i], 0, c + 2);
        two->addWidget(PointSquare(i == 0 ? SizeRefA : SizeRefB, QStringLiteral("SizeRef") + side), 1, c);
        two->addWidget(*labels[i], 1, c + 1, 1, 2);
        two->addWidget(*pictures[i], 2, c + 1, 1, 2);
    }
    // The gap edit starts at 0.5 and sits in row 3, below both sides.
    SizeGap = named(new QLineEdit(QStringLiteral("0.5"), FrameTwoShape), QStringLiteral("SizeGap"));
    SizeGap->setFixedWidth(60);
    two->addWidget(new QLabel(QStringLiteral("对象间隙："), FrameTwoShape), 3, 0, 1, 2);
    two->addWidget(SizeGap, 3, 2);
    // Hidden though its caption matches the fourth size mode, so at the start the size frame shows
    // the modes and the width and height row.
    FrameTwoShape->hide();
    col->addWidget(FrameTwoShape);
    return frame;
}

// The reference object's read-only name with its assign button, its text label across row 1 and
// picture in rows 2 and 3, point squares for the reference object's point and the target object's
// point, the value kind, and the horizontal and vertical boxes.
QWidget* EasyCopyActionList::CreatePositionFrame() {
    auto* frame = named(new QWidget(this), QStringLiteral("FramePosition"));
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(0, 0, 0, 0);
    RefStaticID = named(new QLineEdit(frame), QStringLiteral("RefStaticID"));
    RefStaticID->setReadOnly(true);
    CommandAssignRefShape =
        named(new QPushButton(QStringLiteral("指定"), frame), QStringLiteral("CommandAssignRefShape"));
    grid->addWidget(new QLabel(QStringLiteral("对象名:"), frame), 0, 0);
    grid->addWidget(RefStaticID, 0, 1);
    grid->addWidget(CommandAssignRefShape, 0, 2);
    Picture1 = PreviewBox(frame, QStringLiteral("Picture1"));
    LabelRefPos = PreviewLabel(frame, QStringLiteral("LabelRefPos"));
    grid->addWidget(LabelRefPos, 1, 0, 1, 3);
    grid->addWidget(Picture1, 2, 0, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("参考对象参考点"), frame), 2, 1);
    grid->addWidget(PointSquare(PosChgRefPoint, QStringLiteral("PosChgRefPoint")), 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("目标对象参考点"), frame), 2, 2);
    grid->addWidget(PointSquare(PosChgDesPoint, QStringLiteral("PosChgDesPoint")), 3, 2);
    auto* valueMode = new QHBoxLayout();
    valueMode->addWidget(new QLabel(QStringLiteral("数据类型:"), frame));
    const char16_t* captions[2] = {u"指定值", u"按比例"};
    for (int i = 0; i < 2; ++i) {
        OptionSetPositionValue[i] = named(new QRadioButton(QString::fromUtf16(captions[i]), frame),
                                          QStringLiteral("OptionSetPositionValue%1").arg(i));
        valueMode->addWidget(OptionSetPositionValue[i]);
    }
    // Given value starts checked; the other choice is proportional.
    OptionSetPositionValue[0]->setChecked(true);
    valueMode->addStretch(1);
    grid->addLayout(valueMode, 4, 0, 1, 3);
    SpaceX = ChoiceBox(frame, QStringLiteral("SpaceX"), ColumnLetters(), QStringLiteral("0"));
    SpaceY = ChoiceBox(frame, QStringLiteral("SpaceY"), ColumnLetters(), QStringLiteral("0"));
    auto* spaces = new QHBoxLayout();
    spaces->addWidget(new QLabel(QStringLiteral("横向"), frame));
    spaces->addWidget(SpaceX);
    spaces->addWidget(new QLabel(QStringLiteral("纵向"), frame));
    spaces->addWidget(SpaceY);
    spaces->addStretch(1);
    grid->addLayout(spaces, 5, 0, 1, 3);
    return frame;
}

} // namespace qv::vardata
