// The order frame: controls, login and teardown, customers.
// Pictures: OrderFrame_Pictures.cpp; order lines: OrderFrame_Lines.cpp.
#include "output/OrderFrame.h"

#include "common/Cp936.h"
#include "common/PinYin.h"
#include "host/OpenForms.h"
#include "output/OutputProduct.h"
#include "output/SQLLoad.h"
#include "platform/WaitingWindows.h"
#include "platform/core/ProgramFolder.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace qv {

std::function<void(QDialog&)> OrderFrame::RunModal = [](QDialog& dialog) { dialog.exec(); };

namespace {
const QColor kFound(220, 255, 220);
}

OrderFrame::OrderFrame(QWidget* parent) : QFrame(parent) {
    setObjectName(u"FrameOrder"_s);
    BuildControls();
    SetUpGrids();
    OrderFolder = platform::WorkFolderPath(QString::fromUtf16(platform::WorkFolder::Order));
    QDir().mkpath(OrderFolder);
}

OrderFrame::~OrderFrame() { Unload(); }

OutputProduct* OrderFrame::Picker() const { return m_picker; }

void OrderFrame::BuildControls() {
    auto named = [](auto* w, const QString& name) {
        w->setObjectName(name);
        return w;
    };
    CommandLoginDataBase = named(new QPushButton(u"登录管理系统数据库"_s, this), u"CommandLoginDataBase"_s);
    FrameOutput = named(new QFrame(this), u"FrameOutput"_s);
    TextCustomer = named(new QLineEdit(FrameOutput), u"TextCustomer"_s);
    ListCustomer = named(new FlexGrid(FrameOutput), u"ListCustomer"_s);
    CurFilePath = named(new QLineEdit(this), u"CurFilePath"_s);
    CurFileName = named(new QLineEdit(this), u"CurFileName"_s);
    CurFilePath->setReadOnly(true);
    CurFileName->setReadOnly(true);
    LabelDropHint = named(new QLabel(u"图片可拖拽至下方列表"_s, this), u"LabelDropHint"_s);
    GridThumb = named(new FlexGrid(this), u"GridThumb"_s);
    CheckMoneyPaid = named(new QCheckBox(u"已收款"_s, this), u"CheckMoneyPaid"_s);
    CombineAllShape = named(new QCheckBox(u"对象合并"_s, this), u"CombineAllShape"_s);
    CommandGetThumb = named(new QPushButton(u"取CDR对象"_s, this), u"CommandGetThumb"_s);
    FillOrderButton = named(new QPushButton(u"下单"_s, this), u"FillOrderButton"_s);
    ListSelectedOrder = named(new FlexGrid(this), u"ListSelectedOrder"_s);

    auto* customers = new QVBoxLayout(FrameOutput);
    customers->setContentsMargins(0, 0, 0, 0);
    customers->addWidget(TextCustomer);
    customers->addWidget(ListCustomer, 1);
    ListCustomer->setMinimumHeight(120);

    auto* files = new QHBoxLayout;
    files->addWidget(CurFilePath, 2);
    files->addWidget(CurFileName, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CheckMoneyPaid);
    buttons->addWidget(CombineAllShape);
    buttons->addStretch(1);
    buttons->addWidget(CommandGetThumb);
    buttons->addWidget(FillOrderButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CommandLoginDataBase);
    layout->addWidget(FrameOutput, 2);
    layout->addLayout(files);
    layout->addWidget(LabelDropHint);
    layout->addWidget(GridThumb, 3);
    layout->addLayout(buttons);
    layout->addWidget(ListSelectedOrder, 2);

    connect(CommandLoginDataBase, &QPushButton::clicked, this, [this] { CommandLoginDataBase_Click(); });
    connect(ListCustomer, &FlexGrid::cellClicked, this, [this](int row, int col) {
        if (row == 0)
            ListCustomer_HeaderClick(col);
        else
            ListCustomer_Click(row);
    });
    // Every change the user makes searches, so the last typed letter filters at once.
    connect(TextCustomer, &QLineEdit::textEdited, this, [this](const QString& text) { SearchCustomers(text); });
    connect(CommandGetThumb, &QPushButton::clicked, this, [this] { CommandGetThumb_Click(); });
    connect(FillOrderButton, &QPushButton::clicked, this, [this] { FillOrderButton_Click(); });
    connect(GridThumb, &FlexGrid::FilesDropped, this, [this](const QStringList& files) { DropFiles(files); });
    connect(GridThumb, &FlexGrid::CellChange, this, [this](int row, int col) { GridThumbCellChanged(row, col); });
    connect(GridThumb, &FlexGrid::cellClicked, this, [this](int row, int col) { GridThumbClicked(row, col); });
}

void OrderFrame::SetUpGrids() {
    ListSelectedOrder->SetRows(1);
    ListSelectedOrder->SetCols(10);
    ListSelectedOrder->SetColWidth(0, 0);
    const QStringList orderHeaders = {u"产品名称规格型号"_s, u"计量方式"_s, u"总数"_s, u"单位"_s, u"单价"_s,
                                      u"总价"_s,           u"单位"_s,     u"宽"_s,   u"高"_s};
    for (int c = 1; c <= orderHeaders.size(); ++c)
        ListSelectedOrder->SetCellText(0, c, orderHeaders[c - 1]);
    ListSelectedOrder->setEditTriggers(QAbstractItemView::NoEditTriggers);

    ListCustomer->SetRows(1);
    ListCustomer->SetCols(1);
    ListCustomer->SetColWidth(0, 0);
    ListCustomer->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListCustomer->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListCustomer->SetVirtualCells([this](int row, int col) {
        QString text;
        CustomerCellText(row, col, text);
        return text;
    });
    // The search colours name cells through this, so a key touches no cell objects.
    ListCustomer->SetVirtualBackColors([this](int row, int col) {
        if (col != m_customerNameCol || row >= m_customerColour.size() || m_customerColour[row] < 0)
            return QColor();
        return m_customerColour[row] == 2 ? kFound : QColor(Qt::white);
    });

    GridThumb->SetRows(1);
    GridThumb->SetCols(8);
    GridThumb->SetRowHeight(0, 25);
    GridThumb->SetDefaultRowHeight(40);
    const int widths[8] = {0, 50, 70, 70, 140, 0, 50, 70};
    const QStringList thumbHeaders = {u"预览"_s,     u"宽mm"_s, u"高mm"_s,    u"产品名称"_s,
                                      u"产品编号"_s, u"份数"_s, u"曲线长度"_s};
    for (int c = 0; c < 8; ++c)
        GridThumb->SetColWidth(c, widths[c]);
    for (int c = 1; c < 8; ++c)
        GridThumb->SetCellText(0, c, thumbHeaders[c - 1]);
    // The copies are the user's to edit; the rest comes from the pictures and the picker.
    for (int c : {1, 2, 3, 4, 5, 7})
        GridThumb->SetColumnLocked(c, true);
    GridThumb->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void OrderFrame::CustomerCellText(int row, int col, QString& text) const {
    bool handled = false;
    const int record = row > 0 && row < m_customerRecords.size() ? m_customerRecords[row] : row;
    GetRecordCellText(CustomerRecordset, *ListCustomer, record, col, text, handled);
}

// --- Login and teardown --------------------------------------------------------------------

void OrderFrame::CommandLoginDataBase_Click() {
    if (SQLConnected)
        return;
    {
        SQLLoad login(window());
        login.move(window()->geometry().topLeft());
        RunModal(login);
        if (!login.CanLoad)
            return;
    }
    if (!OpenSqlConnection(u"1"_s, u"sqloledb"_s, SQLServerName, SQLDatabaseName, SQLUserName, SQLPassword,
                           u"adPromptNever"_s, 15))
        return;
    GridEventsEnabled = false;
    m_customerRecords.clear();
    m_customerSortCol = -1;
    m_customerNeedle = QString();
    LoadTableIntoGrid(CustomerRecordset, u"tabDIYTable53"_s, *ListCustomer);
    ListCustomer->SetColWidth(1, 0);
    PrepareCustomerSearch();
    GridEventsEnabled = true;
    // A command of the old picker may still run: it goes once that has ended.
    if (m_picker) {
        m_picker->CanClose = true;
        m_picker->hide();
        platform::DeleteWhenIdle(m_picker);
    }
    m_picker = new OutputProduct(window());
    m_picker->setWindowFlag(Qt::Dialog, true);
    m_picker->hide();
    CreatePdctDic();
}

void OrderFrame::QueryUnload() {
    if (m_picker)
        m_picker->CanClose = true;
}

void OrderFrame::Unload() {
    OrderLines.clear();
    ProductDic.Clear();
    CustomerRecordset.Close();
    m_customerRecords.clear();
    if (m_picker) {
        m_picker->CanClose = true;
        m_picker->hide();
        platform::DeleteWhenIdle(m_picker);
        m_picker = nullptr;
    }
    if (SQLConnected || SQLConnectionOpen())
        CloseSqlConnection();
    SQLConnected = false;
}

// --- Customers -------------------------------------------------------------------------------

void OrderFrame::ListCustomer_Click(int Row) {
    if (Row < 1 || Row >= ListCustomer->Rows())
        return;
    for (int c = 1; c < ListCustomer->Cols(); ++c) {
        const QString field = ListCustomer->CellTag(0, c);
        if (field.compare(u"F220", Qt::CaseInsensitive) == 0) {
            CustomerRec.Number = ListCustomer->CellText(Row, c);
        } else if (field.compare(u"F221", Qt::CaseInsensitive) == 0) {
            CustomerRec.Name = ListCustomer->CellText(Row, c);
            TextCustomer->setText(CustomerRec.Name);
        } else if (field.compare(u"F864", Qt::CaseInsensitive) == 0) {
            CustomerRec.Level = ListCustomer->CellText(Row, c);
        }
    }
}

void OrderFrame::ListCustomer_HeaderClick(int Col) {
    if (Col < 1 || Col >= ListCustomer->Cols() || ListCustomer->CellTag(0, Col).isEmpty())
        return;
    const int rows = ListCustomer->Rows();
    if (rows < 2)
        return;
    m_customerSortDescending = Col == m_customerSortCol ? !m_customerSortDescending : false;
    m_customerSortCol = Col;
    // Keys read once, in the code page's bytes: its order puts the common characters by
    // pinyin, as the lists of the system's own code page always showed them.
    std::vector<QByteArray> keys(static_cast<size_t>(rows));
    QVector<int> records(rows);
    for (int r = 1; r < rows; ++r) {
        keys[size_t(r)] = ToCp936(ListCustomer->CellText(r, Col));
        records[r] = r < m_customerRecords.size() ? m_customerRecords[r] : r;
    }
    QVector<int> order(rows);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin() + 1, order.end(), [&](int a, int b) {
        return m_customerSortDescending ? keys[size_t(b)] < keys[size_t(a)] : keys[size_t(a)] < keys[size_t(b)];
    });
    QVector<int> sorted(rows);
    for (int r = 1; r < rows; ++r)
        sorted[r] = records[order[r]];
    m_customerRecords = std::move(sorted);
    // The rows show other customers now: the search texts follow, and the search in force
    // hides and colours the sorted rows.
    PrepareCustomerSearch();
    if (!m_customerNeedle.isNull())
        SearchCustomers(m_customerNeedle);
    ListCustomer->Refresh();
}

void OrderFrame::PrepareCustomerSearch() {
    m_customerNameCol = FindFieldColumn(*ListCustomer, u"F221"_s, 2);
    m_customerHaystacks.clear();
    m_customerShown.fill(-1, ListCustomer->Rows());
    m_customerColour.fill(-1, ListCustomer->Rows());
    if (m_customerNameCol < 0)
        return;
    m_customerHaystacks.reserve(ListCustomer->Rows());
    m_customerHaystacks << QString();
    for (int r = 1; r < ListCustomer->Rows(); ++r) {
        const QString name = ListCustomer->CellText(r, m_customerNameCol);
        m_customerHaystacks << (name + GetPinYinByTable(name, true, QString()) + GetPinYinByTable(name, false, QString()))
                                   .toLower();
    }
}

void OrderFrame::SearchCustomers(const QString& Text) {
    m_customerNeedle = Text.isNull() ? QStringLiteral("") : Text;
    if (m_customerNameCol < 0 || m_customerHaystacks.size() != ListCustomer->Rows())
        PrepareCustomerSearch();
    const int col = m_customerNameCol;
    if (col < 0)
        return;
    ListCustomer->SetAutoRedraw(false);
    const QString needle = Text.toLower();
    // A row is touched only where its height changes, so a key costs the rows it turns,
    // not the whole list; the name cells' colours are read from m_customerColour when shown.
    for (int r = 1; r < ListCustomer->Rows(); ++r) {
        const bool found = !needle.isEmpty() && m_customerHaystacks[r].contains(needle);
        const qint8 shown = needle.isEmpty() || found ? 1 : 0;
        m_customerColour[r] = found ? 2 : 1;
        if (m_customerShown[r] != shown) {
            m_customerShown[r] = shown;
            ListCustomer->SetRowHeight(r, shown ? 25 : 0);
        }
    }
    if (!needle.isEmpty() && ListCustomer->Rows() > 1)
        ListCustomer->SetActiveCell(1, col);
    ListCustomer->SetAutoRedraw(true);
    ListCustomer->Refresh();
}

} // namespace qv
