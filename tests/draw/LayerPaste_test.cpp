// Pasting a copied table from the clipboard's HTML: as a standard table and as a picture.
#include "DrawTestSupport.h"

#include "automation/draw/HostError.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

using namespace qv::draw;
using namespace qv::draw::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// What an office suite puts on the clipboard for a copied range: a merged cell with a
// background, fonts, a fixed column width, a cell of two lines.
const QString CopiedRange = uR"(<html><body><table cellspacing="0" border="0">
<tr><td colspan="2" bgcolor="#FFFF00"><font face="SimHei" color="#FF0000">合并</font></td>
<td width="113">右</td></tr>
<tr><td>甲</td><td bgcolor="#00FF00">乙</td><td>丙<br>二行</td></tr>
</table></body></html>)"_s;

class LayerPaste : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        // The unit set here is the one the expected sizes below are written in: a 113-pixel HTML
        // width is checked as 113 * 25.4 / 96.
        doc.SetUnit(3);
        // QClipboard::setMimeData takes ownership of this object, so it is not deleted here; the
        // HTML and a tab-separated text form go up together, as a copied range does.
        auto* data = new QMimeData;
        data->setHtml(CopiedRange);
        data->setText(u"合并\t\t右"_s);
        QGuiApplication::clipboard()->setMimeData(data);
    }
    // Converts a copy to RGB, so the caller's colour is left unchanged, and packs it as 0xRRGGBB;
    // red 255, 0, 0 gives 0xFF0000, whatever model the fill was stored in.
    static int rgb(const Color& c) {
        Color copy = c;
        copy.ConvertToRGB();
        return copy.RGBRed() << 16 | copy.RGBGreen() << 8 | copy.RGBBlue();
    }
};

TEST_F(LayerPaste, RichTextMakesAStandardTableWithSpansLooksAndSizes) {
    const ShapeRange pasted = layer.PasteSpecial(u"rich text format"_s);
    ASSERT_EQ(pasted.Count(), 1);
    const Shape shape = pasted.Item(1);
    EXPECT_EQ(shape.Type(), 21);
    EXPECT_TRUE(shape.Selected());
    EXPECT_EQ(doc.SelectionRange().Count(), 1);
    const Table table = shape.Custom();
    ASSERT_EQ(table.RowCount(), 2);
    ASSERT_EQ(table.ColumnCount(), 3);
    // Cell takes the column, then the row: column 2 of row 1 lies inside the span, so the merged
    // cell answers, reporting column 1 and a span of 2.
    const Cell merged = table.Cell(2, 1);
    EXPECT_EQ(merged.ColumnIndex(), 1) << "the first two cells of row 1 are one";
    EXPECT_EQ(merged.ColumnSpan(), 2);
    const Text text = merged.TextShape().Text();
    EXPECT_EQ(text.Story().Text(), u"合并"_s);
    EXPECT_EQ(text.Story().Font(), u"SimHei"_s);
    EXPECT_EQ(rgb(text.Story().Fill().UniformColor()), 0xFF0000);
    EXPECT_EQ(rgb(merged.Fill().UniformColor()), 0xFFFF00);
    EXPECT_EQ(rgb(table.Cell(2, 2).Fill().UniformColor()), 0x00FF00);
    // The HTML's line break comes back as a paragraph break in the cell's story.
    EXPECT_EQ(table.Cell(3, 2).TextShape().Text().Story().Text(), u"丙\r二行"_s);
    // 113 px at 96 per inch is 113 * 25.4 / 96, about 29.898 in the document's unit.
    EXPECT_NEAR(table.Columns().Item(3).Width(), 113 * 25.4 / 96, 1e-6) << "the width the HTML fixes";
    EXPECT_GT(table.Rows().Item(2).Height(), table.Rows().Item(1).Height()) << "two lines need more room";
    // With no position given, the pasted table is centred on the active page.
    EXPECT_NEAR(shape.CenterX(), doc.ActivePage().CenterX(), 1e-6);
    EXPECT_NEAR(shape.CenterY(), doc.ActivePage().CenterY(), 1e-6);
}

TEST_F(LayerPaste, MetafileMakesAGroupOfBackgroundsLinesAndTexts) {
    const ShapeRange pasted = layer.PasteSpecial(u"Enhanced Metafile"_s);
    ASSERT_EQ(pasted.Count(), 1);
    const Shape group = pasted.Item(1);
    EXPECT_EQ(group.Type(), 7);
    EXPECT_TRUE(group.Selected());
    // Flattening every level turns the picture into plain rectangles, curves and texts to count by
    // type.
    const ShapeRange parts = pasted.UngroupAllEx();
    const ShapeRange rects = parts.FindShapes({.Query = u"@type='rectangle'"_s});
    const ShapeRange lines = parts.FindShapes({.Query = u"@type='curve'"_s});
    const ShapeRange texts = parts.FindShapes({.Query = u"@type='text:artistic'"_s});
    EXPECT_EQ(rects.Count(), 2) << "the two cells with a background";
    // The merged cell counts once, so five cells give ten lines, plus one right and one bottom
    // edge: 12.
    EXPECT_EQ(lines.Count(), 2 * 5 + 2) << "top and left of each cell, then the right and bottom edges";
    ASSERT_EQ(texts.Count(), 5);
    EXPECT_EQ(parts.Count(), 2 + 12 + 5);
    const double left = lines.LeftX(), top = lines.TopY();
    // The two unsized columns come out 20 wide each; only the third takes the width fixed in the
    // HTML.
    EXPECT_NEAR(lines.SizeWidth(), 20 + 20 + 113 * 25.4 / 96, 1e-6);
    // The merged cell's background spans both columns, behind its text, which sits in
    // its middle.
    const Shape yellow = rgb(rects.Item(1).Fill().UniformColor()) == 0xFFFF00 ? rects.Item(1) : rects.Item(2);
    EXPECT_EQ(rgb(yellow.Fill().UniformColor()), 0xFFFF00);
    EXPECT_NEAR(yellow.LeftX(), left, 1e-6);
    EXPECT_NEAR(yellow.TopY(), top, 1e-6);
    // Two columns of 20 give 40, so the background reaches from the left edge across both.
    EXPECT_NEAR(yellow.SizeWidth(), 2 * 20, 1e-6);
    const Shape word = texts.FindShape({.Query = u"@com.text.story.text = '合并'"_s});
    ASSERT_FALSE(word.IsNull());
    EXPECT_NEAR(word.CenterX(), yellow.CenterX(), 1e-6);
    EXPECT_NEAR(word.CenterY(), yellow.CenterY(), 1e-6);
    EXPECT_LT(word.SizeHeight(), yellow.SizeHeight()) << "a text of the cell's size";
    // Item(Count()) is the last shape listed front to back, the one at the very back of the layer.
    EXPECT_EQ(layer.Shapes().All().Item(layer.Shapes().Count()).Type(), 1) << "backgrounds at the back";
}

TEST_F(LayerPaste, AClipboardWithoutATableAndUnknownFormatsAreRefused) {
    // Plain text replaces the whole mime data, so no HTML table is left to read.
    QGuiApplication::clipboard()->setText(u"只有文字"_s);
    try {
        // The name is given in other letter case than in the first test, yet the error is a
        // missing clipboard format, not an unknown one: the name is still recognised.
        layer.PasteSpecial(u"Rich Text Format"_s);
        FAIL() << "pasted from a clipboard without a table";
    } catch (const HostError& e) {
        EXPECT_EQ(e.code(), HostError::ClipboardFormatMissing);
    }
    // The refused paste leaves nothing on the layer.
    EXPECT_EQ(layer.Shapes().Count(), 0);
    try {
        layer.PasteSpecial(u"Bitmap"_s);
        FAIL() << "pasted in a format the host does not know";
    } catch (const HostError& e) {
        // A format name the host does not know gives code 0, apart from ClipboardFormatMissing.
        EXPECT_EQ(e.code(), 0);
    }
}

} // namespace
