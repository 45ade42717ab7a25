// The select-same window's controls and their places. The window's own size is kept in
// twips, as it has always been given; everything inside is placed in pixels.
#include "common/FlexGrid.h"
#include "platform/Twips.h"
#include "shapes/SelectSame.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

namespace qv {

namespace {
using platform::TwipsToPixels;

// The window's outer size in twips. It is converted once in CreateControls, and the frames, grids
// and status label are sized from the result.
constexpr int kWidthTwips = 5100;
constexpr int kHeightTwips = 8820;
constexpr int kLabelProTwips = 4575;
// Pixel height reserved for the menu bar above the two frames.
constexpr int kMenuHeight = 24;
// Pixel height of the status label strip below the frames.
constexpr int kLabelHeight = 20;

// Names and positions a widget and hands back the same pointer with its own type, so each call can
// be assigned straight to a typed member. Widgets that a layout manages get 0, 0, 0, 0, because
// the layout overrides that geometry.
template <typename W>
W* place(W* w, const char16_t* name, int x, int y, int width, int height) {
    w->setObjectName(QString::fromUtf16(name));
    w->setGeometry(x, y, width, height);
    return w;
}
} // namespace

void SelectSame::CreateControls() {
    const int width = TwipsToPixels(kWidthTwips);
    const int height = TwipsToPixels(kHeightTwips);
    // The size is fixed, so the pixel positions worked out below from width and height stay valid.
    setFixedSize(width, height);

    MenuBar = place(new QMenuBar(this), u"MenuBar", 0, 0, width, kMenuHeight);
    EnhancedSelection = MenuBar->addAction(QStringLiteral("增强选择"));
    EnhancedSelection->setObjectName(QStringLiteral("EnhancedSelection"));
    DoRepeat = MenuBar->addAction(QStringLiteral("批量操作"));
    DoRepeat->setObjectName(QStringLiteral("DoRepeat"));

    const int frameTop = kMenuHeight + 2;
    // The frames take everything between the menu and the status label, less 8 px of gaps. For
    // example, if the height converts to 588, this gives 588 - 26 - 20 - 8 = 534.
    const int frameHeight = height - frameTop - kLabelHeight - 8;
    // Both frames share one rectangle and one object name. They are told apart only by their
    // "Index" property.
    for (int i = 0; i < 2; ++i) {
        FrameSelect[i] = place(new QFrame(this), u"FrameSelect", 4, frameTop, width - 8, frameHeight);
        FrameSelect[i]->setProperty("Index", i);
        FrameSelect[i]->setFrameShape(QFrame::StyledPanel);
    }
    // Frame width, halved for the two buttons. For example, with inner = 332, the buttons are 157
    // px wide at x = 6 and x = 169, leaving 6 px at each edge and between them.
    const int inner = width - 8;

    QFrame* page = FrameSelect[0];
    CommandGet = place(new QPushButton(QStringLiteral("取所选对象属性"), page), u"CommandGet", 6, 6, inner / 2 - 9, 28);
    CommandSel =
        place(new QPushButton(QStringLiteral("选择相似对象"), page), u"CommandSel", inner / 2 + 3, 6, inner / 2 - 9, 28);
    // This is CheckGroup index 1, on the attribute page. Index 0 of the same name sits on the
    // batch page below.
    CheckGroup[1] = place(new QCheckBox(QStringLiteral("检查群组"), page), u"CheckGroup", 8, 40, 100, 22);
    CheckGroup[1]->setProperty("Index", 1);
    CheckSelFather = place(new QCheckBox(QStringLiteral("选中父对象"), page), u"CheckSelFather", 116, 40, 110, 22);
    Grid1 = place(new FlexGrid(page), u"Grid1", 4, 68, inner - 8, frameHeight - 72);
    // The condition list starts hidden at a placeholder size. Its place and width are set each
    // time it is shown.
    ConditionList = place(new QListWidget(page), u"ConditionList", 0, 0, 60, 140);
    ConditionList->hide();

    // The batch page: the operation list above, the page range and the run below, laid
    // out so that each caption keeps its width.
    auto* panel = new QWidget(FrameSelect[1]);
    auto* g = new QGridLayout(panel);
    g->setContentsMargins(0, 0, 0, 0);
    AllPage = place(new QCheckBox(QStringLiteral("页面范围从"), panel), u"AllPage", 0, 0, 0, 0);
    g->addWidget(AllPage, 0, 0);
    for (int i = 0; i < 2; ++i) {
        ComboPage[i] = place(new QComboBox(panel), u"ComboPage", 0, 0, 0, 0);
        ComboPage[i]->setProperty("Index", i);
        ComboPage[i]->setEditable(true);
        ComboPage[i]->setEditText(QStringLiteral("1"));
        ComboPage[i]->setEnabled(false);
        // Keeps each page box wide enough for four characters even though the layout could shrink
        // it.
        ComboPage[i]->setMinimumContentsLength(4);
    }
    LabelPageTo = place(new QLabel(QStringLiteral("至"), panel), u"LabelPageTo", 0, 0, 0, 0);
    g->addWidget(ComboPage[0], 0, 1);
    g->addWidget(LabelPageTo, 0, 2, Qt::AlignCenter);
    g->addWidget(ComboPage[1], 0, 3);
    LabelDoSel = place(new QLabel(QStringLiteral("对每一页执行增强选择："), panel), u"LabelDoSel", 0, 0, 0, 0);
    g->addWidget(LabelDoSel, 1, 0, 1, 2);
    OptionDoSel[0] = place(new QRadioButton(QStringLiteral("√"), panel), u"OptionDoSel", 0, 0, 0, 0);
    OptionDoSel[1] = place(new QRadioButton(QStringLiteral("×"), panel), u"OptionDoSel", 0, 0, 0, 0);
    OptionDoSel[0]->setProperty("Index", 0);
    OptionDoSel[1]->setProperty("Index", 1);
    // The two options share the panel as parent. Checking the second one here makes it the
    // starting choice.
    OptionDoSel[1]->setChecked(true);
    g->addWidget(OptionDoSel[0], 1, 2);
    g->addWidget(OptionDoSel[1], 1, 3);
    CheckGroup[0] = place(new QCheckBox(QStringLiteral("检查群组"), panel), u"CheckGroup", 0, 0, 0, 0);
    CheckGroup[0]->setProperty("Index", 0);
    g->addWidget(CheckGroup[0], 2, 0);
    CommandDoAction = place(new QPushButton(QStringLiteral("执行"), panel), u"CommandDoAction", 0, 0, 0, 0);
    g->addWidget(CommandDoAction, 2, 2, 1, 2);
    // The panel's height is read only after every widget is in the grid, so it fits all three
    // rows. The panel is then pinned to the frame's bottom edge with a 4 px margin.
    const int panelHeight = panel->sizeHint().height();
    panel->setGeometry(4, frameHeight - 4 - panelHeight, inner - 8, panelHeight);
    // Grid2 fills the space above the panel: it ends at frameHeight - 12 - panelHeight, which
    // leaves 8 px before the panel's top.
    Grid2 = place(new FlexGrid(FrameSelect[1]), u"Grid2", 4, 4, inner - 8, frameHeight - 16 - panelHeight);

    // The status label sits 4 px below the frames. Its width comes from twips, like the window's
    // own size.
    LabelPro = place(new QLabel(this), u"LabelPro", 4, frameTop + frameHeight + 4, TwipsToPixels(kLabelProTwips),
                     kLabelHeight);
}

} // namespace qv
