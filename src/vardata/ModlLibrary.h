#pragma once
// The template library's rows (tables Modles and ModlClass of the settings database) and
// the save of the current template into the library: its elements as one drawing file in
// the class's folder, its row with the template string (docs/vardata-formats.md, "The
// template library"). Every statement binds its values; each call opens and closes its own
// connection.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace qv::vardata {

class EasyCopyTemplate;

// One row of Modles, without its template string (read apart, ReadModlStr).
struct ModlRecord {
    qint64 RowId = 0;
    QString ModlSN;
    QString Class;
    QString Url;
    QString Icon;
    QString Frequency;
    QString DesCription;
};

// The classes of ModlClass (class, description) in the table's order; false when the
// database cannot be read.
bool ReadModlClasses(QList<QPair<QString, QString>>& classes);
// Every row of Modles, highest Frequency first; false when the database cannot be read.
// The template strings, the bulk of the table, are left in the database until a row is
// loaded.
bool ReadModlRecords(QList<ModlRecord>& records);
// The template string of the row; "" when it or the database is not there.
QString ReadModlStr(qint64 rowId);
// Removes every row of each serial. False when the database cannot be opened or a
// statement fails (the rows deleted before it stay deleted).
bool DeleteModlRecords(const QStringList& serials);

enum class ModlSaveResult { NotSaved, Refreshed, Added };

// Saves the current template of `modl` into the library folder `folder` (a library folder,
// see C_EasyCopy.h) under class `cls` with `description`:
// - nothing when the database cannot be opened;
// - "模板不存在或部分元素丢失，请重新生成模板！" when an element is not found by its StaticID on
//   the template document's active page (groups searched), nothing saved;
// - the elements written as <folder><cls>/<time text>.qvd (the folder made when missing);
// - a row of the template's serial: the question "已经存在该模板，是否刷新,选择取消则新添加一条记录";
//   OK refreshes the first such row ("数据库中已经存在该模板，信息刷新完成!"), Cancel adds a row
//   under a new serial while ModlStr keeps the template's ("模板信息已经添加到数据库中!");
//   no such row adds one under the template's serial (the same message);
// - Frequency 0 on every save; a failure shows the platform's description of it.
// REQUIRES: a template document and element rows (the caller checks).
ModlSaveResult SaveModlToLibrary(EasyCopyTemplate& modl, const QString& folder, const QString& cls,
                                 const QString& description);

} // namespace qv::vardata
