// The colour-management window: load, its controls and their wiring, the page switch.
#include "colour/ColorManagement.h"

#include "colour/AngleDial.h"
#include "colour/ColorManagementPictures.h"
#include "colour/ColourLibrary.h"
#include "colour/ToolWindowDoors.h"
#include "common/BoxRule.h"
#include "common/FlexGrid.h"
#include "common/clsFile.h"
#include "host/OpenForms.h"
#include "platform/Door.h"
#include "platform/Twips.h"
#include "platform/core/ProgramFolder.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

using platform::TwipsToPixels;

// Places and sizes in twips, as the window has always been drawn; laid out by Qt
// layouts, which let a control grow to its caption in the program's fonts.
constexpr int kPageWidth = 4335;
constexpr int kGrid1Width = 4335, kGrid1Height = 4815;
constexpr int kVariantSide = 615;
constexpr int kDialSide = 975;
constexpr int kFountainPreviewSide = 1095;
constexpr int kExtractColorSide = 735;
constexpr int kGrid3Width = 1935, kGrid2Width = 2055, kSchemeListHeight = 3135;

QPushButton* button(QWidget* parent, const QString& caption, const char16_t* name) {
    return named(new QPushButton(caption, parent), name);
}

// A page: a column of controls without margins of its own.
QVBoxLayout* pageColumn(QWidget* page) {
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    return column;
}

} // namespace

ColorManagement::ColorManagement(QWidget* parent) : QWidget(parent) {
    setWindowTitle(u"颜色管理"_s);
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    ListLoading = true;
    CreateControls();
    ConnectControls();
    platform::IgnoreErrors([&] { LayOutLibraryGrid(); });
    platform::IgnoreErrors([&] {
        LayOutSchemeList(Grid3);
        LayOutSchemeList(Grid2);
    });
    ColNum->setText(QString::number(LibraryColumns));
    platform::IgnoreErrors([&] {
        const QString root = platform::WorkFolderPath(QString::fromUtf16(platform::WorkFolder::ColorManagement));
        FountainFolder = root + u"/Fountain"_s;
        ColorGroupFolder = root + u"/ColorGroup"_s;
        clsFile files;
        for (const QString& folder : {FountainFolder, ColorGroupFolder})
            if (!files.IsFolderExists(folder)) files.CreatAFolder(folder);
    });
    // Not the first page's table, so that switching to it lists its library.
    CurrentTable = QString::fromUtf16(ColourLibrary::ColorGroupTable);
    ComboCorNum->clear();
    for (int n = 3; n <= 15; ++n) ComboCorNum->addItem(QString::number(n));
    ComboCorNum->setCurrentText(u"5"_s);
    FountainType->clear();
    FountainType->addItems({u"线性"_s, u"射线"_s, u"圆锥"_s, u"方角"_s});
    FountainType->setCurrentIndex(0);
    ListLoading = false;
    SwitchPage(QString::fromUtf16(ColourLibrary::FountainTable));
    adjustSize();
    SetFormTopMost(this, true);
    RegisterToolWindow(this, QString::fromUtf16(FormName));
}

ColorManagement::~ColorManagement() = default;

void ColorManagement::CreateControls() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 0, 4, 4);
    root->setSpacing(4);

    MenuBar = named(new QMenuBar(this), u"MenuBar");
    ShowFountain = MenuBar->addAction(u"渐变"_s);
    ShowFountain->setObjectName(u"ShowFountain"_s);
    ShowColorManage = MenuBar->addAction(u"配色"_s);
    ShowColorManage->setObjectName(u"ShowColorManage"_s);
    root->setMenuBar(MenuBar);

    // Both pages stand in one place; the switch shows one of them.
    FrameFountain = named(CreateFountainPage(), u"FrameFountain");
    FrameColorManage = named(CreateSchemePage(), u"FrameColorManage");
    for (QWidget* page : {FrameFountain, FrameColorManage}) {
        page->setMinimumWidth(TwipsToPixels(kPageWidth));
        root->addWidget(page);
    }
    FrameColorManage->hide();

    auto* libraryRow = new QHBoxLayout;
    Label4 = named(new QLabel(u"列数"_s, this), u"Label4");
    ColNum = named(new QLineEdit(u"8"_s, this), u"ColNum");
    ColNum->setEnabled(false);
    ColNum->setFixedWidth(ColNum->fontMetrics().horizontalAdvance(u"888"_s) + 12);
    Label11 = named(new QLabel(u"右键应用到所选对象"_s, this), u"Label11");
    Label11->setStyleSheet(u"color: rgb(128, 0, 0);"_s);
    DelFountain = named(new QToolButton(this), u"DelFountain");
    DelFountain->setText(u"—"_s);
    DelFountain->setAutoRaise(true);
    libraryRow->addWidget(Label4);
    libraryRow->addWidget(ColNum);
    libraryRow->addStretch(1);
    libraryRow->addWidget(Label11);
    libraryRow->addWidget(DelFountain);
    root->addLayout(libraryRow);

    Grid1 = named(new FlexGrid(this), u"Grid1");
    Grid1->setFixedSize(TwipsToPixels(kGrid1Width), TwipsToPixels(kGrid1Height));
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    Grid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    root->addWidget(Grid1, 0, Qt::AlignHCenter);
    root->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget* ColorManagement::CreateFountainPage() {
    auto* page = new QWidget(this);
    QVBoxLayout* column = pageColumn(page);
    const int variant = TwipsToPixels(kVariantSide);

    Frame1 = named(new QGroupBox(u"均匀转渐变"_s, page), u"Frame1");
    auto* f1 = new QGridLayout(Frame1);
    f1->setContentsMargins(6, 4, 6, 4);
    f1->setSpacing(3);
    Label1 = named(new QLabel(u"亮度渐变："_s, Frame1), u"Label1");
    Label7 = named(new QLabel(u"色相渐变："_s, Frame1), u"Label7");
    f1->addWidget(Label1, 0, 0, 1, 3);
    f1->addWidget(Label7, 0, 3, 1, 3);
    for (int i = 0; i < 6; ++i) {
        auto* b = named(new QToolButton(Frame1), u"CreateFountain");
        b->setProperty("Index", i);
        const QPixmap picture = FountainVariantPicture(i, variant - 6);
        b->setIcon(QIcon(picture));
        b->setIconSize(picture.size());
        b->setFixedSize(variant, variant);
        CreateFountain[size_t(i)] = b;
        f1->addWidget(b, 1, i);
    }
    auto* tolerance = new QHBoxLayout;
    Label8 = named(new QLabel(u"容差："_s, Frame1), u"Label8");
    ColorRC = named(new QScrollBar(Qt::Horizontal, Frame1), u"ColorRC");
    ColorRC->setRange(0, 100);
    ColorRC->setValue(20);
    tolerance->addWidget(Label8);
    tolerance->addWidget(ColorRC, 1);
    f1->addLayout(tolerance, 2, 0, 1, 6);
    column->addWidget(Frame1);

    auto* middle = new QHBoxLayout;
    Frame2 = named(new QGroupBox(u"修改选中对象渐变属性"_s, page), u"Frame2");
    auto* f2 = new QGridLayout(Frame2);
    f2->setContentsMargins(6, 4, 6, 4);
    f2->setSpacing(3);
    Label10 = named(new QLabel(u"渐变类型"_s, Frame2), u"Label10");
    FountainType = named(new QComboBox(Frame2), u"FountainType");
    Label9 = named(new QLabel(u"角度:"_s, Frame2), u"Label9");
    FountainAngle = named(new QLineEdit(u"0"_s, Frame2), u"FountainAngle");
    FountainAngle->setFixedWidth(FountainAngle->fontMetrics().horizontalAdvance(u"360.00"_s) + 12);
    PictureAngle = named(new AngleDial(Frame2), u"PictureAngle");
    PictureAngle->setFixedSize(TwipsToPixels(kDialSide), TwipsToPixels(kDialSide));
    CommandReverseColor = button(Frame2, u"渐变色倒序"_s, u"CommandReverseColor");
    CommandDistribute = button(Frame2, u"均匀分布颜色"_s, u"CommandDistribute");
    f2->addWidget(Label10, 0, 0);
    f2->addWidget(FountainType, 0, 1);
    f2->addWidget(Label9, 1, 0);
    f2->addWidget(FountainAngle, 1, 1);
    f2->addWidget(PictureAngle, 0, 2, 2, 1);
    f2->addWidget(CommandReverseColor, 2, 0, 1, 2);
    f2->addWidget(CommandDistribute, 2, 2);
    middle->addWidget(Frame2, 1);

    auto* previewColumn = new QVBoxLayout;
    PictureFountain = named(new QLabel(page), u"PictureFountain");
    PictureFountain->setFixedSize(TwipsToPixels(kFountainPreviewSide), TwipsToPixels(kFountainPreviewSide));
    PictureFountain->setFrameShape(QFrame::Box);
    PictureFountain->setScaledContents(true);
    previewColumn->addWidget(PictureFountain, 0, Qt::AlignHCenter);
    previewColumn->addStretch(1);
    middle->addLayout(previewColumn);
    column->addLayout(middle);

    auto* commands = new QHBoxLayout;
    CommandCreateFountain = button(page, u"提取渐变"_s, u"CommandCreateFountain");
    CommandApplyFountain = button(page, u"应用渐变"_s, u"CommandApplyFountain");
    commands->addWidget(CommandCreateFountain);
    commands->addWidget(CommandApplyFountain);
    column->addLayout(commands);
    Label2 = named(new QLabel(u"可从多个匀色生成一个渐变"_s, page), u"Label2");
    column->addWidget(Label2);

    auto* saves = new QHBoxLayout;
    CommandSave[0] = button(page, u"保存当前↓"_s, u"CommandSave");
    CommandSave[0]->setProperty("Index", 0);
    Command1 = button(page, u"批量取渐变↓↓"_s, u"Command1");
    saves->addWidget(CommandSave[0]);
    saves->addWidget(Command1);
    column->addLayout(saves);

    Preview = named(new QLabel(page), u"Preview");
    Preview->hide();
    PreviewPicture = BuiltInFountainPreview(TwipsToPixels(kFountainPreviewSide));
    Preview->setPixmap(QPixmap::fromImage(PreviewPicture));
    return page;
}

QWidget* ColorManagement::CreateSchemePage() {
    auto* page = new QWidget(this);
    QVBoxLayout* column = pageColumn(page);

    auto* top = new QHBoxLayout;
    ExtractColor = named(new QLabel(page), u"ExtractColor");
    ExtractColor->setFixedSize(TwipsToPixels(kExtractColorSide), TwipsToPixels(kExtractColorSide));
    ExtractColor->setFrameShape(QFrame::Box);
    ExtractColor->setScaledContents(true);
    ExtractColorPicture = BuiltInPalettePicture(TwipsToPixels(kExtractColorSide));
    ExtractColor->setPixmap(QPixmap::fromImage(ExtractColorPicture));
    Label3 = named(new QLabel(u"色数"_s, page), u"Label3");
    ComboCorNum = named(new QComboBox(page), u"ComboCorNum");
    CommandSave[1] = button(page, u"保存配色"_s, u"CommandSave");
    CommandSave[1]->setProperty("Index", 1);
    ForceCMYK = named(new QCheckBox(u"RGB强制转换CMYK"_s, page), u"ForceCMYK");
    CommandColorMatch = button(page, u"目标色→采样色"_s, u"CommandColorMatch");
    // Beside the palette picture: the colour count over the save button, the CMYK option
    // over the recolouring.
    auto* commands = new QGridLayout;
    commands->setSpacing(3);
    commands->addWidget(Label3, 0, 0);
    commands->addWidget(ComboCorNum, 0, 1);
    commands->addWidget(CommandSave[1], 1, 0, 1, 2);
    commands->addWidget(ForceCMYK, 0, 2);
    commands->addWidget(CommandColorMatch, 1, 2);
    top->addWidget(ExtractColor);
    top->addLayout(commands, 1);
    column->addLayout(top);

    auto* lists = new QGridLayout;
    lists->setHorizontalSpacing(4);
    Label6 = named(new QLabel(u"采样色："_s, page), u"Label6");
    Label5 = named(new QLabel(u"目标色："_s, page), u"Label5");
    // The little buttons of each list: "取", "↑", "↓", "—".
    const auto little = [page](const QString& caption, const char16_t* name, int index) {
        auto* b = named(new QToolButton(page), name);
        b->setText(caption);
        b->setProperty("Index", index);
        b->setAutoRaise(true);
        b->setFont(QFont(u"宋体"_s, 12));
        return b;
    };
    CommandGetColorGroup[0] = little(u"取"_s, u"CommandGetColorGroup", 0);
    CommandGetColorGroup[1] = little(u"取"_s, u"CommandGetColorGroup", 1);
    ColorMove[0] = little(u"↑"_s, u"ColorMove", 0);
    ColorMove[1] = little(u"↓"_s, u"ColorMove", 1);
    ColorMove[2] = little(u"↓"_s, u"ColorMove", 2);
    ColorMove[3] = little(u"↑"_s, u"ColorMove", 3);
    DelRow[0] = little(u"—"_s, u"DelRow", 0);
    DelRow[1] = little(u"—"_s, u"DelRow", 1);
    Grid3 = named(new FlexGrid(page), u"Grid3");
    Grid2 = named(new FlexGrid(page), u"Grid2");
    Grid3->setFixedSize(TwipsToPixels(kGrid3Width), TwipsToPixels(kSchemeListHeight));
    Grid2->setFixedSize(TwipsToPixels(kGrid2Width), TwipsToPixels(kSchemeListHeight));
    for (FlexGrid* g : {Grid3, Grid2}) {
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionMode(QAbstractItemView::ContiguousSelection);
        g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // Each list's caption with its little buttons above it.
    const auto heading = [](QLabel* caption, std::initializer_list<QToolButton*> list) {
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        row->addWidget(caption);
        row->addStretch(1);
        for (QToolButton* b : list) row->addWidget(b);
        return row;
    };
    lists->addLayout(heading(Label6, {CommandGetColorGroup[0], ColorMove[3], ColorMove[2], DelRow[0]}), 0, 0);
    lists->addLayout(heading(Label5, {CommandGetColorGroup[1], ColorMove[0], ColorMove[1], DelRow[1]}), 0, 1);
    lists->addWidget(Grid3, 1, 0);
    lists->addWidget(Grid2, 1, 1);
    column->addLayout(lists);
    column->addStretch(1);
    return page;
}

void ColorManagement::ConnectControls() {
    auto door = [this](auto* sender, auto signal, const QString& name, auto handler) {
        connectDoor(this, sender, signal, name, handler);
    };
    door(ShowFountain, &QAction::triggered, u"渐变"_s, [this] { ShowFountain_Click(); });
    door(ShowColorManage, &QAction::triggered, u"配色"_s, [this] { ShowColorManage_Click(); });
    door(DelFountain, &QToolButton::clicked, u"DelFountain"_s, [this] { DelFountain_Click(); });
    for (int i = 0; i < 2; ++i)
        door(CommandSave[size_t(i)], &QPushButton::clicked, CommandSave[size_t(i)]->text(),
             [this, i] { CommandSave_Click(i); });
    door(Command1, &QPushButton::clicked, u"批量取渐变"_s, [this] { Command1_Click(); });
    for (int i = 0; i < 6; ++i)
        door(CreateFountain[size_t(i)], &QToolButton::clicked, u"CreateFountain"_s, [this, i] {
            if (ApplyBoxRules({FountainAngle})) CreateFountain_Click(i);
        });
    door(CommandCreateFountain, &QPushButton::clicked, u"提取渐变"_s, [this] { CommandCreateFountain_Click(); });
    door(CommandApplyFountain, &QPushButton::clicked, u"应用渐变"_s, [this] { CommandApplyFountain_Click(); });
    door(CommandReverseColor, &QPushButton::clicked, u"渐变色倒序"_s, [this] { CommandReverseColor_Click(); });
    door(CommandDistribute, &QPushButton::clicked, u"均匀分布颜色"_s, [this] { CommandDistribute_Click(); });
    for (int i = 0; i < 2; ++i) {
        door(CommandGetColorGroup[size_t(i)], &QToolButton::clicked, u"取"_s, [this, i] { CommandGetColorGroup_Click(i); });
        door(DelRow[size_t(i)], &QToolButton::clicked, u"DelRow"_s, [this, i] { DelRow_Click(i); });
    }
    for (int i = 0; i < 4; ++i)
        door(ColorMove[size_t(i)], &QToolButton::clicked, u"ColorMove"_s, [this, i] { ColorMove_Click(i); });
    door(CommandColorMatch, &QPushButton::clicked, u"目标色→采样色"_s, [this] { CommandColorMatch_Click(); });
    door(FountainType, &QComboBox::activated, u"FountainType"_s, [this] { FountainType_Click(); });
    door(FountainAngle, &QLineEdit::textChanged, u"FountainAngle"_s, [this] { FountainAngle_Change(); });
    SetBoxRule(FountainAngle, Quietly([this] { FountainAngle_Leave(); }));
    PictureAngle->MouseDown = [this] { PictureAngle_MouseDown(); };
    PictureAngle->MouseMove = [this](double x, double y) { PictureAngle_MouseMove(x, y); };
    PictureAngle->MouseUp = [this](double x, double y) { PictureAngle_MouseUp(x, y); };
    connect(Grid1, &FlexGrid::GridMouseDown, this, [this](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
        platform::RunDoor(u"Grid1"_s, [&] { Grid1_MouseDown(b, x, y); });
    });
}

void ColorManagement::mousePressEvent(QMouseEvent* e) {
    QWidget::mousePressEvent(e);
    platform::RunDoor(u"ColorManagement"_s, [this] { Form_Click(); });
}

void ColorManagement::Form_Click() { SetFormTopMost(this, false); }

void ColorManagement::ShowFountain_Click() { SwitchPage(QString::fromUtf16(ColourLibrary::FountainTable)); }

void ColorManagement::ShowColorManage_Click() { SwitchPage(QString::fromUtf16(ColourLibrary::ColorGroupTable)); }

void ColorManagement::SwitchPage(const QString& Table) {
    const bool fountain = Table == QStringView(ColourLibrary::FountainTable);
    ShowColorManage->setEnabled(fountain);
    ShowFountain->setEnabled(!fountain);
    FrameFountain->setVisible(fountain);
    FrameColorManage->setVisible(!fountain);
    if (CurrentTable != Table) {
        CurrentTable = Table;
        ShowLibraryList();
    }
    SetFormTopMost(this, false);
}

qint32 ColorManagement::FountainTypeNumber() const {
    static const QStringList kTypes{u"线性"_s, u"射线"_s, u"圆锥"_s, u"方角"_s};
    return qint32(kTypes.indexOf(FountainType->currentText()) + 1);
}

} // namespace qv
