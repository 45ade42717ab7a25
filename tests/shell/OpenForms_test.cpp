/*
 * Tests UpdateOpenFormList on OpenFormList, a NUL-separated run of name, handle and state triples.
 * Each case sets the list, applies one update and compares the result. A new handle is appended,
 * and state -1 removes a listed handle and does nothing for an unlisted one. State 0 replaces the
 * state of the entry whose handle matches, whatever name is passed. Removing the last entry leaves
 * an empty string.
 */
#include "host/OpenForms.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {
QString L(std::initializer_list<const char*> parts) {
    QStringList out;
    for (const char* p : parts)
        out << QString::fromUtf8(p);
    return out.join(QChar(0));
}
} // namespace

TEST(OpenFormListTest, UpdateCases) {
    struct Case {
        QString before;
        const char* name;
        qint32 handle;
        const char* state;
        QString after;
    } cases[] = {
        {QString(), "TextWork", 7, "1", L({"TextWork", "7", "1"})},
        {L({"A", "1", "1"}), "B", 2, "1", L({"A", "1", "1", "B", "2", "1"})},
        {L({"A", "1", "1", "B", "2", "1"}), "A", 1, "-1", L({"B", "2", "1"})},
        {L({"A", "1", "1"}), "X", 9, "-1", L({"A", "1", "1"})},               // unlisted: unchanged
        {L({"A", "1", "1"}), "Other", 1, "0", L({"A", "1", "0"})},            // matched by handle only
        {L({"A", "1", "1", "B", "2", "0"}), "B", 2, "-1", L({"A", "1", "1"})},
        {L({"A", "1", "1"}), "A", 1, "-1", QString()},
    };
    for (const Case& c : cases) {
        OpenFormList = c.before;
        UpdateOpenFormList(QString::fromUtf8(c.name), c.handle, QString::fromUtf8(c.state));
        EXPECT_EQ(OpenFormList, c.after) << c.name << " " << c.state;
    }
    OpenFormList.clear();
}
