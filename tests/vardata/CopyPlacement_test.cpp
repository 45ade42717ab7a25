// Placements of the batch's copies: breaks, offsets, the path grid and its capture.
#include "TemplateFixture.h"

#include "common/FlexGrid.h"
#include "vardata/CopyPlacement.h"

using namespace qv;
using namespace qv::test;
using namespace qv::vardata;

namespace {

QVector<QVariant> texts(const QStringList& list) {
    QVector<QVariant> out;
    for (const QString& s : list)
        out << QVariant(s);
    return out;
}

QList<int> breaks(const QVector<CopyPlacement>& p) {
    QList<int> out;
    for (const CopyPlacement& c : p)
        out << c.BreakKind;
    return out;
}

} // namespace

TEST(CopyPlacement, BreaksFromPageFullPageColumnAndDocumentColumn) {
    struct Case {
        const char* what;
        int count, n, m;
        bool pageSet;
        QVector<QVariant> page;
        bool docSet;
        QVector<QVariant> docs;
        QList<int> expected;
    };
    const std::vector<Case> cases = {
        {"3 x 2, 7 records", 7, 3, 2, false, {}, false, {}, {0, 0, 0, 0, 0, 0, 1}},
        {"page column a a b b b", 5, 5, 20, true, texts({"a", "a", "b", "b", "b"}), false, {}, {0, 0, 1, 0, 0}},
        {"document before page", 3, 5, 20, true, {1.0, 2.0, 2.0}, true, texts({"x", "x", "y"}), {0, 1, 2}},
        {"document column, page full first", 4, 1, 2, false, {}, true, texts({"x", "x", "x", "y"}), {0, 0, 1, 2}},
        {"a number and its text differ", 3, 5, 20, true, {QVariant(1.0), QVariant(QStringLiteral("1")), QVariant(QStringLiteral("1"))}, false, {}, {0, 1, 0}},
        {"empty cells are equal", 3, 5, 20, true, {QVariant(), QVariant(), QVariant(2.0)}, false, {}, {0, 0, 1}},
        {"N and M of 0 count as 1", 3, 0, -2, false, {}, false, {}, {0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto p = ComputeNXMLayout(c.count, 10, 20, c.n, c.m, 5, 5, c.pageSet, c.page, c.docSet, c.docs, true);
        EXPECT_EQ(breaks(p), c.expected);
    }
}

TEST(CopyPlacement, OffsetsByRowsAndByColumns) {
    const auto rows = ComputeNXMLayout(4, 10, 20, 2, 20, 5, 5, false, {}, false, {}, true);
    const auto cols = ComputeNXMLayout(4, 10, 20, 2, 20, 5, 5, false, {}, false, {}, false);
    const QList<QPointF> byRows = {{15, 0}, {30, 0}, {15, -25}, {30, -25}};
    const QList<QPointF> byCols = {{0, -25}, {0, -50}, {15, -25}, {15, -50}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(rows[i].X, byRows[i].x());
        EXPECT_DOUBLE_EQ(rows[i].Y, byRows[i].y());
        EXPECT_DOUBLE_EQ(cols[i].X, byCols[i].x());
        EXPECT_DOUBLE_EQ(cols[i].Y, byCols[i].y());
        EXPECT_DOUBLE_EQ(rows[i].Width, 10);
        EXPECT_DOUBLE_EQ(rows[i].Height, 20);
    }
    // The position counter starts again after a page: record 7 of 3 x 2 sits like record 1.
    const auto wrap = ComputeNXMLayout(7, 10, 20, 3, 2, 5, 5, false, {}, false, {}, true);
    EXPECT_DOUBLE_EQ(wrap[6].X, wrap[0].X);
    EXPECT_DOUBLE_EQ(wrap[6].Y, wrap[0].Y);
    // Gaps are single precision, as the layout helper takes them.
    const auto gap = ComputeNXMLayout(1, 10, 20, 1, 1, 0.1f, 0.1f, false, {}, false, {}, true);
    EXPECT_DOUBLE_EQ(gap[0].X, 10 + double(0.1f));
}

TEST_F(TemplateFixture, PathCaptureAppendsInReadingOrderAndClearEmpties) {
    const draw::Shape a = rect("a", 0, 50, 10, 60);   // top row, left
    const draw::Shape b = rect("b", 40, 50, 60, 60);  // top row, right
    const draw::Shape c = rect("c", 0, 0, 30, 20);    // bottom row
    select({c, b, a});
    modl->CommandApplyRoutine_Click();
    modl->CommandApplyRoutine_Click();
    ASSERT_EQ(modl->GridPath->Rows(), 7);
    const QStringList first = {modl->GridPath->CellText(1, 1), modl->GridPath->CellText(1, 2),
                               modl->GridPath->CellText(1, 3), modl->GridPath->CellText(1, 4)};
    EXPECT_EQ(first, QStringList({"5", "55", "10", "10"}));
    EXPECT_EQ(modl->GridPath->CellText(2, 1), "50");
    EXPECT_EQ(modl->GridPath->CellText(3, 3), "30");
    EXPECT_EQ(modl->GridPath->CellText(4, 1), "5");
    const auto p = ReadPathLayout(modl->GridPath);
    ASSERT_EQ(p.size(), 6);
    EXPECT_DOUBLE_EQ(p[2].X, 15);
    EXPECT_DOUBLE_EQ(p[2].Y, 10);
    EXPECT_DOUBLE_EQ(p[2].Width, 30);
    EXPECT_DOUBLE_EQ(p[2].Height, 20);
    EXPECT_EQ(p[2].BreakKind, 0);

    modl->CommandDelPath_Click();
    EXPECT_EQ(modl->GridPath->Rows(), 1);
    EXPECT_TRUE(ReadPathLayout(modl->GridPath).isEmpty());

    doc.ClearSelection();
    modl->CommandApplyRoutine_Click();
    EXPECT_EQ(ui->messages(), QStringList({"未选中路径对象，无法采集坐标及尺寸信息！"}));
    EXPECT_EQ(modl->GridPath->Rows(), 1);
}
