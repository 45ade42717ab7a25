#include "output/OutputProduct.h"

#include "common/FlexGrid.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qv {

OutputProduct::OutputProduct(QWidget* parent) : QDialog(parent) {
    setObjectName(u"OutputProduct"_s);
    setWindowTitle(u"产品"_s);
    resize(640, 420);
    ListProductClass = new FlexGrid(this);
    ListProductClass->setObjectName(u"ListProductClass"_s);
    ListProduct = new FlexGrid(this);
    ListProduct->setObjectName(u"ListProduct"_s);
    CommandApplySel = new QPushButton(u"应用"_s, this);
    CommandApplySel->setObjectName(u"CommandApplySel"_s);
    auto* lists = new QHBoxLayout;
    lists->addWidget(ListProductClass, 1);
    lists->addWidget(ListProduct, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addWidget(CommandApplySel, 0, Qt::AlignRight);
    ListProductClass->setFixedWidth(160);
    ListProduct->setMinimumWidth(460);
    for (FlexGrid* g : {ListProductClass, ListProduct}) {
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    ListProductClass->SetVirtualCells([this](int row, int col) {
        QString text;
        bool handled = false;
        GetRecordCellText(ClassRecordset, *ListProductClass, row, col, text, handled);
        return text;
    });
    ListProduct->SetVirtualCells([this](int row, int col) {
        QString text;
        bool handled = false;
        GetRecordCellText(ProductRecordset, *ListProduct, row, col, text, handled);
        return text;
    });
    connect(ListProductClass, &FlexGrid::cellClicked, this, [this](int row, int) { ListProductClass_Click(row); });
    connect(CommandApplySel, &QPushButton::clicked, this, [this] { CommandApplySel_Click(); });
    // The load.
    CanClose = false;
    for (FlexGrid* g : {ListProductClass, ListProduct}) {
        g->SetCols(1);
        g->SetColWidth(0, 0);
    }
    LoadTableIntoGrid(ClassRecordset, u"tabDIYTable88"_s, *ListProductClass);
    if (ListProductClass->Cols() > 1)
        ListProductClass->SetColWidth(1, 0);
    LoadTableIntoGrid(ProductRecordset, u"tabDIYTable52"_s, *ListProduct);
    if (ListProduct->Cols() > 1) {
        ListProduct->SetColWidth(1, 25);
        ListProduct->SetColumnKind(1, FlexGrid::CellKind::CheckBox);
    }
}

OutputProduct::~OutputProduct() {
    ClassRecordset.Close();
    ProductRecordset.Close();
}

void OutputProduct::ListProductClass_Click(int Row) {
    if (Row < 1 || Row >= ListProductClass->Rows())
        return;
    const int classCol = FindFieldColumn(*ListProductClass, u"F380"_s);
    const int productCol = FindFieldColumn(*ListProduct, u"F334"_s);
    if (classCol < 0 || productCol < 0)
        return;
    const QString number = ListProductClass->CellText(Row, classCol);
    ListProduct->SetAutoRedraw(false);
    for (int r = 1; r < ListProduct->Rows(); ++r)
        ListProduct->SetRowHeight(r, ListProduct->CellText(r, productCol) == number ? 20 : 0);
    ListProduct->SetAutoRedraw(true);
    ListProduct->Refresh();
}

void OutputProduct::CommandApplySel_Click() {
    ApplySel = true;
    const int numberCol = FindFieldColumn(*ListProduct, u"F213"_s);
    const int nameCol = FindFieldColumn(*ListProduct, u"F215"_s);
    const int specCol = FindFieldColumn(*ListProduct, u"F216"_s);
    QStringList numbers, names;
    if (ListProduct->Cols() > 1) {
        for (int r = 1; r < ListProduct->Rows(); ++r) {
            if (!ListProduct->CellChecked(r, 1))
                continue;
            numbers << (numberCol > 0 ? ListProduct->CellText(r, numberCol) : QString());
            names << (nameCol > 0 ? ListProduct->CellText(r, nameCol) : QString()) +
                         (specCol > 0 ? ListProduct->CellText(r, specCol) : QString());
        }
    }
    CurSelPdctSN = numbers.join(u'|');
    CurSelPdctName = names.join(u'|');
    hide();
    if (isModal())
        done(Accepted);
}

void OutputProduct::reject() {
    ApplySel = false;
    QDialog::reject();
}

void OutputProduct::closeEvent(QCloseEvent* e) {
    if (CanClose) {
        QDialog::closeEvent(e);
        return;
    }
    e->ignore();
    ApplySel = false;
    hide();
    if (isModal())
        done(Rejected);
}

} // namespace qv
