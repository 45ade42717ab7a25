// The builder's controls and their places (kept in twips as the window was drawn, shown
// in pixels), its pop-up menu and its grids' columns.
#include "common/FlexGrid.h"
#include "platform/Twips.h"
#include "text/RegExpDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

// Resources of a static library are registered by name.
static void initRegExpIcons() { Q_INIT_RESOURCE(RegExpIcons); }

namespace qv {

namespace {

using platform::TwipsToPixels;

template <typename W>
W* place(W* w, const char16_t* name, int left, int top, int width, int height) {
    w->setObjectName(QString::fromUtf16(name));
    w->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
    return w;
}

} // namespace

void RegExpDialog::CreateControls() {
    // The window's size as drawn; the window manager adds its frame around it.
    setFixedSize(TwipsToPixels(5010), TwipsToPixels(10710));

    OptionBasicRegExp =
        place(new QRadioButton(QStringLiteral("基础字符代号"), this), u"OptionBasicRegExp", 0, 0, 1455, 255);
    OptionSpecialRegExp =
        place(new QRadioButton(QStringLiteral("不可直接输入的字符"), this), u"OptionSpecialRegExp", 1680, 0, 2055, 255);
    OptionCustomRegExp =
        place(new QRadioButton(QStringLiteral("常用样式"), this), u"OptionCustomRegExp", 3720, 0, 1095, 255);
    List1 = place(new FlexGrid(this), u"List1", 0, 240, 4935, 2295);
    Label2 = place(new QLabel(QStringLiteral("()中内容可引用,不含(?:)(?!)(?=)"), this), u"Label2", 2880, 2640, 2055,
                   375);
    Label2->setWordWrap(true);
    Label1 = place(new QLabel(QStringLiteral("设置字符出现的频次"), this), u"Label1", 120, 2760, 1935, 255);
    List2 = place(new FlexGrid(this), u"List2", 0, 3000, 2775, 1935);
    GridRef = place(new FlexGrid(this), u"GridRef", 2760, 3000, 2175, 1935);
    // The note has two lines' room only in the font it was drawn for: it takes the width
    // of one line leftwards, as far as the caption beside it leaves free.
    {
        const int right = Label2->geometry().right();
        const int free = Label1->x() + Label1->sizeHint().width() + 6;
        const int oneLine = Label2->fontMetrics().horizontalAdvance(Label2->text()) + 4;
        const int left = std::max(free, right + 1 - oneLine);
        const int height = std::max(Label2->height(), Label2->heightForWidth(right + 1 - left));
        Label2->setGeometry(left, List2->y() - height, right + 1 - left, height);
    }
    LabelInfo = place(new QLabel(this), u"LabelInfo", 720, 4920, 4215, 375);
    QPalette red = LabelInfo->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    LabelInfo->setPalette(red);
    LabelInfo->setWordWrap(true);
    Label3 = place(new QLabel(QStringLiteral("提示："), this), u"Label3", 0, 5040, 615, 255);
    TextRegExp = place(new QPlainTextEdit(this), u"TextRegExp", 0, 5280, 4335, 735);
    CommandSave = place(new QPushButton(QStringLiteral("收藏"), this), u"CommandSave", 4320, 5280, 615, 375);
    CommandOk = place(new QPushButton(QStringLiteral("×"), this), u"CommandOk", 4320, 5640, 615, 375);
    Grid1 = place(new FlexGrid(this), u"Grid1", 0, 6000, 4935, 4575);
    // Outside the visible area: nothing shows it, the tree draws with icons.
    Check1 = place(new QCheckBox(QStringLiteral("显示图标"), this), u"Check1", 9960, 960, 1935, 255);
    Check1->setChecked(true);

    initRegExpIcons();
    for (int k = 0; k < int(ImgIcon.size()); ++k)
        ImgIcon[size_t(k)] = QPixmap(QStringLiteral(":/regexp/regexp-kind-%1.png").arg(k));

    mnuTree = new QMenu(QStringLiteral("Tree"), this);
    mnuTree->setObjectName(QStringLiteral("mnuTree"));
    auto item = [this](const char16_t* name, const char16_t* caption) {
        QAction* a = mnuTree->addAction(QString::fromUtf16(caption));
        a->setObjectName(QString::fromUtf16(name));
        return a;
    };
    mnuExpand = item(u"mnuExpand", u"展开节点");
    mnuCollapse = item(u"mnuCollapse", u"收缩节点");
    mnuTree->addSeparator();
    mnuAdd = item(u"mnuAdd", u"添加节点");
    mnuRemove = item(u"mnuRemove", u"删除节点");
    mnuTree->addSeparator();
    mnuLevelUp = item(u"mnuLevelUp", u"升级");
    mnuLevelDown = item(u"mnuLevelDown", u"降级");
    mnuTree->addSeparator();
    mnuMoveUp = item(u"mnuMoveUp", u"上移");
    mnuMoveDown = item(u"mnuMoveDown", u"下移");
}

void RegExpDialog::SetUpGrids() {
    // Widths are integer parts of each grid's width less 20 pixels.
    auto widths = [](FlexGrid* grid, std::initializer_list<double> parts) {
        const double w = grid->width() - 20;
        int col = 0;
        for (const double part : parts)
            grid->SetColWidth(col++, int(w * part));
    };
    for (FlexGrid* list : {List1, List2}) {
        list->SetCols(3);
        list->SetRows(1);
        list->SetRowHeight(0, 0);
        list->SetColumnLocked(1, true);
        list->SetColumnLocked(2, true);
    }
    widths(List1, {0, 3.0 / 5, 2.0 / 5});
    widths(List2, {0, 4.0 / 5, 1.0 / 5});
    // The quantifier column shows its widest symbol whole; the descriptions wrap in the rest.
    const int symbol = List2->fontMetrics().horizontalAdvance(QStringLiteral("{n,m}")) + 10;
    if (List2->ColWidth(2) < symbol) {
        List2->SetColWidth(1, std::max(List2->ColWidth(1) + List2->ColWidth(2) - symbol, 40));
        List2->SetColWidth(2, symbol);
    }

    GridRef->SetCols(4);
    GridRef->SetRows(1);
    widths(GridRef, {0, 2.0 / 4, 1.0 / 4, 1.0 / 4});
    const char16_t* refHeaders[] = {u"反向引用", u"编号", u"取返回值"};
    for (int c = 1; c <= 3; ++c)
        GridRef->SetCellText(0, c, QString::fromUtf16(refHeaders[c - 1]));
    GridRef->SetColumnLocked(1, true);
    GridRef->SetColumnLocked(2, true);
    GridRef->SetColumnKind(3, FlexGrid::CellKind::CheckBox);

    Grid1->SetCols(9);
    Grid1->SetRows(1);
    widths(Grid1, {0, 2.0 / 7, 2.3 / 7, 0.7 / 7, 2.0 / 7, 0, 0, 0, 0});
    const char16_t* headers[] = {u"内容树", u"内容描述", u"频次", u"频次描述", u"类型", u"始", u"终", u"频"};
    for (int c = 1; c <= 8; ++c)
        Grid1->SetCellText(0, c, QString::fromUtf16(headers[c - 1]));
    // The window keeps its drawn width: descriptions wider than their columns wrap,
    // and their rows grow to show them whole.
    for (FlexGrid* grid : {List1, List2, GridRef, Grid1})
        grid->KeepRowsFittingTexts();
    // Only the element and its quantifier are edited in place.
    for (int c = 2; c <= 8; ++c)
        if (c != ColQuantifier)
            Grid1->SetColumnLocked(c, true);
}

} // namespace qv
