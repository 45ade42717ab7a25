#include "vardata/ModlInfoStr.h"

#include "common/B_StrFunctions.h"
#include "common/Rnd.h"

#include <gtest/gtest.h>

using namespace qv::vardata;

namespace {
ModlElementRow Element(const QString& name, const QString& id, const QString& base64 = kBlank) {
    ModlElementRow r;
    r.Preview = base64 == kBlank ? QStringLiteral("文字 ") + name : QString();
    r.StaticID = id;
    r.Name = name;
    r.Base64 = base64;
    r.Size = ElementSizeCell(25.4, 0.1 + 0.2);
    return r;
}
} // namespace

TEST(ModlInfoStr, WithoutActionRowsThreeSections) {
    const QStringList rows{JoinElementRow(Element("A", "11")), JoinElementRow(Element("B", "12", "QUJD"))};
    const QString info = JoinModlInfoStr("20260101120000.5", "", rows, {});
    EXPECT_EQ(info.count(kNulNul), 2);
    EXPECT_EQ(info, QStringLiteral("20260101120000.5") + kNulNul + " " + kNulNul + rows[0] + kNul + rows[1]);
    const ModlSections s = SplitModlInfoStr(info);
    EXPECT_EQ(s.SN, "20260101120000.5");
    EXPECT_EQ(s.Preview, " ");
    EXPECT_EQ(SectionRows(s.Elements), rows);
    EXPECT_TRUE(SectionRows(s.Actions).isEmpty());
    EXPECT_EQ(SplitElementRow(rows[1]), Element("B", "12", "QUJD"));
    EXPECT_EQ(SplitElementRow(rows[1]).Size, "25.4\r\n0.3");
}

TEST(ModlInfoStr, ActionRowsComeBackInOrder) {
    const QStringList elements{JoinElementRow(Element("A", "11"))};
    const QStringList actions{JoinActionRow({"A,B", "改变尺寸,0,9,50,0,,9,,9,0.5\r\n改变角度,30"}),
                              JoinActionRow({"A", "可变文本,x,C | 0,0,0"})};
    const QString info = JoinModlInfoStr("SN", "QUJD", elements, actions);
    const ModlSections s = SplitModlInfoStr(info);
    EXPECT_EQ(s.Preview, "QUJD");
    ASSERT_EQ(SectionRows(s.Actions), actions);
    EXPECT_EQ(SplitActionRow(actions[0]).Names, "A,B");
    EXPECT_EQ(SplitActionRow(actions[0]).Action, "改变尺寸,0,9,50,0,,9,,9,0.5\r\n改变角度,30");
    EXPECT_EQ(ModlSNOf(info), "SN");
}

TEST(ModlInfoStr, PreviewTextOf49_50_51Characters) {
    const QString c49(49, u'字'), c50(50, u'字'), c51 = c50 + u'x';
    EXPECT_EQ(ElementPreviewText(c49), c49);
    EXPECT_EQ(ElementPreviewText(c50), c50 + QStringLiteral("……"));
    EXPECT_EQ(ElementPreviewText(c51), c50 + QStringLiteral("……"));
}

TEST(ModlInfoStr, SerialIsTimeAndSinglePrecisionDraw) {
    qv::SetClock([] { return QDateTime(QDate(2026, 12, 13), QTime(4, 5, 6)); });
    qv::Randomize(7);
    const double r = qv::Rnd();
    qv::Randomize(7);
    const QString sn = NewModlSN();
    qv::SetClock(nullptr);
    ASSERT_TRUE(sn.startsWith("20261213040506"));
    const QString draw = sn.mid(14);
    EXPECT_NEAR(draw.toDouble(), r, 1e-6);
    int digits = 0;
    for (QChar ch : draw.section(u'E', 0, 0))
        digits += ch.isDigit() && (digits > 0 || ch != u'0');
    EXPECT_LE(digits, 7) << draw.toStdString();
}
