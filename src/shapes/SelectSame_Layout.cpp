// The select-same window's controls and their places. The window's own size is kept in
// twips, as it has always been given; everything inside is placed in pixels.
#include "common/FlexGrid.h"
#include "platform/Twips.h"
#include "shapes/SelectSame.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>

namespace qv {

namespace {
using platform::TwipsToPixels;

constexpr int kWidthTwips = 5100;
constexpr int kHeightTwips = 8820;
constexpr int kLabelProTwips = 4575;
constexpr int kMenuHeight = 24;
constexpr int kLabelHeight = 20;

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
    setFixedSize(width, height);

    MenuBar = place(new QMenuBar(this), u"MenuBar", 0, 0, width, kMenuHeight);
    EnhancedSelection = MenuBar->addAction(QStringLiteral("增强选择"));
    EnhancedSelection->setObjectName(QStringLiteral("EnhancedSelection"));
    DoRepeat = MenuBar->addAction(QStringLiteral("批量操作"));
    DoRepeat->setObjectName(QStringLiteral("DoRepeat"));

    const int frameTop = kMenuHeight + 2;
    const int frameHeight = height - frameTop - kLabelHeight - 8;
    for (int i = 0; i < 2; ++i) {
        FrameSelect[i] = place(new QFrame(this), u"FrameSelect", 4, frameTop, width - 8, frameHeight);
        FrameSelect[i]->setProperty("Index", i);
        FrameSelect[i]->setFrameShape(QFrame::StyledPanel);
    }
    const int inner = width - 8;

    QFrame* page = FrameSelect[0];
    CommandGet = place(new QPushButton(QStringLiteral("取所选对象属性"), page), u"CommandGet", 6, 6, inner / 2 - 9, 28);
    CommandSel =
        place(new QPushButton(QStringLiteral("选择相似对象"), page), u"CommandSel", inner / 2 + 3, 6, inner / 2 - 9, 28);
    CheckGroup[1] = place(new QCheckBox(QStringLiteral("检查群组"), page), u"CheckGroup", 8, 40, 100, 22);
    CheckGroup[1]->setProperty("Index", 1);
    CheckSelFather = place(new QCheckBox(QStringLiteral("选中父对象"), page), u"CheckSelFather", 116, 40, 110, 22);
    Grid1 = place(new FlexGrid(page), u"Grid1", 4, 68, inner - 8, frameHeight - 72);
    ConditionList = place(new QListWidget(page), u"ConditionList", 0, 0, 60, 140);
    ConditionList->hide();

    Grid2 = place(new FlexGrid(FrameSelect[1]), u"Grid2", 4, 4, inner - 8, frameHeight - 8);

    LabelPro = place(new QLabel(this), u"LabelPro", 4, frameTop + frameHeight + 4, TwipsToPixels(kLabelProTwips),
                     kLabelHeight);
}

} // namespace qv
