// The attribute catalogue of small fixture shapes: which rows each kind of shape gets,
// their labels, shown values and the exact row texts; the two helpers.
#include "SelectSameFixture.h"

#include "automation/draw/Color.h"
#include "automation/draw/Curve.h"
#include "automation/draw/Effects.h"
#include "automation/draw/Fill.h"
#include "automation/draw/Outline.h"
#include "automation/draw/Text.h"
#include "colour/C_ColorReplacer.h"

#include <QImage>
#include <functional>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;
using draw::Shape;

namespace {

class Catalogue : public SelectSameFixture {
protected:
    QList<CatalogueRow> catalogue(const Shape& s) { return parseCatalogue(SelectSame::GetShpInfoList(s)); }
    draw::Color cmyk(int c, int m, int y, int k) {
        draw::Color colour;
        colour.CMYKAssign(c, m, y, k);
        return colour;
    }
    static void setOutline(const Shape& s, double width, const draw::Color& colour) {
        s.Outline().SetWidth(width);
        s.Outline().Color().CopyAssign(colour);
    }
};

// Table-driven. Each Case builds a fresh shape, then checks two things: each listed label has a
// row whose shown value matches, and each absent label has no row at all.
TEST_F(Catalogue, EachKindOfShapeGetsItsRowsAndShownValues) {
    struct Case {
        const char* what;
        // Called once inside the loop, so each case gets its own shape in the fixture's layer, and
        // no shape is shared between cases.
        std::function<Shape()> make;
        // Only cell 1 of each row, the shown value, is compared; the other cells are checked in
        // the row-text tests.
        QList<std::pair<QString, QString>> shown; // label -> value
        // Labels that must not appear for this kind of shape, e.g. fill-colour rows when there is
        // no fill.
        QStringList absent;
    };
    // Shown numbers carry a leading zero. A rectangle from -3 to 47.5 in x and 2 to 12 in y shows
    // width 50.5 as "050.5", height 10 as "010", left as "-03", top as "012" and bottom as "02".
    // With ten characters, artistic text shows its content whole; with eleven, it shows the first
    // ten plus an ellipsis while the length row still counts 11. Overflow and frame-count rows
    // appear only for paragraph text.
    const Case cases[] = {
        {"rectangle 50.5 wide at -3", [&] { return rect(u"R"_s, -3, 2, 47.5, 12); },
         {{u"CQL类型"_s, u"矩形"_s}, {u"CDR类型"_s, u"矩形"_s}, {u"宽"_s, u"050.5"_s}, {u"高"_s, u"010"_s},
          {u"左X"_s, u"-03"_s}, {u"右X"_s, u"047.5"_s}, {u"顶Y"_s, u"012"_s}, {u"底Y"_s, u"02"_s},
          {u"角度"_s, u"00"_s}, {u"名称"_s, u"R"_s}, {u"精确裁剪框"_s, u"无"_s}, {u"透明度类型"_s, u"无透明度"_s},
          {u"角最大半径"_s, u"5"_s}}, // the largest radius its corners can take
         {u"特效数量"_s, u"立体化特效"_s, u"调和特效"_s, u"轮廓图特效"_s, u"阴影特效"_s}},
        {"blend only",
         [&] {
             // With one blend, the effect count shows 1 and only the blend row appears, so each
             // effect row is added only for an effect the shape has.
             Shape s = rect(u"B"_s, 0, 0, 10, 10);
             addEffect(s, draw::EffectBlend, 0);
             return s;
         },
         {{u"特效数量"_s, u"1"_s}, {u"调和特效"_s, u"有"_s}},
         {u"立体化特效"_s, u"立体化类型"_s, u"轮廓图特效"_s, u"阴影特效"_s}},
        {"extrude",
         [&] {
             Shape s = rect(u"X"_s, 0, 0, 10, 10);
             // The third argument is the effect's type code. Code 4 is shown as a named extrude
             // type.
             addEffect(s, draw::EffectExtrude, 4);
             return s;
         },
         {{u"特效数量"_s, u"1"_s}, {u"立体化特效"_s, u"有"_s}, {u"立体化类型"_s, u"后平行立体"_s}},
         {u"调和特效"_s, u"轮廓图特效"_s}},
        {"contour",
         [&] {
             Shape s = rect(u"C"_s, 0, 0, 10, 10);
             // Code 1 maps to a contour direction name here, and code 2 maps to a shadow direction
             // name in the next case.
             addEffect(s, draw::EffectContour, 1);
             return s;
         },
         {{u"轮廓图特效"_s, u"有"_s}, {u"轮廓图方向"_s, u"向外轮廓"_s}},
         {u"立体化特效"_s, u"阴影特效"_s}},
        {"drop shadow",
         [&] {
             Shape s = rect(u"D"_s, 0, 0, 10, 10);
             addEffect(s, draw::EffectDropShadow, 2);
             return s;
         },
         {{u"阴影特效"_s, u"有"_s}, {u"阴影方向"_s, u"顶阴影"_s}},
         {u"立体化特效"_s}},
        {"extrude type outside the list",
         [&] {
             Shape s = rect(u"X9"_s, 0, 0, 10, 10);
             // Code 9 has no name in the list, so the type row shows the bare number "9" and is
             // still present.
             addEffect(s, draw::EffectExtrude, 9);
             return s;
         },
         {{u"立体化类型"_s, u"9"_s}},
         {}},
        {"no fill",
         [&] {
             Shape s = rect(u"F0"_s, 0, 0, 10, 10);
             // With no fill, all three fill-colour rows are dropped, not shown empty.
             s.ApplyNoFill();
             return s;
         },
         {{u"填充类型"_s, u"无填充"_s}},
         {u"均匀填充色"_s, u"渐变色"_s, u"图样色"_s}},
        {"uniform fill",
         [&] {
             Shape s = rect(u"F1"_s, 0, 0, 10, 10);
             // A uniform fill adds only its own colour row, whose value is the colour's ToString
             // text.
             s.ApplyUniformFill(cmyk(0, 100, 100, 0));
             return s;
         },
         {{u"填充类型"_s, u"均匀填充"_s}, {u"均匀填充色"_s, cmyk(0, 100, 100, 0).ToString()}},
         {u"渐变色"_s, u"图样色"_s}},
        {"fountain fill",
         [&] {
             Shape s = rect(u"F2"_s, 0, 0, 10, 10);
             // A fountain fill shows both colours in the order passed, joined by two spaces.
             s.Fill().ApplyFountainFill(cmyk(0, 100, 100, 0), cmyk(100, 0, 0, 0));
             return s;
         },
         {{u"填充类型"_s, u"渐变填充"_s},
          {u"渐变色"_s, cmyk(0, 100, 100, 0).ToString() + u"  "_s + cmyk(100, 0, 0, 0).ToString()}},
         {u"均匀填充色"_s, u"图样色"_s}},
        {"pattern fill",
         [&] {
             Shape s = rect(u"F9"_s, 0, 0, 10, 10);
             // A pattern fill shows only the first colour passed.
             s.Fill().ApplyPatternFill(cmyk(0, 0, 0, 100), cmyk(0, 0, 0, 0));
             return s;
         },
         {{u"填充类型"_s, u"图样填充"_s}, {u"图样色"_s, cmyk(0, 0, 0, 100).ToString()}},
         {u"均匀填充色"_s, u"渐变色"_s}},
        {"texture fill",
         [&] {
             Shape s = rect(u"F8"_s, 0, 0, 10, 10);
             // Writes raw fill type code 8 straight into the shape's live data. The type row gets
             // its name, but no colour row appears.
             s.live().d.fill.type = 8;
             return s;
         },
         {{u"填充类型"_s, u"底纹填充"_s}},
         {u"均匀填充色"_s, u"渐变色"_s, u"图样色"_s}},
        {"no outline",
         [&] {
             Shape s = rect(u"O0"_s, 0, 0, 10, 10);
             // With no outline, the colour, width, scale and behind-fill rows are all dropped.
             s.Outline().SetNoOutline();
             return s;
         },
         {{u"轮廓类型"_s, u"无轮廓"_s}},
         {u"轮廓色"_s, u"轮廓宽度"_s, u"随图缩放"_s, u"后台填充"_s}},
        {"solid outline",
         [&] {
             Shape s = rect(u"O1"_s, 0, 0, 10, 10);
             setOutline(s, 0.5, cmyk(0, 0, 0, 100));
             // Behind-fill is set and shows the yes text, while scale-with-shape is not set here
             // and shows the no text.
             s.Outline().SetBehindFill(true);
             return s;
         },
         {{u"轮廓类型"_s, u"轮廓"_s}, {u"轮廓色"_s, cmyk(0, 0, 0, 100).ToString()}, {u"轮廓宽度"_s, u"0.5"_s},
          {u"随图缩放"_s, u"否"_s}, {u"后台填充"_s, u"是"_s}},
         {}},
        {"artistic text of 10 characters",
         [&] { return layer.CreateArtisticText(0, 0, u"0123456789"_s, 0, 0, u"Arial"_s, 12); },
         {{u"CQL类型"_s, u"美术字"_s}, {u"CDR类型"_s, u"文本"_s}, {u"内容"_s, u"0123456789"_s}, {u"文本长度"_s, u"10"_s},
          {u"字体"_s, u"Arial"_s}, {u"字号"_s, u"12"_s}, {u"路径文本"_s, u"否"_s}, {u"容器文本"_s, u"否"_s}},
         {u"溢出"_s, u"文本框数"_s}},
        {"artistic text of 11 characters",
         [&] { return layer.CreateArtisticText(0, 0, u"0123456789A"_s); },
         {{u"内容"_s, u"0123456789…"_s}, {u"文本长度"_s, u"11"_s}},
         {u"溢出"_s}},
        {"paragraph text overflowing its frame",
         [&] { return layer.CreateParagraphText(0, 10, 40, 0, u"1\r2\r3\r4\r5\r6"_s, 0, 0, u"Arial"_s, 24); },
         {{u"CQL类型"_s, u"段落"_s}, {u"溢出"_s, u"是"_s}, {u"文本框数"_s, u"1"_s}},
         {}},
        {"paragraph text inside its frame",
         [&] { return layer.CreateParagraphText(0, 100, 40, 0, u"1"_s, 0, 0, u"Arial"_s, 12); },
         {{u"溢出"_s, u"否"_s}},
         {}},
        {"group",
         [&] {
             // A group of two rectangles shows member count 2 and has no fill or outline type rows
             // of its own.
             draw::ShapeRange r;
             r.Add(rect(u"a"_s, 0, 0, 1, 1));
             r.Add(rect(u"b"_s, 2, 0, 3, 1));
             return r.Group();
         },
         {{u"CQL类型"_s, u"群组"_s}, {u"成员个数"_s, u"2"_s}},
         {u"填充类型"_s, u"轮廓类型"_s}},
        {"polygon", [&] { return layer.CreatePolygon(0, 10, 10, 0, 6, 0); },
         {{u"CQL类型"_s, u"多边形"_s}, {u"多边形类型"_s, u"多边形"_s}, {u"边数"_s, u"6"_s}},
         {}},
        {"star", [&] { return layer.CreatePolygon(0, 10, 10, 0, 5, 1); },
         {{u"多边形类型"_s, u"星形"_s}, {u"边数"_s, u"5"_s}},
         {}},
        {"ellipse arc", [&] { return layer.CreateEllipse(0, 10, 10, 0, 0, 90, false); },
         {{u"CQL类型"_s, u"椭圆"_s}, {u"椭圆类型"_s, u"圆弧"_s}},
         {}},
        {"closed curve",
         [&] {
             Shape s = rect(u"CC"_s, 0, 0, 10, 10);
             s.ConvertToCurves();
             return s;
         },
         {{u"CQL类型"_s, u"曲线"_s}, {u"封闭曲线"_s, u"是"_s}, {u"节点个数"_s, u"4"_s}},
         {}},
        {"open curve", [&] { return line(u"L"_s, 0, 0, 10, 5); },
         {{u"封闭曲线"_s, u"否"_s}, {u"节点个数"_s, u"2"_s}},
         {}},
        {"bitmap with its flags",
         [&] {
             // A 30x20 ARGB image filled transparent is shown as RGB colour mode with the
             // transparent flag set.
             QImage image(30, 20, QImage::Format_ARGB32);
             image.fill(Qt::transparent);
             Shape s = layer.CreateBitmap(image, 0, 20, 30, 0);
             // The watermark flag is set through the bitmap's mutable data, and the row reads it
             // back as yes.
             s.live().d.bitmap.mut().watermarked = true;
             return s;
         },
         {{u"CQL类型"_s, u"位图"_s}, {u"色彩模式"_s, u"RGB"_s}, {u"透明位图"_s, u"是"_s}, {u"包含水印"_s, u"是"_s},
          {u"可裁切"_s, u"否"_s}, {u"外链图"_s, u"否"_s}},
         {u"填充类型"_s}},
    };
    for (const Case& c : cases) {
        // Tags every failure in this iteration with the case description, so a failing row can be
        // traced to its case.
        SCOPED_TRACE(c.what);
        const QList<CatalogueRow> rows = catalogue(c.make());
        for (const auto& [label, value] : c.shown) {
            // ASSERT_NE returns from the whole test function. A missing row therefore stops the
            // later cases as well, rather than dereferencing null.
            const CatalogueRow* row = rowOf(rows, label);
            ASSERT_NE(row, nullptr) << label.toStdString();
            EXPECT_EQ(row->value(1), value) << label.toStdString();
        }
        for (const QString& label : c.absent)
            EXPECT_EQ(rowOf(rows, label), nullptr) << label.toStdString();
        // Every row is one of the three forms.
        for (const CatalogueRow& row : rows)
            EXPECT_TRUE(row.size() == 6 || row.size() == 2 || row == QStringList{u"QuorvillaSeperater"_s})
                << row.join(u" | "_s).toStdString();
    }
}

// Rows have six TAB-separated fields: label, shown value, three "---" cells, an option list and a
// template list. Within the last two fields, options are separated by '|'.
TEST_F(Catalogue, RowTextsAndTheirOrder) {
    Shape r = rect(u"R"_s, -3, 2, 47.5, 12);
    r.ApplyUniformFill(cmyk(0, 100, 100, 0));
    setOutline(r, 0.2, cmyk(0, 0, 0, 100));
    const QString list = SelectSame::GetShpInfoList(r);
    // Rows are separated by NUL characters. A label is the text before a row's first TAB.
    const QStringList rows = list.split(QChar(0));
    QStringList labels;
    for (const QString& row : rows)
        labels << row.section(u'\t', 0, 0);
    // Common rows come first, then the separator row, then rows for the shape's own kind, such as
    // the corner radius row here.
    EXPECT_EQ(labels, (QStringList{u"CQL类型"_s, u"CDR类型"_s, u"宽"_s, u"高"_s, u"左X"_s, u"右X"_s, u"顶Y"_s, u"底Y"_s,
                                   u"角度"_s, u"填充类型"_s, u"均匀填充色"_s, u"轮廓类型"_s, u"轮廓色"_s, u"轮廓宽度"_s,
                                   u"随图缩放"_s, u"后台填充"_s, u"名称"_s, u"所有颜色"_s, u"透明度类型"_s,
                                   u"精确裁剪框"_s, u"QuorvillaSeperater"_s, u"角最大半径"_s}));
    // Both the option list and the template list begin with a placeholder entry, "---" and " ".
    // This keeps option i aligned with template i, three entries each here.
    EXPECT_EQ(rows[0], u"CQL类型\t矩形\t---\t---\t---|相同|不同\t |@type='rectangle'|@type<>'rectangle'"_s);
    EXPECT_EQ(rows[1], u"CDR类型\t矩形\t---\t---\t---|相同|不同\t |@com.type=1|@com.type<>1"_s);
    // Numeric rows offer six comparisons plus a tolerance. Templates hold the placeholder token
    // for the user's input, and the tolerance template embeds the shown value "050.5" as is.
    EXPECT_EQ(rows[2], u"宽\t050.5\t---\t---\t---|=|<>|>|>=|<|<=|容差\t |@width.value=QuorvillaX|"
                       u"@width.value<>QuorvillaX|@width.value>QuorvillaX|@width.value>=QuorvillaX|"
                       u"@width.value<QuorvillaX|@width.value<=QuorvillaX|(@width.value-050.5).abs<=QuorvillaX"_s);
    // The shown "-03" is embedded unchanged, so subtracting it yields "--03" in the tolerance
    // template.
    EXPECT_TRUE(rows[4].endsWith(u"|(@Left.value--03).abs<=QuorvillaX"_s)) << rows[4].toStdString();
    EXPECT_TRUE(rows[8].endsWith(u"@com.RotationAngle<=QuorvillaX|(@com.RotationAngle.value-00).abs<=QuorvillaX"_s));
    // The fill type row has a single "same" option that matches fill type code 1.
    EXPECT_EQ(rows[9], u"填充类型\t均匀填充\t---\t---\t---|相同\t |@com.fill.type=1"_s);
    const QString c = cmyk(0, 100, 100, 0).ToString();
    // Offers exact match on the colour's ToString text, fountains containing the colour, and
    // colour difference. The expected text is built with BuildColorQuery and
    // BuildColorToleranceQuery, so these rows follow those helpers.
    EXPECT_EQ(rows[10], u"均匀填充色\t"_s + c + u"\t---\t---\t---|相同|包含该色的渐变|色差\t |@com.fill.type=1 and "
                        u"@fill.Color.tostring='"_s + c + u"'|"_s + BuildColorQuery(cmyk(0, 100, 100, 0), u"Fountain"_s) +
                        u"|"_s + BuildColorToleranceQuery(cmyk(0, 100, 100, 0), true));
    // Width templates convert the outline width to millimetres. The last assertion of the test
    // checks that the document unit is millimetres too.
    EXPECT_EQ(rows[13], u"轮廓宽度\t0.2\t---\t---\t---|=|<>|>|>=|<|<=|容差\t |@outline.width.convert('mm').value="
                        u"QuorvillaX|@outline.width.convert('mm').value<>QuorvillaX|@outline.width.convert('mm').value>"
                        u"QuorvillaX|@outline.width.convert('mm').value>=QuorvillaX|@outline.width.convert('mm').value<"
                        u"QuorvillaX|@outline.width.convert('mm').value<=QuorvillaX|(@outline.width.convert('mm').value-"
                        u"0.2).abs<=QuorvillaX"_s);
    // Two options map to ScaleWithShape true and false, each with a space after '='.
    EXPECT_EQ(rows[14], u"随图缩放\t否\t---\t---\t---|随图缩放|轮廓恒宽\t |@com.outline.ScaleWithShape= true|"
                        u"@com.outline.ScaleWithShape= false"_s);
    // The name row offers "contains" and "equals"; both templates quote the placeholder token.
    EXPECT_EQ(rows[16], u"名称\tR\t---\t---\t---|包含内容|=\t |@com.name.tostring.contains('QuorvillaX')|"
                        u"@com.name=('QuorvillaX')"_s);
    // The all-colours row lists the fill colour, then the outline colour, joined by two spaces.
    EXPECT_EQ(rows[17].section(u'\t', 1), c + u"  "_s + cmyk(0, 0, 0, 100).ToString());
    EXPECT_EQ(rows[19], u"精确裁剪框\t无\t---\t---\t---|有|无\t |!@com.powerclip.IsNull|@com.powerclip.IsNull"_s);
    EXPECT_TRUE(rows[21].contains(u"|@com.Rectangle.MaxRadius>QuorvillaX|"_s));
    // Checked by substring only; the not-equal template here is preceded by a space.
    EXPECT_TRUE(rows[21].contains(u"=QuorvillaX| @com.Rectangle.MaxRadius<>QuorvillaX|@com"_s)) << rows[21].toStdString();
    EXPECT_EQ(doc.Unit(), draw::UnitMillimeter);
}

// Checks the option and template fields of rows for shapes of other kinds.
TEST_F(Catalogue, TypeRowTexts) {
    const QList<CatalogueRow> curve = catalogue(line(u"L"_s, 0, 0, 10, 5));
    // mid(4) drops the label, value and first two placeholder cells, leaving the last "---" cell
    // with the options, then the templates.
    EXPECT_EQ(rowOf(curve, u"封闭曲线"_s)->mid(4),
              (QStringList{u"---|封闭曲线|非封闭曲线"_s, u" |@com.curve.Closed = true| @com.curve.Closed = false"_s}));
    const QList<CatalogueRow> ellipse = catalogue(layer.CreateEllipse(0, 10, 10, 0));
    // An ellipse made without arc arguments matches on Ellipse.Type = 0.
    EXPECT_EQ(rowOf(ellipse, u"椭圆类型"_s)->value(5), u" |@com.Ellipse.Type = 0"_s);
    const QList<CatalogueRow> polygon = catalogue(layer.CreatePolygon(0, 10, 10, 0, 6, 0));
    EXPECT_EQ(rowOf(polygon, u"边数"_s)->mid(4), (QStringList{u"---|指定边数"_s, u" |@com.Polygon.Sides=QuorvillaX"_s}));
    const QList<CatalogueRow> text = catalogue(layer.CreateParagraphText(0, 10, 40, 0, u"x"_s, 0, 0, u"Arial"_s, 12));
    // The font row offers equal and not-equal, with the font name quoted in single quotes.
    EXPECT_EQ(rowOf(text, u"字体"_s)->value(5), u" |@com.Text.story.font='Arial'|!@com.Text.story.font='Arial'"_s);
    // Overflow has a single option, matching Overflow = true.
    EXPECT_EQ(rowOf(text, u"溢出"_s)->mid(4), (QStringList{u"---|文本溢出"_s, u" |@com.Text.Overflow = true"_s}));
    EXPECT_EQ(rowOf(text, u"内容"_s)->value(5), u" |@com.Text.story.text.tostring.contains('QuorvillaX')"_s);
    Shape extruded = rect(u"X"_s, 0, 0, 10, 10);
    addEffect(extruded, draw::EffectExtrude, 2);
    // The extrude type row offers has, has not and same. Only "same" embeds the shape's type code,
    // 2.
    EXPECT_EQ(rowOf(catalogue(extruded), u"立体化类型"_s)->mid(4),
              (QStringList{u"---|有|无|相同"_s, u" |!@com.Effects.ExtrudeEffect.IsNull|@com.Effects.ExtrudeEffect.IsNull|"
                                                u"!@com.Effects.ExtrudeEffect.IsNull and "
                                                u"@com.Effects.extrudeEffect.Extrude.Type=2"_s}));
}

// Single quotes inside a value are doubled in templates, so O'Font is written as 'O''Font'.
TEST_F(Catalogue, QuotesInTextsAreDoubledInTheirTemplates) {
    Shape text = layer.CreateArtisticText(0, 0, u"x"_s, 0, 0, u"O'Font"_s, 12);
    EXPECT_EQ(rowOf(catalogue(text), u"字体"_s)->value(5),
              u" |@com.Text.story.font='O''Font'|!@com.Text.story.font='O''Font'"_s);
    // A name with a TAB does not shift the grid's columns.
    Shape named = rect(u"a\tb"_s, 0, 0, 1, 1);
    // The name row keeps exactly six cells even though the name itself contains a TAB.
    EXPECT_EQ(rowOf(catalogue(named), u"名称"_s)->size(), 6);
}

TEST_F(Catalogue, NothingGivesAnEmptyList) {
    // A default-constructed Shape gives an empty string, not an empty set of rows.
    EXPECT_EQ(SelectSame::GetShpInfoList(Shape()), QString());
}

TEST_F(Catalogue, ReadingASpotColouredSampleLeavesItsColours) {
    draw::Color pantone;
    pantone.StringAssign(u"PANTONE,Spot 1,20,40,60,10,100"_s);
    Shape s = rect(u"P"_s, 0, 0, 10, 10);
    s.ApplyUniformFill(pantone);
    setOutline(s, 0.5, pantone);
    // The fill colour's text is captured before reading, so any change made by GetShpInfoList
    // shows up afterwards.
    const QString before = s.Fill().UniformColor().ToString();
    SelectSame::GetShpInfoList(s);
    // Reading the catalogue must leave the fill and outline colours with type 1 and the same text.
    EXPECT_EQ(s.Fill().UniformColor().Type(), 1);
    EXPECT_EQ(s.Fill().UniformColor().ToString(), before);
    EXPECT_EQ(s.Outline().Color().Type(), 1);
}

// A zero is inserted before a leading point, after an optional minus, even when letters follow the
// point. "5.", "050.5", "-" and the empty string come back unchanged.
TEST(CatalogueHelpers, FixLeadingDecimalPoint) {
    const std::pair<QString, QString> cases[] = {
        {u".5"_s, u"0.5"_s}, {u"-.5"_s, u"-0.5"_s}, {u"5."_s, u"5."_s}, {u""_s, u""_s},
        {u".abc"_s, u"0.abc"_s}, {u"050.5"_s, u"050.5"_s}, {u"-"_s, u"-"_s},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(FixLeadingDecimalPoint(in), out) << in.toStdString();
}

// Maps a label and its shown text back to the value used in queries. An unknown pair gives an
// empty string: a label with no mapping, a text not among the label's own names, or a label like
// the name row.
TEST(CatalogueHelpers, MapLabelToQueryValue) {
    const struct {
        QString label, text, value;
    } cases[] = {
        {u"CQL类型"_s, u"位图"_s, u"bitmap"_s},       {u"CQL类型"_s, u"斜角特效"_s, u"effect:plugin:Bevel"_s},
        {u"CDR类型"_s, u"eps对象"_s, u"27"_s},         {u"填充类型"_s, u"图样填充"_s, u"9"_s},
        {u"立体化类型"_s, u"前平行立体"_s, u"5"_s},     {u"轮廓图方向"_s, u"到中心轮廓"_s, u"2"_s},
        {u"阴影方向"_s, u"右阴影"_s, u"4"_s},          {u"轮廓类型"_s, u"增强轮廓"_s, u"2"_s},
        {u"透明度类型"_s, u"底纹透明度"_s, u"4"_s},     {u"色彩模式"_s, u"多通道专色"_s, u"10"_s},
        {u"垂直对齐"_s, u"上下对齐"_s, u"3"_s},        {u"水平对齐"_s, u"多种对齐"_s, u"6"_s},
        {u"多边形类型"_s, u"复杂星形"_s, u"2"_s},       {u"椭圆类型"_s, u"扇形"_s, u"2"_s},
        {u"宽"_s, u"矩形"_s, u""_s},                   {u"CQL类型"_s, u"rectangle"_s, u""_s},
        {u"名称"_s, u"0.5"_s, u""_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MapLabelToQueryValue(c.label, c.text), c.value) << c.label.toStdString() << c.text.toStdString();
}

} // namespace
