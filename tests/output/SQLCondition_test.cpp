// The browser's statements: what each mode builds, what it refuses, and the edit window's
// literal texts.
#include "output/SQLCondition.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

ConditionInput Input(const char* field, const char* op, const char* v, const char* v2 = "") {
    ConditionInput in;
    in.Table = q("tabDIYTable53");
    in.Field = q(field);
    in.Operator = q(op);
    in.Value = q(v);
    in.Value2 = q(v2);
    return in;
}

TEST(SQLConditionTest, ConditionsBindEveryValue) {
    const struct {
        ConditionInput in;
        SqlMethod method;
        const char* text;
        QVariantList values;
    } cases[] = {
        {Input("F221", "LIKE", "张"), SqlMethod::Find, "SELECT * FROM tabDIYTable53 WHERE F221 LIKE ? ESCAPE '!'",
         {q("%张%")}},
        // The escape is doubled; a backslash and the wildcards go as typed.
        {Input("F221", "LIKE", "C:\\t_mp!%"), SqlMethod::Find,
         "SELECT * FROM tabDIYTable53 WHERE F221 LIKE ? ESCAPE '!'", {q("%C:\\t_mp!!%%")}},
        {Input("F221", "=", "O'Brien"), SqlMethod::Find, "SELECT * FROM tabDIYTable53 WHERE F221 = ?", {q("O'Brien")}},
        {Input("F220", "<>", "x' OR '1'='1"), SqlMethod::BulkDelete, "DELETE FROM tabDIYTable53 WHERE F220 <> ?",
         {q("x' OR '1'='1")}},
        {Input("F220", "BETWEEN", "C002", "C003"), SqlMethod::Find,
         "SELECT * FROM tabDIYTable53 WHERE F220 BETWEEN ? AND ?", {q("C002"), q("C003")}},
        {Input("F220", "IN", "C001, C003,C004"), SqlMethod::Find, "SELECT * FROM tabDIYTable53 WHERE F220 IN (?, ?, ?)",
         {q("C001"), q("C003"), q("C004")}},
    };
    for (const auto& c : cases) {
        const SqlStatement st = BuildConditionStatement(c.method, c.in);
        EXPECT_TRUE(st.Refusal.isEmpty()) << c.text;
        EXPECT_EQ(st.Text, q(c.text));
        EXPECT_EQ(st.Values, c.values) << c.text;
    }
}

TEST(SQLConditionTest, NumbersAreBoundAsNumbersForNumberFields) {
    ConditionInput in = Input("ID", "IN", "1,3");
    in.FieldIsNumber = true;
    const SqlStatement st = BuildConditionStatement(SqlMethod::Find, in);
    EXPECT_EQ(st.Values, (QVariantList{qlonglong(1), qlonglong(3)}));
}

TEST(SQLConditionTest, BulkUpdateSetsAWholeFieldOrReplacesAPart) {
    ConditionInput in = Input("F863", "=", "普通");
    in.ChangeField = q("F224");
    in.NewValue = q("新's");
    SqlStatement st = BuildConditionStatement(SqlMethod::BulkUpdate, in);
    EXPECT_EQ(st.Text, q("UPDATE tabDIYTable53 SET F224=? WHERE F863 = ?"));
    EXPECT_EQ(st.Values, (QVariantList{q("新's"), q("普通")}));
    in.PartReplace = true;
    in.Part = q("北");
    st = BuildConditionStatement(SqlMethod::BulkUpdate, in);
    EXPECT_EQ(st.Text, q("UPDATE tabDIYTable53 SET F224=Replace(F224, ?, ?) WHERE F863 = ?"));
    EXPECT_EQ(st.Values, (QVariantList{q("北"), q("新's"), q("普通")}));
}

TEST(SQLConditionTest, IncompleteOrUnsafeInputIsRefused) {
    const QString incomplete = q("信息不完整，请选择数据表、条件字段名及条件字段值...");
    const QString updateIncomplete = q("信息不完整，请选择数据表、条件字段名填写条件字段值，要修改的字段名及新值...");
    ConditionInput noField = Input("", "=", "x");
    ConditionInput otherTable = Input("F221", "=", "x");
    otherTable.Table = q("pg_shadow");
    ConditionInput badField = Input("F221; DROP TABLE x", "=", "x");
    ConditionInput badOperator = Input("F221", "= 1 OR 1 =", "x");
    ConditionInput having = Input("F221", "HAVING", "x");
    ConditionInput noChange = Input("F221", "=", "x");
    const struct {
        const ConditionInput* in;
        SqlMethod method;
        QString refusal;
    } cases[] = {
        {&noField, SqlMethod::Find, incomplete},      {&noField, SqlMethod::BulkDelete, incomplete},
        {&otherTable, SqlMethod::Find, incomplete},   {&badField, SqlMethod::Find, incomplete},
        {&badOperator, SqlMethod::Find, incomplete},  {&noChange, SqlMethod::BulkUpdate, updateIncomplete},
    };
    for (const auto& c : cases) {
        const SqlStatement st = BuildConditionStatement(c.method, *c.in);
        EXPECT_TRUE(st.Text.isEmpty());
        EXPECT_EQ(st.Refusal, c.refusal) << c.in->Field.toStdString() << " " << c.in->Operator.toStdString();
    }
    const SqlStatement h = BuildConditionStatement(SqlMethod::Find, having);
    EXPECT_TRUE(h.Text.isEmpty());
    EXPECT_FALSE(h.Refusal.isEmpty());
    // The record modes have no statement here.
    EXPECT_TRUE(BuildConditionStatement(SqlMethod::AddRecord, otherTable).Text.isEmpty());
}

TEST(SQLConditionTest, EditTextsDoubleApostrophes) {
    EXPECT_EQ(BuildInsertText(q("tabDIYTable164"), {q("F861"), q("F862")}, {q("L3"), q("Joe's")}),
              q("insert into tabDIYTable164 (F861,F862) values ('L3','Joe''s')"));
    EXPECT_EQ(BuildUpdateText(q("t"), {q("a"), q("b")}, {q("1"), q("it's")}, q("a"), q("O'B")),
              q("update t set a='1',b='it''s' where a='O''B'"));
    EXPECT_EQ(BuildDeleteText(q("t"), q("a"), q("'")), q("delete from t where a=''''"));
}

} // namespace
