/*
 * Builds the browser's statements. BuildConditionStatement checks the mode, table, field names and
 * operator, then writes a parameterised WHERE clause whose values are bound in placeholder order.
 * The edit window's builders instead write every value as an apostrophe-quoted literal.
 * BrowserTables, BrowserTableCaption and BrowserTableName all read one fixed array, so a table's
 * list position and its caption come from the same entry.
 */
#include "output/SQLCondition.h"

#include <QRegularExpression>

namespace qv {

namespace {

// One browsed table: its database name and the caption the list shows.
struct BrowsedTable {
    const char16_t* Name;
    const char16_t* Caption;
};

const BrowsedTable kTables[] = {
    {u"tabDIYTable186", u"订单表"}, {u"tabDIYTable53", u"客户信息"}, {u"tabDIYTable88", u"产品类别"},
    {u"tabDIYTable95", u"单位"},    {u"tabDIYTable164", u"客户等级"}, {u"tabDIYTable52", u"产品信息"},
};

// The shared refusal for a table, field or operator that is missing or not accepted.
QString Incomplete() {
    return QStringLiteral("信息不完整，请选择数据表、条件字段名及条件字段值...");
}

// A value bound for a field: numbers as numbers where the field holds numbers, so that
// engines that do not convert texts (PostgreSQL) compare them as the user means.
QVariant Bound(const QString& value, bool number) {
    // With number set, "12" binds as the integer 12 and " 1.5 " as the double 1.5. Text that reads
    // as neither, such as "abc" or "", stays the original untrimmed string, as every value does
    // when number is false.
    if (number) {
        bool ok = false;
        const qlonglong whole = value.trimmed().toLongLong(&ok);
        if (ok)
            return whole;
        const double d = value.trimmed().toDouble(&ok);
        if (ok)
            return d;
    }
    return value;
}

// PostgreSQL reads a backslash in a LIKE pattern as its escape, SQL Server does not. An
// escape named in the statement makes both read a pattern alike: a backslash is then a
// plain character everywhere, and the escape itself is doubled in the value so that it
// is one too. "%" and "_" stay the wildcards SQL Server's users write. The escape is no
// backslash, which a string literal of one engine or driver may read differently.
constexpr char16_t kLikeEscape = u'!';

// "a!b%" becomes "%a!!b%%": the escape is doubled first, then the pattern is wrapped so the value
// matches anywhere in the field, while the user's own "%" and "_" stay wildcards.
QString LikeValue(const QString& value) {
    QString out = value;
    out.replace(kLikeEscape, QString(2, kLikeEscape));
    return u'%' + out + u'%';
}

} // namespace

const QStringList& BrowserTables() {
    // Built once, on the first call, from kTables in array order.
    static const QStringList names = [] {
        QStringList out;
        for (const auto& t : kTables)
            out << QString::fromUtf16(t.Name);
        return out;
    }();
    return names;
}

QString BrowserTableCaption(const QString& Table) {
    for (const auto& t : kTables)
        if (Table == QString::fromUtf16(t.Name))
            return QString::fromUtf16(t.Caption);
    return {};
}

// Returns the list's own spelling, so "TABDIYTABLE53" gives "tabDIYTable53". A caller that
// compares the result with its input therefore accepts only the exact spelling.
QString BrowserTableName(const QString& Name) {
    for (const QString& t : BrowserTables())
        if (t.compare(Name, Qt::CaseInsensitive) == 0)
            return t;
    return {};
}

const QStringList& ConditionOperators() {
    static const QStringList ops{QStringLiteral("="),    QStringLiteral(">"),  QStringLiteral("<"),
                                 QStringLiteral("<>"),   QStringLiteral("LIKE"), QStringLiteral("IN"),
                                 QStringLiteral("BETWEEN"), QStringLiteral("HAVING")};
    return ops;
}

// Field names go into the statement text unbound, so only an ASCII letter or "_" followed by
// letters, digits and "_" passes. "" and names with blanks, brackets or quotes fail.
bool IsPlainFieldName(const QString& Name) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(Name).hasMatch();
}

SqlStatement BuildConditionStatement(SqlMethod Method, const ConditionInput& In) {
    SqlStatement out;
    // The record modes get no statement here: Text and Refusal both stay "".
    if (Method != SqlMethod::Find && Method != SqlMethod::BulkUpdate && Method != SqlMethod::BulkDelete)
        return out;
    if (Method == SqlMethod::BulkUpdate && (In.NewValue.isEmpty() || In.ChangeField.isEmpty())) {
        out.Refusal = QStringLiteral("信息不完整，请选择数据表、条件字段名填写条件字段值，要修改的字段名及新值...");
        return out;
    }
    // BrowserTableName("") returns "", which equals an empty Table, so the isEmpty test is what
    // catches that case.
    if (In.Field.isEmpty() || BrowserTableName(In.Table) != In.Table || In.Table.isEmpty() ||
        !IsPlainFieldName(In.Field) || (Method == SqlMethod::BulkUpdate && !IsPlainFieldName(In.ChangeField))) {
        out.Refusal = Incomplete();
        return out;
    }
    QString where;
    QVariantList whereValues;
    const QString& op = In.Operator;
    // HAVING is in ConditionOperators, so it must be refused here, before the generic branch would
    // accept it.
    if (op == u"HAVING") {
        out.Refusal = QStringLiteral("HAVING 不是记录的条件，请选择其它条件符号...");
        return out;
    }
    if (op == u"LIKE") {
        where = In.Field + QStringLiteral(" LIKE ? ESCAPE '") + kLikeEscape + u'\'';
        whereValues << LikeValue(In.Value);
    } else if (op == u"BETWEEN") {
        where = In.Field + QStringLiteral(" BETWEEN ? AND ?");
        whereValues << Bound(In.Value, In.FieldIsNumber) << Bound(In.Value2, In.FieldIsNumber);
    } else if (op == u"IN") {
        QStringList marks;
        // "1, 2,3" gives three placeholders bound to 1, 2 and 3. An empty Value still splits into
        // one "" and so gives "IN (?)".
        for (const QString& v : In.Value.split(u',')) {
            marks << QStringLiteral("?");
            whereValues << Bound(v.trimmed(), In.FieldIsNumber);
        }
        where = In.Field + QStringLiteral(" IN (") + marks.join(QStringLiteral(", ")) + u')';
    } else if (ConditionOperators().contains(op)) {
        where = In.Field + u' ' + op + QStringLiteral(" ?");
        whereValues << Bound(In.Value, In.FieldIsNumber);
    } else {
        out.Refusal = Incomplete();
        return out;
    }
    // Placeholders are filled by position. In an update the SET values come first in the text, so
    // they are appended to out.Values before whereValues are added at the end.
    switch (Method) {
    case SqlMethod::Find:
        out.Text = QStringLiteral("SELECT * FROM ") + In.Table + QStringLiteral(" WHERE ") + where;
        break;
    case SqlMethod::BulkUpdate:
        // Part and NewValue are bound as they are, without Bound's number conversion.
        if (In.PartReplace) {
            out.Text = QStringLiteral("UPDATE ") + In.Table + QStringLiteral(" SET ") + In.ChangeField +
                       QStringLiteral("=Replace(") + In.ChangeField + QStringLiteral(", ?, ?) WHERE ") + where;
            out.Values << In.Part << In.NewValue;
        } else {
            out.Text = QStringLiteral("UPDATE ") + In.Table + QStringLiteral(" SET ") + In.ChangeField +
                       QStringLiteral("=? WHERE ") + where;
            out.Values << Bound(In.NewValue, In.ChangeFieldIsNumber);
        }
        break;
    // Only BulkDelete reaches here, since the other modes returned above.
    default:
        out.Text = QStringLiteral("DELETE FROM ") + In.Table + QStringLiteral(" WHERE ") + where;
        break;
    }
    out.Values << whereValues;
    return out;
}

// "O'Neil" becomes "'O''Neil'".
QString SqlLiteral(const QString& Value) {
    QString v = Value;
    v.replace(u'\'', QStringLiteral("''"));
    return u'\'' + v + u'\'';
}

QString BuildInsertText(const QString& Table, const QStringList& Fields, const QStringList& Values) {
    QStringList literals;
    for (const QString& v : Values)
        literals << SqlLiteral(v);
    return QStringLiteral("insert into ") + Table + QStringLiteral(" (") + Fields.join(u',') +
           QStringLiteral(") values (") + literals.join(u',') + u')';
}

QString BuildUpdateText(const QString& Table, const QStringList& Fields, const QStringList& Values,
                        const QString& WhereField, const QString& WhereValue) {
    QStringList sets;
    // Pairs stop at the shorter list, so surplus fields or values are dropped.
    for (int i = 0; i < Fields.size() && i < Values.size(); ++i)
        sets << Fields[i] + u'=' + SqlLiteral(Values[i]);
    return QStringLiteral("update ") + Table + QStringLiteral(" set ") + sets.join(u',') +
           QStringLiteral(" where ") + WhereField + u'=' + SqlLiteral(WhereValue);
}

QString BuildDeleteText(const QString& Table, const QString& WhereField, const QString& WhereValue) {
    return QStringLiteral("delete from ") + Table + QStringLiteral(" where ") + WhereField + u'=' +
           SqlLiteral(WhereValue);
}

} // namespace qv
