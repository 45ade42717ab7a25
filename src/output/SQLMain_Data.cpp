// The browser's work on the order database: its connection, the table list, the content
// grid and the statements of its modes.
#include "output/SQLMain.h"

#include "common/FlexGrid.h"
#include "output/OrderDialect.h"
#include "platform/Ui.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>

namespace qv {

namespace {

// The busy cursor while a statement runs without a time limit.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

int g_connections = 0;

// Runs one statement with its bound values inside a transaction of Db; on a failure the
// transaction is rolled back and the error is shown. True when committed.
bool RunInTransaction(QSqlDatabase Db, const QString& Sql, const QVariantList& Values) {
    BusyCursor busy;
    QSqlError failure;
    if (!Db.transaction()) {
        ShowOrderError(Db.lastError());
        return false;
    }
    {
        QSqlQuery q(Db);
        bool ok = false;
        if (Values.isEmpty()) {
            ok = q.exec(Sql);
        } else if (q.prepare(Sql)) {
            for (const QVariant& v : Values)
                q.addBindValue(v);
            ok = q.exec();
        }
        if (!ok)
            failure = q.lastError();
    }
    if (!failure.isValid() && !Db.commit())
        failure = Db.lastError();
    if (failure.isValid()) {
        Db.rollback();
        ShowOrderError(failure);
        return false;
    }
    return true;
}

} // namespace

bool SQLMain::OpenOwnConnection() {
    ExitSQL();
    const QString name = QStringLiteral("qv_order_browser_") + QString::number(++g_connections);
    QSqlError failure;
    if (!OpenOrderDatabase(name, OrderOdbcDriver(), SQLServerName, SQLDatabaseName, SQLUserName, SQLPassword, 15,
                           failure))
        return false;
    m_connectionName = name;
    return true;
}

void SQLMain::GetSQLTableList() {
    if (SQLDatabaseName.isEmpty()) {
        platform::ui().MsgBox(QStringLiteral("没有指定数据库，请先搜索并指定数据库后再执行该操作..."));
        return;
    }
    Grid1->SetRows(1);
    if (!OpenOwnConnection()) {
        platform::ui().MsgBox(QStringLiteral("数据库连接失败，请找系统管理员进行检查 ！"), platform::vbCritical);
        return;
    }
    QSqlQuery q(Connection());
    q.setForwardOnly(true);
    if (!q.exec(DialectForDriver(OrderOdbcDriver()).UserTablesSql)) {
        ShowOrderError(q.lastError());
        return;
    }
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    if (names.isEmpty()) {
        platform::ui().MsgBox(QStringLiteral("在该数据库中没有发现任何表..."));
        return;
    }
    for (const QString& name : names) {
        const QString table = BrowserTableName(name);
        if (table.isEmpty())
            continue;
        const int row = Grid1->AddItem(BrowserTableCaption(table) + u'\t' + table);
        Q_UNUSED(row);
    }
}

void SQLMain::Grid1_Click(int Row, int Col) {
    Q_UNUSED(Col);
    if (Row < 1 || Row >= Grid1->Rows())
        return;
    SelectedTable = Grid1->CellText(Row, 2);
    const QString captions = QueryTableIntoGrid(ContentRecordset, SelectedTable, *Grid2, QStringLiteral("QueryAll"));
    Combo1->clear();
    Combo4->clear();
    if (!captions.isEmpty()) {
        const QStringList list = captions.split(QChar(u'\0'));
        Combo1->addItems(list);
        Combo4->addItems(list);
    }
}

QString SQLMain::FieldOfCaption(const QString& Caption, bool* IsNumber) const {
    if (IsNumber)
        *IsNumber = false;
    if (Caption.isEmpty())
        return {};
    for (int c = 1; c < Grid2->Cols(); ++c) {
        if (Grid2->CellText(0, c) == Caption) {
            const QString field = Grid2->CellTag(0, c);
            if (IsNumber)
                *IsNumber = ContentRecordset.FieldIsNumber(ContentRecordset.FieldIndex(field));
            return field;
        }
    }
    return {};
}

SqlStatement SQLMain::BuildConditionSql() {
    ConditionInput in;
    in.Table = SelectedTable;
    in.Field = FieldOfCaption(Combo1->currentText(), &in.FieldIsNumber);
    in.Operator = Combo3->currentText();
    in.Value = Text1->text();
    in.Value2 = Text2->text();
    in.ChangeField = FieldOfCaption(Combo4->currentText(), &in.ChangeFieldIsNumber);
    in.NewValue = Text4->text();
    in.PartReplace = Check1->isChecked();
    in.Part = Text5->text();
    return BuildConditionStatement(Method(), in);
}

QString SQLMain::QueryTableIntoGrid(OrderRecordset& Recordset, const QString& Table, FlexGrid& Grid,
                                    const QString& Mode) {
    QSqlDatabase db = Connection();
    if (Table.isEmpty() || !db.isValid() || !db.isOpen() || BrowserTableName(Table) != Table)
        return {};
    Recordset.Close();
    bool ok = false;
    if (Mode == u"QueryByCondition") {
        const SqlStatement st = BuildConditionSql();
        if (!st.Refusal.isEmpty()) {
            platform::ui().MsgBox(st.Refusal);
            return {};
        }
        BusyCursor busy;
        ok = Recordset.Open(db, st.Text, st.Values);
    } else {
        if (Mode == u"UpdateOrDel") {
            const SqlStatement st = BuildConditionSql();
            if (!st.Refusal.isEmpty()) {
                platform::ui().MsgBox(st.Refusal);
                return {};
            }
            QCoreApplication::processEvents();
            RunInTransaction(db, st.Text, st.Values);
        }
        BusyCursor busy;
        ok = Recordset.OpenTable(db, Table);
    }
    if (!ok) {
        ShowOrderError(Recordset.Error());
        Grid.Refresh();
        return {};
    }
    Grid.SetAutoRedraw(false);
    const QVector<CaptionedField> fields = CaptionedFields(Recordset, Table);
    QStringList captions;
    // Columns before rows: the grid's model moves every row's cells for each column added.
    Grid.SetRows(1);
    Grid.SetCols(1 + fields.size());
    for (int k = 1; k <= fields.size(); ++k) {
        // The width number as it stands, in the grid's own unit.
        Grid.SetColWidth(k, fields[k - 1].Width);
        Grid.SetCellText(0, k, fields[k - 1].Caption);
        Grid.SetCellTag(0, k, fields[k - 1].Field);
        captions << fields[k - 1].Caption;
    }
    Grid.SetRows(Recordset.RecordCount() + 1);
    Grid.SetAutoRedraw(true);
    Grid.Refresh();
    return captions.join(QChar(u'\0'));
}

bool SQLMain::DataList_UpdateOrDel() {
    const SqlMethod m = Method();
    QString question;
    if (m == SqlMethod::BulkUpdate)
        question = QStringLiteral("将要修改符合条件的记录！\r\n\r\n记录修改后不能被恢复，确定继续该操作吗？");
    else if (m == SqlMethod::BulkDelete)
        question = QStringLiteral("将要删除符合条件的记录！\r\n\r\n记录删除后不能被恢复，确定继续该操作吗？");
    else
        return false;
    // An incomplete condition is told before the question.
    const SqlStatement st = BuildConditionSql();
    if (!st.Refusal.isEmpty()) {
        platform::ui().MsgBox(st.Refusal);
        return false;
    }
    if (platform::ui().MsgBox(question, platform::vbQuestion | platform::vbOKCancel, QStringLiteral("询问")) !=
        platform::vbOK)
        return false;
    QSqlDatabase db = Connection();
    if (!db.isValid() || !db.isOpen())
        return false;
    QCoreApplication::processEvents();
    const bool ran = RunInTransaction(db, st.Text, st.Values);
    QCoreApplication::processEvents();
    BusyCursor busy;
    if (ContentRecordset.OpenTable(db, SelectedTable)) {
        Grid2->SetRows(ContentRecordset.RecordCount() + 1);
        Grid2->Refresh();
    } else {
        ShowOrderError(ContentRecordset.Error());
    }
    return ran;
}

void SQLMain::Edit_List(const QString& Text) {
    QSqlDatabase db = Connection();
    if (!db.isValid() || !db.isOpen())
        return;
    // The statement runs as the user left it; one transaction, so a failure changes nothing.
    RunInTransaction(db, Text, {});
    QueryTableIntoGrid(ContentRecordset, SelectedTable, *Grid2, QStringLiteral("QueryAll"));
}

} // namespace qv
