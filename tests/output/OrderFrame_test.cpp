// The order frame end to end against the private PostgreSQL: login, customers and their
// search, the product picker, order pictures from the drawing and from dropped files,
// order lines, the order insert read back, and an order that fails half-way.
#include "OrderTestFixture.h"

#include "automation/draw/Curve.h"
#include "host/A_PublicFunction.h"
#include "output/OrderPictures.h"

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace qv::test {
namespace {

class OrderFrameTest : public OrderDbFixture {
protected:
    void SetUp() override {
        OrderDbFixture::SetUp();
        if (IsSkipped())
            return;
        frame = std::make_unique<OrderFrame>();
        frame->resize(500, 800);
        // Rebuilds between picks tell about rows without products; the tests read them.
        ui->autoOk = true;
    }
    void TearDown() override {
        if (frame)
            frame->Unload();
        frame.reset();
        OrderDbFixture::TearDown();
    }

    void loginAndPick(const QString& customer, std::function<void(OutputProduct&)> picker = {}) {
        scriptLogin(std::move(picker));
        frame->CommandLoginDataBase_Click();
        ASSERT_TRUE(SQLConnected);
        const int row = rowOf(*frame->ListCustomer, u"F221"_s, customer);
        ASSERT_GT(row, 0) << customer.toStdString();
        frame->ListCustomer_Click(row);
    }

    // Ticks the products of these numbers in the picker and presses "应用".
    static std::function<void(OutputProduct&)> tick(QStringList numbers) {
        return [numbers](OutputProduct& p) {
            for (int r = 1; r < p.ListProduct->Rows(); ++r)
                p.ListProduct->SetCellChecked(r, 1, numbers.contains(p.ListProduct->CellText(r, FindFieldColumn(*p.ListProduct, u"F213"_s))));
            p.CommandApplySel_Click();
        };
    }

    static std::function<void(QDialog&)> asModal(std::function<void(OutputProduct&)> f) {
        return [f](QDialog& d) {
            if (auto* p = qobject_cast<OutputProduct*>(&d))
                f(*p);
        };
    }

    void selectRows(int first, int last) {
        frame->GridThumb->clearSelection();
        frame->GridThumb->setRangeSelected(QTableWidgetSelectionRange(first, 4, last, 4), true);
        frame->GridThumb->setCurrentCell(first, 4, QItemSelectionModel::NoUpdate);
    }

    // Two shapes taken from the drawing: a 90 × 54 rectangle and a 40 × 20 ellipse.
    void takeTwoShapes() {
        draw::ShapeRange r;
        r.Add(rect(u"card"_s, 0, 0, 90, 54));
        r.Add(ellipse(u"oval"_s, 100, 0, 140, 20));
        r.CreateSelection();
        frame->CommandGetThumb_Click();
        ASSERT_EQ(frame->GridThumb->Rows(), 3);
    }

    // Rows of the order table, every field as text, by ID.
    QList<QMap<QString, QString>> orderRows() {
        QList<QMap<QString, QString>> rows;
        QSqlQuery q(SQLConnection());
        EXPECT_TRUE(q.exec(u"select ID::text, iOrd::text, RepID::text, to_char(FillDate, 'YYYY-MM-DD HH24:MI:SS.MS'), "
                           u"to_char(ModifyDate, 'YYYY-MM-DD HH24:MI:SS.MS'), DeptID::text, OperID::text, "
                           u"bIsFinish::text, bLocked::text, bCanViewWhenNoFinished::text, OperID2::text, "
                           u"to_char(F935, 'YYYY-MM-DD HH24:MI:SS.MS'), F936, F938, coalesce(F940, '<null>'), "
                           u"F941::text, F942::text, F943, F944::text, F945::text, F946, F947::text, F948, F949, "
                           u"F950::text, F951, F952, F953, F954, F955::text, F956::text, F957, F958::text, F959::text, "
                           u"encode(F937, 'hex') from tabDIYTable186 order by ID"_s));
        const QStringList names = (OrderInsertFieldList() + u",F937"_s).split(u',');
        while (q.next()) {
            QMap<QString, QString> row;
            for (int i = 0; i < names.size(); ++i)
                row.insert(names[i], q.value(i).toString());
            rows << row;
        }
        return rows;
    }

    std::unique_ptr<OrderFrame> frame;
};

TEST_F(OrderFrameTest, LoginLoadsCustomersPickerAndProducts) {
    scriptLogin();
    frame->CommandLoginDataBase_Click();
    ASSERT_TRUE(SQLConnected);
    EXPECT_EQ(frame->ListCustomer->Rows(), 5);
    EXPECT_EQ(frame->ListCustomer->ColWidth(1), 0);
    ASSERT_NE(frame->Picker(), nullptr);
    EXPECT_FALSE(frame->Picker()->isVisible());
    EXPECT_EQ(frame->Picker()->ListProduct->Rows(), 9);
    EXPECT_EQ(frame->Picker()->ListProduct->ColWidth(1), 25);
    EXPECT_EQ(frame->Picker()->ListProductClass->ColWidth(1), 0);
    EXPECT_EQ(frame->ProductDic.Count(), 8);
    const QStringList fields = frame->ProductDic.Item(u"B2"_s).split(QChar(u'\0'));
    EXPECT_EQ(fields, (QStringList{u"2"_s, u"喷绘"_s, u"户外喷绘布"_s, u"平方米"_s, u"K2"_s, u"按面积"_s, u"m"_s,
                                   u"Unit_MJ_001"_s, u"1"_s, u"m"_s}));
    // A second press while logged in shows no login window.
    bool shown = false;
    OrderFrame::RunModal = [&](QDialog&) { shown = true; };
    frame->CommandLoginDataBase_Click();
    EXPECT_FALSE(shown);
    // The customer click.
    frame->ListCustomer_Click(rowOf(*frame->ListCustomer, u"F221"_s, u"李四广告"_s));
    EXPECT_EQ(frame->CustomerRec.Number, u"C002"_s);
    EXPECT_EQ(frame->CustomerRec.Name, u"李四广告"_s);
    EXPECT_EQ(frame->CustomerRec.Level, u"L2"_s);
    EXPECT_EQ(frame->TextCustomer->text(), u"李四广告"_s);
    // The teardown the export window calls.
    QPointer<OutputProduct> picker = frame->Picker();
    frame->QueryUnload();
    EXPECT_TRUE(picker->CanClose);
    frame->Unload();
    EXPECT_TRUE(picker.isNull());
    EXPECT_FALSE(SQLConnected);
    EXPECT_FALSE(SQLConnectionOpen());
    EXPECT_TRUE(frame->ProductDic.IsEmpty());
}

TEST_F(OrderFrameTest, ALoginWindowClosedWithoutLoginConnectsNothing) {
    OrderFrame::RunModal = [](QDialog& d) { d.close(); };
    frame->CommandLoginDataBase_Click();
    EXPECT_FALSE(SQLConnected);
    EXPECT_EQ(frame->Picker(), nullptr);
}

TEST_F(OrderFrameTest, CustomerSearch) {
    scriptLogin();
    frame->CommandLoginDataBase_Click();
    ASSERT_TRUE(SQLConnected);
    FlexGrid& g = *frame->ListCustomer;
    const int zhang = rowOf(g, u"F221"_s, u"张三"_s);
    const int nameCol = FindFieldColumn(g, u"F221"_s);
    for (const QString& typed : {u"zhs"_s, u"zhangsan"_s, u"ngsa"_s, u"ZHS"_s, u"张"_s}) {
        frame->SearchCustomers(typed);
        for (int r = 1; r < g.Rows(); ++r) {
            EXPECT_EQ(g.RowHeight(r), r == zhang ? 25 : 0) << typed.toStdString() << " row " << r;
            if (r == zhang) {
                EXPECT_EQ(g.CellBackColor(r, nameCol), QColor(220, 255, 220));
            }
        }
        EXPECT_EQ(g.ActiveRow(), 1);
        EXPECT_EQ(g.ActiveCol(), nameCol);
    }
    frame->SearchCustomers(u"o'b"_s);
    EXPECT_EQ(g.RowHeight(rowOf(g, u"F221"_s, u"O'Brien 图文"_s)), 25);
    EXPECT_EQ(g.RowHeight(zhang), 0);
    frame->SearchCustomers(QString());
    for (int r = 1; r < g.Rows(); ++r) {
        EXPECT_EQ(g.RowHeight(r), 25);
        EXPECT_EQ(g.CellBackColor(r, nameCol), QColor(Qt::white));
    }
}

// A click on the name column's header sorts the customers by name, again the other way;
// names compare as the system's code page orders them (the common characters by pinyin:
// 李 li, 王 wang, 张 zhang). The rows follow into the search and the pick.
TEST_F(OrderFrameTest, CustomersSortByAClickOnTheHeader) {
    scriptLogin();
    frame->CommandLoginDataBase_Click();
    ASSERT_TRUE(SQLConnected);
    FlexGrid& g = *frame->ListCustomer;
    const int nameCol = FindFieldColumn(g, u"F221"_s);
    const auto names = [&] {
        QStringList shown;
        for (int r = 1; r < g.Rows(); ++r)
            shown << g.CellText(r, nameCol);
        return shown;
    };
    ASSERT_EQ(names(), (QStringList{u"张三"_s, u"李四广告"_s, u"O'Brien 图文"_s, u"王五"_s}));

    // The user's click on the header cell.
    frame->show();
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.CellRect(0, nameCol).center());
    const QStringList ascending{u"O'Brien 图文"_s, u"李四广告"_s, u"王五"_s, u"张三"_s};
    EXPECT_EQ(names(), ascending);
    frame->ListCustomer_HeaderClick(nameCol);
    EXPECT_EQ(names(), (QStringList{u"张三"_s, u"王五"_s, u"李四广告"_s, u"O'Brien 图文"_s}));
    frame->ListCustomer_HeaderClick(nameCol);
    EXPECT_EQ(names(), ascending);

    // A row picks the customer it shows.
    frame->ListCustomer_Click(2);
    EXPECT_EQ(frame->CustomerRec.Number, u"C002"_s);
    EXPECT_EQ(frame->CustomerRec.Name, u"李四广告"_s);
    EXPECT_EQ(frame->CustomerRec.Level, u"L2"_s);

    // The search in force applies to the sorted rows, and a sort keeps it.
    frame->SearchCustomers(u"zhs"_s);
    const auto visible = [&] {
        QStringList shown;
        for (int r = 1; r < g.Rows(); ++r)
            if (g.RowHeight(r) > 0)
                shown << g.CellText(r, nameCol);
        return shown;
    };
    EXPECT_EQ(visible(), QStringList{u"张三"_s});
    frame->ListCustomer_HeaderClick(nameCol);
    EXPECT_EQ(visible(), QStringList{u"张三"_s});
    EXPECT_EQ(g.RowHeight(1), 25);
    EXPECT_EQ(g.CellBackColor(1, nameCol), QColor(220, 255, 220));
    frame->SearchCustomers(QString());
    EXPECT_EQ(visible(), (QStringList{u"张三"_s, u"王五"_s, u"李四广告"_s, u"O'Brien 图文"_s}));

    // A header without a field (column 1, hidden) sorts nothing.
    frame->ListCustomer_HeaderClick(1);
    EXPECT_EQ(names(), (QStringList{u"张三"_s, u"王五"_s, u"李四广告"_s, u"O'Brien 图文"_s}));
}

TEST_F(OrderFrameTest, ThePicker) {
    loginAndPick(u"张三"_s, tick({u"A1"_s, u"B2"_s}));
    takeTwoShapes();
    selectRows(1, 2);
    frame->PickProductsForSelectedRows();
    EXPECT_EQ(frame->GridThumb->CellText(1, 5), u"A1|B2"_s);
    EXPECT_EQ(frame->GridThumb->CellText(2, 5), u"A1|B2"_s);
    EXPECT_EQ(frame->GridThumb->CellText(1, 4), u"名片90×54|户外喷绘布"_s);
    EXPECT_EQ(frame->OrderLines.size(), 4);

    // The close box keeps the rows' products.
    OutputProduct* picker = frame->Picker();
    OrderFrame::RunModal = [](QDialog& d) { d.close(); };
    selectRows(1, 1);
    frame->PickProductsForSelectedRows();
    EXPECT_FALSE(picker->ApplySel);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(frame->GridThumb->CellText(1, 5), u"A1|B2"_s);
    // Pre-ticks: the row's numbers as substrings.
    for (int r = 1; r < picker->ListProduct->Rows(); ++r) {
        const QString n = picker->ListProduct->CellText(r, FindFieldColumn(*picker->ListProduct, u"F213"_s));
        EXPECT_EQ(picker->ListProduct->CellChecked(r, 1), n == u"A1" || n == u"B2") << n.toStdString();
    }

    // A class click hides the other classes' products; their ticks still count.
    OrderFrame::RunModal = [](QDialog& d) {
        auto& p = static_cast<OutputProduct&>(d);
        p.ListProductClass_Click(1); // 名片
        for (int r = 1; r < p.ListProduct->Rows(); ++r)
            EXPECT_EQ(p.ListProduct->RowHeight(r) > 0, p.ListProduct->CellText(r, FindFieldColumn(*p.ListProduct, u"F334"_s)) == u"K1")
                << r;
        p.CommandApplySel_Click();
    };
    selectRows(2, 2);
    frame->PickProductsForSelectedRows();
    EXPECT_EQ(frame->GridThumb->CellText(2, 5), u"A1|B2"_s);

    // "123|45" pre-ticks product 12.
    frame->GridThumb->SetCellText(2, 5, u"123|45"_s);
    OrderFrame::RunModal = [](QDialog& d) {
        auto& p = static_cast<OutputProduct&>(d);
        for (int r = 1; r < p.ListProduct->Rows(); ++r) {
            const QString n = p.ListProduct->CellText(r, FindFieldColumn(*p.ListProduct, u"F213"_s));
            EXPECT_EQ(p.ListProduct->CellChecked(r, 1), n == u"12") << n.toStdString();
            EXPECT_EQ(p.ListProduct->RowHeight(r), 20);
        }
        d.close();
    };
    frame->PickProductsForSelectedRows();

    // "应用" with nothing ticked empties the rows' products, and the rebuild says so.
    OrderFrame::RunModal = [](QDialog& d) {
        auto& p = static_cast<OutputProduct&>(d);
        for (int r = 1; r < p.ListProduct->Rows(); ++r)
            p.ListProduct->SetCellChecked(r, 1, false);
        p.CommandApplySel_Click();
    };
    ui->autoOk = true;
    selectRows(1, 2);
    frame->PickProductsForSelectedRows();
    EXPECT_TRUE(picker->ApplySel);
    EXPECT_EQ(picker->CurSelPdctSN, QString());
    EXPECT_EQ(frame->GridThumb->CellText(1, 5), QString());
    EXPECT_EQ(frame->GridThumb->CellText(2, 4), QString());
    EXPECT_EQ(ui->messages().last(), u"请选择第1行图片对应的产品！"_s);
    EXPECT_EQ(frame->ListSelectedOrder->Rows(), 1);
    EXPECT_TRUE(frame->OrderLines.isEmpty());
}

TEST_F(OrderFrameTest, TheOrderRunAndItsRowsReadBack) {
    loginAndPick(u"张三"_s, tick({u"A1"_s, u"B2"_s}));
    takeTwoShapes();
    EXPECT_EQ(frame->CurFileName->text(), doc.Name());
    EXPECT_EQ(frame->OrderShapes.size(), 2);
    EXPECT_TRUE(frame->OrderShapes[0].IsShape);
    EXPECT_EQ(frame->GridThumb->CellText(1, 2), u"90.00"_s);
    EXPECT_EQ(frame->GridThumb->CellText(1, 7), u"288.00"_s);
    EXPECT_EQ(frame->GridThumb->CellText(1, 6), u"1"_s);
    // Taken shapes are named after the document and their StaticID.
    const QString key1 = frame->GridThumb->CellText(1, 0);
    EXPECT_EQ(key1, doc.Name() + frame->OrderShapes[0].Key);
    EXPECT_FALSE(pageShapes().FindShapes(key1).Count() == 0);
    EXPECT_TRUE(QFile::exists(frame->OrderShapes[0].ThumbPath));
    EXPECT_FALSE(frame->GridThumb->CellText(0, 0).isEmpty()) << "the whole selection's thumbnail key";

    selectRows(1, 1);
    frame->PickProductsForSelectedRows();
    OrderFrame::RunModal = asModal(tick({u"Q5"_s}));
    selectRows(2, 2);
    frame->PickProductsForSelectedRows();
    ASSERT_EQ(frame->OrderLines.size(), 3);
    ASSERT_EQ(frame->ListSelectedOrder->Rows(), 4);
    // B2 by area in m: 0.09 × 0.054 = 0.00486 at 10 → 0.05.
    EXPECT_EQ(frame->ListSelectedOrder->CellText(2, 3), u"0.00"_s);
    EXPECT_EQ(frame->ListSelectedOrder->CellText(2, 6), u"0.05"_s);
    // Q5 by curve length in m: the ellipse's outline × 1 copy, factor ignored, 1.2 a metre.
    const double ellipseMM = frame->GridThumb->CellText(2, 7).toDouble();
    EXPECT_NEAR(ellipseMM, 96.88, 0.1);

    const qint64 before = QDateTime::currentSecsSinceEpoch();
    frame->FillOrderButton_Click();
    EXPECT_EQ(takeNotices(), QStringList{u"成功下单！"_s});
    const auto rows = orderRows();
    ASSERT_EQ(rows.size(), 3);
    const auto& r1 = rows[0];
    EXPECT_EQ(r1[u"ID"_s], u"2001"_s);
    EXPECT_EQ(rows[1][u"ID"_s], u"2002"_s);
    EXPECT_EQ(rows[2][u"ID"_s], u"2003"_s);
    const QMap<QString, QString> expected = {
        {u"iOrd"_s, u"1"_s},          {u"RepID"_s, u"142"_s},       {u"DeptID"_s, u"0"_s},
        {u"OperID"_s, u"11"_s},       {u"bIsFinish"_s, u"1"_s},     {u"bLocked"_s, u"0"_s},
        {u"bCanViewWhenNoFinished"_s, u"0"_s}, {u"OperID2"_s, u"11"_s}, {u"F936"_s, u"张三"_s},
        {u"F938"_s, u"名片90×54"_s},  {u"F940"_s, u"曲线长度:288.00mm"_s}, {u"F941"_s, u"90.00"_s},
        {u"F942"_s, u"54.00"_s},      {u"F943"_s, u"mm"_s},         {u"F944"_s, u"1"_s},
        {u"F945"_s, u"35.5000"_s},    {u"F946"_s, u"按数量"_s},     {u"F947"_s, u"1.00"_s},
        {u"F948"_s, u"盒"_s},         {u"F949"_s, u"生产中"_s},     {u"F950"_s, u"0.0000"_s},
        {u"F951"_s, u"C001"_s},       {u"F952"_s, u"A1"_s},         {u"F953"_s, u"Unit_SL_001"_s},
        {u"F955"_s, u"90.0"_s},       {u"F956"_s, u"54.0"_s},       {u"F957"_s, u"L1"_s},
        {u"F958"_s, u"35.5000"_s},    {u"F959"_s, u"0"_s},
    };
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(r1[it.key()], it.value()) << it.key().toStdString();
    const QRegularExpression time(u"^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.000$"_s);
    EXPECT_TRUE(time.match(r1[u"FillDate"_s]).hasMatch()) << r1[u"FillDate"_s].toStdString();
    EXPECT_EQ(r1[u"ModifyDate"_s], r1[u"FillDate"_s]);
    EXPECT_EQ(r1[u"F935"_s], r1[u"FillDate"_s]);
    // The line key: the Unix time directly followed by the line's index.
    const QString key = r1[u"F954"_s];
    EXPECT_TRUE(key.endsWith(u'0'));
    EXPECT_GE(key.chopped(1).toLongLong(), before);
    EXPECT_EQ(rows[1][u"F954"_s], key.chopped(1) + u'1');
    EXPECT_EQ(rows[2][u"F954"_s], key.chopped(1) + u'2');
    // Each line holds its picture's bytes.
    QFile thumb(frame->OrderShapes[0].ThumbPath);
    ASSERT_TRUE(thumb.open(QIODevice::ReadOnly));
    EXPECT_EQ(r1[u"F937"_s], QString::fromLatin1(thumb.readAll().toHex()));
    EXPECT_EQ(rows[1][u"F937"_s], r1[u"F937"_s]);
    EXPECT_NE(rows[2][u"F937"_s], r1[u"F937"_s]);
    // The second line: B2 in metres.
    EXPECT_EQ(rows[1][u"F941"_s], u"0.09"_s);
    EXPECT_EQ(rows[1][u"F942"_s], u"0.05"_s);
    EXPECT_EQ(rows[1][u"F943"_s], u"m"_s);
    EXPECT_EQ(rows[1][u"F945"_s], u"10.0000"_s);
    EXPECT_EQ(rows[1][u"F958"_s], u"0.0500"_s);
    EXPECT_EQ(rows[1][u"F940"_s], u"曲线长度:0.29m"_s);

    // Pressing again orders again, with the next IDs; now paid.
    frame->CheckMoneyPaid->setChecked(true);
    frame->FillOrderButton_Click();
    EXPECT_EQ(takeNotices(), QStringList{u"成功下单！"_s});
    const auto again = orderRows();
    ASSERT_EQ(again.size(), 6);
    EXPECT_EQ(again[3][u"ID"_s], u"2004"_s);
    EXPECT_EQ(again[3][u"F950"_s], u"35.5000"_s);
    EXPECT_EQ(again[3][u"F959"_s], u"1"_s);
    EXPECT_EQ(again[4][u"F950"_s], u"0.0500"_s);
}

TEST_F(OrderFrameTest, QuotesDroppedFilesAndATopIdFromAFilledTable) {
    ASSERT_TRUE(OrderTestSql(u"insert into tabDIYTable186 (ID, F936) values (5000, 'earlier')"_s));
    loginAndPick(u"O'Brien 图文"_s, tick({u"N7"_s}));
    QTemporaryDir files;
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.setDotsPerMeterX(11811); // 300 dpi: 300 px = 25.4 mm
    picture.setDotsPerMeterY(11811);
    ASSERT_TRUE(picture.save(files.path() + u"/卡.png"_s));
    frame->DropFiles({files.path() + u"/卡.png"_s});
    ASSERT_EQ(frame->GridThumb->Rows(), 2);
    EXPECT_EQ(frame->GridThumb->CellText(1, 7), QString());
    selectRows(1, 1);
    frame->PickProductsForSelectedRows();
    ASSERT_EQ(frame->OrderLines.size(), 1);
    frame->FillOrderButton_Click();
    EXPECT_EQ(takeNotices(), QStringList{u"成功下单！"_s});
    const auto rows = orderRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1][u"ID"_s], u"5001"_s);
    EXPECT_EQ(rows[1][u"F936"_s], u"O'Brien 图文"_s);
    EXPECT_EQ(rows[1][u"F938"_s], u"Joe's 卡特种纸"_s);
    EXPECT_EQ(rows[1][u"F940"_s], QString()) << "no curve length, no remark";
    EXPECT_EQ(rows[1][u"F955"_s], u"25.4"_s);
    EXPECT_EQ(rows[1][u"F956"_s], u"16.9"_s);
    EXPECT_EQ(rows[1][u"F945"_s], u"40.0000"_s);
}

TEST_F(OrderFrameTest, AnOrderWhoseThirdLineFailsLeavesNothing) {
    loginAndPick(u"张三"_s, tick({u"A1"_s, u"B2"_s}));
    takeTwoShapes();
    selectRows(1, 1);
    frame->PickProductsForSelectedRows();
    OrderFrame::RunModal = asModal(tick({u"P3"_s}));
    selectRows(2, 2);
    frame->PickProductsForSelectedRows();
    ASSERT_EQ(frame->OrderLines.size(), 3);
    ASSERT_TRUE(QFile::remove(frame->OrderShapes[1].ThumbPath));
    const auto shown = ui->messages().size();
    frame->FillOrderButton_Click();
    EXPECT_TRUE(takeNotices().isEmpty());
    ASSERT_EQ(ui->messages().size(), shown + 1);
    EXPECT_TRUE(ui->messages().last().startsWith(u"错误代码："_s));
    EXPECT_TRUE(orderRows().isEmpty());
}

TEST_F(OrderFrameTest, RebuildStopsOnRowsItCannotPrice) {
    loginAndPick(u"张三"_s, tick({u"X6"_s}));
    takeTwoShapes();
    selectRows(1, 2);
    frame->PickProductsForSelectedRows();
    // X6 has no price at level L1: priced 0.
    ASSERT_EQ(frame->OrderLines.size(), 2);
    EXPECT_EQ(frame->ListSelectedOrder->CellText(1, 5), u"0.00"_s);
    ui->autoOk = true;
    struct Case {
        int col;
        const char16_t* text;
        const char16_t* message;
    } const cases[] = {
        {6, u"x", u"第2行图片的份数不是有效的整数！"},
        {6, u"0", u"第2行图片的份数不是有效的整数！"},
        {5, u"ZZ9", u"第2行图片对应的产品编号“ZZ9”不存在！"},
    };
    for (const Case& c : cases) {
        frame->GridThumb->SetCellText(2, 6, u"1"_s);
        frame->GridThumb->SetCellText(2, 5, u"X6"_s);
        frame->GridThumb->SetCellText(2, c.col, QString::fromUtf16(c.text));
        frame->RebuildOrderLines();
        EXPECT_EQ(ui->messages().last(), QString::fromUtf16(c.message));
        EXPECT_EQ(frame->ListSelectedOrder->Rows(), 1);
    }
    // Without a customer.
    frame->CustomerRec = {};
    frame->RebuildOrderLines();
    EXPECT_EQ(ui->messages().last(), u"请选择客户"_s);
}

TEST_F(OrderFrameTest, CopiesEditsRebuildOtherEditsDoNot) {
    loginAndPick(u"张三"_s, tick({u"A1"_s}));
    takeTwoShapes();
    selectRows(1, 2);
    frame->PickProductsForSelectedRows();
    ASSERT_EQ(frame->OrderLines.size(), 2);
    frame->GridThumb->model()->setData(frame->GridThumb->model()->index(1, 6), u"3"_s); // as the user's edit
    ASSERT_EQ(frame->OrderLines.size(), 2);
    EXPECT_EQ(frame->OrderLines[0].Copies, 3);
    EXPECT_EQ(frame->ListSelectedOrder->CellText(1, 3), u"3.00"_s);
    frame->GridThumb->model()->setData(frame->GridThumb->model()->index(1, 2), u"10"_s);
    EXPECT_EQ(frame->OrderLines[0].WidthMM, 90) << "a width edit does not rebuild";
    frame->GridEventsEnabled = false;
    frame->GridThumb->model()->setData(frame->GridThumb->model()->index(1, 6), u"4"_s);
    EXPECT_EQ(frame->OrderLines[0].Copies, 3);
}

// --- Order pictures without a server -------------------------------------------------------

class OrderPicturesTest : public DrawDocumentFixture {
protected:
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        frame = std::make_unique<OrderFrame>();
    }
    void TearDown() override {
        frame.reset();
        DrawDocumentFixture::TearDown();
    }
    std::unique_ptr<OrderFrame> frame;
};

TEST_F(OrderPicturesTest, MoreThanTwentyShapesAsk) {
    draw::ShapeRange r;
    for (int i = 0; i < 21; ++i)
        r.Add(rect(u"r"_s + QString::number(i), i * 10, 0, i * 10 + 5, 5));
    r.CreateSelection();
    ui->answer(platform::vbNo);
    frame->CommandGetThumb_Click();
    EXPECT_EQ(ui->calls.back().text, u"数量超出20个对象！是否继续？"_s);
    EXPECT_EQ(frame->GridThumb->Rows(), 1);
    r.CreateSelection();
    ui->answer(platform::vbYes);
    frame->CommandGetThumb_Click();
    EXPECT_EQ(frame->GridThumb->Rows(), 22);
    EXPECT_EQ(frame->OrderShapes.size(), 21);
    // One undo step gives the shapes their names back.
    doc.Undo();
    EXPECT_EQ(pageShapes().FindShapes(u"r0"_s).Count(), 1);
}

TEST_F(OrderPicturesTest, AnEmptySelectionTakesNothing) {
    doc.ClearSelection();
    frame->CommandGetThumb_Click();
    EXPECT_EQ(frame->GridThumb->Rows(), 1);
    EXPECT_TRUE(ui->calls.empty());
}

TEST_F(OrderPicturesTest, CurveLengths) {
    BeginCDRCommandGroup(u"t"_s);
    EXPECT_NEAR(GetShapeCurveLength(rect(u"r"_s, 0, 0, 90, 54)), 288, 1e-6);
    // An ellipse of 40 × 20: Ramanujan's perimeter 96.884 mm; the host measures its Bézier
    // outline within 0.1 %.
    EXPECT_NEAR(GetShapeCurveLength(ellipse(u"e"_s, 0, 0, 40, 20)), 96.884, 0.1);
    draw::Shape a = line(u"a"_s, 0, 0, 30, 0);
    draw::Shape b = line(u"b"_s, 0, 10, 0, 50);
    draw::Shape c = line(u"c"_s, 100, 0, 100, 50);
    draw::Shape boxed = rect(u"box"_s, 200, 0, 210, 10);
    draw::ShapeRange inner;
    inner.Add(c);
    inner.Add(boxed);
    draw::Shape nested = inner.Group();
    draw::ShapeRange outer;
    outer.Add(a);
    outer.Add(b);
    outer.Add(nested);
    draw::Shape group = outer.Group();
    // Curves only, nested ones included: the rectangle in the inner group is no curve.
    EXPECT_NEAR(GetShapeCurveLength(group), 30 + 40 + 50, 1e-6);
    EndCDRCommandGroup();
}

TEST_F(OrderPicturesTest, DroppedFiles) {
    QTemporaryDir files;
    QImage picture(80, 40, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QDir().mkpath(files.path() + u"/b"_s);
    for (const QString& name : {u"/a.JPG"_s, u"/a.jpg"_s, u"/b/a.png"_s})
        ASSERT_TRUE(picture.save(files.path() + name, name.endsWith(u"JPG") ? "JPG" : nullptr));
    QFile pdf(files.path() + u"/b.pdf"_s);
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.4\n");
    pdf.close();

    frame->DropFiles({files.path() + u"/a.JPG"_s});
    EXPECT_EQ(frame->GridThumb->Rows(), 1);
    frame->DropFiles({files.path() + u"/a.jpg"_s, files.path() + u"/b.pdf"_s, QString(), files.path() + u"/gone.png"_s});
    ASSERT_EQ(frame->GridThumb->Rows(), 2);
    EXPECT_EQ(frame->GridThumb->CellText(1, 0), u"0"_s);
    EXPECT_EQ(frame->GridThumb->CellText(1, 6), u"1"_s);
    EXPECT_EQ(frame->GridThumb->CellText(1, 4), QString()) << "no proposal without a login";
    EXPECT_FALSE(frame->OrderShapes[0].IsShape);
    EXPECT_EQ(frame->OrderShapes[0].Key, files.path() + u"/a.jpg"_s);
    // Same base names from two folders keep two thumbnails.
    frame->DropFiles({files.path() + u"/a.jpg"_s, files.path() + u"/b/a.png"_s});
    ASSERT_EQ(frame->OrderShapes.size(), 2);
    EXPECT_NE(frame->OrderShapes[0].ThumbPath, frame->OrderShapes[1].ThumbPath);
    EXPECT_TRUE(QFile::exists(frame->OrderShapes[0].ThumbPath));
    EXPECT_TRUE(QFile::exists(frame->OrderShapes[1].ThumbPath));
    EXPECT_EQ(frame->GridThumb->CellText(2, 0), u"1"_s);
}

TEST_F(OrderPicturesTest, FileNamesAreScoredWithoutTheirSizes) {
    const QString path = u"/work/名片90×54.jpg"_s; // scored as "/work/名片jpg"
    frame->ProductDic.Add(u"WITH"_s, QStringList{u"1"_s, u""_s, path, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s}
                                         .join(QChar(u'\0')));
    frame->ProductDic.Add(u"WITHOUT"_s, QStringList{u"2"_s, u""_s, u"/work/名片jpg"_s, u""_s, u""_s, u""_s, u""_s,
                                                    u""_s, u""_s, u""_s}
                                            .join(QChar(u'\0')));
    frame->ProductDic.Add(u"SAME"_s, QStringList{u"3"_s, u""_s, u"/work/名片jpg"_s, u""_s, u""_s, u""_s, u""_s,
                                                 u""_s, u""_s, u""_s}
                                         .join(QChar(u'\0')));
    QString number, name;
    frame->MatchProductByFileName(path, number, name);
    EXPECT_EQ(number, u"WITHOUT"_s) << "the first of equal scores";
    EXPECT_EQ(name, u"/work/名片jpg"_s);
    frame->ProductDic.Clear();
    frame->ProductDic.Add(u"Z"_s, QStringList{u"1"_s, u""_s, u"完全不同"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s,
                                              u""_s}
                                      .join(QChar(u'\0')));
    frame->MatchProductByFileName(u"abc"_s, number, name);
    EXPECT_EQ(number, QString()) << "a score of 0 is never taken";
}

} // namespace
} // namespace qv::test
