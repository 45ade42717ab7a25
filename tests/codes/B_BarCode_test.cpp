// The linear codes: module strings and checks, the drawn bars, and zbar reading them back.
#include "CodeDecoding.h"
#include "automation/draw/DrawHost.h"
#include "codes/B_BarCode.h"
#include "codes/BarCodeTables.h"
#include "codes/clsBarCode.h"
#include "common/Rnd.h"
#include "host/A_CheckAppRun.h"
#include "support/DrawDocumentFixture.h"

#include <QSet>

using namespace qv;
using draw::Shape;

namespace {

// Concatenates the patterns of the given symbol values in order, so an expected module string can
// be written as a value list such as {104, 33, 34, 102, 106}: start, data, check, stop.
QString modulesOf(std::initializer_list<int> values) {
    QString out;
    for (int v : values) out += GetCode128Pattern(v);
    return out;
}

TEST(Code128, PatternTable) {
    QSet<QString> seen;
    // Values 0 to 106 form the whole table. Value 106 is the 13-module stop and ends on a bar;
    // every other value is 11 modules and ends on a space.
    for (int v = 0; v <= 106; ++v) {
        const QString p = GetCode128Pattern(v);
        EXPECT_EQ(p.size(), v == 106 ? 13 : 11) << v;
        EXPECT_TRUE(p.startsWith(u'1')) << v;
        EXPECT_EQ(p.endsWith(u'0'), v != 106) << v;
        // Three bars and three spaces (the stop one bar more), each 1 to 4 modules.
        EXPECT_EQ(p.split(u'0', Qt::SkipEmptyParts).size(), v == 106 ? 4 : 3) << v;
        // Runs of bars come from splitting on '0', and runs of spaces from splitting on '1'; no
        // run may exceed 4 modules.
        for (const QString& run : p.split(u'0', Qt::SkipEmptyParts) + p.split(u'1', Qt::SkipEmptyParts))
            EXPECT_LE(run.size(), 4) << v;
        // Only the first 11 modules are kept, so the stop compares like the others. 107 distinct
        // prefixes means no two values share a pattern.
        seen.insert(p.left(11));
    }
    EXPECT_EQ(seen.size(), 107);
    EXPECT_EQ(GetCode128Pattern(103), QStringLiteral("11010000100"));
    EXPECT_EQ(GetCode128Pattern(104), QStringLiteral("11010010000"));
    EXPECT_EQ(GetCode128Pattern(105), QStringLiteral("11010011100"));
    EXPECT_EQ(GetCode128Pattern(102), QStringLiteral("11110101110"));
    EXPECT_EQ(GetCode128Pattern(106), QStringLiteral("1100011101011"));
    // A value past the table yields an empty pattern.
    EXPECT_EQ(GetCode128Pattern(107), QString());
}

TEST(Code128, ValuesAndSpecialNames) {
    struct Case {
        QString token;
        int set, value;
    } cases[] = {
        {QStringLiteral("A"), Code128SetB, 33}, {QStringLiteral(" "), Code128SetA, 0},
        {QStringLiteral("_"), Code128SetA, 63}, {QStringLiteral("\t"), Code128SetA, 73},
        {QStringLiteral("a"), Code128SetA, -1}, {QStringLiteral("a"), Code128SetB, 65},
        {QStringLiteral("\x7f"), Code128SetB, 95}, {QStringLiteral("\t"), Code128SetB, -1},
        {QStringLiteral("é"), Code128SetB, -1},   {QStringLiteral("07"), Code128SetC, 7},
        {QStringLiteral("99"), Code128SetGS1, 99}, {QStringLiteral("1a"), Code128SetC, -1},
        {QStringLiteral("7"), Code128SetC, -1},   {QStringLiteral("fnc1"), Code128SetA, 102},
        {QStringLiteral("FNC4"), Code128SetA, 101}, {QStringLiteral("FNC4"), Code128SetB, 100},
        {QStringLiteral("CodeA"), Code128SetB, 101}, {QStringLiteral("CODEC"), Code128SetA, 99},
        {QStringLiteral("STOP"), Code128SetC, 106}, {QStringLiteral("SHIFT"), Code128SetC, -1},
    };
    // A value of -1 marks a token the set cannot carry. The out-parameter must still agree with
    // GetCode128Pattern for the same value, including the -1 cases.
    for (const Case& c : cases) {
        QString pattern;
        EXPECT_EQ(GetCode128Value(c.token, c.set, &pattern), c.value) << c.token.toStdString() << " " << c.set;
        EXPECT_EQ(pattern, GetCode128Pattern(c.value));
    }
    // Type names pick the set; "EAN128" maps to the GS1 set.
    EXPECT_EQ(Code128SetOf(QStringLiteral("Code128B")), Code128SetB);
    EXPECT_EQ(Code128SetOf(QStringLiteral("Code128C")), Code128SetC);
    EXPECT_EQ(Code128SetOf(QStringLiteral("EAN128")), Code128SetGS1);
    // The lowercase name is not matched and falls back to set A. Token names such as "fnc1" and
    // "CODEC" are matched regardless of case.
    EXPECT_EQ(Code128SetOf(QStringLiteral("code128b")), Code128SetA);
}

TEST(Code128, ModuleStringsAndChecks) {
    struct Case {
        QString text;
        int set;
        QString modules; // "" when it cannot be encoded
    } cases[] = {
        {QStringLiteral("AB"), Code128SetB, modulesOf({104, 33, 34, 102, 106})},
        {QStringLiteral("ab"), Code128SetA, modulesOf({103, 33, 34, (103 + 33 + 68) % 103, 106})},
        {QStringLiteral("ab"), Code128SetB, modulesOf({104, 65, 66, (104 + 65 + 132) % 103, 106})},
        {QString(), Code128SetB, modulesOf({104, 1, 106})},
        {QString(), Code128SetGS1, modulesOf({105, 102, 1, 106})},
        {QStringLiteral("123456"), Code128SetC, modulesOf({105, 12, 34, 56, (105 + 12 + 68 + 168) % 103, 106})},
        {QStringLiteral("0112"), Code128SetGS1, modulesOf({105, 102, 1, 12, (105 + 102 + 2 + 36) % 103, 106})},
        // An odd count or a non-digit would print another number: refused.
        {QStringLiteral("12345"), Code128SetC, QString()},
        {QStringLiteral("12a4"), Code128SetC, QString()},
        {QStringLiteral("123"), Code128SetGS1, QString()},
        {QStringLiteral("a{"), Code128SetA, QString()},
        {QStringLiteral("中"), Code128SetB, QString()},
    };
    for (const Case& c : cases) EXPECT_EQ(EncodeCode128(c.text, c.set), c.modules) << c.text.toStdString() << " " << c.set;
    // Four 11-module symbols plus the 13-module stop: 44 + 13 = 57.
    EXPECT_EQ(EncodeCode128(QStringLiteral("AB"), Code128SetB).size(), 57);

    // Long texts: the weighted sum passes 32,767 and the check is still right.
    const QString letters = QString(40, QLatin1Char('z'));
    int sum = 104;
    // Forty 'z' (value 90) give 104 + 90·820 = 73,904, which is 53 mod 103. The check sits after
    // the start and the 40 data symbols, at module 11·41.
    for (int i = 1; i <= 40; ++i) sum += i * 90;
    const QString modules = EncodeCode128(letters, Code128SetB);
    ASSERT_FALSE(modules.isEmpty());
    EXPECT_EQ(modules.mid(11 * 41, 11), GetCode128Pattern(sum % 103));
    const QString digits = QStringLiteral("98").repeated(60);
    int sumC = 105;
    // Sixty "98" pairs give 105 + 98·1830 = 179,445, which is 19 mod 103.
    for (int i = 1; i <= 60; ++i) sumC += i * 98;
    EXPECT_EQ(EncodeCode128(digits, Code128SetC).mid(11 * 61, 11), GetCode128Pattern(sumC % 103));
}

TEST(Code39AndCodabar, Tables) {
    // Every Code 39 character has three wide elements of its nine, and no two are alike.
    const QString all = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*");
    QSet<QString> seen;
    for (QChar ch : all) {
        // Nine element flags per character, with '1' marking a wide element.
        const char* e = Code39Elements(ch.unicode());
        ASSERT_NE(e, nullptr) << ch.toLatin1();
        EXPECT_EQ(QByteArray(e).count('1'), 3) << ch.toLatin1();
        seen.insert(QString::fromLatin1(e));
        // The same flags reordered so the five bars come first, then the four spaces. It is null
        // for $ / + %, which are spaces-heavy characters checked only through Code39Elements.
        const char* b = Code39BarsFirst(ch.unicode());
        if (QStringLiteral("$/+%").contains(ch)) {
            EXPECT_EQ(b, nullptr);
            continue;
        }
        ASSERT_NE(b, nullptr);
        for (int k = 0; k < 5; ++k) EXPECT_EQ(b[k], e[2 * k]);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(b[5 + k], e[2 * k + 1]);
    }
    // All 44 characters have distinct element patterns.
    EXPECT_EQ(seen.size(), 44);
    EXPECT_STREQ(Code39BarsFirst(u'0'), "001100100");
    EXPECT_EQ(Code39Elements(u'a'), nullptr);
    // Codabar uses seven flags per character.
    EXPECT_STREQ(CodabarFlags(u'0'), "0000011");
    EXPECT_STREQ(CodabarFlags(u'A'), "0011010");
    EXPECT_EQ(CodabarFlags(u'E'), nullptr);
    // Codabar: narrow 1, wide 3, one narrow space after each character.
    EXPECT_EQ(EncodeCodabar(QStringLiteral("0"), u'A', u'B'), QStringLiteral("1011100010001") + u'0' +
                                                                  QStringLiteral("10101000111") + u'0' +
                                                                  QStringLiteral("1000100010111") + u'0');
}

// Shapes are drawn in millimetres unless a test changes the unit.
class BarCodeDrawing : public test::DrawDocumentFixture {
protected:
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        doc.SetUnit(draw::UnitMillimeter);
    }
    int shapeCount() const { return doc.ActivePage().Shapes().Count(); }
    // Ten modules of quiet zone; `module` document units a module, `pixels` pixels each.
    static QByteArray decode(const Shape& s, double module, const QStringList& options = {}, double pixels = 3) {
        draw::ShapeRange r;
        r.Add(s);
        return test::Zbar(test::RenderCode(r, 10 * module, pixels / module), options);
    }
    static QList<draw::Rect> bars(const Shape& s) {
        QList<draw::Rect> out;
        // One rectangle per subpath, in subpath order. The tests index them as bars from left to
        // right.
        for (const draw::SubPath& sp : s.Curve().SubPaths()) out << sp.BoundingBox();
        return out;
    }
};

TEST_F(BarCodeDrawing, Code128BarsAndSize) {
    // With width and height 0, the symbol is drawn at one unit per module and 10 units tall.
    const Shape s = MakeCode128(QStringLiteral("AB"), QStringLiteral("Code128B"), {}, 0, 0);
    ASSERT_EQ(shapeCount(), 1);
    const QString modules = EncodeCode128(QStringLiteral("AB"), Code128SetB);
    // Each run of '1' modules becomes one subpath.
    EXPECT_EQ(s.Curve().SubPathCount(), modules.split(u'0', Qt::SkipEmptyParts).size());
    EXPECT_DOUBLE_EQ(s.LeftX(), 0);
    EXPECT_DOUBLE_EQ(s.RightX(), 57);
    EXPECT_DOUBLE_EQ(s.BottomY(), 0);
    EXPECT_DOUBLE_EQ(s.TopY(), 10);
    const QList<draw::Rect> b = bars(s);
    // The first bar is 2 modules wide. After a 1-module space, the second bar starts at 3.
    EXPECT_DOUBLE_EQ(b[0].Width(), 2); // start B: 2 1 1 2 1 4
    EXPECT_DOUBLE_EQ(b[1].x(), 3);
    EXPECT_EQ(s.Outline().Type(), 0);
    EXPECT_EQ(s.Fill().UniformColor().CMYKBlack(), 100);

    draw::Color blue;
    blue.RGBAssign(0, 0, 255);
    const Shape sized = MakeCode128(QStringLiteral("123456"), QStringLiteral("Code128C"), blue.ToString(), 40, 12);
    EXPECT_DOUBLE_EQ(sized.SizeWidth(), 40);
    EXPECT_DOUBLE_EQ(sized.SizeHeight(), 12);
    EXPECT_TRUE(sized.Fill().UniformColor().IsSame(blue));

    const int before = shapeCount();
    // Texts the set cannot carry throw HostError and must leave no shape on the page.
    EXPECT_THROW(MakeCode128(QStringLiteral("12345"), QStringLiteral("Code128C"), {}, 0, 0), draw::HostError);
    EXPECT_THROW(MakeCode128(QStringLiteral("A-1"), QStringLiteral("EAN128"), {}, 0, 0), draw::HostError);
    EXPECT_THROW(MakeCode128(QStringLiteral("{x}"), QStringLiteral("Code128A"), {}, 0, 0), draw::HostError);
    EXPECT_EQ(shapeCount(), before);
}

// allPairs covers every set C value from "00" to "99". allOfB covers characters 32 to 126, every
// printable character of set B.
TEST_F(BarCodeDrawing, Code128Decodes) {
    QString allPairs;
    for (int v = 0; v < 100; ++v) allPairs += QString::number(v).rightJustified(2, u'0');
    QString allOfB;
    for (char16_t c = 32; c < 127; ++c) allOfB += QChar(c);
    struct Case {
        QString text, type, read;
    } cases[] = {
        {QStringLiteral("AB"), QStringLiteral("Code128B"), QStringLiteral("AB")},
        {QStringLiteral("hello-world 42"), QStringLiteral("Code128A"), QStringLiteral("HELLO-WORLD 42")},
        {QStringLiteral("hello-world 42"), QStringLiteral("Something"), QStringLiteral("HELLO-WORLD 42")},
        {allOfB, QStringLiteral("Code128B"), allOfB},
        // Set A's control characters (values 64 to 95), the last of them at value 95.
        {QStringLiteral("A\tB\x1b\x1f\x01"), QStringLiteral("Code128A"), QStringLiteral("A\tB\x1b\x1f\x01")},
        {QString(40, QLatin1Char('q')), QStringLiteral("Code128B"), QString(40, QLatin1Char('q'))},
        {allPairs, QStringLiteral("Code128C"), allPairs},
        {QStringLiteral("20240521"), QStringLiteral("EAN128"), QStringLiteral("20240521")},
    };
    for (const Case& c : cases) {
        const Shape s = MakeCode128(c.text, c.type, {}, 0, 0);
        EXPECT_EQ(QString::fromLatin1(decode(s, 1)), c.read) << c.text.toStdString() << " " << c.type.toStdString();
        // Each symbol is deleted so the next render contains only one code.
        s.Delete();
    }
}

TEST_F(BarCodeDrawing, Code39OfTheBatch) {
    // Lowercase is drawn uppercased, framed by '*' guards, giving four characters of five bars
    // each.
    const Shape ab = MakeCode39(QStringLiteral("ab"), QStringLiteral("Code39"), {}, 0, 0);
    ASSERT_FALSE(ab.IsNull());
    EXPECT_EQ(ab.Curve().SubPathCount(), 4 * 5); // *AB*
    // "*": bars narrow, narrow, wide, wide, narrow; spaces wide, narrow, narrow, narrow.
    // Narrow bars and spaces 11 units, wide ones 33, one narrow space between characters.
    const QList<draw::Rect> b = bars(ab);
    // Each character is 6·11 + 3·33 = 165 units, plus an 11-unit gap, so characters repeat every
    // 176 units. The bar positions follow from the pattern: 0+11+33 = 44, 44+11+11 = 66, 66+33+11
    // = 110, 110+33+11 = 154.
    const double left[5] = {0, 44, 66, 110, 154}, width[5] = {11, 11, 33, 33, 11};
    for (int k = 0; k < 5; ++k) {
        EXPECT_DOUBLE_EQ(b[k].x(), left[k]) << k;
        EXPECT_DOUBLE_EQ(b[k].Width(), width[k]) << k;
        EXPECT_DOUBLE_EQ(b[k].Height(), 10);
    }
    EXPECT_DOUBLE_EQ(b[5].x(), 176);
    // There is no gap after the last character: 4·176 − 11.
    EXPECT_DOUBLE_EQ(ab.SizeWidth(), 4 * 176 - 11);

    // Guards already present in the text are not doubled.
    const Shape starred = MakeCode39(QStringLiteral("*AB*"), {}, {}, 0, 0);
    EXPECT_EQ(starred.Curve().SubPathCount(), 20);
    for (const QString& text :
         {QStringLiteral("ab"), QStringLiteral("CODE 39-7.5"), QStringLiteral("0123456789"), QStringLiteral("xyz")}) {
        const Shape s = MakeCode39(text, {}, {}, 0, 0);
        EXPECT_EQ(QString::fromLatin1(decode(s, 11)), text.toUpper());
        s.Delete();
    }

    const int before = shapeCount();
    // Characters Code 39 cannot carry, and empty text, give a null shape rather than a message.
    for (const QString& bad : {QStringLiteral("A/B"), QString(), QStringLiteral("1+1"), QStringLiteral("中")})
        EXPECT_TRUE(MakeCode39(bad, {}, {}, 0, 0).IsNull()) << bad.toStdString();
    EXPECT_EQ(shapeCount(), before);
    EXPECT_TRUE(ui->messages().isEmpty());
}

TEST_F(BarCodeDrawing, Code39OfTheBatchScansAtLabelSizes) {
    // Resized into elements 30 to 120 mm wide and printed at 200, 300 and 600 dpi, as the
    // batch places them, with ten narrow elements of quiet zone.
    const QString text = QStringLiteral("ABC-123");
    QStringList unread;
    for (int dpi : {200, 300, 600})
        for (double width : {30.0, 45.0, 60.0, 75.0, 90.0, 105.0, 120.0}) {
            const Shape s = MakeCode39(text, QStringLiteral("Code39"), {}, width, 15);
            ASSERT_FALSE(s.IsNull());
            // "ABC-123" plus its two guards is 9 characters, so the symbol spans 9·176 − 11 units,
            // 11 of them a narrow element. At 30 mm that gives 330/1573 ≈ 0.21 mm, or about 1.65
            // px at 200 dpi.
            const double narrow = width / (9 * 176 - 11) * 11;
            draw::ShapeRange r;
            r.Add(s);
            if (test::Zbar(test::RenderCode(r, 10 * narrow, dpi / 25.4)) != text.toLatin1())
                unread << QStringLiteral("%1 mm at %2 dpi").arg(width).arg(dpi);
            s.Delete();
        }
    EXPECT_TRUE(unread.isEmpty()) << unread.join(QStringLiteral(", ")).toStdString();
}

TEST_F(BarCodeDrawing, CodabarStripsGuardsAndDrawsRandomLetters) {
    struct Case {
        QString text, left; // left: the text handed back; the data drawn
    } cases[] = {
        {QStringLiteral("A123B"), QStringLiteral("123")},  {QStringLiteral("a12|"), QStringLiteral("12")},
        {QStringLiteral("40156"), QStringLiteral("40156")}, {QStringLiteral("c-$:/.+9d"), QStringLiteral("-$:/.+9")},
    };
    for (const Case& c : cases) {
        // The same seed gives the same letters: draw them first, then the symbol.
        Randomize(29);
        const QChar start = QChar(u"ABCD"[int(Rnd() * 4)]), stop = QChar(u"ABCD"[int(Rnd() * 4)]);
        Randomize(29);
        QString text = c.text;
        // The text is an in/out argument: guard letters (A–D either case, and '|') at either end
        // are removed.
        const Shape s = MakeCodabar(text, {}, 0, 0);
        EXPECT_EQ(text, c.left);
        ASSERT_FALSE(s.IsNull());
        const QString modules = EncodeCodabar(text, start, stop);
        EXPECT_EQ(s.Curve().SubPathCount(), modules.split(u'0', Qt::SkipEmptyParts).size());
        // The trailing narrow space has no bar, so the width ends at the last '1' module.
        EXPECT_DOUBLE_EQ(s.SizeWidth(), modules.lastIndexOf(u'1') + 1);
        // The read-out includes the start and stop letters around the data.
        EXPECT_EQ(QString::fromLatin1(decode(s, 1, {QStringLiteral("-Scodabar.enable")})), start + text + stop)
            << c.text.toStdString();
        s.Delete();
    }
    QString empty;
    EXPECT_TRUE(MakeCodabar(empty, {}, 0, 0).IsNull());
    // Zero shapes remain, because each symbol was deleted and the empty text drew nothing.
    EXPECT_EQ(shapeCount(), 0);
}

TEST_F(BarCodeDrawing, CodabarRefusesWhatItCannotCarry) {
    // Letters, other signs, and the start and stop letters inside the data: no shape, and
    // nothing drawn, rather than a symbol of other data. The guards are still stripped.
    struct Case {
        QString text, left;
    } cases[] = {
        {QStringLiteral("HELLO"), QStringLiteral("HELLO")}, {QStringLiteral("1Z2"), QStringLiteral("1Z2")},
        {QStringLiteral("A12X3B"), QStringLiteral("12X3")},  {QStringLiteral("1A2"), QStringLiteral("1A2")},
        {QStringLiteral("12d4"), QStringLiteral("12d4")},    {QStringLiteral("12 34"), QStringLiteral("12 34")},
        {QStringLiteral("١٢٣"), QStringLiteral("١٢٣")},      {QString(1000000, u'Z'), QString(1000000, u'Z')},
        // Guards alone leave no data: start and stop without it would scan as an empty code.
        {QStringLiteral("AB"), QString()},                  {QStringLiteral("|"), QString()},
        {QStringLiteral("d|"), QString()},
    };
    for (const Case& c : cases) {
        QString text = c.text;
        EXPECT_TRUE(MakeCodabar(text, {}, 0, 0).IsNull()) << c.text.left(20).toStdString();
        EXPECT_EQ(text, c.left);
        // EncodeCodabar refuses the same data even with valid guards.
        EXPECT_EQ(EncodeCodabar(c.left, u'A', u'B'), QString());
    }
    EXPECT_EQ(shapeCount(), 0);
    EXPECT_TRUE(ui->messages().isEmpty());
}

TEST_F(BarCodeDrawing, MakeBCGroupsRectanglesAtTheOrigin) {
    // The unit is set to inch here; MakeBC leaves the document in millimetres.
    doc.SetUnit(draw::UnitInch);
    ui->autoOk = true;
    // Failures are shown through ui->messages; autoOk is set before any MakeBC call.
    clsBarCode bc;
    bc.SetMyBarcode(QString());
    const Shape empty = bc.MakeBC();
    ASSERT_FALSE(empty.IsNull());
    EXPECT_EQ(doc.Unit(), draw::UnitMillimeter);
    EXPECT_EQ(empty.Type(), 7); // a group
    // An empty code still draws the two guard characters, five bars each. The group is scaled to
    // 20 × 5 and centred on the origin.
    EXPECT_EQ(empty.Shapes().Count(), 10);
    EXPECT_EQ(empty.Name(), QString());
    EXPECT_NEAR(empty.SizeWidth(), 20, 1e-9);
    EXPECT_NEAR(empty.SizeHeight(), 5, 1e-9);
    EXPECT_NEAR(empty.CenterX(), 0, 1e-9); // the reference point is the centre
    EXPECT_NEAR(empty.CenterY(), 0, 1e-9);
    const Shape bar = empty.Shapes().Item(1);
    EXPECT_EQ(bar.Outline().Type(), 0);
    EXPECT_EQ(bar.Fill().UniformColor().CMYKBlack(), 100);
    empty.Delete();

    bc.SetMyBarcode(QStringLiteral("abc-1 $/+%"));
    const Shape s = bc.MakeBC();
    EXPECT_EQ(s.Name(), QStringLiteral("abc-1 $/+%"));
    // Ten characters plus two guards give 12 characters of five rectangles each.
    EXPECT_EQ(s.Shapes().Count(), 12 * 5);
    // A narrow bar is 1 of the 21 or so units a character takes: 10 of them around it.
    const double narrow = 20.0 / (12 * 21);
    draw::ShapeRange r;
    r.Add(s);
    // The scale 3/narrow makes a narrow bar about 3 px. The reader returns the text uppercased.
    EXPECT_EQ(test::Zbar(test::RenderCode(r, 10 * narrow, 3 / narrow)), QByteArray("ABC-1 $/+%"));
    s.Delete();

    bc.SetMyBarcode(QStringLiteral("A*B"));
    // '*' is a guard and cannot appear in the data, so the result is null, one message is shown,
    // and no shape is left.
    EXPECT_TRUE(bc.MakeBC().IsNull());
    EXPECT_EQ(ui->messages(), QStringList{QStringLiteral("字符无效")});
    EXPECT_EQ(shapeCount(), 0);
}

} // namespace
