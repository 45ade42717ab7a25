#include "output/OrderDatabase.h"

#include "common/FlexGrid.h"
#include "output/OrderDialect.h"
#include "platform/Ui.h"
#include "platform/core/StrayExit.h"

#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {
// The shared connection's name in QtSql's registry; each attempt gets a new one, so a
// failed attempt leaves the open connection as it was.
QString g_connectionName;
int g_attempts = 0;
QString g_driver;

struct FieldInfo {
    const char16_t* Field;
    qint32 Width;
    const char16_t* Caption;
};
struct TableFields {
    const char16_t* Table;
    std::initializer_list<FieldInfo> Fields;
};

// The field table: which fields of the shown tables get a column, how wide, and the
// caption. The captions of tabDIYTable186 are the management system's own texts.
const TableFields kFieldTable[] = {
    {u"tabDIYTable53",
     {{u"F220", 0, u"客户编号"},
      {u"F221", 100, u"客户名称"},
      {u"F223", 0, u"拼音码"},
      {u"F224", 0, u"行业分类"},
      {u"F225", 0, u"地址"},
      {u"F863", 0, u"客户等级"},
      {u"F864", 0, u"等级编号"}}},
    {u"tabDIYTable88",
     {{u"F379", 100, u"产品类别"}, {u"F380", 0, u"类别编号"}, {u"F621", 0, u"排序"}, {u"F918", 0, u"输出路径"}}},
    {u"tabDIYTable52",
     {{u"ID", 0, u"表单编号"},
      {u"F213", 0, u"产品编号"},
      {u"F214", 0, u"产品类别"},
      {u"F215", 50, u"产品名称"},
      {u"F216", 50, u"规格型号"},
      {u"F218", 0, u"排序"},
      {u"F254", 0, u"计量单位"},
      {u"F334", 0, u"类别编号"},
      {u"F394", 0, u"计量方式"},
      {u"F405", 0, u"尺寸单位"},
      {u"F410", 0, u"单位编号"},
      {u"F417", 0, u"转化系数"},
      {u"F961", 0, u"曲线长度单位"}}},
    {u"tabDIYTable164", {{u"F861", 0, u"等级编号"}, {u"F862", 0, u"客户等级"}}},
    {u"tabDIYTable95",
     {{u"F406", 25, u"计量方式"},
      {u"F407", 25, u"尺寸单位"},
      {u"F408", 25, u"计量单位"},
      {u"F409", 0, u"单位编号"},
      {u"F416", 25, u"转化系数"}}},
    {u"tabDIYTable186",
     {{u"FillDate", 10, u"填表时间"},
      {u"F936", 10, u"客户名称"},
      {u"F938", 20, u"产品名称"},
      {u"F939", 10, u"产品型号规格"},
      {u"F940", 10, u"备注"},
      {u"F941", 10, u"宽"},
      {u"F942", 10, u"高"},
      {u"F943", 10, u"尺寸单位"},
      {u"F944", 10, u"数量"},
      {u"F945", 10, u"总数"},
      {u"F946", 10, u"计量方式"},
      {u"F947", 10, u"单价 "},
      {u"F948", 10, u"计量单位"},
      {u"F949", 10, u"金额"},
      {u"F951", 0, u"客户编号"},
      {u"F952", 0, u"产品编号"},
      {u"F953", 0, u"单位编号"},
      {u"F957", 0, u"客户等级"}}},
};

const FieldInfo* FindField(const QString& Table, const QString& Field) {
    for (const TableFields& t : kFieldTable) {
        if (Table != QStringView(t.Table))
            continue;
        for (const FieldInfo& f : t.Fields)
            if (Field.compare(QStringView(f.Field), Qt::CaseInsensitive) == 0)
                return &f;
    }
    return nullptr;
}
} // namespace

QSqlDatabase SQLConnection() {
    return !g_connectionName.isEmpty() && QSqlDatabase::contains(g_connectionName)
               ? QSqlDatabase::database(g_connectionName, false)
               : QSqlDatabase();
}

QString SQLConnectionDriver() { return g_driver; }

bool SQLConnectionOpen() {
    const QSqlDatabase db = SQLConnection();
    return db.isValid() && db.isOpen();
}

void CloseSqlConnection() {
    const QString name = g_connectionName;
    g_connectionName.clear();
    if (name.isEmpty() || !QSqlDatabase::contains(name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QString OrderErrorText(const QSqlError& error) {
    QString number = error.nativeErrorCode();
    if (number.isEmpty())
        number = QString::number(static_cast<int>(error.type()));
    QString description = error.databaseText();
    if (description.isEmpty())
        description = error.driverText();
    if (description.isEmpty())
        description = error.text();
    return u"错误代码："_s + number + u"\r\n"_s + description;
}

void ShowOrderError(const QSqlError& error) { platform::ui().MsgBox(OrderErrorText(error)); }

bool OpenOrderDatabase(const QString& ConnectionName, const QString& Driver, const QString& Server,
                       const QString& Database, const QString& User, const QString& Password, int Timeout,
                       QSqlError& Failure) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QODBC"_s, ConnectionName);
        const int seconds = Timeout > 0 ? Timeout : 15;
        db.setDatabaseName(BuildOdbcConnectionString(Driver, Server, Database, User, Password));
        db.setConnectOptions(u"SQL_ATTR_LOGIN_TIMEOUT="_s + QString::number(seconds));
        // The driver manager and the driver come with the connection, which then lives in
        // Qt's registry of connections, itself destroyed among the exit handlers.
        if (!db.open())
            Failure = db.lastError();
        else
            platform::OutsideRuntimeStarted();
    }
    if (Failure.isValid()) {
        QSqlDatabase::removeDatabase(ConnectionName);
        return false;
    }
    return true;
}

bool OpenSqlConnection(const QString& CursorLocation, const QString& Provider, const QString& Server,
                       const QString& Database, const QString& User, const QString& Password,
                       const QString& Prompt, int Timeout) {
    Q_UNUSED(CursorLocation);
    Q_UNUSED(Prompt);
    // "sqloledb" is the only provider the callers name; it stands for the configured
    // ODBC driver. Any other provider is taken as an ODBC driver's own name.
    const QString driver = Provider.compare(u"sqloledb", Qt::CaseInsensitive) == 0 ? OrderOdbcDriver() : Provider;
    if (!QSqlDatabase::isDriverAvailable(u"QODBC"_s)) {
        platform::ui().MsgBox(u"错误代码："_s + u"-1"_s + u"\r\n"_s + u"没有可用的ODBC数据库驱动（QODBC）。"_s);
        return false;
    }
    const QString name = u"qv_order_database_"_s + QString::number(++g_attempts);
    QSqlError failure;
    if (!OpenOrderDatabase(name, driver, Server, Database, User, Password, Timeout, failure)) {
        ShowOrderError(failure);
        return false;
    }
    CloseSqlConnection();
    g_connectionName = name;
    g_driver = driver;
    SQLConnected = true;
    return true;
}

const QStringList& OrderTables() {
    static const QStringList tables = {u"tabDIYTable53"_s,  u"tabDIYTable88"_s,  u"tabDIYTable52"_s,
                                       u"tabDIYTable164"_s, u"tabDIYTable95"_s, u"tabDIYTable161"_s,
                                       u"tabDIYTable186"_s};
    return tables;
}

bool IsOrderTable(const QString& Table) { return OrderTables().contains(Table); }

QString GetOrderFieldCaption(const QString& Table, const QString& Field, qint32& Width) {
    const FieldInfo* f = FindField(Table, Field);
    if (!f)
        return {};
    Width = f->Width;
    return QString::fromUtf16(f->Caption);
}

QString CanonicalOrderField(const QString& Table, const QString& Field) {
    const FieldInfo* f = FindField(Table, Field);
    return f ? QString::fromUtf16(f->Field) : Field;
}

// --- OrderRecordset ----------------------------------------------------------------------

bool OrderRecordset::OpenTable(const QString& Table) { return OpenTable(SQLConnection(), Table); }

bool OrderRecordset::OpenTable(const QSqlDatabase& Db, const QString& Table) {
    if (!IsOrderTable(Table)) {
        Close();
        m_error = QSqlError(u"该表不属于订单数据库。"_s, QString(), QSqlError::StatementError, u"-1"_s);
        return false;
    }
    // The table name is one of the fixed seven, never an outside text.
    return Open(Db, u"SELECT * FROM "_s + Table + u" Order By ID"_s);
}

bool OrderRecordset::Open(const QSqlDatabase& Db, const QString& Sql, const QVariantList& Values) {
    Close();
    m_error = QSqlError();
    QSqlQuery q(Db);
    q.setForwardOnly(true);
    bool ok = q.prepare(Sql);
    if (ok) {
        for (const QVariant& v : Values)
            q.addBindValue(v);
        ok = q.exec();
    }
    if (!ok) {
        m_error = q.lastError();
        return false;
    }
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    for (int i = 0; i < n; ++i) {
        m_fields << rec.fieldName(i);
        m_types << rec.field(i).metaType().id();
    }
    while (q.next()) {
        QVector<QVariant> row(n);
        for (int i = 0; i < n; ++i)
            row[i] = q.value(i);
        m_rows.push_back(std::move(row));
    }
    if (q.lastError().isValid()) {
        m_error = q.lastError();
        Close();
        return false;
    }
    m_open = true;
    return true;
}

bool OrderRecordset::FieldIsNumber(int FieldIndex) const {
    if (FieldIndex < 0 || FieldIndex >= m_types.size())
        return false;
    switch (m_types[FieldIndex]) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

void OrderRecordset::Close() {
    m_open = false;
    m_types.clear();
    m_fields.clear();
    m_rows.clear();
}

int OrderRecordset::FieldIndex(const QString& Field) const {
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(Field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant OrderRecordset::Value(int Record, int Index) const {
    if (Record < 1 || Record > m_rows.size() || Index < 0 || Index >= m_fields.size())
        return {};
    return m_rows[Record - 1][Index];
}

// --- Grid loading --------------------------------------------------------------------------

QVector<CaptionedField> CaptionedFields(const OrderRecordset& Recordset, const QString& Table) {
    QVector<CaptionedField> out;
    for (const QString& field : Recordset.FieldNames()) {
        CaptionedField f;
        f.Caption = GetOrderFieldCaption(Table, field, f.Width);
        if (f.Caption.isEmpty())
            continue;
        f.Field = CanonicalOrderField(Table, field);
        out << f;
    }
    return out;
}

QString LoadTableIntoGrid(OrderRecordset& Recordset, const QString& Table, FlexGrid& Grid) {
    if (Table.isEmpty() || !SQLConnectionOpen())
        return {};
    if (!Recordset.OpenTable(Table)) {
        ShowOrderError(Recordset.Error());
        Grid.Refresh();
        return {};
    }
    Grid.SetAutoRedraw(false);
    // Columns before rows: the grid's model moves every row's cells for each column added.
    const QVector<CaptionedField> fields = CaptionedFields(Recordset, Table);
    QStringList captions;
    Grid.SetRows(1);
    Grid.SetCols(2 + fields.size());
    Grid.SetColWidth(1, 30);
    const int usable = Grid.width() - 25;
    for (int i = 0; i < fields.size(); ++i) {
        const int col = 2 + i;
        Grid.SetColWidth(col, static_cast<int>(static_cast<qint64>(usable) * fields[i].Width / 100));
        Grid.SetCellText(0, col, fields[i].Caption);
        Grid.SetCellTag(0, col, fields[i].Field);
        captions << fields[i].Caption;
    }
    Grid.SetRows(Recordset.RecordCount() + 1);
    Grid.SetAutoRedraw(true);
    Grid.Refresh();
    return captions.join(QChar(u'\0'));
}

void GetRecordCellText(const OrderRecordset& Recordset, const FlexGrid& Grid, int Row, int Col, QString& Text,
                       bool& Handled) {
    if (Row < 1 || Col < 1 || Row > Recordset.RecordCount() || Col >= Grid.Cols())
        return;
    const QString field = Grid.CellTag(0, Col);
    if (field.isEmpty())
        return;
    const int index = Recordset.FieldIndex(field);
    if (index < 0)
        return;
    const QVariant v = Recordset.Value(Row, index);
    Text = v.isNull() ? QString() : v.toString();
    Handled = true;
}

int FindFieldColumn(const FlexGrid& Grid, const QString& Field, int From) {
    for (int c = std::max(From, 0); c < Grid.Cols(); ++c)
        if (Grid.CellTag(0, c).compare(Field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QString GetComputerNameString() { return QHostInfo::localHostName(); }

// --- Procedures no command uses -------------------------------------------------------------

QString GetSqlOperatorHelp(const QString& Operator) {
    const QString q = u"\""_s;
    if (Operator == u"=")
        return u"字段中等于条件的记录（一般为数值型）...格式：字段名="_s + q + u"条件"_s + q;
    if (Operator == u">")
        return u"字段中大于条件的记录（一般为数值型）...格式：字段名>"_s + q + u"条件"_s + q;
    if (Operator == u"<")
        return u"字段中小于条件的记录（一般为数值型）...格式：字段名<"_s + q + u"条件"_s + q;
    if (Operator == u"<>")
        return u"字段中不等于条件的记录...格式：字段名<>"_s + q + u"条件"_s + q;
    if (Operator == u"LIKE")
        return u"字段中包含条件的记录（一般为文本型）...格式：字段名 LIKE "_s + q + u"[%]条件[%]"_s + q;
    if (Operator == u"IN")
        return u"字段中等于其中一个条件的记录...格式：字段名 IN ("_s + q + u"条件1"_s + q + u","_s + q + u"条件2"_s + q +
               u"...)"_s;
    if (Operator == u"BETWEEN")
        return u"字段中在两个条件之间的记录...格式：字段名 BETWEEN "_s + q + u"条件1"_s + q + u" AND "_s + q + u"条件2"_s +
               q;
    if (Operator == u"HAVING")
        return u"分组后满足条件的记录...格式：HAVING("_s + q + u"条件"_s + q + u")"_s;
    return {};
}

QString GetSqlTypeName(int Type) {
    switch (Type) {
    case 2: return u"smallint"_s;
    case 3: return u"int"_s;
    case 4: return u"real"_s;
    case 5: return u"float"_s;
    case 6: return u"money"_s;
    case 11: return u"bit"_s;
    case 12: return u"sql_variant"_s;
    case 17: return u"tinyint"_s;
    case 20: return u"bigint"_s;
    case 72: return u"uniqueidentifier"_s;
    case 128: return u"Binary"_s;
    case 129: return u"char"_s;
    case 130: return u"nchar"_s;
    case 131: return u"decimal"_s;
    case 135: return u"datetime"_s;
    case 200: return u"varchar"_s;
    case 201: return u"text"_s;
    case 202: return u"nvarchar"_s;
    case 203: return u"ntext"_s;
    case 204: return u"varbinary"_s;
    case 205: return u"image"_s;
    default: return u"自定义"_s;
    }
}

QString BuildCreateDatabaseSql(const QString& Name, const QString& Folder) {
    return u"CREATE DATABASE "_s + Name + u" ON "_s + u"(NAME='"_s + Name + u"_dat',"_s + u"FILENAME='"_s + Folder + Name +
           u"_Data.mdf')"_s + u" LOG ON "_s + u"(NAME='"_s + Name + u"_log',"_s + u"FILENAME='"_s + Folder + Name +
           u"_Log.ldf')"_s;
}

namespace {
constexpr qint64 kBlobPiece = 9182;
}

bool SaveFieldBlobToFile(const QString& Path, const QByteArray& Field) {
    if (QFile::exists(Path) && !QFile::remove(Path))
        return false;
    QFile f(Path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const qint64 size = Field.size();
    qint64 at = size % kBlobPiece;
    if (at > 0 && f.write(Field.constData(), at) != at)
        return false;
    for (; at < size; at += kBlobPiece)
        if (f.write(Field.constData() + at, kBlobPiece) != kBlobPiece)
            return false;
    return true;
}

bool LoadFileIntoFieldBlob(const QString& Path, QByteArray& Field) {
    QFile f(Path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray data;
    const qint64 size = f.size();
    qint64 first = size % kBlobPiece;
    if (first > 0)
        data += f.read(first);
    while (data.size() < size) {
        const QByteArray piece = f.read(kBlobPiece);
        if (piece.isEmpty())
            return false;
        data += piece;
    }
    Field = data;
    return true;
}

QString GetUserNameString() {
    const char* user = std::getenv("USER");
    if (!user || !*user)
        user = std::getenv("LOGNAME");
    return user ? QString::fromLocal8Bit(user) : QString();
}

bool IsExistingFile(const QString& Path) {
    if (Path.isEmpty())
        return false;
    const QFileInfo fi(Path);
    return fi.exists() && fi.isFile();
}

bool IsSystemOrderField(const QString& Name) {
    const QString list = QStringList{u"ID"_s,         u"iOrd"_s,   u"RepID"_s,
                                     u"ModifyDate"_s, u"DeptID"_s, u"OperID"_s,
                                     u"sDesc"_s,      u"bIsFinish"_s, u"bLocked"_s,
                                     u"bCanViewWhenNoFinished"_s, u"OperID2"_s, u"dUpdate2"_s}
                             .join(QChar(u'\0'));
    return list.contains(Name);
}

} // namespace qv
