// The order engines that need no server: quantities and unit conversion, number texts,
// the field table, file-name matching texts, thumbnail names, the connection string and
// the server browser's answers.
#include "output/OrderDatabase.h"
#include "output/OrderDialect.h"
#include "output/OrderLines.h"
#include "output/OrderPictures.h"
#include "output/SqlServerDiscovery.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace qv {
namespace {

TEST(OrderLines, QuantityAndConversionTable) {
    struct Case {
        const char16_t* unitNumber;
        double factor;
        double widthMM, heightMM;
        const char16_t* sizeUnit;
        qint32 copies;
        double price;
        double curveMM;
        const char16_t* curveUnit;
        float quantity;
        double total;
    };
    const Case cases[] = {
        // area: 0.9 m × 0.54 m × 2 copies
        {u"Unit_MJ_001", 1, 900, 540, u"m", 2, 10, 0, u"m", 0.972f, 9.72},
        // perimeter in cm: (9 + 5.4) × 2
        {u"Unit_ZC_001", 1, 90, 54, u"cm", 1, 0, 0, u"m", 28.8f, 0},
        // longest side of a square: the height
        {u"Unit_CB_001", 1.5, 500, 500, u"m", 2, 8, 0, u"m", 1.5f, 12},
        {u"Unit_CB_001", 1, 300, 700, u"m", 1, 1, 0, u"m", 0.7f, 0.7},
        // curve length ignores the factor
        {u"Unit_QX_001", 3, 10, 10, u"mm", 2, 1.2, 1234, u"m", 2.468f, 2.9616},
        {u"Unit_SL_001", 9, 10, 10, u"mm", 5, 35.5, 0, u"m", 5, 177.5},
        {u"Unit_XT_001", 1, 10, 10, u"mm", 5, 35.5, 0, u"m", 0, 0},
        {u"Unit_ZZ_001", 1, 10, 10, u"mm", 5, 35.5, 0, u"m", 0, 0},
        // prefixes compare with their case
        {u"unit_sl_001", 1, 10, 10, u"mm", 5, 35.5, 0, u"m", 0, 0},
        // a size unit the rules do not know gives sizes 0
        {u"Unit_MJ_001", 1, 900, 540, u"MM", 2, 10, 0, u"m", 0, 0},
        {u"Unit_ZC_001", 1, 900, 540, u"M", 2, 10, 0, u"m", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.unitNumber).toStdString() + " " + QString::fromUtf16(c.sizeUnit).toStdString());
        const double w = ConvertLengthFromMm(c.widthMM, QString::fromUtf16(c.sizeUnit));
        const double h = ConvertLengthFromMm(c.heightMM, QString::fromUtf16(c.sizeUnit));
        const double curve = ConvertLengthFromMm(c.curveMM, QString::fromUtf16(c.curveUnit));
        float q = -1;
        Money total = -1;
        ComputeLineQuantity(QString::fromUtf16(c.unitNumber), c.factor, w, h, c.copies, ToMoney(c.price), q, total, curve);
        EXPECT_FLOAT_EQ(q, c.quantity);
        EXPECT_EQ(total, ToMoney(c.total));
    }
}

TEST(OrderLines, ConversionRoundsHalvesAwayFromZeroAtEachUnit) {
    struct Case {
        double mm;
        const char16_t* unit;
        double expected;
    } const cases[] = {
        {12.25, u"mm", 12.3}, {12.35, u"mm", 12.4}, {12.24, u"mm", 12.2}, {0.05, u"mm", 0.1},
        {12.25, u"cm", 1.23}, {12.35, u"cm", 1.24}, {0.05, u"cm", 0.01}, {0.049, u"cm", 0},
        {0.05, u"m", 0.0001}, {1234.55, u"m", 1.2346}, {1234.549, u"m", 1.2345},
        {1.005, u"mm", 1.0}, // one decimal: 1.005 → 1.0
        {10.05, u"cm", 1.01}, // 1.005 as 15 digits rounds up, as the number format does
        {100, u"Cm", 0}, {100, u"", 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ConvertLengthFromMm(c.mm, QString::fromUtf16(c.unit)), c.expected)
            << c.mm << " " << QString::fromUtf16(c.unit).toStdString();
}

TEST(OrderLines, FixedNumberTexts) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    } const cases[] = {
        {0.972, 2, "0.97"}, {9.72, 2, "9.72"}, {0.125, 2, "0.13"}, {1.005, 2, "1.01"}, {2.5, 0, "3"},
        {-2.5, 0, "-3"},    {0, 2, "0.00"},    {999.995, 2, "1000.00"}, {90, 1, "90.0"}, {-0.001, 2, "0.00"},
        {static_cast<double>(0.972f), 2, "0.97"}, {28.8, 2, "28.80"}, {1e-7, 4, "0.0000"}, {123456789.125, 2, "123456789.13"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFixed(c.value, c.decimals).toStdString(), c.text) << c.value;
}

TEST(OrderLines, ProductDictionaryKeepsTheFirstOfOneNumberAndItsOrder) {
    ProductDictionary d;
    EXPECT_TRUE(d.Add(u"B2"_s, u"x"_s));
    EXPECT_TRUE(d.Add(u"A1"_s, u"y"_s));
    EXPECT_FALSE(d.Add(u"B2"_s, u"z"_s));
    EXPECT_EQ(d.Keys(), (QStringList{u"B2"_s, u"A1"_s}));
    EXPECT_EQ(d.Item(u"B2"_s), u"x"_s);
    EXPECT_EQ(d.Item(u"C3"_s), QString());
}

TEST(OrderDatabase, FieldTable) {
    qint32 width = -7;
    EXPECT_EQ(GetOrderFieldCaption(u"tabDIYTable53"_s, u"F221"_s, width), u"客户名称"_s);
    EXPECT_EQ(width, 100);
    EXPECT_EQ(GetOrderFieldCaption(u"tabDIYTable186"_s, u"F947"_s, width), u"单价 "_s);
    EXPECT_EQ(width, 10);
    EXPECT_EQ(GetOrderFieldCaption(u"tabDIYTable52"_s, u"f215"_s, width), u"产品名称"_s) << "case aside";
    EXPECT_EQ(width, 50);
    width = -7;
    EXPECT_EQ(GetOrderFieldCaption(u"tabDIYTable186"_s, u"F950"_s, width), QString());
    EXPECT_EQ(width, -7);
    EXPECT_EQ(GetOrderFieldCaption(u"tabDIYTable999"_s, u"F221"_s, width), QString());
    EXPECT_EQ(GetOrderFieldCaption(u"tabDIYTable161"_s, u"F855"_s, width), QString());
    EXPECT_EQ(width, -7);
    EXPECT_EQ(GetOrderFieldCaption(u"tabDIYTable95"_s, u"F409"_s, width), u"单位编号"_s);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(OrderTables().size(), 7);
    EXPECT_FALSE(IsOrderTable(u"tabDIYTable53; drop table x"_s));
}

TEST(OrderDatabase, InsertFieldListIsTheSystemsText) {
    EXPECT_EQ(OrderInsertFieldList(),
              u"ID,iOrd,RepID,FillDate,ModifyDate,DeptID,OperID,bIsFinish,bLocked,bCanViewWhenNoFinished,OperID2,"
              u"F935,F936,F938,F940,F941,F942,F943,F944,F945,F946,F947,F948,F949,F950,F951,F952,F953,F954,F955,"
              u"F956,F957,F958,F959"_s);
    EXPECT_EQ(OrderInsertFieldList().split(u',').size(), 34);
}

TEST(OrderDatabase, UnusedProcedures) {
    EXPECT_EQ(GetSqlTypeName(6), u"money"_s);
    EXPECT_EQ(GetSqlTypeName(205), u"image"_s);
    EXPECT_EQ(GetSqlTypeName(999), u"自定义"_s);
    EXPECT_EQ(BuildCreateDatabaseSql(u"DB"_s, u"D:\\"_s),
              u"CREATE DATABASE DB ON (NAME='DB_dat',FILENAME='D:\\DB_Data.mdf') LOG ON (NAME='DB_log',FILENAME='D:\\DB_Log.ldf')"_s);
    EXPECT_TRUE(GetSqlOperatorHelp(u"IN"_s).contains(u"IN (\"条件1\",\"条件2\"...)"_s));
    EXPECT_EQ(GetSqlOperatorHelp(u"LIKE2"_s), QString());
    EXPECT_TRUE(IsSystemOrderField(u"bLocked"_s));
    EXPECT_TRUE(IsSystemOrderField(u"Ord"_s)) << "a substring test";
    EXPECT_FALSE(IsSystemOrderField(u"F936"_s));
}

TEST(OrderPictures, SizesAreCutOutOfFileNames) {
    // The optional decimals take the point of the extension with them.
    EXPECT_EQ(CutSizeTexts(u"/图/名片90×54.jpg"_s), u"/图/名片jpg"_s);
    EXPECT_EQ(CutSizeTexts(u"a60-40b1.5X2c"_s), u"abc"_s);
    EXPECT_EQ(CutSizeTexts(u"喷绘300cm*200"_s), u"喷绘300cm*200"_s);
    EXPECT_EQ(CutSizeTexts(u"横幅 3m_1m.png"_s), u"横幅 m.png"_s);
}

TEST(OrderPictures, PictureTypesAndThumbNames) {
    EXPECT_TRUE(IsOrderPictureExtension(u"/x/a.jpg"_s));
    EXPECT_FALSE(IsOrderPictureExtension(u"/x/a.JPG"_s));
    EXPECT_FALSE(IsOrderPictureExtension(u"/x/b.pdf"_s));
    EXPECT_FALSE(IsOrderPictureExtension(u"/x/jpg"_s));
    QSet<QString> used;
    EXPECT_EQ(OrderThumbName(u"/a/卡.jpg"_s, used), u"Thumb卡"_s);
    EXPECT_EQ(OrderThumbName(u"/b/卡.png"_s, used), u"Thumb卡_2"_s);
    EXPECT_EQ(OrderThumbName(u"/c/卡.tif"_s, used), u"Thumb卡_3"_s);
}

TEST(OrderDialect, ConnectionStringKeepsValuesInTheirPlace) {
    const QString s = BuildOdbcConnectionString(u"PostgreSQL Unicode"_s, u"127.0.0.1,5433"_s, u"orders"_s,
                                                u"u"_s, u"a;Driver={x}"_s);
    EXPECT_EQ(s, u"Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=5433;Database=orders;Uid=u;"
                 u"Pwd={a;Driver={x}}};SSLmode=prefer"_s);
    const QString t = BuildOdbcConnectionString(u"FreeTDS"_s, u"srv\\SQLEXPRESS"_s, u"db"_s, u"sa"_s, u"pw"_s);
    EXPECT_EQ(t, u"Driver={FreeTDS};Server=srv\\SQLEXPRESS;Database=db;Uid=sa;Pwd=pw;ClientCharset=UTF-8"_s);
    EXPECT_EQ(DialectForDriver(u"FreeTDS"_s).Name, u"SQL Server"_s);
    EXPECT_TRUE(DialectForDriver(u"FreeTDS"_s).TopIdSql.contains(u"WITH (UPDLOCK, HOLDLOCK)"_s));
    EXPECT_EQ(DialectForDriver(u"PostgreSQL ANSI"_s).Name, u"PostgreSQL"_s);
}

TEST(SqlServerDiscovery, BrowserAnswers) {
    auto answer = [](const QByteArray& text) {
        QByteArray d;
        d.append(char(0x05));
        d.append(char(text.size() & 0xff));
        d.append(char(text.size() >> 8));
        return d + text;
    };
    EXPECT_EQ(ParseBrowserAnswer(answer("ServerName;HOST1;InstanceName;MSSQLSERVER;IsClustered;No;Version;15.0;tcp;1433;;"
                                        "ServerName;HOST1;InstanceName;SQLEXPRESS;IsClustered;No;Version;15.0;tcp;50000;;")),
              (QStringList{u"HOST1"_s, u"HOST1\\SQLEXPRESS"_s}));
    EXPECT_TRUE(ParseBrowserAnswer(QByteArray("\x04xx", 3)).isEmpty());
    EXPECT_TRUE(ParseBrowserAnswer(QByteArray()).isEmpty());
}

} // namespace
} // namespace qv
