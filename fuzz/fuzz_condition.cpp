// The order browser's condition statements from any input: the fields of the condition
// (table, field names, operator, values) cut from the input at NULs, the table and the
// operator taken from their lists or from the input. A statement made takes nothing of
// the values into its text (the same text comes out for other values of the same shape),
// has as many placeholders as bound values, and names only a browsed table, plain field
// names and a listed operator.
#include "FuzzSupport.h"
#include "output/SQLCondition.h"

#include <cstdlib>

using namespace qv;

namespace {

// The same emptiness and the same pieces at ",", so that the statement's shape is kept.
QString otherValue(const QString& v) {
    QString out = v;
    for (QChar& c : out)
        if (c != u',')
            c = u'x';
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const quint8 mode = data[0], choice = data[1];
    const QStringList f = fuzz::text(data + 2, size - 2).split(QChar(0));
    ConditionInput in;
    in.Table = choice & 1 ? f.value(0) : BrowserTables().value((choice >> 1) % BrowserTables().size());
    in.Field = f.value(1);
    in.FieldIsNumber = mode & 4;
    in.Operator = choice & 0x10 ? f.value(2) : ConditionOperators().value((choice >> 5) % ConditionOperators().size());
    in.Value = f.value(3);
    in.Value2 = f.value(4);
    in.ChangeField = f.value(5);
    in.ChangeFieldIsNumber = mode & 8;
    in.NewValue = f.value(6);
    in.PartReplace = mode & 16;
    in.Part = f.value(7);
    const SqlMethod method = SqlMethod(mode % 6);

    const SqlStatement st = BuildConditionStatement(method, in);
    if (st.Text.isEmpty())
        return 0;
    if (!st.Refusal.isEmpty() || st.Text.count(u'?') != st.Values.size())
        std::abort();
    if (!BrowserTables().contains(in.Table) || !IsPlainFieldName(in.Field) ||
        !ConditionOperators().contains(in.Operator))
        std::abort();
    ConditionInput other = in;
    other.Value = otherValue(in.Value);
    other.Value2 = otherValue(in.Value2);
    other.NewValue = otherValue(in.NewValue);
    other.Part = otherValue(in.Part);
    const SqlStatement again = BuildConditionStatement(method, other);
    if (again.Text != st.Text || again.Values.size() != st.Values.size())
        std::abort();
    return 0;
}
