/*
 * Tests the codec that writes an action editor's choices as one comma-separated line per action
 * and reads such a line back into an ActionEditorChoices record. Two local helpers choose the
 * encoder and decoder from the line's leading type word, as the editor does. With them, the
 * round-trip table drives every line type through one loop: fill the choices, encode, compare,
 * decode into a fresh record, check fields and encode again. The remaining tests cover empty
 * input, a text piece that contains the range separator, short lines that must fail without
 * touching the record, the limit of one line per property type, and the standalone field readers.
 */
#include "vardata/ActionLineCodec.h"
#include "vardata/ActionLineFields.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace qv::vardata;

namespace {

// A decoder of the text after the type word, as the editor calls it.
bool DecodeLine(const QString& line, ActionEditorChoices& c, const QString& folder) {
    // The five object-type decoders receive the text after the type word. Any other type word goes
    // to DecodeActionStr, which is given the whole line.
    const QString type = ActionLineType(line);
    // Adding 1 to the type word's length also skips the comma after it. For a line with no comma
    // this starts past the end and gives an empty text.
    const QString rest = line.mid(type.size() + 1);
    if (type == QStringLiteral("可变文本"))
        return DecodeStoryRange(rest, c);
    if (type == QStringLiteral("可变位图"))
        return DecodeBitmap(rest, c);
    if (type == QStringLiteral("二维码"))
        return DecodeQRCodeData(rest, c);
    if (type == QStringLiteral("条形码"))
        return DecodeBarCodeData(rest, c);
    // The object decoder also takes a folder, because it writes the decoded picture there as a
    // file.
    if (type == QStringLiteral("CDR对象"))
        return DecodeCDRShapeStr(rest, c, folder);
    return DecodeActionStr(line, c);
}

// The line is used only for its type word. QR and bar-code lines share EncodeCodeData, whose
// output form follows ComboCodeType.
QString EncodeLike(const QString& line, const ActionEditorChoices& c) {
    const QString type = ActionLineType(line);
    if (type == QStringLiteral("可变文本"))
        return EncodeStoryRange(c);
    if (type == QStringLiteral("可变位图"))
        return EncodeBitmap(c);
    if (type == QStringLiteral("二维码") || type == QStringLiteral("条形码"))
        return EncodeCodeData(c);
    if (type == QStringLiteral("CDR对象"))
        return EncodeCDRShapeStr(c);
    return EncodeActionStr(c);
}

// One table row. `what` labels the row in the trace, `choose` fills a fresh record, `line` is the
// expected encoding, and `checkDecoded` may be null.
struct RoundTrip {
    const char* what;
    std::function<void(ActionEditorChoices&)> choose;
    QString line;
    std::function<void(const ActionEditorChoices&)> checkDecoded;
};

} // namespace

// Choices -> line -> fresh editor's choices -> the same line, for every line type.
TEST(ActionLineCodec, RoundTripTable) {
    QTemporaryDir work;
    // A real 8x4 red JPEG in Base64 gives the object decoder a picture it can write into the
    // temporary folder.
    const QString tinyJpegBase64 = [] {
        QImage picture(8, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "JPG");
        return QString::fromLatin1(buffer.data().toBase64());
    }();
    const std::vector<RoundTrip> table = {
        {"QR example",
         [](ActionEditorChoices& c) {
             c.ComboCodeType = "QRCode";
             c.ComboCodeData = "B";
             // In the line these four choices follow the data and colour fields. Version
             // "Automatic" is written as 0, "M - 15%" as 2 and mask "Automatic" as 0, and the
             // encoding is written as its text.
             c.QRSetCombo[0].SetText("Automatic");
             c.QRSetCombo[1].SetText("M - 15%");
             c.QRSetCombo[2].SetText("Automatic");
             c.QRSetCombo[3].SetText("UTF-8");
         },
         QStringLiteral("二维码,B,,0,2,0,UTF-8"),
         [](const ActionEditorChoices& c) {
             EXPECT_EQ(c.ComboCodeType, "QRCode");
             EXPECT_EQ(c.QRSetCombo[0].Text, "Automatic");
             EXPECT_EQ(c.QRSetCombo[1].Text, "M - 15%");
             EXPECT_EQ(c.QRSetCombo[2].Text, "Automatic");
             EXPECT_EQ(c.QRSetCombo[3].Text, "UTF-8");
             // UTF-8 is the encoding list's entry at index 1.
             EXPECT_EQ(c.QRSetCombo[3].ListIndex, 1);
         }},
        {"QR encoding that is no entry, typed version and mask, version 40, mask 7",
         [](ActionEditorChoices& c) {
             c.ComboCodeType = "QRCode";
             c.ComboCodeData = "AA";
             // "H - 30%" is written as 4, and mask 7 is written as 8, one above its number.
             // "Automatic" is no entry of the encoding list, so it comes back as text with
             // ListIndex -1.
             c.QRSetCombo[0].SetText("40");
             c.QRSetCombo[1].SetText("H - 30%");
             c.QRSetCombo[2].SetText("7");
             c.QRSetCombo[3].SetText("Automatic");
         },
         QStringLiteral("二维码,AA,,40,4,8,Automatic"),
         [](const ActionEditorChoices& c) {
             EXPECT_EQ(c.QRSetCombo[3].Text, "Automatic");
             EXPECT_EQ(c.QRSetCombo[3].ListIndex, -1);
         }},
        {"QR typed choices matching no entry",
         [](ActionEditorChoices& c) {
             c.ComboCodeType = "QRCode";
             c.ComboCodeData = "C";
             // Typed text that matches no entry is written as -1 for the version and mask and 0
             // for the level. An unset encoding is written as UTF-8.
             c.QRSetCombo[0].SetText("auto");
             c.QRSetCombo[1].SetText("x");
             c.QRSetCombo[2].SetText("9");
         },
         QStringLiteral("二维码,C,,-1,0,-1,UTF-8"), nullptr},
        {"colour with commas",
         [](ActionEditorChoices& c) {
             c.ComboCodeType = "QRCode";
             c.ComboCodeData = "D";
             // The colour's commas are written as '|' so it stays one field, and decoding turns
             // them back into commas.
             c.CodeColor = "CMYK,USER,0,100,100,0";
         },
         QStringLiteral("二维码,D,CMYK|USER|0|100|100|0,0,1,0,UTF-8"),
         [](const ActionEditorChoices& c) { EXPECT_EQ(c.CodeColor, "CMYK,USER,0,100,100,0"); }},
        {"bar code with colour",
         [](ActionEditorChoices& c) {
             c.ComboCodeType = "Code39";
             c.ComboCodeData = "E";
             c.CodeColor = "RGB255,USER,255,0,0";
         },
         QStringLiteral("条形码,E,Code39,RGB255|USER|255|0|0"),
         [](const ActionEditorChoices& c) { EXPECT_EQ(c.CodeColor, "RGB255,USER,255,0,0"); }},
        {"picture",
         [](ActionEditorChoices& c) {
             c.ComboBitmapData = "F";
             c.ComboBitmapType = "嵌入图";
             c.ComboScaleBMP = "外包";
         },
         QStringLiteral("可变位图,F,嵌入图,外包"), nullptr},
        {"text piece with a comma, limits 60 / unticked / unticked",
         [](ActionEditorChoices& c) {
             // Each range is written as "text,key", ranges and the trailing limit group are joined
             // by " | ", and the limit group is width,height,deform. An unticked box writes 0 even
             // when a value was typed, as the 30 here shows.
             c.GridText = {{"1,000", "A"}, {"name", "B"}};
             c.CheckSizeLimit[0] = true;
             c.SizeWH[0] = "60";
             c.SizeWH[1] = "30"; // typed, but the box is not ticked
         },
         QStringLiteral("可变文本,1,000,A | name,B | 60,0,0"),
         [](const ActionEditorChoices& c) {
             ASSERT_EQ(c.GridText.size(), 2);
             EXPECT_EQ(c.GridText[0], (TextRange{"1,000", "A"}));
             EXPECT_TRUE(c.CheckSizeLimit[0]);
             EXPECT_TRUE(c.SizeWHVisible[0]);
             EXPECT_EQ(c.SizeWH[0], "60");
             EXPECT_FALSE(c.CheckSizeLimit[1]);
             EXPECT_FALSE(c.SizeWHVisible[1]);
             EXPECT_TRUE(c.DeformVisible);
             EXPECT_FALSE(c.CheckSizeLimit[2]);
         }},
        {"height limit and deform, ticked width box left empty",
         [](ActionEditorChoices& c) {
             // A ticked width box with an empty value is written as 0, and it decodes as unticked.
             c.GridText = {{"x", "C"}};
             c.CheckSizeLimit[0] = true;
             c.CheckSizeLimit[1] = true;
             c.SizeWH[1] = "12.50";
             c.CheckSizeLimit[2] = true;
         },
         QStringLiteral("可变文本,x,C | 0,12.50,1"),
         [](const ActionEditorChoices& c) {
             EXPECT_FALSE(c.CheckSizeLimit[0]);
             EXPECT_TRUE(c.CheckSizeLimit[1]);
             EXPECT_EQ(c.SizeWH[1], "12.50");
             EXPECT_TRUE(c.DeformVisible);
             EXPECT_TRUE(c.CheckSizeLimit[2]);
         }},
        {"document object with three candidates",
         [&](ActionEditorChoices& c) {
             // The ID list keeps its commas, so every field after the picture comes back together
             // as "101,205,7".
             c.ComboCDRShape = "G";
             c.CDRShapePicBase64 = tinyJpegBase64;
             c.ShpRngIDStr = "101,205,7";
         },
         QStringLiteral("CDR对象,G,") + tinyJpegBase64 + QStringLiteral(",101,205,7"),
         [&](const ActionEditorChoices& c) {
             EXPECT_EQ(c.ShpRngIDStr, "101,205,7");
             EXPECT_TRUE(c.PicCDRShape.startsWith(work.path()));
             EXPECT_TRUE(QFile::exists(c.PicCDRShape));
         }},
        {"property example: size then position",
         [](ActionEditorChoices& c) {
             // Each Make*Line builds one line and AddPropertyLine appends it to Grid1, and the
             // lines are joined with CR LF. Default size choices give "0,9,…,9,0.5" with the width
             // 50 set here in place.
             SizeLineChoices s;
             s.TWidth = "50";
             AddPropertyLine(c, MakeSizeLine(s));
             PositionLineChoices p;
             p.RefStaticID = "Logo";
             p.SpaceY = "5";
             AddPropertyLine(c, MakePositionLine(p));
         },
         QStringLiteral("改变尺寸,0,9,50,0,,9,,9,0.5\r\n改变位置,Logo,9,9,0,0,5"),
         [](const ActionEditorChoices& c) { EXPECT_EQ(c.Grid1.size(), 2); }},
        {"size then angle in the order added, '---' and columns kept",
         [](ActionEditorChoices& c) {
             SizeLineChoices s;
             // With no mode among 0..2 set, the first field is 3. With reference points 3 and 7
             // both ticked, the line carries 3. The "---" and "B" values pass through as text, and
             // each reference object is followed by the index of its ticked box (2 and 6).
             s.OptionSetSizeMode[0] = false; // no mode of 0..2 set: two objects
             s.SizeChgRefPoint[3] = true;
             s.SizeChgRefPoint[7] = true;
             s.TWidth = "---";
             s.THeight = "B";
             s.RefSizeShpA = "Top";
             s.SizeRefA[2] = true;
             s.RefSizeShpB = "Bottom";
             s.SizeRefB[6] = true;
             s.SizeGap = "1";
             AddPropertyLine(c, MakeSizeLine(s));
             AddPropertyLine(c, MakeAngleLine("-12.5"));
         },
         QStringLiteral("改变尺寸,3,3,---,B,Top,2,Bottom,6,1\r\n改变角度,-12.5"), nullptr},
    };
    for (const RoundTrip& row : table) {
        SCOPED_TRACE(row.what);
        ActionEditorChoices chosen;
        row.choose(chosen);
        const QString line = EncodeLike(row.line, chosen);
        EXPECT_EQ(line, row.line);
        ActionEditorChoices decoded;
        // The decode goes into a fresh record, so the second encode shows the line alone carries
        // every choice the encoder reads. ASSERT ends the whole test at the first row that fails
        // to decode.
        ASSERT_TRUE(DecodeLine(row.line, decoded, work.path()));
        if (row.checkDecoded)
            row.checkDecoded(decoded);
        EXPECT_EQ(EncodeLike(row.line, decoded), row.line);
    }
}

TEST(ActionLineCodec, EmptyRangeListAndEmptyTexts) {
    ActionEditorChoices c;
    c.CheckSizeLimit[0] = true;
    c.SizeWH[0] = "60";
    // An empty GridText encodes as an empty text even with a size limit ticked, and an empty Grid1
    // does the same.
    EXPECT_EQ(EncodeStoryRange(c), "");
    EXPECT_EQ(EncodeActionStr(c), "");
    // An empty text decodes to nothing and changes nothing.
    const QString before = EncodeCodeData(c);
    for (auto decode : {DecodeStoryRange, DecodeBitmap, DecodeQRCodeData, DecodeBarCodeData, DecodeActionStr})
        EXPECT_TRUE(decode(QString(), c));
    EXPECT_TRUE(c.GridText.isEmpty());
    EXPECT_EQ(EncodeCodeData(c), before);
}

TEST(ActionLineCodec, PieceHoldingTheRangeSeparatorIsCutThere) {
    ActionEditorChoices c;
    c.GridText = {{"a | b", "A"}};
    const QString line = EncodeStoryRange(c);
    EXPECT_EQ(line, "可变文本,a | b,A | 0,0,0");
    ActionEditorChoices d;
    // "a" has no comma of its own: the pair cannot be read.
    EXPECT_FALSE(DecodeStoryRange(line.mid(5), d));
    ActionEditorChoices e;
    // With a comma in each piece, both pairs and the limit group read cleanly.
    ASSERT_TRUE(DecodeStoryRange(QStringLiteral("x,y | b,A | 0,0,0"), e));
    EXPECT_EQ(e.GridText, (QList<TextRange>{{"x", "y"}, {"b", "A"}}));
}

// Fewer fields than the type needs: the decoder fails and the choices stay as they were.
TEST(ActionLineCodec, ShortLinesFailAndLeaveTheChoices) {
    ActionEditorChoices c;
    c.ComboCodeData = "Z";
    c.ComboBitmapData = "Y";
    c.ComboCDRShape = "X";
    c.GridText = {{"keep", "A"}};
    const QString qr = EncodeCodeData(c), bmp = EncodeBitmap(c), story = EncodeStoryRange(c);
    QTemporaryDir work;
    // Each line fails on a field count or a value: the version must be a number from 0 to 40. The
    // bar code needs three fields, the object needs its ID fields after the picture, and a text
    // line needs a pair and all three limits.
    EXPECT_FALSE(DecodeQRCodeData(QStringLiteral("B,,0,2,0"), c)); // five fields in all
    EXPECT_FALSE(DecodeQRCodeData(QStringLiteral("B,,41,2,0,UTF-8"), c)); // no version 41
    EXPECT_FALSE(DecodeQRCodeData(QStringLiteral("B,,x,2,0,UTF-8"), c));
    EXPECT_FALSE(DecodeBarCodeData(QStringLiteral("B,Code39"), c));
    EXPECT_FALSE(DecodeBitmap(QStringLiteral("B,嵌入图"), c));
    EXPECT_FALSE(DecodeCDRShapeStr(QStringLiteral("B,abc"), c, work.path()));
    EXPECT_FALSE(DecodeStoryRange(QStringLiteral("a,B | 60,0"), c));
    EXPECT_FALSE(DecodeStoryRange(QStringLiteral("60"), c));
    EXPECT_EQ(EncodeCodeData(c), qr);
    EXPECT_EQ(EncodeBitmap(c), bmp);
    EXPECT_EQ(EncodeStoryRange(c), story);
    EXPECT_EQ(c.ComboCDRShape, "X");
}

TEST(ActionLineCodec, OneLineOfEachPropertyTypeAndNoPositionWithoutReference) {
    ActionEditorChoices c;
    // Grid1 accepts one line per property type, so a second size line is refused even with other
    // values. A position line without RefStaticID encodes as empty and is refused.
    EXPECT_TRUE(AddPropertyLine(c, MakeSizeLine({})));
    SizeLineChoices other;
    other.TWidth = "70";
    EXPECT_FALSE(AddPropertyLine(c, MakeSizeLine(other)));
    EXPECT_EQ(MakePositionLine({}), "");
    EXPECT_FALSE(AddPropertyLine(c, MakePositionLine({})));
    EXPECT_EQ(c.Grid1, QStringList{"改变尺寸,0,9,0,0,,9,,9,0.5"});
}

TEST(ActionLineFields, ReadersForTheBatch) {
    // ActionLineType answers the text before the first comma, or the whole line if there is none.
    // ActionTextLines splits on CR LF and gives an empty list for empty text. In ReadVariableText
    // the key is the field after a range's last comma, so "价格,1,00" stays one text.
    EXPECT_EQ(ActionLineType("二维码,B,,0,2,0,UTF-8"), "二维码");
    EXPECT_EQ(ActionLineType("改变角度"), "改变角度");
    EXPECT_EQ(ActionLineFields("改变位置,Logo,9,9,0,0,5").size(), 7);
    EXPECT_EQ(ActionTextLines("a\r\nb"), (QStringList{"a", "b"}));
    EXPECT_TRUE(ActionTextLines("").isEmpty());
    EXPECT_EQ(ColourFieldText("CMYK|USER|0|0|0|100"), "CMYK,USER,0,0,0,100");
    VariableTextFields fields;
    ASSERT_TRUE(ReadVariableText("价格,1,00,C | 60,0,1", fields));
    EXPECT_EQ(fields.Ranges, (QList<TextRange>{{"价格,1,00", "C"}}));
    EXPECT_EQ(fields.WidthLimit, "60");
    EXPECT_EQ(fields.HeightLimit, "0");
    EXPECT_EQ(fields.DeformFlag, "1");
}
