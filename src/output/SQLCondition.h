#pragma once
// The statements of the order-database browser: the condition of "查找", "批量修改" and
// "批量删除", and the statements the edit window generates.
//
// The browser's conditions take nothing of the user's into the statement text: the table
// is one of the six browsed tables, the field names come from the content grid's header
// cells (the database's own names), the operator is one of the list, and every value is
// bound ("LIKE" with "%" around the bound value, "IN" as a list of bound values split at
// ","). "HAVING" forms no condition and is refused. "LIKE" names its escape ("!", doubled
// in the value), so that every engine reads the pattern as SQL Server does without one:
// "%" and "_" are wildcards, a backslash is a plain character.
//
// The edit window's generated text is meant for the user to read and change: it names the
// fields and writes each value as a literal with its apostrophes doubled.
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace qv {

// The modes of the browser's OptionMethod, by index.
enum class SqlMethod { Find = 0, BulkUpdate = 1, BulkDelete = 2, AddRecord = 3, ModifyRecord = 4, DeleteRecord = 5 };

// The six tables the browser lists, in the order the list tests a name, and their captions.
const QStringList& BrowserTables();
// The list caption of a browsed table; "" for any other.
QString BrowserTableCaption(const QString& Table);
// The browsed table whose name equals Name without regard to case; "" when none.
QString BrowserTableName(const QString& Name);

// The operators of the condition list.
const QStringList& ConditionOperators();

struct ConditionInput {
    QString Table;          // SelectedTable
    QString Field;          // the condition field's name ("" when none is chosen)
    bool FieldIsNumber = false;
    QString Operator;       // of ConditionOperators
    QString Value;          // Text1
    QString Value2;         // Text2, for "BETWEEN"
    QString ChangeField;    // the field "批量修改" changes ("" when none)
    bool ChangeFieldIsNumber = false;
    QString NewValue;       // Text4
    bool PartReplace = false; // Check1
    QString Part;           // Text5
};

struct SqlStatement {
    QString Text;          // "" when refused or when the mode has none
    QVariantList Values;   // bound in order
    QString Refusal;       // the message the user is shown instead; "" when none
};

// The statement of a mode ("" for the three record modes, and Refusal set when the
// input is incomplete or refused).
SqlStatement BuildConditionStatement(SqlMethod Method, const ConditionInput& In);

// True when Name can stand in a statement as a field name: letters, digits and "_".
bool IsPlainFieldName(const QString& Name);

// A value as a literal of the edit window's text: between apostrophes, each doubled.
QString SqlLiteral(const QString& Value);

// The edit window's statements. Fields and Values are parallel; Where* name the condition.
QString BuildInsertText(const QString& Table, const QStringList& Fields, const QStringList& Values);
QString BuildUpdateText(const QString& Table, const QStringList& Fields, const QStringList& Values,
                        const QString& WhereField, const QString& WhereValue);
QString BuildDeleteText(const QString& Table, const QString& WhereField, const QString& WhereValue);

} // namespace qv
