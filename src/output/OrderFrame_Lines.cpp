// The order frame: the product dictionary, the order lines and the order button.
#include "output/OrderFrame.h"

#include "host/A_PublicFunction.h"
#include "output/OutputProduct.h"
#include "platform/Ui.h"

#include <QCheckBox>

using namespace Qt::Literals::StringLiterals;

namespace qv {

// Fills ProductDic from the picker's product list, one entry per data row, keyed by the F213 cell.
// The value is ten fields joined by NUL, in the order RebuildOrderLines reads them back: ID, F214,
// F215 and F216 run together, F254, F334, F394, F405, F410, F417 and F961. Before the login there
// is no picker, so the dictionary stays empty.
void OrderFrame::CreatePdctDic() {
    ProductDic.Clear();
    if (!m_picker)
        return;
    const FlexGrid& g = *m_picker->ListProduct;
    const char16_t* names[] = {u"ID",   u"F213", u"F214", u"F215", u"F216", u"F254",
                               u"F334", u"F394", u"F405", u"F410", u"F417", u"F961"};
    int col[12];
    for (int i = 0; i < 12; ++i)
        col[i] = FindFieldColumn(g, QString::fromUtf16(names[i]));
    // A column that is not found (an index of 0 or less) reads as empty text, so a missing column
    // gives empty fields rather than a failed load.
    auto cell = [&](int row, int i) { return col[i] > 0 ? g.CellText(row, col[i]) : QString(); };
    for (int r = 1; r < g.Rows(); ++r) {
        const QStringList fields = {cell(r, 0), cell(r, 2), cell(r, 3) + cell(r, 4), cell(r, 5), cell(r, 6),
                                    cell(r, 7), cell(r, 8), cell(r, 9),              cell(r, 10), cell(r, 11)};
        // Two products with one number: the first read stays.
        ProductDic.Add(cell(r, 1), fields.join(QChar(u'\0')));
    }
}

namespace {
// A cell read as a number of millimetres; an empty cell is 0.
bool ReadNumber(const QString& text, double& value) {
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        value = 0;
        return true;
    }
    bool ok = false;
    value = t.toDouble(&ok);
    return ok;
}
} // namespace

// Turns each data row of GridThumb into order lines and shows them in ListSelectedOrder. It reads
// these cells: 2 width, 3 height and 7 curve length in mm, 5 the product numbers joined by '|',
// and 6 the copies. The list and OrderLines are emptied first, so the first invalid row leaves
// both empty after its message.
void OrderFrame::RebuildOrderLines() {
    if (!SQLConnected)
        return;
    if (CustomerRec.Number.isEmpty()) {
        platform::ui().MsgBox(u"请选择客户"_s);
        return;
    }
    ListSelectedOrder->SetRows(1);
    OrderLines.clear();
    QVector<OrderLineRec> lines;
    for (int j = 1; j < GridThumb->Rows(); ++j) {
        const QString numbers = GridThumb->CellText(j, 5);
        if (numbers.isEmpty()) {
            platform::ui().MsgBox(u"请选择第"_s + QString::number(j) + u"行图片对应的产品！"_s);
            return;
        }
        bool ok = false;
        // Copies must be a whole number of at least 1, so "0", "2.5" or an empty cell stops the
        // rebuild.
        const qint32 copies = GridThumb->CellText(j, 6).trimmed().toInt(&ok);
        if (!ok || copies < 1) {
            platform::ui().MsgBox(u"第"_s + QString::number(j) + u"行图片的份数不是有效的整数！"_s);
            return;
        }
        double widthMM = 0, heightMM = 0, curveMM = 0;
        // An empty size or curve cell counts as 0; dropped files leave the curve cell empty.
        if (!ReadNumber(GridThumb->CellText(j, 2), widthMM) || !ReadNumber(GridThumb->CellText(j, 3), heightMM) ||
            !ReadNumber(GridThumb->CellText(j, 7), curveMM)) {
            platform::ui().MsgBox(u"第"_s + QString::number(j) + u"行图片的尺寸或曲线长度不是有效的数字！"_s);
            return;
        }
        // Each product number on a row makes its own line with that row's copies and sizes, so
        // "A|B" gives two lines.
        for (const QString& number : numbers.split(u'|')) {
            if (!ProductDic.Exists(number)) {
                platform::ui().MsgBox(u"第"_s + QString::number(j) + u"行图片对应的产品编号“"_s + number +
                                      u"”不存在！"_s);
                return;
            }
            const QStringList f = ProductDic.Item(number).split(QChar(u'\0'));
            OrderLineRec line;
            line.ProductID = f.value(0).toInt();
            line.ClassName = f.value(1);
            line.NameSpec = f.value(2);
            line.UnitOfMeasure = f.value(3);
            line.ClassNumber = f.value(4);
            line.PricingMethod = f.value(5);
            line.SizeUnit = f.value(6);
            line.UnitNumber = f.value(7);
            line.Factor = f.value(8).toDouble();
            line.CurveUnit = f.value(9);
            line.ProductNumber = number;
            line.Copies = copies;
            // No price at the customer's level: the line is priced 0.
            const QString price = GetUnitPrice(CustomerRec.Level, QString::number(line.ProductID));
            line.UnitPrice = ToMoney(price.toDouble());
            line.WidthMM = widthMM;
            line.HeightMM = heightMM;
            line.CurveLengthMM = curveMM;
            // Sizes go into the product's size unit, rounded by ConvertLengthFromMm: 1234.5 mm in
            // "cm" becomes 123.45.
            line.Width = ConvertLengthFromMm(widthMM, line.SizeUnit);
            line.Height = ConvertLengthFromMm(heightMM, line.SizeUnit);
            line.CurveLength = ConvertLengthFromMm(curveMM, line.CurveUnit);
            ComputeLineQuantity(line.UnitNumber, line.Factor, line.Width, line.Height, line.Copies, line.UnitPrice,
                                line.Quantity, line.Total, line.CurveLength);
            // Row j's picture is OrderShapes entry j − 1; without that entry, PicturePath stays as
            // OrderLineRec leaves it.
            if (j - 1 < OrderShapes.size())
                line.PicturePath = OrderShapes[j - 1].ThumbPath;
            lines.push_back(line);
        }
    }
    OrderLines = lines;
    // One list row per line, appended in OrderLines order, so list row i + 1 holds line i;
    // InsertOrderLines relies on this to read each line's total from column 6.
    for (const OrderLineRec& line : OrderLines) {
        const int row = ListSelectedOrder->Rows();
        ListSelectedOrder->SetRows(row + 1);
        ListSelectedOrder->SetCellText(row, 1, line.NameSpec);
        ListSelectedOrder->SetCellText(row, 2, line.PricingMethod);
        ListSelectedOrder->SetCellText(row, 3, FormatFixed(static_cast<double>(line.Quantity), 2));
        ListSelectedOrder->SetCellText(row, 4, line.UnitOfMeasure);
        ListSelectedOrder->SetCellText(row, 5, FormatFixed(MoneyToDouble(line.UnitPrice), 2));
        ListSelectedOrder->SetCellText(row, 6, FormatFixed(MoneyToDouble(line.Total), 2));
        ListSelectedOrder->SetCellText(row, 7, line.SizeUnit);
        ListSelectedOrder->SetCellText(row, 8, QString::number(line.Width));
        ListSelectedOrder->SetCellText(row, 9, QString::number(line.Height));
    }
}

// Hands the lines and their shown totals to the database insert. An empty OrderLines returns False
// with no message, because the insert sets no error text for it.
bool OrderFrame::InsertOrderLines() {
    QStringList totals;
    for (int i = 0; i < OrderLines.size(); ++i)
        totals << ListSelectedOrder->CellText(i + 1, 6);
    QString error;
    const bool written = qv::InsertOrderLines(OrderLines, totals, CustomerRec, CheckMoneyPaid->isChecked(), error);
    if (!written && !error.isEmpty())
        platform::ui().MsgBox(error);
    return written;
}

// Needs the connection and at least one listed line; the notice shows only after the insert
// returns True.
void OrderFrame::FillOrderButton_Click() {
    if (SQLConnected && ListSelectedOrder->Rows() > 1 && InsertOrderLines())
        ShowInfoMessage(u"成功下单！"_s, 1);
}

} // namespace qv
