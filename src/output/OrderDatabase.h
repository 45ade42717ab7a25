#pragma once
// The order database: the outside management system's database (SQL Server in use,
// PostgreSQL in the tests) that holds customers, products, prices and production orders.
// This module keeps the one shared connection and the texts of the last login, the field
// table that captions the shown fields, and the loader that binds a table to a list grid
// whose cells are asked for when shown.
//
// Statements take every outside value as a bound parameter; table names come only from
// the fixed list of seven (IsOrderTable). The connection goes through QtSql's ODBC driver;
// OrderDialect.h holds what differs between engines. docs/order-database.md tells why.
//
// Errors are shown as "错误代码：" & number & CR LF & description (OrderErrorText).
//
// REQUIRES: a QCoreApplication.
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace qv {

class FlexGrid;

// The texts of the last login; they live until the program ends.
inline QString SQLServerName;
inline QString SQLUserName;
inline QString SQLPassword;
inline QString SQLDatabaseName;
// True after OpenSqlConnection succeeded, until the export window closes the connection.
inline bool SQLConnected = false;

// The one connection to the order database (QSqlDatabase's registry entry); invalid
// until the first OpenSqlConnection.
QSqlDatabase SQLConnection();
// True while the connection exists and is open.
bool SQLConnectionOpen();
// The ODBC driver the open connection was made with ("" before the first login).
QString SQLConnectionDriver();
// Closes the connection when it is open and releases it. SQLConnected is the caller's.
void CloseSqlConnection();

// Opens SQLConnection. CursorLocation, Prompt and Timeout are the values the callers
// pass ("1", "adPromptNever", 15): the cursor is always the client's, nobody is ever
// prompted, and Timeout is the login timeout in seconds. Provider "sqloledb" takes the
// ODBC driver named by Config key OrderDatabaseDriver (default "FreeTDS"). True, with
// SQLConnected True, on success; otherwise the error is shown, the state is left as it
// was and the answer is False. The password is never shown or logged.
bool OpenSqlConnection(const QString& CursorLocation, const QString& Provider, const QString& Server,
                       const QString& Database, const QString& User, const QString& Password,
                       const QString& Prompt, int Timeout);

// Opens a further connection to the order database under ConnectionName (a window's
// own, beside SQLConnection) with the ODBC driver Driver; false with Failure set (and no
// connection left registered) when it cannot. Shows nothing.
bool OpenOrderDatabase(const QString& ConnectionName, const QString& Driver, const QString& Server,
                       const QString& Database, const QString& User, const QString& Password, int Timeout,
                       QSqlError& Failure);

// "错误代码：" & the error's number & CR LF & its description.
QString OrderErrorText(const QSqlError& error);
// Shows OrderErrorText in a message box.
void ShowOrderError(const QSqlError& error);

// The seven tables the program reads or writes.
const QStringList& OrderTables();
// True when Table is one of them (exact spelling).
bool IsOrderTable(const QString& Table);

// Caption and width in percent of a field shown in grids; "" (Width left as it was)
// for a table or field the field table does not hold. Field names compare without
// regard to case, as SQL Server's catalogue does; PostgreSQL hands them back in small
// letters.
QString GetOrderFieldCaption(const QString& Table, const QString& Field, qint32& Width);
// The field table's spelling of a field of Table, or Field itself when not listed.
QString CanonicalOrderField(const QString& Table, const QString& Field);

// A client-side copy of the rows one query gave: the grid loader's recordset. Rows are
// read once, when opened; cells are read by record number (1-based) and field.
class OrderRecordset {
public:
    // "SELECT * FROM " & Table & " Order By ID" on SQLConnection; Table must be one of
    // the seven. False with Error set when the query fails or the table is refused.
    bool OpenTable(const QString& Table);
    // The same on another connection to the order database.
    bool OpenTable(const QSqlDatabase& Db, const QString& Table);
    // Any SELECT on Db with "?" marking bound Values. False with Error set when it fails.
    bool Open(const QSqlDatabase& Db, const QString& Sql, const QVariantList& Values = {});
    void Close();
    bool IsOpen() const { return m_open; }
    int RecordCount() const { return m_rows.size(); }
    const QStringList& FieldNames() const { return m_fields; }
    // Index of a field by name without regard to case; -1 when missing.
    int FieldIndex(const QString& Field) const;
    // The value of a cell; a null QVariant for Null or out of range.
    QVariant Value(int Record, int FieldIndex) const;
    QSqlError Error() const { return m_error; }
    // True when the field holds numbers (by the type the driver reports).
    bool FieldIsNumber(int FieldIndex) const;

private:
    bool m_open = false;
    QStringList m_fields;
    QVector<int> m_types;
    QVector<QVector<QVariant>> m_rows;
    QSqlError m_error;
};

// A field of a recordset that the field table captions.
struct CaptionedField {
    QString Caption;
    QString Field;    // the field table's spelling of the name
    qint32 Width = 0; // the field table's width number
};
// The captioned fields of Recordset (opened on Table), in the recordset's order.
QVector<CaptionedField> CaptionedFields(const OrderRecordset& Recordset, const QString& Table);

// Loads Table into Grid as a list whose cells the grid asks for when shown (the owner
// answers them with GetRecordCellText on its own recordset): the header row plus one row
// per record; column 1 of width 30; one column per captioned field in the recordset's
// order, width (grid width − 25) × width % / 100, header text the caption and hidden text
// (tag) the field's name. The answer is the captions joined by NUL; "" when nothing was
// loaded (empty table name, no open connection, a refused table, an error — shown).
QString LoadTableIntoGrid(OrderRecordset& Recordset, const QString& Table, FlexGrid& Grid);

// A shown cell's text: the record of row Row, the field named by the tag of the header
// cell of Col. Null is "". Handled is True when the cell was answered; a column without
// field name (column 1) leaves Text empty and Handled as it was.
void GetRecordCellText(const OrderRecordset& Recordset, const FlexGrid& Grid, int Row, int Col, QString& Text,
                       bool& Handled);

// The column of Grid whose header cell keeps Field as its hidden text (case aside),
// searched from column From; -1 when none.
int FindFieldColumn(const FlexGrid& Grid, const QString& Field, int From = 1);

// The computer's name (the host name); "" when the system gives none.
QString GetComputerNameString();

// --- Procedures of the module that no command uses -----------------------------------
// A help text for a condition operator ("=", ">", "<", "<>", "LIKE", "IN", "BETWEEN",
// "HAVING"); "" for any other.
QString GetSqlOperatorHelp(const QString& Operator);
// The SQL type name of an ADO type number; "自定义" for any other.
QString GetSqlTypeName(int Type);
// The text of a CREATE DATABASE statement; it is only built, never run.
QString BuildCreateDatabaseSql(const QString& Name, const QString& Folder);
// A binary value to a file (an existing file is deleted first) and back, in pieces of
// 9182 bytes, the remainder first. False when the file cannot be written or read.
bool SaveFieldBlobToFile(const QString& Path, const QByteArray& Field);
bool LoadFileIntoFieldBlob(const QString& Path, QByteArray& Field);
// The logged-on user's name.
QString GetUserNameString();
// True when Path is not empty and names an existing file (hidden files included).
bool IsExistingFile(const QString& Path);
// True when Name occurs in the NUL-joined list of the system's own order fields (a
// substring test, as the management system's browser does).
bool IsSystemOrderField(const QString& Name);

} // namespace qv
