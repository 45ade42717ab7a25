// The order-database browser against the private PostgreSQL (through unixODBC and
// psqlODBC), with the office backends for its export.
#include "OrderTestFixture.h"

#include "common/FlexGrid.h"
#include "output/SQLEditList.h"
#include "output/SQLMain.h"
#include "support/OfficeBackends.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPointer>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace qv::test {
namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

class SQLMainTest : public OrderDbFixture {
protected:
    void SetUp() override {
        OrderDbFixture::SetUp();
        if (!server)
            return;
        SQLServerName = server->Host;
        SQLUserName = server->User;
        SQLPassword = server->Password;
        SQLDatabaseName = server->Database;
        ASSERT_TRUE(OrderTestSql(q("INSERT INTO tabDIYTable53 VALUES (5, 'C005', '小张', 'xz', '图文', '深圳', "
                                   "'VIP', 'L2', NULL, NULL)")));
    }
    void TearDown() override {
        delete window.data();
        if (server) {
            // The fixture's rows as the schema file made them.
            OrderTestSql(q("DELETE FROM tabDIYTable53; INSERT INTO tabDIYTable53 VALUES "
                           "(1, 'C001', '张三', 'zs', '印刷', '北京', '普通', 'L1', NULL, NULL),"
                           "(2, 'C002', '李四广告', 'lsgg', '广告', '上海', 'VIP', 'L2', NULL, NULL),"
                           "(3, 'C003', 'O''Brien 图文', 'ob', '图文', '广州', '普通', 'L1', NULL, NULL),"
                           "(4, 'C004', '王五', 'ww', '印刷', NULL, '普通', 'L1', NULL, NULL)"));
            OrderTestSql(q("DELETE FROM tabDIYTable164 WHERE ID > 2; UPDATE tabDIYTable164 SET F862 = 'VIP' "
                           "WHERE ID = 2; UPDATE tabDIYTable164 SET F862 = '普通' WHERE ID = 1"));
            OrderTestSql(q("DELETE FROM tabDIYTable95 WHERE ID > 2"));
        }
        SQLServerName.clear();
        SQLUserName.clear();
        SQLPassword.clear();
        SQLDatabaseName.clear();
        OrderDbFixture::TearDown();
    }

    SQLMain* open() {
        window = new SQLMain;
        return window.data();
    }
    // Clicks the list row of a table.
    void choose(const QString& table) {
        for (int r = 1; r < window->Grid1->Rows(); ++r)
            if (window->Grid1->CellText(r, 2) == table) {
                window->Grid1_Click(r, 1);
                return;
            }
        ADD_FAILURE() << "table not listed: " << table.toStdString();
    }
    void mode(int index) {
        window->OptionMethod[index]->setChecked(true);
        window->OptionMethod_Click(index);
    }
    void condition(const char* caption, const char* op, const char* v, const char* v2 = "") {
        window->Combo1->setCurrentText(q(caption));
        window->Combo3->setCurrentText(q(op));
        window->Combo3_Click();
        window->Text1->setText(q(v));
        window->Text2->setText(q(v2));
    }
    // The texts of one field in the content grid, row by row.
    QStringList column(const char* field) const {
        QStringList out;
        const int col = FindFieldColumn(*window->Grid2, q(field));
        for (int r = 1; r < window->Grid2->Rows(); ++r)
            out << window->Grid2->CellText(r, col);
        return out;
    }
    QString value(const QString& sql) {
        QSqlQuery query(window->Connection());
        return query.exec(sql) && query.next() ? query.value(0).toString() : u"<none>"_s;
    }

    QPointer<SQLMain> window;
};

TEST_F(SQLMainTest, TheTableListHoldsTheSixKnownTables) {
    open();
    EXPECT_TRUE(ui->messages().isEmpty());
    QStringList listed;
    for (int r = 1; r < window->Grid1->Rows(); ++r) {
        listed << window->Grid1->CellText(r, 2);
        EXPECT_EQ(window->Grid1->CellText(r, 1), BrowserTableCaption(window->Grid1->CellText(r, 2)));
    }
    listed.sort();
    QStringList six = BrowserTables();
    six.sort();
    EXPECT_EQ(listed, six) << "tabDIYTable161 is not browsed";
    EXPECT_EQ(window->LabelSqlDataName->text(), server->Database);
    // The second value is only for "BETWEEN" and "IN".
    EXPECT_EQ(window->Combo3->currentText(), u"="_s);
    EXPECT_FALSE(window->Text2->isEnabled());
    window->Combo3->setCurrentText(u"IN"_s);
    window->Combo3_Click();
    EXPECT_TRUE(window->Text2->isEnabled());
}

TEST_F(SQLMainTest, TheTableListTellsWhatIsMissing) {
    ui->autoOk = true;
    // A database without user tables, then one with a table that is none of the six.
    SQLDatabaseName = u"archive"_s;
    open();
    EXPECT_EQ(ui->messages(), QStringList{q("在该数据库中没有发现任何表...")});
    ASSERT_TRUE(QSqlQuery(window->Connection()).exec(u"CREATE TABLE misc (a integer)"_s));
    window->GetSQLTableList();
    EXPECT_EQ(ui->messages().size(), 1);
    EXPECT_EQ(window->Grid1->Rows(), 1);
    QSqlQuery(window->Connection()).exec(u"DROP TABLE misc"_s);

    SQLDatabaseName.clear();
    window->GetSQLTableList();
    EXPECT_EQ(ui->messages().last(), q("没有指定数据库，请先搜索并指定数据库后再执行该操作..."));
    SQLDatabaseName = server->Database;
    SQLPassword = u"wrong"_s;
    window->GetSQLTableList();
    EXPECT_EQ(ui->messages().last(), q("数据库连接失败，请找系统管理员进行检查 ！"));
}

TEST_F(SQLMainTest, ConditionsFindTheirRows) {
    open();
    choose(u"tabDIYTable53"_s);
    ASSERT_EQ(column("F221").size(), 5);
    const struct {
        const char *caption, *op, *v, *v2;
        QStringList names;
    } cases[] = {
        {"客户名称", "LIKE", "张", "", {q("张三"), q("小张")}},
        {"客户名称", "=", "O'Brien 图文", "", {q("O'Brien 图文")}},
        {"客户编号", ">", "C003", "", {q("王五"), q("小张")}},
        {"客户编号", "<", "C002", "", {q("张三")}},
        {"客户等级", "<>", "普通", "", {q("李四广告"), q("小张")}},
        {"客户编号", "BETWEEN", "C002", "C003", {q("李四广告"), q("O'Brien 图文")}},
        {"客户编号", "IN", "C001,C004", "", {q("张三"), q("王五")}},
    };
    for (const auto& c : cases) {
        condition(c.caption, c.op, c.v, c.v2);
        window->Command2_Click();
        EXPECT_EQ(column("F221"), c.names) << c.op << " " << c.v;
    }
    EXPECT_TRUE(ui->messages().isEmpty());

    // Numbers: "IN" on a number field.
    choose(u"tabDIYTable88"_s);
    condition("排序", "IN", "1,3");
    window->Command2_Click();
    EXPECT_EQ(column("F379"), (QStringList{q("名片"), q("刻字")}));

    // "HAVING" and an empty field are refused, and the grid stays.
    ui->autoOk = true;
    condition("排序", "HAVING", "1");
    window->Command2_Click();
    window->Combo1->setCurrentIndex(-1);
    window->Combo3->setCurrentText(u"="_s);
    window->Command2_Click();
    mode(2);
    window->Command2_Click();
    ASSERT_EQ(ui->messages().size(), 3);
    EXPECT_EQ(ui->messages()[1], q("信息不完整，请选择数据表、条件字段名及条件字段值..."));
    EXPECT_EQ(ui->messages()[2], q("信息不完整，请选择数据表、条件字段名及条件字段值..."));
    EXPECT_EQ(column("F379").size(), 2);
}

TEST_F(SQLMainTest, BulkChangesAskFirstAndRunWhole) {
    open();
    choose(u"tabDIYTable53"_s);
    mode(1);
    window->Combo4->setCurrentText(q("行业分类"));
    window->Text4->setText(q("新's"));
    window->Command2_Click(); // the change is chosen; now its condition
    EXPECT_TRUE(window->Combo1->isVisibleTo(window));
    condition("客户等级", "=", "普通");

    ui->answer(platform::vbCancel);
    window->Command2_Click();
    EXPECT_EQ(value(u"SELECT count(*) FROM tabDIYTable53 WHERE F224 = '新''s'"_s), u"0"_s);
    ui->answer(platform::vbOK);
    window->Command2_Click();
    EXPECT_EQ(ui->calls.back().title, q("询问"));
    EXPECT_EQ(value(u"SELECT string_agg(F221, ',' ORDER BY ID) FROM tabDIYTable53 WHERE F224 = '新''s'"_s),
              q("张三,O'Brien 图文,王五"));
    EXPECT_EQ(column("F224").at(1), q("广告")) << "the grid shows the table after the change";

    // A part replaced inside the field.
    mode(1);
    window->Combo4->setCurrentText(q("地址"));
    window->Check1->setChecked(true);
    window->Check1_Click();
    window->Text5->setText(q("海"));
    window->Text4->setText(q("港"));
    window->Command2_Click();
    condition("客户编号", "=", "C002");
    ui->answer(platform::vbOK);
    window->Command2_Click();
    EXPECT_EQ(value(u"SELECT F225 FROM tabDIYTable53 WHERE ID = 2"_s), q("上港"));

    // A change that fails on one row leaves every row as it was.
    mode(1);
    window->Combo4->setCurrentText(q("拼音码"));
    window->Check1->setChecked(true);
    window->Check1_Click();
    window->Text5->setText(q("s"));
    window->Text4->setText(QString(49, u'x'));
    window->Command2_Click();
    condition("客户名称", "LIKE", "");
    ui->answer(platform::vbOK);
    ui->answer(platform::vbOK);
    window->Command2_Click();
    EXPECT_TRUE(ui->messages().last().startsWith(q("错误代码：")));
    EXPECT_EQ(value(u"SELECT string_agg(F223, ',' ORDER BY ID) FROM tabDIYTable53"_s), q("zs,lsgg,ob,ww,xz"));

    // Deleting: asks, then only the matching rows go.
    mode(2);
    condition("客户名称", "LIKE", "小");
    ui->answer(platform::vbCancel);
    window->Command2_Click();
    EXPECT_EQ(value(u"SELECT count(*) FROM tabDIYTable53"_s), u"5"_s);
    ui->answer(platform::vbOK);
    window->Command2_Click();
    EXPECT_EQ(value(u"SELECT string_agg(F221, ',' ORDER BY ID) FROM tabDIYTable53"_s),
              q("张三,李四广告,O'Brien 图文,王五"));
    EXPECT_EQ(column("F221").size(), 4);
}

// PostgreSQL takes a backslash in a LIKE pattern as its escape; the browser's "LIKE" reads
// one as a plain character, on every engine, and keeps "%" and "_" as wildcards.
TEST_F(SQLMainTest, LikeReadsABackslashAsAPlainCharacter) {
    ASSERT_TRUE(OrderTestSql(q("INSERT INTO tabDIYTable53 VALUES "
                               "(6, 'C006', E'C:\\\\temp', 'ct', '图文', '深圳', '普通', 'L1', NULL, NULL),"
                               "(7, 'C007', 'C:temp', 'ct', '图文', '深圳', '普通', 'L1', NULL, NULL),"
                               "(8, 'C008', '100%', 'bf', '图文', '深圳', '普通', 'L1', NULL, NULL),"
                               "(9, 'C009', '感叹!号', 'gt', '图文', '深圳', '普通', 'L1', NULL, NULL)")));
    open();
    choose(u"tabDIYTable53"_s);
    ASSERT_EQ(column("F221").size(), 9);
    const struct {
        const char* v;
        QStringList names;
    } cases[] = {
        {"C:\\temp", {q("C:\\temp")}},
        {"\\", {q("C:\\temp")}},
        {"!", {q("感叹!号")}},
        {"0%", {q("100%")}},           // "%" is a wildcard: "0" then anything
        {"_temp", {q("C:\\temp"), q("C:temp")}}, // "_" is one character of any kind
        {":\\t", {q("C:\\temp")}},
    };
    for (const auto& c : cases) {
        condition("客户名称", "LIKE", c.v);
        window->Command2_Click();
        EXPECT_EQ(column("F221"), c.names) << c.v;
    }
    EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u'|').toStdString();

    // A bulk change under such a condition touches exactly the rows it finds.
    mode(1);
    window->Combo4->setCurrentText(q("行业分类"));
    window->Text4->setText(q("改过"));
    window->Command2_Click();
    condition("客户名称", "LIKE", "C:\\temp");
    ui->answer(platform::vbOK);
    window->Command2_Click();
    EXPECT_EQ(value(u"SELECT string_agg(F221, ',' ORDER BY ID) FROM tabDIYTable53 WHERE F224 = '改过'"_s),
              q("C:\\temp"));
    mode(1);
    window->Combo4->setCurrentText(q("行业分类"));
    window->Text4->setText(q("再改"));
    window->Command2_Click();
    condition("客户名称", "LIKE", "\\");
    ui->answer(platform::vbOK);
    window->Command2_Click();
    EXPECT_EQ(value(u"SELECT string_agg(F221, ',' ORDER BY ID) FROM tabDIYTable53 WHERE F224 = '再改'"_s),
              q("C:\\temp"));
    EXPECT_EQ(value(u"SELECT string_agg(F224, ',' ORDER BY ID) FROM tabDIYTable53 WHERE ID > 6"_s),
              q("图文,图文,图文"));
}

TEST_F(SQLMainTest, TheEditWindowAddsChangesAndDeletesOneRecord) {
    ASSERT_TRUE(OrderTestSql(q("CREATE SEQUENCE IF NOT EXISTS level_ids START 100; "
                               "ALTER TABLE tabDIYTable164 ALTER COLUMN ID SET DEFAULT nextval('level_ids')")));
    open();
    ui->autoOk = true;
    // Without a table or a record nothing opens.
    mode(3);
    mode(4);
    mode(5);
    EXPECT_EQ(ui->messages(), (QStringList{q("请选择要增加记录的表..."), q("请选择要修改的记录..."),
                                           q("请选择要删除的记录...")}));
    EXPECT_FALSE(window->EditWindow);

    choose(u"tabDIYTable164"_s);
    mode(3);
    ASSERT_TRUE(window->EditWindow);
    SQLEditList* edit = window->EditWindow;
    EXPECT_EQ(edit->windowTitle(), q("增加记录"));
    EXPECT_FALSE(edit->Combo1->isEnabled());
    for (const QComboBox* combo : {edit->Combo1, edit->Combo2})
        EXPECT_EQ(combo->palette().color(QPalette::Disabled, QPalette::Base),
                  window->palette().color(QPalette::Window))
            << "condition lists wear the browser's colour";
    edit->Grid1->SetCellText(1, 2, u"L3"_s);
    edit->Grid1->SetCellText(2, 2, q("Joe's 级"));
    edit->Command3_Click();
    EXPECT_EQ(edit->Text2->toPlainText(), q("insert into tabDIYTable164 (F861,F862) values ('L3','Joe''s 级')"));
    edit->Command1_Click();
    EXPECT_EQ(value(u"SELECT F862 FROM tabDIYTable164 WHERE F861 = 'L3'"_s), q("Joe's 级"));
    EXPECT_EQ(column("F862").size(), 3);
    QTest::qWait(0);

    // A change without a condition is told; a typed statement runs as typed after the question.
    window->Grid2->setCurrentCell(2, 1);
    mode(4);
    edit = window->EditWindow;
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->Combo2->currentText(), u"L2"_s);
    edit->Combo1->setCurrentIndex(-1);
    edit->Command3_Click();
    EXPECT_EQ(ui->messages().last(), q("修改记录必须要有条件，请选择条件字段名及值..."));
    edit->Combo1->setCurrentIndex(0);
    edit->Combo1_Click();
    EXPECT_FALSE(edit->Command1->isEnabled());
    edit->Text2->setPlainText(u"update tabDIYTable164 set F862='金牌' where F861='L2'"_s);
    EXPECT_TRUE(edit->Command1->isEnabled());
    const int before = int(ui->calls.size());
    edit->Command1_Click();
    ASSERT_EQ(int(ui->calls.size()), before + 1);
    EXPECT_EQ(ui->calls.back().text, q("将要修改符合 等级编号=L2 的所有记录...，修改后不能恢复。要继续吗？"));
    EXPECT_EQ(ui->calls.back().title, q("提示询问"));
    EXPECT_TRUE(ui->calls.back().style & platform::vbSystemModal);
    EXPECT_EQ(value(u"SELECT F862 FROM tabDIYTable164 WHERE F861 = 'L2'"_s), q("金牌"));
    QTest::qWait(0);
    EXPECT_FALSE(window->EditWindow) << "the edit window closes after 执行";

    // Deleting the added record by its generated statement.
    const int row = column("F861").indexOf(u"L3"_s) + 1;
    window->Grid2->setCurrentCell(row, 1);
    mode(5);
    edit = window->EditWindow;
    ASSERT_TRUE(edit);
    edit->Combo1->setCurrentIndex(0);
    edit->Combo1_Click();
    edit->Command3_Click();
    EXPECT_EQ(edit->Text2->toPlainText(), u"delete from tabDIYTable164 where F861='L3'"_s);
    edit->Command1_Click();
    EXPECT_EQ(value(u"SELECT count(*) FROM tabDIYTable164"_s), u"2"_s);
}

TEST_F(SQLMainTest, ExportWritesTheGridToASheetAndAsksForLargeTables) {
    ASSERT_TRUE(OrderTestSql(q("INSERT INTO tabDIYTable95 SELECT g, '按数量', 'mm', '盒', 'U' || g, 1 "
                               "FROM generate_series(3, 98) g")));
    open();
    choose(u"tabDIYTable95"_s);
    ASSERT_EQ(window->Grid2->Rows(), 99);
    for (OfficeBackend backend : OfficeBackends()) {
        SCOPED_TRACE(backend == OfficeBackend::Memory ? "memory" : "LibreOffice");
        InstalledOfficeBackend installed;
        office::OfficeSuite* suite = installed.Install(backend);
        ASSERT_TRUE(suite);
        // 98 records: no question.
        const int calls = int(ui->calls.size());
        window->ToEXCELMnu();
        EXPECT_EQ(int(ui->calls.size()), calls);
        office::ExcelAppPtr app = suite->AttachExcel();
        office::WorkbookPtr book = app->ActiveWorkbook();
        office::WorksheetPtr sheet = book->Worksheets(1);
        EXPECT_EQ(book->Caption(), u"tabDIYTable95"_s) << "the window names the table";
        EXPECT_NE(book->Name(), u"tabDIYTable95"_s);
        EXPECT_EQ(sheet->Name(), u"New"_s);
        EXPECT_EQ(sheet->Cells(1, 1)->Text(), q("计量方式"));
        EXPECT_EQ(sheet->Cells(99, 4)->Text(), u"U98"_s);
        EXPECT_TRUE(app->Visible());
        installed.Remove();
    }
    // 99 records (100 grid rows): the question first; Cancel creates nothing.
    ASSERT_TRUE(OrderTestSql(q("INSERT INTO tabDIYTable95 VALUES (99, '按数量', 'mm', '盒', 'U99', 1)")));
    choose(u"tabDIYTable95"_s);
    ASSERT_EQ(window->Grid2->Rows(), 100);
    InstalledOfficeBackend installed;
    office::OfficeSuite* suite = installed.Install(OfficeBackend::Memory);
    const size_t books = suite->AttachExcel()->Workbooks().size();
    ui->answer(platform::vbCancel);
    window->ToEXCELMnu();
    EXPECT_EQ(ui->messages().last(), q("由于输出到Excel的数据较多，本次操作可能需要较长时间，继续吗？"));
    EXPECT_EQ(suite->AttachExcel()->Workbooks().size(), books);
    installed.Remove();

    // Without an office suite.
    auto previous = office::SetSuite(std::make_unique<AbsentOfficeSuite>());
    ui->answer(platform::vbOK);
    ui->answer(platform::vbOK);
    window->ToEXCELMnu();
    EXPECT_EQ(ui->messages().last(), q("没有安装 Microsoft Excel 或 Microsoft Excel 版本不匹配\r\n\r\n"
                                       "该功能需安装 Microsoft Excel 2000 请安装后再执行该功能。"));
    EXPECT_EQ(ui->calls.back().title, q("错误"));
    office::SetSuite(std::move(previous));
}

TEST_F(SQLMainTest, ClosingTheBrowserLeavesTheSharedConnectionOpen) {
    ASSERT_TRUE(OpenSqlConnection(u"1"_s, u"sqloledb"_s, server->Host, server->Database, server->User,
                                  server->Password, u"adPromptNever"_s, 15));
    open();
    choose(u"tabDIYTable53"_s);
    EXPECT_TRUE(window->Connection().isOpen());
    window->close();
    delete window.data();
    EXPECT_TRUE(SQLConnected);
    ASSERT_TRUE(SQLConnectionOpen());
    QSqlQuery query(SQLConnection());
    ASSERT_TRUE(query.exec(u"SELECT count(*) FROM tabDIYTable53"_s));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toInt(), 5);
}

} // namespace
} // namespace qv::test
