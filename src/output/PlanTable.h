#pragma once
// Table Plan of the settings database: the plans the calendar adds and the plan list
// reminds of. Each access opens and closes its own connection; values are bound.
//
// RemindTime is stored as "yyyy-MM-dd HH:mm:ss", so that ordering by it orders by time;
// the list shows the same instant in the grid's date-and-time text.
#include <QDateTime>
#include <QString>
#include <QVector>
#include <optional>

namespace qv {

struct PlanRow {
    qint64 Id = 0; // the table's rowid: the key the list keeps for the row
    QString PlanInfo;
    QString Status;
    QDateTime RemindTime;
};

// The zero date, 1899-12-30 00:00: the remind time before any confirmation.
QDateTime PlanZeroTime();
// The stored form of a remind time, and back (an invalid date-time for another text).
QString PlanTimeToStored(const QDateTime& time);
QDateTime PlanTimeFromStored(const QString& text);

// `from` plus `gap` units of "时" (hours), "天" (days) or "分" (minutes); nullopt for any
// other unit.
std::optional<QDateTime> AddRemindGap(const QDateTime& from, qint64 gap, const QString& unit);

// Adds a plan "已下单" due at now plus the gap. False when the database cannot be opened,
// the unit is unknown or the row is refused.
bool AddPlan(const QString& planInfo, qint64 gap, const QString& unit);

// The plans whose status is not "已完成", by remind time; nullopt when the database
// cannot be opened or read.
std::optional<QVector<PlanRow>> LoadPlansNotFinished();

// Writes the status of the unfinished plan `id`, and, when the status is not "已完成",
// its next remind time `next`. Answers whether a row was found and written; `error`
// receives the database's message when a write failed.
bool ConfirmPlan(qint64 id, const QString& status, const QDateTime& next, QString& error);

} // namespace qv
