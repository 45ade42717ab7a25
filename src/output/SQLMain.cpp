#include "output/SQLMain.h"

#include "common/FlexGrid.h"
#include "host/OpenForms.h"
#include "output/SQLEditList.h"
#include "platform/Door.h"
#include "platform/WindowFrame.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv {

namespace {

template <class W> W* named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

QLabel* ValueLabel(QWidget* parent, const QString& name) {
    auto* l = named(new QLabel(parent), name);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: blue"));
    return l;
}

} // namespace

SQLMain::SQLMain(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("数据库查看"));
    CreateControls();
    // Load.
    Combo3->addItems(ConditionOperators());
    Combo3->setCurrentIndex(0);
    Combo3_Click();
    Grid1->SetCols(3);
    Grid1->SetColWidth(0, 0);
    Grid1->SetColWidth(2, 0);
    Grid1->SetRows(1);
    Grid1->SetRowHeight(0, 0);
    OptionMethod[0]->setChecked(true);
    OptionMethod_Click(0);
    FillConnectionStrip();
    RegisterToolWindow(this, QString::fromUtf16(FormName));
    // Opened filling the screen's work area with room for the window manager's frame:
    // a maximised state would let the frame pass the screen before a manager places it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        resize(area.marginsRemoved(platform::FrameAllowance).size());
        // A top-level window's position is its frame's.
        move(area.topLeft());
    }
    // Before the first login there is nothing to list; "数据库查看" then starts empty.
    if (!SQLDatabaseName.isEmpty())
        GetSQLTableList();
}

SQLMain::~SQLMain() { ExitSQL(); }

void SQLMain::CreateControls() {
    auto* root = new QVBoxLayout(this);
    Frame7 = named(new QGroupBox(this), QStringLiteral("Frame7"));
    auto* strip = new QHBoxLayout(Frame7);
    LableSqlServerName = ValueLabel(Frame7, QStringLiteral("LableSqlServerName"));
    LableSqlServerIP = ValueLabel(Frame7, QStringLiteral("LableSqlServerIP"));
    LabelSqlDataName = ValueLabel(Frame7, QStringLiteral("LabelSqlDataName"));
    strip->addWidget(new QLabel(QStringLiteral("服务器名："), Frame7));
    strip->addWidget(LableSqlServerName);
    strip->addSpacing(20);
    strip->addWidget(new QLabel(QStringLiteral("服务器IP："), Frame7));
    strip->addWidget(LableSqlServerIP);
    strip->addSpacing(20);
    strip->addWidget(new QLabel(QStringLiteral("数据库名："), Frame7));
    strip->addWidget(LabelSqlDataName);
    strip->addStretch();
    CommandtoExcel = named(new QPushButton(QStringLiteral("导出excel"), Frame7), QStringLiteral("CommandtoExcel"));
    strip->addWidget(CommandtoExcel);
    root->addWidget(Frame7);

    auto* modes = new QHBoxLayout;
    const char16_t* captions[6] = {u"查找", u"批量修改", u"批量删除", u"添加记录", u"修改记录", u"删除记录"};
    for (int i = 0; i < 6; ++i) {
        OptionMethod[i] = named(new QRadioButton(QString::fromUtf16(captions[i]), this),
                                QStringLiteral("OptionMethod%1").arg(i));
        modes->addWidget(OptionMethod[i]);
        connect(OptionMethod[i], &QRadioButton::clicked, this, [this, i] {
            platform::RunDoor(OptionMethod[i]->text(), [this, i] { OptionMethod_Click(i); });
        });
    }
    modes->addStretch();
    root->addLayout(modes);

    Frame1 = named(new QGroupBox(this), QStringLiteral("Frame1"));
    auto* cond = new QHBoxLayout(Frame1);
    const char16_t* labels[8] = {u"新内容：", u"要替换的内容：", u"", u"", u"条件字段名：", u"条件值：", u"", u"修改的字段："};
    for (int i : {0, 1, 4, 5, 7})
        Label1[i] = named(new QLabel(QString::fromUtf16(labels[i]), Frame1), QStringLiteral("Label1_%1").arg(i));
    Combo1 = named(new QComboBox(Frame1), QStringLiteral("Combo1"));
    Combo3 = named(new QComboBox(Frame1), QStringLiteral("Combo3"));
    Text1 = named(new QLineEdit(Frame1), QStringLiteral("Text1"));
    Text2 = named(new QLineEdit(QStringLiteral("只对 BETWEEN 有效"), Frame1), QStringLiteral("Text2"));
    Combo4 = named(new QComboBox(Frame1), QStringLiteral("Combo4"));
    Text4 = named(new QLineEdit(Frame1), QStringLiteral("Text4"));
    Check1 = named(new QCheckBox(QStringLiteral("部分替换"), Frame1), QStringLiteral("Check1"));
    Text5 = named(new QLineEdit(QStringLiteral("部分替换内容"), Frame1), QStringLiteral("Text5"));
    Text5->setEnabled(false);
    Command2 = named(new QPushButton(QStringLiteral("执行"), Frame1), QStringLiteral("Command2"));
    for (QWidget* w : std::initializer_list<QWidget*>{Label1[4], Combo1, Combo3, Label1[5], Text1, Text2, Label1[7],
                                                      Combo4, Label1[0], Text4, Check1, Label1[1], Text5, Command2})
        cond->addWidget(w);
    root->addWidget(Frame1);

    auto* body = new QHBoxLayout;
    FrameTables = named(new QGroupBox(QStringLiteral("数据表"), this), QStringLiteral("FrameTables"));
    auto* tl = new QVBoxLayout(FrameTables);
    Grid1 = named(new FlexGrid(FrameTables), QStringLiteral("Grid1"));
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tl->addWidget(Grid1);
    FrameTables->setFixedWidth(180);
    FrameContent = named(new QGroupBox(QStringLiteral("内容"), this), QStringLiteral("FrameContent"));
    auto* cl = new QVBoxLayout(FrameContent);
    Grid2 = named(new FlexGrid(FrameContent), QStringLiteral("Grid2"));
    Grid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Label2 = named(new QLabel(QStringLiteral("记录数："), FrameContent), QStringLiteral("Label2"));
    cl->addWidget(Grid2, 1);
    cl->addWidget(Label2);
    body->addWidget(FrameTables);
    body->addWidget(FrameContent, 1);
    root->addLayout(body, 1);

    Grid2->SetVirtualCells([this](int row, int col) {
        QString text;
        bool handled = false;
        GetRecordCellText(ContentRecordset, *Grid2, row, col, text, handled);
        return text;
    });
    connect(Grid1, &FlexGrid::cellClicked, this, [this](int r, int c) {
        platform::RunDoor(QStringLiteral("数据表"), [this, r, c] { Grid1_Click(r, c); });
    });
    connect(Command2, &QPushButton::clicked, this,
            [this] { platform::RunDoor(Command2->text(), [this] { Command2_Click(); }); });
    connect(Combo3, &QComboBox::activated, this, [this] { Combo3_Click(); });
    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    connect(CommandtoExcel, &QPushButton::clicked, this,
            [this] { platform::RunDoor(CommandtoExcel->text(), [this] { ToEXCELMnu(); }); });
    resize(1000, 700);
}

void SQLMain::FillConnectionStrip() {
    LableSqlServerName->setText(SQLServerName);
    // The server text is "host", "host,port" or "host\instance": the address is its host.
    QString host = SQLServerName.section(u',', 0, 0).section(u'\\', 0, 0);
    LableSqlServerIP->setText(host);
    LabelSqlDataName->setText(SQLDatabaseName);
}

SqlMethod SQLMain::Method() const {
    for (int i = 0; i < 6; ++i)
        if (OptionMethod[i]->isChecked())
            return static_cast<SqlMethod>(i);
    return SqlMethod::Find;
}

void SQLMain::ShowConditionControls(bool condition) {
    for (QWidget* w : std::initializer_list<QWidget*>{Label1[4], Label1[5], Combo1, Combo3, Text1, Text2})
        w->setVisible(condition);
    for (QWidget* w : std::initializer_list<QWidget*>{Label1[0], Label1[7], Label1[1], Combo4, Text4, Text5})
        w->setVisible(!condition);
}

void SQLMain::OptionMethod_Click(int Index) {
    m_choosingChange = false;
    switch (Index) {
    case 0:
    case 2:
        Command2->setText(Index == 0 ? QStringLiteral("查询") : QStringLiteral("删除"));
        Frame1->setTitle(Index == 0 ? QStringLiteral("生成查询语句") : QStringLiteral("生成删除语句"));
        ShowConditionControls(true);
        Check1->hide();
        break;
    case 1:
        Command2->setText(QStringLiteral("修改"));
        Frame1->setTitle(QStringLiteral("选择修改条件"));
        ShowConditionControls(false);
        Check1->show();
        m_choosingChange = true;
        break;
    default:
        PEditListMnu(Index - 3);
        break;
    }
}

void SQLMain::Combo3_Click() {
    const QString op = Combo3->currentText();
    Text2->setEnabled(op == u"BETWEEN" || op == u"IN");
}

void SQLMain::Check1_Click() {
    Text5->setEnabled(Check1->isChecked());
    Text5->setText(Check1->isChecked() ? QString() : QStringLiteral("只对部分替换有效"));
}

void SQLMain::Command2_Click() {
    const SqlMethod m = Method();
    if (m == SqlMethod::Find) {
        QueryTableIntoGrid(ContentRecordset, SelectedTable, *Grid2, QStringLiteral("QueryByCondition"));
    } else if (m == SqlMethod::BulkUpdate && m_choosingChange) {
        // First the field and its new content, then the condition they apply to.
        if (Text4->text().isEmpty() || Combo4->currentText().isEmpty()) {
            platform::ui().MsgBox(
                QStringLiteral("信息不完整，请选择数据表、条件字段名填写条件字段值，要修改的字段名及新值..."));
            return;
        }
        m_choosingChange = false;
        ShowConditionControls(true);
        Frame1->setTitle(QStringLiteral("生成修改语句"));
        Check1->setVisible(Check1->isChecked());
    } else if (m == SqlMethod::BulkUpdate || m == SqlMethod::BulkDelete) {
        DataList_UpdateOrDel();
    }
}

void SQLMain::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    SetFormTopMost(this, false);
}

void SQLMain::closeEvent(QCloseEvent* event) {
    ExitSQL();
    QWidget::closeEvent(event);
}

void SQLMain::ExitSQL() {
    if (EditWindow)
        EditWindow->close();
    ContentRecordset.Close();
    if (m_connectionName.isEmpty())
        return;
    const QString name = m_connectionName;
    m_connectionName.clear();
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QSqlDatabase SQLMain::Connection() const {
    return m_connectionName.isEmpty() ? QSqlDatabase() : QSqlDatabase::database(m_connectionName, false);
}

} // namespace qv
