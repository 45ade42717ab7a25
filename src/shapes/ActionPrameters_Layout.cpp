// The parameters dialog's controls. The dialog starts at its size in twips; the frames
// are laid out so that every caption keeps its width in the program's fonts, and the
// dialog grows to the frame shown.
#include "platform/Twips.h"
#include "shapes/ActionPrameters.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace qv {

namespace {

template <typename W> W* named(W* w, const char* name, int index = -1) {
    w->setObjectName(QString::fromLatin1(name));
    if (index >= 0)
        w->setProperty("Index", index);
    return w;
}

QLineEdit* box(QWidget* parent, const char* name, const QString& text, int minChars, int index = -1) {
    auto* e = named(new QLineEdit(text, parent), name, index);
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(minChars, u'0')) + 12);
    return e;
}

QComboBox* list(QWidget* parent, const char* name, const QString& text) {
    auto* c = named(new QComboBox(parent), name);
    c->setEditable(true);
    c->setEditText(text);
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    c->setMinimumContentsLength(6);
    return c;
}

} // namespace

void ActionPrameters::CreateControls() {
    // One layout tree for the whole dialog, so that showing a frame or a box resizes it at
    // once; it never gets smaller than its size in twips.
    auto* outer = new QVBoxLayout(this);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(4);
    outer->addStrut(platform::TwipsToPixels(WidthTwips) - 12);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addSpacerItem(new QSpacerItem(0, platform::TwipsToPixels(HeightTwips) - 48, QSizePolicy::Fixed,
                                       QSizePolicy::Fixed));
    auto* frames = new QVBoxLayout;
    frames->setContentsMargins(0, 0, 0, 0);
    row->addLayout(frames);
    outer->addLayout(row);
    QWidget* page = this;

    // 随机颜色
    FrameRandomColor = named(new QGroupBox(QStringLiteral("随机颜色"), page), "FrameRandomColor");
    {
        auto* g = new QGridLayout(FrameRandomColor);
        const char16_t* labels[] = {u"C", u"M", u"Y", u"K"};
        const char16_t* seeds[] = {u"20", u"20", u"20", u"5"};
        for (int i = 0; i < 4; ++i) {
            g->addWidget(new QLabel(QString::fromUtf16(labels[i]), FrameRandomColor), 0, 2 * i);
            TextCor[size_t(i)] = box(FrameRandomColor, "TextCor", QString::fromUtf16(seeds[i]), 3, i);
            g->addWidget(TextCor[size_t(i)], 0, 2 * i + 1);
        }
        CheckSeed = named(new QCheckBox(QStringLiteral("使用种子色"), FrameRandomColor), "CheckSeed");
        CheckSeed->setChecked(true);
        g->addWidget(CheckSeed, 1, 0, 1, 4);
        g->addWidget(new QLabel(QStringLiteral("最大容差"), FrameRandomColor), 1, 4, 1, 2);
        CorRC = box(FrameRandomColor, "CorRC", QStringLiteral("20"), 3);
        g->addWidget(CorRC, 1, 6, 1, 2);
    }
    frames->addWidget(FrameRandomColor);

    // 替换对象
    FrameSubstituteShapes = named(new QFrame(page), "FrameSubstituteShapes");
    {
        auto* h = new QHBoxLayout(FrameSubstituteShapes);
        h->setContentsMargins(0, 0, 0, 0);
        FrameScanMethod = named(new QGroupBox(QStringLiteral("目标对象扫描"), FrameSubstituteShapes), "FrameScanMethod");
        auto* scan = new QVBoxLayout(FrameScanMethod);
        OptionScanMethod[1] = named(new QRadioButton(QStringLiteral("按横纵先后"), FrameScanMethod), "OptionScanMethod", 1);
        OptionScanMethod[0] = named(new QRadioButton(QStringLiteral("按路径替换"), FrameScanMethod), "OptionScanMethod", 0);
        OptionScanMethod[1]->setChecked(true);
        scan->addWidget(OptionScanMethod[1]);
        scan->addWidget(OptionScanMethod[0]);
        FrameDistribute = named(new QGroupBox(FrameScanMethod), "FrameDistribute");
        auto* dist = new QGridLayout(FrameDistribute);
        OptionDistribute[0] = named(new QRadioButton(QStringLiteral("等中心距"), FrameDistribute), "OptionDistribute", 0);
        OptionDistribute[1] = named(new QRadioButton(QStringLiteral("等间距"), FrameDistribute), "OptionDistribute", 1);
        OptionDistribute[0]->setChecked(true);
        dist->addWidget(OptionDistribute[0], 0, 0, 1, 3);
        dist->addWidget(OptionDistribute[1], 1, 0, 1, 3);
        Label5 = named(new QLabel(QStringLiteral("间距"), FrameDistribute), "Label5");
        Label5->setMinimumWidth(Label5->fontMetrics().horizontalAdvance(QStringLiteral("中心距")));
        TextGap = box(FrameDistribute, "TextGap", QStringLiteral("5"), 4);
        dist->addWidget(Label5, 2, 0);
        dist->addWidget(TextGap, 2, 1);
        dist->addWidget(new QLabel(QStringLiteral("mm"), FrameDistribute), 2, 2);
        FrameDistribute->hide();
        scan->addWidget(FrameDistribute);
        FrameSizeChange = named(new QGroupBox(QStringLiteral("与目标对象尺寸"), FrameScanMethod), "FrameSizeChange");
        auto* sizes = new QVBoxLayout(FrameSizeChange);
        const char16_t* sizeNames[] = {u"变形缩放", u"内嵌", u"外包"};
        for (int i = 0; i < 3; ++i) {
            OptionChangeSize[size_t(i)] =
                named(new QRadioButton(QString::fromUtf16(sizeNames[i]), FrameSizeChange), "OptionChangeSize", i);
            sizes->addWidget(OptionChangeSize[size_t(i)]);
        }
        OptionChangeSize[1]->setChecked(true);
        scan->addWidget(FrameSizeChange);
        h->addWidget(FrameScanMethod);

        auto* right = new QVBoxLayout;
        FrameReplaceOrder = named(new QGroupBox(QStringLiteral("替换对象"), FrameSubstituteShapes), "FrameReplaceOrder");
        auto* order = new QVBoxLayout(FrameReplaceOrder);
        OptionRandom[1] = named(new QRadioButton(QStringLiteral("顺序"), FrameReplaceOrder), "OptionRandom", 1);
        OptionRandom[0] = named(new QRadioButton(QStringLiteral("随机"), FrameReplaceOrder), "OptionRandom", 0);
        OptionRandom[1]->setChecked(true);
        order->addWidget(OptionRandom[1]);
        order->addWidget(OptionRandom[0]);
        right->addWidget(FrameReplaceOrder);
        CheckRotate = named(new QCheckBox(QStringLiteral("自动旋转"), FrameSubstituteShapes), "CheckRotate");
        CheckDelOriShp = named(new QCheckBox(QStringLiteral("删除原对象"), FrameSubstituteShapes), "CheckDelOriShp");
        right->addWidget(CheckRotate);
        right->addWidget(CheckDelOriShp);
        right->addStretch();
        h->addLayout(right);
    }
    frames->addWidget(FrameSubstituteShapes);

    // 统一尺寸 and 图片置入裁剪框
    FrameChangeSize = named(new QFrame(page), "FrameChangeSize");
    {
        auto* g = new QGridLayout(FrameChangeSize);
        g->setContentsMargins(0, 0, 0, 0);
        FrameRefPoint = named(new QGroupBox(QStringLiteral("参考点"), FrameChangeSize), "FrameRefPoint");
        auto* grid = new QGridLayout(FrameRefPoint);
        for (int i = 0; i < 9; ++i) {
            OptionRefPoint[size_t(i)] = named(new QRadioButton(FrameRefPoint), "OptionRefPoint", i);
            grid->addWidget(OptionRefPoint[size_t(i)], i / 3, i % 3);
        }
        OptionRefPoint[4]->setChecked(true);
        g->addWidget(FrameRefPoint, 0, 0, 2, 1);

        FrameSetSize = named(new QFrame(FrameChangeSize), "FrameSetSize");
        auto* set = new QGridLayout(FrameSetSize);
        set->setContentsMargins(0, 0, 0, 0);
        OptionSetSizeMode[0] = named(new QRadioButton(QStringLiteral("指定宽高"), FrameSetSize), "OptionSetSizeMode", 0);
        OptionSetSizeMode[1] =
            named(new QRadioButton(QStringLiteral("指定缩放系数"), FrameSetSize), "OptionSetSizeMode", 1);
        OptionSetSizeMode[0]->setChecked(true);
        CommandGetsize = named(new QPushButton(QStringLiteral("取"), FrameSetSize), "CommandGetsize");
        CommandGetsize->setAutoDefault(false);
        set->addWidget(OptionSetSizeMode[0], 0, 0);
        set->addWidget(OptionSetSizeMode[1], 1, 0);
        set->addWidget(CommandGetsize, 0, 1, 2, 1);
        FrameTargetSize = named(new QGroupBox(QStringLiteral("目标尺寸"), FrameSetSize), "FrameTargetSize");
        auto* target = new QGridLayout(FrameTargetSize);
        LabelWidth = named(new QLabel(QStringLiteral("宽:"), FrameTargetSize), "LabelWidth");
        TWidth = box(FrameTargetSize, "TWidth", QString(), 6);
        LabelHeight = named(new QLabel(QStringLiteral("高:"), FrameTargetSize), "LabelHeight");
        THeight = box(FrameTargetSize, "THeight", QString(), 6);
        target->addWidget(LabelWidth, 0, 0);
        target->addWidget(TWidth, 0, 1);
        target->addWidget(LabelHeight, 1, 0);
        target->addWidget(THeight, 1, 1);
        LabelWidth->hide(), TWidth->hide(), LabelHeight->hide(), THeight->hide();
        set->addWidget(FrameTargetSize, 0, 2, 2, 1);
        FrameSetSize->hide();
        g->addWidget(FrameSetSize, 0, 1);

        auto* scale = new QGridLayout;
        const char16_t* scaleNames[] = {u"等宽等比", u"等高等比", u"内嵌等比", u"外包等比", u"只变宽", u"只变高", u"变宽高"};
        for (int i = 0; i < 7; ++i) {
            OptionScale[size_t(i)] =
                named(new QRadioButton(QString::fromUtf16(scaleNames[i]), FrameChangeSize), "OptionScale", i);
            scale->addWidget(OptionScale[size_t(i)], i / 4, i % 4);
        }
        OptionScale[6]->setChecked(true);
        g->addLayout(scale, 1, 1);
        CheckAutoRotate =
            named(new QCheckBox(QStringLiteral("当对象与目标尺寸方向不同时自动旋转"), FrameChangeSize), "CheckAutoRotate");
        g->addWidget(CheckAutoRotate, 2, 0, 1, 2);
    }
    frames->addWidget(FrameChangeSize);

    // 顺序编号
    FrameNumbering = named(new QFrame(page), "FrameNumbering");
    {
        auto* g = new QGridLayout(FrameNumbering);
        g->setContentsMargins(0, 0, 0, 0);
        TextBefore = box(FrameNumbering, "TextBefore", QStringLiteral("前缀"), 6);
        g->addWidget(TextBefore, 0, 0, 1, 2);
        g->addWidget(new QLabel(QStringLiteral("长度"), FrameNumbering), 0, 2);
        TextLong = box(FrameNumbering, "TextLong", QStringLiteral("1"), 2);
        g->addWidget(TextLong, 0, 3);
        TextAfter = box(FrameNumbering, "TextAfter", QStringLiteral("后缀"), 6);
        g->addWidget(TextAfter, 0, 4, 1, 2);
        g->addWidget(new QLabel(QStringLiteral("创建位置："), FrameNumbering), 1, 0);
        TextPosition = list(FrameNumbering, "TextPosition", QString());
        g->addWidget(TextPosition, 1, 1, 1, 3);
        g->addWidget(new QLabel(QStringLiteral("起始编号"), FrameNumbering), 1, 4);
        TextStart = box(FrameNumbering, "TextStart", QStringLiteral("1"), 4);
        g->addWidget(TextStart, 1, 5);
        Emit[0] = named(new QCheckBox(QStringLiteral("4"), FrameNumbering), "Emit", 0);
        Emit[1] = named(new QCheckBox(QStringLiteral("其它"), FrameNumbering), "Emit", 1);
        TextEmit = box(FrameNumbering, "TextEmit", QString(), 3);
        EmitLast = named(new QCheckBox(QStringLiteral("尾号排除"), FrameNumbering), "EmitLast");
        EmitMiddle = named(new QCheckBox(QStringLiteral("中间排除"), FrameNumbering), "EmitMiddle");
        g->addWidget(Emit[0], 2, 0);
        g->addWidget(Emit[1], 2, 1);
        g->addWidget(TextEmit, 2, 2, 1, 2);
        g->addWidget(EmitLast, 2, 4);
        g->addWidget(EmitMiddle, 2, 5);
        AZNum = named(new QCheckBox(QStringLiteral("AZ形式"), FrameNumbering), "AZNum");
        VerticalNumbering = named(new QCheckBox(QStringLiteral("纵向优先"), FrameNumbering), "VerticalNumbering");
        g->addWidget(AZNum, 3, 0, 1, 2);
        g->addWidget(VerticalNumbering, 3, 2, 1, 3);
    }
    frames->addWidget(FrameNumbering);

    // 设置角度
    FrameRotate = named(new QGroupBox(QStringLiteral("旋转"), page), "FrameRotate");
    {
        auto* h = new QHBoxLayout(FrameRotate);
        h->addWidget(new QLabel(QStringLiteral("新角度"), FrameRotate));
        Angle = box(FrameRotate, "Angle", QString(), 8);
        h->addWidget(Angle);
        CommandGetRotation = named(new QPushButton(QStringLiteral("取"), FrameRotate), "CommandGetRotation");
        CommandGetRotation->setAutoDefault(false);
        h->addWidget(CommandGetRotation);
        h->addStretch();
    }
    frames->addWidget(FrameRotate);

    // 设置矩形角半径 and 圆角/扇形角/倒角
    FrameRect = named(new QGroupBox(QStringLiteral("角设置"), page), "FrameRect");
    {
        auto* h = new QHBoxLayout(FrameRect);
        CornerType = list(FrameRect, "CornerType", QStringLiteral("圆角"));
        h->addWidget(CornerType);
        h->addWidget(new QLabel(QStringLiteral("半径"), FrameRect));
        CornerRound = box(FrameRect, "CornerRound", QStringLiteral("50"), 4);
        h->addWidget(CornerRound);
        h->addWidget(new QLabel(QStringLiteral("mm"), FrameRect));
        h->addStretch();
    }
    frames->addWidget(FrameRect);

    // 转换位图 and 转换裁剪框内部位图
    FrameConvertBMP = named(new QGroupBox(QStringLiteral("转换位图"), page), "FrameConvertBMP");
    {
        auto* g = new QGridLayout(FrameConvertBMP);
        g->addWidget(new QLabel(QStringLiteral("分辨率:"), FrameConvertBMP), 0, 0);
        Resolution = box(FrameConvertBMP, "Resolution", QStringLiteral("300"), 5);
        g->addWidget(Resolution, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("色彩模式"), FrameConvertBMP), 0, 2);
        ColorMode = list(FrameConvertBMP, "ColorMode", QStringLiteral("CMYK"));
        g->addWidget(ColorMode, 0, 3);
        CheckTransparent = named(new QCheckBox(QStringLiteral("透明背景"), FrameConvertBMP), "CheckTransparent");
        CheckAntiAliasing = named(new QCheckBox(QStringLiteral("光滑处理"), FrameConvertBMP), "CheckAntiAliasing");
        CheckDithered = named(new QCheckBox(QStringLiteral("抖动(递色处理)"), FrameConvertBMP), "CheckDithered");
        CheckICC = named(new QCheckBox(QStringLiteral("应用ICC"), FrameConvertBMP), "CheckICC");
        CheckOverprintBlack = named(new QCheckBox(QStringLiteral("叠印黑色"), FrameConvertBMP), "CheckOverprintBlack");
        Overprintblacklimit = box(FrameConvertBMP, "Overprintblacklimit", QStringLiteral("95"), 3);
        g->addWidget(CheckTransparent, 1, 0, 1, 2);
        g->addWidget(CheckAntiAliasing, 1, 2, 1, 2);
        g->addWidget(CheckDithered, 2, 0, 1, 2);
        g->addWidget(CheckICC, 2, 2, 1, 2);
        g->addWidget(CheckOverprintBlack, 3, 0, 1, 2);
        g->addWidget(Overprintblacklimit, 3, 2);
    }
    frames->addWidget(FrameConvertBMP);
    frames->addStretch();

    // Each set of options is a group of its own: Qt's automatic exclusivity would join the
    // options of frames nested in one another.
    auto group = [this](auto& options) {
        auto* g = new QButtonGroup(this);
        for (size_t i = 0; i < options.size(); ++i)
            g->addButton(options[i], int(i));
    };
    group(OptionScanMethod);
    group(OptionDistribute);
    group(OptionChangeSize);
    group(OptionRandom);
    group(OptionRefPoint);
    group(OptionSetSizeMode);
    group(OptionScale);
    // The defaults again, now that each set unticks only its own.
    for (QRadioButton* on : {OptionScanMethod[1], OptionDistribute[0], OptionChangeSize[1], OptionRandom[1],
                             OptionRefPoint[4], OptionSetSizeMode[0], OptionScale[6]})
        on->setChecked(true);

    for (QWidget* f : std::initializer_list<QWidget*>{FrameRandomColor, FrameSubstituteShapes, FrameChangeSize,
                                                      FrameNumbering, FrameRotate, FrameRect, FrameConvertBMP})
        f->hide();

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    CommandFinish = named(new QPushButton(QStringLiteral("OK"), this), "CommandFinish");
    // Return presses OK only from the angle box.
    CommandFinish->setAutoDefault(false);
    bottom->addWidget(CommandFinish);
    outer->addLayout(bottom);
}

} // namespace qv
