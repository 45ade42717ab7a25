// The controls of the variable-data window: menus, the page/document frame, the two grids
// with their command labels, the layout frames and the view of loaded templates.
#include "common/B_Excel.h"
#include "common/FlexGrid.h"
#include "vardata/EasyCopy.h"
#include "vardata/EasyCopyRun.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace qv::vardata {

namespace {

template <class W> W* named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

// A label that works as a button (the grids' "＋", "—", "↑", "↓", "○").
QLabel* CommandLabel(QWidget* parent, const QString& text, const QString& name) {
    auto* l = named(new QLabel(text, parent), name);
    l->setCursor(Qt::PointingHandCursor);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(text) + 8);
    return l;
}

QLineEdit* NumberBox(QWidget* parent, const QString& name) {
    auto* e = named(new QLineEdit(parent), name);
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    return e;
}

} // namespace

void EasyCopy::CreateControls() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 2, 4, 4);
    MenuBar = named(new QMenuBar(this), QStringLiteral("MenuBar"));
    root->setMenuBar(MenuBar);

    // The menu pictures: the style's own, one per command.
    const QStyle::StandardPixmap pictures[9] = {
        QStyle::SP_FileIcon,           QStyle::SP_FileDialogContentsView, QStyle::SP_DriveHDIcon,
        QStyle::SP_BrowserReload,      QStyle::SP_FileDialogDetailedView, QStyle::SP_DialogSaveButton,
        QStyle::SP_DriveNetIcon,       QStyle::SP_FileDialogListView,     QStyle::SP_FileDialogInfoView};
    for (int i = 0; i < 9; ++i)
        MenuIcon[i] = style()->standardIcon(pictures[i], nullptr, this).pixmap(16, 16);

    InstallModl = named(MenuBar->addMenu(QStringLiteral("模版--->")), QStringLiteral("InstallModl"));
    auto item = [](QMenu* menu, const QString& text, const QString& name) {
        QAction* a = menu->addAction(text);
        a->setObjectName(name);
        return a;
    };
    LoadFromSelection = item(InstallModl, QStringLiteral("从选中对象新建模板"), QStringLiteral("LoadFromSelection"));
    LoadFromCDRDoc = item(InstallModl, QStringLiteral("从CDR文档检索模板"), QStringLiteral("LoadFromCDRDoc"));
    LoadFromDataBase = item(InstallModl, QStringLiteral("模板数据库……"), QStringLiteral("LoadFromDataBase"));
    InstallModl->addSeparator();
    SwitchModl = item(InstallModl, QStringLiteral("切换模板"), QStringLiteral("SwitchModl"));
    CDRDOCModlManagement =
        item(InstallModl, QStringLiteral("管理当前文档中的模板"), QStringLiteral("CDRDOCModlManagement"));
    InstallModl->addSeparator();
    SaveModlToCDR = item(InstallModl, QStringLiteral("保存模板到当前CDR文档"), QStringLiteral("SaveModlToCDR"));
    SaveModlToDatabase = item(InstallModl, QStringLiteral("保存模板到数据库"), QStringLiteral("SaveModlToDatabase"));
    QAction* withPictures[7] = {LoadFromSelection, LoadFromCDRDoc,       LoadFromDataBase,  SwitchModl,
                                CDRDOCModlManagement, SaveModlToCDR, SaveModlToDatabase};
    for (int i = 0; i < 7; ++i)
        withPictures[i]->setIcon(QIcon(MenuIcon[i]));

    CommandExcelData = named(MenuBar->addMenu(QStringLiteral("数据源--->")), QStringLiteral("CommandExcelData"));
    CommandLoadExcelData = item(CommandExcelData, QStringLiteral("关联Excel数据"), QStringLiteral("CommandLoadExcelData"));
    CommandLoadWPSData = item(CommandExcelData, QStringLiteral("关联WPS数据"), QStringLiteral("CommandLoadWPSData"));
    CommandLoadExcelData->setIcon(QIcon(MenuIcon[7]));
    CommandLoadWPSData->setIcon(QIcon(MenuIcon[8]));
    EasyCopySequence = MenuBar->addAction(QStringLiteral("批量"));
    EasyCopySequence->setObjectName(QStringLiteral("EasyCopySequence"));
    RedoAction = MenuBar->addAction(QStringLiteral("重做动作"));
    RedoAction->setObjectName(QStringLiteral("RedoAction"));
    RedoAction->setVisible(false);

    root->addWidget(CreateEditingFrame(), 1);
    CreateLoadedFrame();
    root->addWidget(Modl->Frame1, 1);
    LabelPro = named(new QLabel(this), QStringLiteral("LabelPro"));
    LabelPro->setFixedHeight(6);
    LabelPro->setAutoFillBackground(true);
    LabelPro->setStyleSheet(QStringLiteral("background-color: #3a7bd5;"));
    LabelPro->hide();
    root->addWidget(LabelPro, 0, Qt::AlignLeft);
}

QWidget* EasyCopy::CreateEditingFrame() {
    QWidget* frame = Modl->EasycopyFrame;
    frame->setObjectName(QStringLiteral("EasycopyFrame"));
    // The template state lays its frame out for itself; the window gives it its own places.
    delete frame->layout();
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(0, 0, 0, 0);

    FrameDocPage = named(new QGroupBox(QStringLiteral("新页面/文档"), frame), QStringLiteral("FrameDocPage"));
    auto* doc = new QGridLayout(FrameDocPage);
    ComboDataAction = named(new QComboBox(FrameDocPage), QStringLiteral("ComboDataAction"));
    ComboDataAction->addItems({kModeNXM, kModePath, kModeInPlace, kModeSearch});
    QStringList columns{QStringLiteral("无")};
    for (int c = 1; c <= 100; ++c)
        columns << ColumnNumToLetter(c);
    ComboDoc = named(new QComboBox(FrameDocPage), QStringLiteral("ComboDoc"));
    ComboPage = named(new QComboBox(FrameDocPage), QStringLiteral("ComboPage"));
    ComboDoc->addItems(columns);
    ComboPage->addItems(columns);
    doc->addWidget(new QLabel(QStringLiteral("批量方式 "), FrameDocPage), 0, 0);
    doc->addWidget(ComboDataAction, 0, 1, 1, 3);
    doc->addWidget(new QLabel(QStringLiteral("文档列："), FrameDocPage), 1, 0);
    doc->addWidget(ComboDoc, 1, 1);
    doc->addWidget(new QLabel(QStringLiteral("页面列："), FrameDocPage), 1, 2);
    doc->addWidget(ComboPage, 1, 3);
    FrameDocPage->setAcceptDrops(true);
    grid->addWidget(FrameDocPage, 0, 0, 1, 2);

    auto* elementBar = new QHBoxLayout();
    elementBar->addWidget(new QLabel(QStringLiteral("元素："), frame));
    AddElementToModl[1] = CommandLabel(frame, QStringLiteral("＋"), QStringLiteral("AddElementToModl1"));
    DelRow[1] = CommandLabel(frame, QStringLiteral("—"), QStringLiteral("DelRow1"));
    RefreshRow = CommandLabel(frame, QStringLiteral("○"), QStringLiteral("RefreshRow"));
    for (QLabel* l : {AddElementToModl[1], DelRow[1], RefreshRow})
        elementBar->addWidget(l);
    elementBar->addStretch(1);
    auto* actionBar = new QHBoxLayout();
    actionBar->addWidget(new QLabel(QStringLiteral("动作："), frame));
    AddElementToModl[0] = CommandLabel(frame, QStringLiteral("＋"), QStringLiteral("AddElementToModl0"));
    DelRow[0] = CommandLabel(frame, QStringLiteral("—"), QStringLiteral("DelRow0"));
    UpRow = CommandLabel(frame, QStringLiteral("↑"), QStringLiteral("UpRow0"));
    DownRow = CommandLabel(frame, QStringLiteral("↓"), QStringLiteral("DownRow0"));
    for (QLabel* l : {AddElementToModl[0], DelRow[0], UpRow, DownRow})
        actionBar->addWidget(l);
    actionBar->addStretch(1);
    grid->addLayout(elementBar, 1, 0);
    grid->addLayout(actionBar, 1, 1);

    FlexGrid* elements = Modl->GridModl;
    FlexGrid* actions = Modl->GridAction;
    elements->setObjectName(QStringLiteral("GridModl"));
    actions->setObjectName(QStringLiteral("GridAction"));
    // The narrow columns grow to their headings in the program's font.
    const auto fit = [](FlexGrid* g, int col, int width) {
        g->SetColWidth(col, std::max(width, g->fontMetrics().horizontalAdvance(g->CellText(0, col)) + 14));
    };
    elements->SetColWidth(0, 0);
    elements->SetColWidth(1, 60);
    fit(elements, 4, 30);
    fit(elements, 5, 30);
    elements->SetDefaultRowHeight(40);
    elements->SetRowHeight(0, 25);
    elements->setMinimumWidth(150);
    fit(actions, 0, 30);
    actions->SetDefaultRowHeight(40);
    actions->SetRowHeight(0, 25);
    actions->setMinimumWidth(180);
    actions->SetColumnLocked(0, true);
    actions->SetColumnLocked(2, true);
    for (FlexGrid* g : {elements, actions}) {
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setMinimumHeight(260);
    }
    grid->addWidget(elements, 2, 0);
    grid->addWidget(actions, 2, 1);

    FrameNM = named(new QGroupBox(frame), QStringLiteral("FrameNM"));
    auto* nm = new QGridLayout(FrameNM);
    HNums = NumberBox(FrameNM, QStringLiteral("HNums"));
    VNums = NumberBox(FrameNM, QStringLiteral("VNums"));
    Gap[0] = NumberBox(FrameNM, QStringLiteral("Gap0"));
    Gap[1] = NumberBox(FrameNM, QStringLiteral("Gap1"));
    const QString captions[4] = {QStringLiteral("横N"), QStringLiteral("纵M"), QStringLiteral("横间距"),
                                 QStringLiteral("纵间距")};
    QLineEdit* boxes[4] = {HNums, VNums, Gap[0], Gap[1]};
    for (int i = 0; i < 4; ++i) {
        nm->addWidget(new QLabel(captions[i], FrameNM), i / 2, (i % 2) * 3);
        nm->addWidget(boxes[i], i / 2, (i % 2) * 3 + 1);
        if (i >= 2)
            nm->addWidget(new QLabel(QStringLiteral("mm"), FrameNM), i / 2, (i % 2) * 3 + 2);
    }
    OptionHV[0] = named(new QRadioButton(QStringLiteral("横排"), FrameNM), QStringLiteral("OptionHV0"));
    OptionHV[1] = named(new QRadioButton(QStringLiteral("纵排"), FrameNM), QStringLiteral("OptionHV1"));
    nm->addWidget(OptionHV[0], 2, 0, 1, 2);
    nm->addWidget(OptionHV[1], 2, 3, 1, 2);
    grid->addWidget(FrameNM, 3, 0, 1, 2);
    Modl->FramePath->setParent(frame);
    Modl->GridPath->setMinimumHeight(120);
    grid->addWidget(Modl->FramePath, 4, 0, 1, 2);
    grid->setRowStretch(2, 1);
    return frame;
}

void EasyCopy::CreateLoadedFrame() {
    QWidget* frame = Modl->Frame1;
    frame->setObjectName(QStringLiteral("Frame1"));
    delete frame->layout();
    auto* outer = new QVBoxLayout(frame);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* box = new QGroupBox(QStringLiteral("当前文档中已选模板"), frame);
    outer->addWidget(box);
    auto* grid = new QGridLayout(box);
    Modl->ModlPic->setParent(box);
    Modl->ModlPic->setFixedSize(85, 85);
    Modl->ModlPic->setAlignment(Qt::AlignCenter);
    grid->addWidget(Modl->ModlPic, 0, 0, 2, 1);
    CDRPathBox = named(new QLineEdit(box), QStringLiteral("CDRPath"));
    CurModlSNBox = named(new QLineEdit(box), QStringLiteral("CurModlSN"));
    CDRPathBox->setReadOnly(true);
    CurModlSNBox->setReadOnly(true);
    grid->addWidget(new QLabel(QStringLiteral("文件："), box), 0, 1);
    grid->addWidget(CDRPathBox, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("编号"), box), 1, 1);
    grid->addWidget(CurModlSNBox, 1, 2);
    FlexGrid* list = Modl->GridMultiModl;
    list->setObjectName(QStringLiteral("GridMultiModl"));
    list->setParent(box);
    list->SetCols(4);
    list->SetColWidth(0, 15);
    list->SetColWidth(1, 0);
    list->SetColWidth(2, 100);
    list->SetColWidth(3, 0);
    list->SetDefaultRowHeight(50);
    list->SetRowHeight(0, 0);
    grid->addWidget(list, 2, 0, 1, 3);
    grid->setRowStretch(2, 1);
    frame->hide();
}

} // namespace qv::vardata
