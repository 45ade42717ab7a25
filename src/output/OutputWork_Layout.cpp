// The controls of the export window, top to bottom.
#include "output/OutputWork.h"

#include "automation/draw/NativeFile.h"
#include "common/FlexGrid.h"
#include "output/OrderFrame.h"
#include "output/OutputProduct.h"
#include "platform/Twips.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv {

using namespace Qt::StringLiterals;

namespace {

template <typename T>
T* named(T* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

QPushButton* smallButton(const QString& caption, const QString& name, QWidget* parent) {
    auto* b = named(new QPushButton(caption, parent), name);
    b->setFixedWidth(28);
    return b;
}

} // namespace

void OutputWork::buildControls() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(4);

    auto* settings = new QGridLayout;
    settings->setHorizontalSpacing(4);
    settings->setVerticalSpacing(4);
    outer->addLayout(settings);

    OutputDPI = named(new QComboBox(this), u"OutputDPI"_s);
    OutputDPI->addItems({u"300"_s, u"200"_s, u"150"_s, u"100"_s, u"70"_s});
    OutputDPI->setCurrentText(u"150"_s);
    OuputColor = named(new QComboBox(this), u"OuputColor"_s);
    OuputColor->addItems({u"RGB"_s, u"CMYK"_s});
    OuputColor->setCurrentText(u"CMYK"_s);
    TextScalePara = named(new QLineEdit(u"1"_s, this), u"TextScalePara"_s);
    OuputType = named(new QComboBox(this), u"OuputType"_s);
    OuputType->setEditable(true);
    // The drawing program's type is the host's native one.
    OuputType->addItems({u".tif"_s, QString::fromUtf16(draw::NativeExtension), u".jpg"_s, u".plt"_s});
    OuputType->setCurrentText(u".jpg"_s);

    settings->addWidget(new QLabel(u"DPI"_s, this), 0, 0);
    settings->addWidget(OutputDPI, 0, 1);
    settings->addWidget(new QLabel(u"色彩"_s, this), 0, 2);
    settings->addWidget(OuputColor, 0, 3);
    settings->addWidget(new QLabel(u"缩放"_s, this), 1, 0);
    settings->addWidget(TextScalePara, 1, 1);
    settings->addWidget(new QLabel(u"格式"_s, this), 1, 2);
    settings->addWidget(OuputType, 1, 3);

    OutputPath = named(new QComboBox(this), u"OutputPath"_s);
    OutputPath->setEditable(true);
    OutputPath->setInsertPolicy(QComboBox::NoInsert);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(OutputPath, 1);
    const QString pathCaptions[3] = {u"＋"_s, u"-"_s, u"○"_s};
    for (size_t i = 0; i < CommandSetPath.size(); ++i) {
        CommandSetPath[i] = smallButton(pathCaptions[i], u"CommandSetPath"_s, this);
        pathRow->addWidget(CommandSetPath[i]);
    }
    settings->addWidget(new QLabel(u"路径"_s, this), 2, 0);
    settings->addLayout(pathRow, 2, 1, 1, 3);

    CommandGetName = named(new QPushButton(u"取名"_s, this), u"CommandGetName"_s);
    PicName = named(new QLineEdit(this), u"PicName"_s);
    settings->addWidget(CommandGetName, 3, 0);
    settings->addWidget(PicName, 3, 1, 1, 3);

    TextMateria = named(new QComboBox(this), u"TextMateria"_s);
    TextMateria->setEditable(true);
    TextMateria->setInsertPolicy(QComboBox::NoInsert);
    auto* materialRow = new QHBoxLayout;
    materialRow->addWidget(TextMateria, 1);
    const QString materialCaptions[2] = {u"＋"_s, u"-"_s};
    for (size_t i = 0; i < CommandSaveMaterialToDataBase.size(); ++i) {
        CommandSaveMaterialToDataBase[i] = smallButton(materialCaptions[i], u"CommandSaveMaterialToDataBase"_s, this);
        materialRow->addWidget(CommandSaveMaterialToDataBase[i]);
    }
    settings->addWidget(new QLabel(u"材料"_s, this), 4, 0);
    settings->addLayout(materialRow, 4, 1, 1, 3);

    AddFileNameToPic = named(new QCheckBox(u"输出图片底端加文件信息"_s, this), u"AddFileNameToPic"_s);
    settings->addWidget(AddFileNameToPic, 5, 0, 1, 4);

    m_methodGroup = new QButtonGroup(this);
    auto* methodRow = new QHBoxLayout;
    const QString methods[2] = {u"预览输出"_s, u"下单输出"_s};
    for (size_t i = 0; i < OptionOutputMethod.size(); ++i) {
        OptionOutputMethod[i] = named(new QRadioButton(methods[i], this), u"OptionOutputMethod"_s);
        m_methodGroup->addButton(OptionOutputMethod[i], int(i));
        methodRow->addWidget(OptionOutputMethod[i]);
    }
    OutputFile = named(new QPushButton(u"导出"_s, this), u"OutputFile"_s);
    methodRow->addWidget(OutputFile, 1);
    outer->addLayout(methodRow);

    // The preview frame.
    FramePreview = named(new QGroupBox(this), u"FramePreview"_s);
    auto* preview = new QVBoxLayout(FramePreview);
    auto* previewTop = new QHBoxLayout;
    LabelPreview = new QLabel(u"可将图片拖拽到下列表格："_s, FramePreview);
    previewTop->addWidget(LabelPreview, 1);
    const QString adjust[3] = {u"↑"_s, u"↓"_s, u"－"_s};
    for (size_t i = 0; i < AdjustBtn.size(); ++i) {
        AdjustBtn[i] = smallButton(adjust[i], u"AdjustBtn"_s, FramePreview);
        previewTop->addWidget(AdjustBtn[i]);
    }
    preview->addLayout(previewTop);
    Grid1 = named(new FlexGrid(FramePreview), u"Grid1"_s);
    Grid1->setMinimumHeight(platform::TwipsToPixels(4500));
    preview->addWidget(Grid1, 1);
    auto* pdfRow = new QHBoxLayout;
    auto* combineGroup = new QButtonGroup(FramePreview);
    const QString combine[2] = {u"合并PDF"_s, u"单独PDF"_s};
    for (size_t i = 0; i < OptionCombine.size(); ++i) {
        OptionCombine[i] = named(new QRadioButton(combine[i], FramePreview), u"OptionCombine"_s);
        combineGroup->addButton(OptionCombine[i], int(i));
        pdfRow->addWidget(OptionCombine[i]);
    }
    OptionCombine[0]->setChecked(true);
    CommandCombinePDFSel = named(new QPushButton(u"选中图片->PDF"_s, FramePreview), u"CommandCombinePDFSel"_s);
    CommandCombinePDFAll = named(new QPushButton(u"全部->PDF"_s, FramePreview), u"CommandCombinePDFAll"_s);
    pdfRow->addWidget(CommandCombinePDFSel);
    pdfRow->addWidget(CommandCombinePDFAll);
    preview->addLayout(pdfRow);
    outer->addWidget(FramePreview, 1);

    // The order frame, hidden until order output is chosen.
    FrameOrder = named(new OrderFrame(this), u"FrameOrder"_s);
    FrameOrder->hide();
    outer->addWidget(FrameOrder, 1);

    // The progress strip: a label whose width shows the progress, outside the layouts.
    auto* strip = new QWidget(this);
    strip->setFixedHeight(6);
    ProgressBar = named(new QLabel(strip), u"ProgressBar"_s);
    ProgressBar->setGeometry(0, 0, platform::TwipsToPixels(ProgressFullWidth), 6);
    ProgressBar->setAutoFillBackground(true);
    ProgressBar->setStyleSheet(u"background-color: #2a7de1;"_s);
    outer->addWidget(strip);

    setMinimumWidth(platform::TwipsToPixels(ProgressFullWidth) + 12);
}

} // namespace qv
