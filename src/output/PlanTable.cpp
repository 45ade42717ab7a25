/*
 * Keeps reminder plans in the Plan table, opening and closing its own connection in each call.
 * AddPlan inserts a row that falls due a gap after the current clock time. LoadPlansNotFinished
 * lists the rows not marked finished, ordered by due time. ConfirmPlan sets the status of one such
 * row and, unless the status is the finished one, its next reminder time. Times are stored as text
 * in one fixed format, so writing and reading must go through PlanTimeToStored and
 * PlanTimeFromStored.
 */
#include "output/PlanTable.h"

#include "common/B_ADODB.h"
#include "common/B_StrFunctions.h"

namespace qv {

namespace {

const QString& storedFormat() {
    static const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    return format;
}

QString finished() {
    return QString::fromUtf16(u"已完成");
}

} // namespace

QDateTime PlanZeroTime() {
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

QString PlanTimeToStored(const QDateTime& time) {
    return time.toString(storedFormat());
}

QDateTime PlanTimeFromStored(const QString& text) {
    // Text that is not in the stored format gives an invalid QDateTime.
    return QDateTime::fromString(text.trimmed(), storedFormat());
}

std::optional<QDateTime> AddRemindGap(const QDateTime& from, qint64 gap, const QString& unit) {
    // Example: a gap of 2 with unit "时" gives from + 7200 seconds; an unknown unit gives nullopt.
    if (unit == u"时")
        return from.addSecs(gap * 3600);
    if (unit == u"天")
        return from.addDays(gap);
    if (unit == u"分")
        return from.addSecs(gap * 60);
    return std::nullopt;
}

bool AddPlan(const QString& planInfo, qint64 gap, const QString& unit) {
    // With an unknown unit the database is never opened and no row is written.
    const std::optional<QDateTime> when = AddRemindGap(ClockNow(), gap, unit);
    Connection conn;
    Recordset rs;
    bool ok = false;
    if (when && ConnectDataBase(conn, rs) &&
        rs.Open(QStringLiteral("select * from Plan"), {}, adOpenKeyset, adLockOptimistic)) {
        rs.AddNew();
        // A failing SetField stops the chain before Update, so a partial row is never saved.
        ok = rs.SetField(QStringLiteral("PlanInfo"), planInfo) &&
             rs.SetField(QStringLiteral("RemindTime"), PlanTimeToStored(*when)) &&
             rs.SetField(QStringLiteral("Status"), QString::fromUtf16(u"已下单")) && rs.Update();
    }
    // Runs on every path, including when the connection or the query failed.
    CloseDataBase(conn, rs);
    return ok;
}

std::optional<QVector<PlanRow>> LoadPlansNotFinished() {
    Connection conn;
    Recordset rs;
    std::optional<QVector<PlanRow>> rows;
    // The stored text is zero-padded and year-first, so sorting it as text follows time order.
    if (ConnectDataBase(conn, rs) &&
        rs.Open(QStringLiteral("select rowid as PlanRowId, * from Plan where Status<> ? order by RemindTime"),
                {finished()})) {
        // nullopt means the query failed; an empty vector means there are no unfinished plans.
        rows.emplace();
        for (; !rs.IsEOF(); rs.MoveNext())
            rows->append({rs.Field(QStringLiteral("PlanRowId")).toLongLong(), rs.Text(QStringLiteral("PlanInfo")),
                          rs.Text(QStringLiteral("Status")), PlanTimeFromStored(rs.Text(QStringLiteral("RemindTime")))});
    }
    CloseDataBase(conn, rs);
    return rows;
}

bool ConfirmPlan(qint64 id, const QString& status, const QDateTime& next, QString& error) {
    Connection conn;
    Recordset rs;
    bool written = false;
    if (ConnectDataBase(conn, rs) &&
        rs.Open(QStringLiteral("select * from Plan where rowid = ? and Status <> ?"), {id, finished()},
                adOpenKeyset, adLockOptimistic) &&
        !rs.IsEOF()) {
        written = rs.SetField(QStringLiteral("Status"), status) && rs.Update();
        // A finished plan keeps its old RemindTime; otherwise the next time is written in a second
        // Update.
        if (written && status != finished())
            written = rs.SetField(QStringLiteral("RemindTime"), PlanTimeToStored(next)) && rs.Update();
        if (!written)
            error = QString::fromUtf16(u"计划未能保存。");
    }
    CloseDataBase(conn, rs);
    return written;
}

} // namespace qv
