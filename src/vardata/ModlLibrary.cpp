/*
 * Reads and writes the template library. Each public function puts a LibraryConnection on the
 * stack, so the connection closes on every return, and runs its statements through Exec on a query
 * bound to that connection. The read functions fill the caller's list only after the open and the
 * statement succeed. SaveModlToLibrary does its work in this order: it finds a shape for every
 * grid row, writes those shapes to a drawing file, builds the template string, and then either
 * updates the serial's existing row or inserts a new one.
 */
#include "vardata/ModlLibrary.h"

#include "automation/draw/HostError.h"
#include "automation/draw/NativeFile.h"
#include "automation/draw/Page.h"
#include "automation/draw/Shapes.h"
#include "common/B_ADODB.h"
#include "common/B_CDRFucntions.h"
#include "common/B_StrFunctions.h"
#include "common/DatabaseFailure.h"
#include "common/FlexGrid.h"
#include "platform/core/FailureText.h"
#include "platform/Ui.h"
#include "vardata/C_EasyCopy.h"
#include "vardata/EasyCopyTemplate.h"
#include "vardata/ModlInfoStr.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace qv::vardata {

namespace {

// Grid column that holds an element's StaticID. It is the second cell, following ModlElementRow's
// order.
constexpr int kElementID = 2;

// One connection for one command, closed on every road.
class LibraryConnection {
public:
    // The open result is kept because callers must check IsOpen. The destructor calls
    // CloseDataBase in either case.
    LibraryConnection() { m_open = ConnectDataBase(m_conn, m_rs); }
    ~LibraryConnection() { CloseDataBase(m_conn, m_rs); }
    LibraryConnection(const LibraryConnection&) = delete;
    LibraryConnection& operator=(const LibraryConnection&) = delete;

    bool IsOpen() const { return m_open; }
    Recordset& Rs() { return m_rs; }
    // Passing false looks up the connection opened in the constructor without opening it again.
    QSqlQuery Query() const { return QSqlQuery(QSqlDatabase::database(m_conn.connectionName(), false)); }
    // Runs one statement on `q` (made by Query) with bound values; on failure `error` gets
    // the database's text.
    static bool Exec(QSqlQuery& q, const QString& sql, const QVariantList& values, QString& error) {
        // finish releases the result of an earlier statement, so one query can be prepared again.
        // DeleteModlRecords and SaveModlToLibrary both reuse a query this way.
        q.finish();
        bool ok = q.prepare(sql);
        if (ok) {
            // Values bind by position: the i-th value fills the i-th ? in the statement.
            for (int i = 0; i < values.size(); ++i)
                q.bindValue(i, values[i]);
            ok = q.exec();
        }
        if (!ok)
            error = DatabaseFailureText(q.lastError());
        return ok;
    }

private:
    Connection m_conn;
    Recordset m_rs;
    bool m_open = false;
};

void Say(const QString& text) {
    platform::ui().MsgBox(text, platform::vbOKOnly);
}

} // namespace

bool ReadModlClasses(QList<QPair<QString, QString>>& classes) {
    LibraryConnection db;
    // A failed connection or open returns before the clear, so `classes` keeps its old contents.
    if (!db.IsOpen() || !db.Rs().Open(QStringLiteral("select * from ModlClass")))
        return false;
    classes.clear();
    for (Recordset& rs = db.Rs(); !rs.IsEOF(); rs.MoveNext())
        classes.append({rs.Text(QStringLiteral("Class")), rs.Text(QStringLiteral("Description"))});
    return true;
}

bool ReadModlRecords(QList<ModlRecord>& records) {
    LibraryConnection db;
    if (!db.IsOpen())
        return false;
    QSqlQuery q = db.Query();
    q.setForwardOnly(true);
    QString error;
    if (!db.Exec(q,
                 QStringLiteral("SELECT rowid, ModlSN, Class, Url, Icon, Frequency, DesCription FROM Modles "
                                "ORDER BY Frequency DESC"),
                 {}, error))
        return false;
    records.clear();
    // Columns are read by their position in the SELECT list. Frequency is kept as text.
    while (q.next())
        records.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                        q.value(4).toString(), q.value(5).toString(), q.value(6).toString()});
    return true;
}

QString ReadModlStr(qint64 rowId) {
    LibraryConnection db;
    if (!db.IsOpen())
        return {};
    QSqlQuery q = db.Query();
    QString error;
    // A missing row and a failed statement both return an empty string, the same as a row whose
    // ModlStr is empty.
    if (!db.Exec(q, QStringLiteral("SELECT ModlStr FROM Modles WHERE rowid = ?"), {rowId}, error) || !q.next())
        return {};
    return q.value(0).toString();
}

bool DeleteModlRecords(const QStringList& serials) {
    LibraryConnection db;
    if (!db.IsOpen())
        return false;
    QSqlQuery q = db.Query();
    QString error;
    // Each serial is a separate DELETE on the reused query. The loop stops at the first failure
    // after showing it. An empty list still opens the connection and returns true.
    for (const QString& sn : serials)
        if (!db.Exec(q, QStringLiteral("DELETE FROM Modles WHERE ModlSN = ?"), {sn}, error)) {
            Say(error);
            return false;
        }
    return true;
}

ModlSaveResult SaveModlToLibrary(EasyCopyTemplate& modl, const QString& folder, const QString& cls,
                                 const QString& description) {
    LibraryConnection db;
    if (!db.IsOpen())
        return ModlSaveResult::NotSaved;
    try {
        // The elements by StaticID, one pass over the active page.
        QHash<qint32, draw::Shape> byId;
        for (const draw::Shape& s : modl.ModlCDRDOC.ActivePage().Shapes().FindShapes({.Recursive = true}).items())
            byId.insert(s.StaticID(), s);
        draw::ShapeRange elements;
        // Row 0 is skipped. Every later row must name a shape, and the shapes go into the file in
        // grid order. Cell text that is not a number counts as missing: ids 10, 11, "x" stop at
        // the third row before anything is written.
        for (int r = 1; r < modl.GridModl->Rows(); ++r) {
            bool ok = false;
            const qint32 id = modl.GridModl->CellText(r, kElementID).toInt(&ok);
            const auto it = ok ? byId.constFind(id) : byId.constEnd();
            if (it == byId.constEnd()) {
                Say(QStringLiteral("模板不存在或部分元素丢失，请重新生成模板！"));
                return ModlSaveResult::NotSaved;
            }
            elements.Add(*it);
        }

        // `folder` and `cls` are joined as given, so the folder needs its trailing separator. The
        // Url joins class and file name with a backslash.
        const QString fileName = GetTimeString() + QString::fromUtf16(draw::NativeExtension);
        SaveShapesAsCDRFile(modl.ModlCDRDOC, folder + cls, fileName, &elements);
        const QString url = cls + u'\\' + fileName;
        const QString info = modl.BuildModlInfoStr();

        QSqlQuery q = db.Query();
        QString error;
        // Ordering by rowid makes the first match the lowest rowid, which is the row a refresh
        // overwrites.
        if (!db.Exec(q, QStringLiteral("SELECT rowid FROM Modles WHERE ModlSN = ? ORDER BY rowid"), {modl.CurModlSN},
                     error)) {
            Say(error);
            return ModlSaveResult::NotSaved;
        }
        QString serial = modl.CurModlSN;
        if (q.next()) {
            const qint64 rowid = q.value(0).toLongLong();
            const auto answer = platform::ui().MsgBox(
                QStringLiteral("已经存在该模板，是否刷新,选择取消则新添加一条记录"), platform::vbOKCancel);
            if (answer == platform::vbOK) {
                if (!db.Exec(q,
                             QStringLiteral("UPDATE Modles SET Class = ?, Url = ?, Icon = ?, Frequency = 0, "
                                            "DesCription = ?, ModlStr = ? WHERE rowid = ?"),
                             {cls, url, modl.ModlPicBase64, description, info, rowid}, error)) {
                    Say(error);
                    return ModlSaveResult::NotSaved;
                }
                Say(QStringLiteral("数据库中已经存在该模板，信息刷新完成!"));
                return ModlSaveResult::Refreshed;
            }
            // Cancel falls through to the insert under a fresh serial, while `info` still carries
            // the template's own serial.
            serial = NewModlSN();
        }
        if (!db.Exec(q,
                     QStringLiteral("INSERT INTO Modles (ModlSN, Class, Url, Icon, Frequency, DesCription, ModlStr) "
                                    "VALUES (?, ?, ?, ?, 0, ?, ?)"),
                     {serial, cls, url, modl.ModlPicBase64, description, info}, error)) {
            Say(error);
            return ModlSaveResult::NotSaved;
        }
        Say(QStringLiteral("模板信息已经添加到数据库中!"));
        return ModlSaveResult::Added;
    } catch (const draw::HostError& e) {
        Say(platform::UserText(e));
        return ModlSaveResult::NotSaved;
    }
}

} // namespace qv::vardata
