/*
 * Tests that the template info string splits back into the serial, preview, element rows and
 * action rows that were joined into it. Rows built by the Element helper go through JoinElementRow
 * and JoinActionRow into JoinModlInfoStr. SplitModlInfoStr, SectionRows and the row splitters then
 * have to return every cell unchanged, and JoinModlSections has to rebuild the identical string.
 * Further tests cover preview text truncation, the makeup of a new serial, and strings that were
 * written before cells were escaped.
 */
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

// With no action rows only two kNulNul separators are written (after the serial and after the
// preview), and the empty preview is written as a single space.
TEST(ModlInfoStr, WithoutActionRowsThreeSections) {
    const QStringList rows{JoinElementRow(Element("A", "11")), JoinElementRow(Element("B", "12", "QUJD"))};
    const QString info = JoinModlInfoStr("20260101120000.5", "", rows, {});
    EXPECT_EQ(info.count(kNulNul), 2);
    EXPECT_EQ(info,
              kModlMark + QStringLiteral("20260101120000.5") + kNulNul + " " + kNulNul + rows[0] + kNul + rows[1]);
    const ModlSections s = SplitModlInfoStr(info);
    EXPECT_EQ(s.SN, "20260101120000.5");
    EXPECT_EQ(s.Preview, " ");
    EXPECT_EQ(SectionRows(s.Elements), rows);
    EXPECT_TRUE(SectionRows(s.Actions).isEmpty());
    EXPECT_EQ(SplitElementRow(rows[1]), Element("B", "12", "QUJD"));
    EXPECT_EQ(SplitElementRow(rows[1]).Size, "25.4\r\n0.3");
}

// Action cells may hold commas, CRLF and empty fields, and the rows must come back in the order
// written. ModlSNOf reads the serial without a full split.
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

// Action rows stay action rows when the template has no element rows left (the user
// deleted them): the element section is then written empty, not left out.
TEST(ModlInfoStr, ActionRowsWithoutElementsStayActions) {
    const QStringList actions{JoinActionRow({"A", "改变角度,30"}), JoinActionRow({"B", ""})};
    // Runs once with an empty preview, which must read back as kBlank, and once with a real one.
    for (const QString& preview : {QString(), QStringLiteral("QUJD")}) {
        const QString info = JoinModlInfoStr("SN", preview, {}, actions);
        const ModlSections s = SplitModlInfoStr(info);
        EXPECT_EQ(s.SN, "SN");
        EXPECT_EQ(s.Preview, preview.isEmpty() ? kBlank : preview);
        EXPECT_TRUE(SectionRows(s.Elements).isEmpty());
        EXPECT_EQ(SectionRows(s.Actions), actions);
        // Even with an empty element section, rejoining the parsed sections gives the input
        // exactly.
        EXPECT_EQ(JoinModlSections(s), info);
    }
}

// At 49 characters the text is unchanged. From 50 characters on, the first 50 are kept and "……" is
// appended, so 50 and 51 characters give the same result.
TEST(ModlInfoStr, PreviewTextOf49_50_51Characters) {
    const QString c49(49, u'字'), c50(50, u'字'), c51 = c50 + u'x';
    EXPECT_EQ(ElementPreviewText(c49), c49);
    EXPECT_EQ(ElementPreviewText(c50), c50 + QStringLiteral("……"));
    EXPECT_EQ(ElementPreviewText(c51), c50 + QStringLiteral("……"));
}

// The clock is fixed and the generator seeded twice with 7, so the draw inside NewModlSN equals r.
// The serial is the 14-digit yyyyMMddhhmmss time followed by the draw's text.
TEST(ModlInfoStr, SerialIsTimeAndSinglePrecisionDraw) {
    qv::SetClock([] { return QDateTime(QDate(2026, 12, 13), QTime(4, 5, 6)); });
    qv::Randomize(7);
    const double r = qv::Rnd();
    qv::Randomize(7);
    const QString sn = NewModlSN();
    // Restores the real clock so later tests do not see the fixed time.
    qv::SetClock(nullptr);
    ASSERT_TRUE(sn.startsWith("20261213040506"));
    const QString draw = sn.mid(14);
    EXPECT_NEAR(draw.toDouble(), r, 1e-6);
    // Counts the significant digits of the mantissa (the part before any 'E'), skipping leading
    // zeros. At most 7 shows that the draw is written with single precision.
    int digits = 0;
    for (QChar ch : draw.section(u'E', 0, 0))
        digits += ch.isDigit() && (digits > 0 || ch != u'0');
    EXPECT_LE(digits, 7) << draw.toStdString();
}

namespace {
const QChar kEsc = u'\x1b';
const QChar kNulChar = u'\0';
} // namespace

// Whatever a story, a name or an action text holds comes back as it was written.
TEST(ModlInfoStr, EveryCharacterOfACellComesBack) {
    // These cells hold the characters the format itself uses: TAB, NUL, CR/LF, ESC followed by
    // letters, the mark, and the empty string.
    const QString cells[] = {
        QStringLiteral("姓名:\t张三"),
        QStringLiteral("a") + kNulChar + QStringLiteral("b"),
        QString(3, kNulChar),
        QStringLiteral("\t\t"),
        QStringLiteral("行一\r\n行二\r行三\n"),
        QString(kEsc),
        kEsc + QStringLiteral("t") + kEsc + QStringLiteral("0") + kEsc + QStringLiteral("e") + kEsc,
        kModlMark + QStringLiteral("20260101"),
        QString(),
    };
    for (const QString& cell : cells) {
        SCOPED_TRACE(cell.toStdString());
        // Each cell goes into the preview, name and base64 of one row and into the text of an
        // action row, next to a plain row and a plain action.
        ModlElementRow e = Element("名", "11");
        e.Preview = cell;
        e.Name = QStringLiteral("名") + cell;
        e.Base64 = cell;
        const ModlActionRow a{e.Name + QStringLiteral(",B"), QStringLiteral("改变角度,") + cell};
        const QString info = JoinModlInfoStr("SN", "QUJD", {JoinElementRow(e), JoinElementRow(Element("B", "12"))},
                                             {JoinActionRow(a), JoinActionRow({"B", "改变角度,1"})});
        EXPECT_EQ(ModlSNOf(info), "SN");
        const ModlSections s = SplitModlInfoStr(info);
        EXPECT_EQ(s.SN, "SN");
        EXPECT_EQ(s.Preview, "QUJD");
        const QStringList rows = SectionRows(s.Elements);
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(SplitElementRow(rows[0]), e);
        EXPECT_EQ(SplitElementRow(rows[1]), Element("B", "12"));
        // Seven cells show that a TAB inside a cell added no cell.
        EXPECT_EQ(SplitModlCells(rows[0]).size(), 7);
        const QStringList actions = SectionRows(s.Actions);
        ASSERT_EQ(actions.size(), 2);
        EXPECT_EQ(SplitActionRow(actions[0]), a);
        EXPECT_EQ(SplitActionRow(actions[1]).Names, "B");
        // The sections join again into the very same string.
        EXPECT_EQ(JoinModlSections(s), info);
    }
}

// A string written before cells were escaped reads as it always did, ESC and all; written
// again, it keeps what it read.
TEST(ModlInfoStr, OlderStringsReadAsBefore) {
    // The ESC followed by "t9" in this story must be kept literally when an unmarked string is
    // read.
    const QString story = QStringLiteral("价") + kEsc + QStringLiteral("t9") + kEsc;
    // The older layout has no kModlMark and no escaping, and its second row's story holds a raw
    // TAB.
    const QString older = QStringLiteral("20250101010101.5") + kNulNul + QStringLiteral("QUJD") + kNulNul +
                          story + QStringLiteral("\t5\tPrice\t1\t0\t \t10\r\n5") + kNul +
                          // A TAB in an older story shifted its row; it still reads that way.
                          QStringLiteral("a\tb\t6\tShifted\t1\t0\t \t1\r\n1") + kNulNul +
                          QStringLiteral("Price\t改变角度,") + kEsc + QStringLiteral("0\t30") + kNul +
                          QStringLiteral("Shifted");
    EXPECT_EQ(ModlSNOf(older), "20250101010101.5");
    const ModlSections s = SplitModlInfoStr(older);
    EXPECT_EQ(s.SN, "20250101010101.5");
    const QStringList rows = SectionRows(s.Elements);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(SplitElementRow(rows[0]), (ModlElementRow{story, "5", "Price", "1", "0", " ", "10\r\n5"}));
    const QStringList shifted = SplitModlCells(rows[1]);
    // The shifted row yields eight cells, with the story split into "a" and "b".
    EXPECT_EQ(shifted, (QStringList{"a", "b", "6", "Shifted", "1", "0", " ", "1\r\n1"}));
    const QStringList actions = SectionRows(s.Actions);
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(SplitActionRow(actions[0]), (ModlActionRow{"Price", QStringLiteral("改变角度,") + kEsc + "0\t30"}));
    EXPECT_EQ(SplitActionRow(actions[1]), (ModlActionRow{"Shifted", ""}));
    const QString again = JoinModlSections(s);
    // Written again, the string gains kModlMark.
    EXPECT_TRUE(again.startsWith(kModlMark));
    const ModlSections back = SplitModlInfoStr(again);
    EXPECT_EQ(SplitElementRow(SectionRows(back.Elements)[0]).Preview, story);
    // After the rewrite the shifted row still splits into the same eight cells, and the ESC in the
    // story and action survives.
    EXPECT_EQ(SplitModlCells(SectionRows(back.Elements)[1]), shifted);
    EXPECT_EQ(SplitActionRow(SectionRows(back.Actions)[0]).Action, QStringLiteral("改变角度,") + kEsc + "0\t30");
}
