// 转CMYK, 转RGB, 转灰度 and the PowerClip bitmaps on small fixtures: which colours change,
// which stay, and how deep the conversions go.
#include "support/DrawDocumentFixture.h"

#include "automation/draw/Bitmap.h"
#include "automation/draw/Color.h"
#include "automation/draw/Document.h"
#include "automation/draw/Fill.h"
#include "automation/draw/Outline.h"
#include "automation/draw/PowerClip.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/Table.h"
#include "shapes/C_ColorMode.h"

#include <QImage>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;
using draw::Color;
using draw::ColorValue;

namespace {

// Wraps a ColorValue in a Color; the helpers below build one fill colour per model for the cases.
Color colour(const ColorValue& v) { return Color(v); }
Color rgb(int r, int g, int b) { return colour(ColorValue::rgb(r, g, b)); }
Color cmyk(int c, int m, int y, int k) { return colour(ColorValue::cmyk(c, m, y, k)); }
// A spot colour keeps its model as Pantone with CMYK values and a name; the name is what the RGB
// case looks at, since a colour whose text holds "RGB" counts as RGB already.
Color spot(const QString& name) {
    ColorValue v = ColorValue::cmyk(0, 93, 79, 0);
    v.model = draw::ColorPantone;
    v.name = name;
    return colour(v);
}
// Lab is set through LabAssign on an empty Color rather than through a ColorValue.
Color lab(int l, int a, int b) {
    Color c;
    c.LabAssign(l, a, b);
    return c;
}

class ColorModes : public DrawDocumentFixture {
protected:
    // A 10 × 10 rectangle at the origin with a uniform fill, so each case tests exactly one fill
    // colour.
    draw::Shape filled(const QString& name, const Color& fill) {
        draw::Shape s = rect(name, 0, 0, 10, 10);
        s.ApplyUniformFill(fill);
        return s;
    }
    // An 8 × 8 image filled grey over a 10 × 10 box; its QImage format sets the starting
    // Bitmap().Mode(), as the before column of BitmapsByMode records (Grayscale8 gives 2, RGB32
    // gives 4).
    draw::Shape bitmap(const QString& name, QImage::Format format) {
        QImage img(8, 8, format);
        img.fill(Qt::gray);
        draw::Shape s = layer.CreateBitmap(img, 0, 10, 10, 0);
        s.SetName(name);
        return s;
    }
};

TEST_F(ColorModes, UniformFillsByMode) {
    const struct {
        Color fill;
        QString mode;
        int model;
    } cases[] = {
        {rgb(255, 0, 0), u"CMYK"_s, draw::ColorCMYK},
        {spot(u"PANTONE 185 C"_s), u"CMYK"_s, draw::ColorCMYK},
        {lab(50, 20, -30), u"CMYK"_s, draw::ColorCMYK},
        {cmyk(0, 100, 100, 0), u"RGB"_s, draw::ColorRGB},
        // A colour whose text holds "RGB" is taken as RGB already.
        {spot(u"RGB Red"_s), u"RGB"_s, draw::ColorPantone},
        {rgb(10, 20, 30), u"Gray"_s, draw::ColorGray},
        {cmyk(0, 0, 0, 40), u"Gray"_s, draw::ColorGray},
    };
    // Each case makes a fresh shape and deletes it afterwards, so no case sees the previous case's
    // conversion.
    for (const auto& c : cases) {
        const draw::Shape s = filled(u"s"_s, c.fill);
        ConvertShapeColorMode(s, c.mode);
        EXPECT_EQ(s.Fill().UniformColor().Type(), c.model) << c.fill.ToString().toStdString() << ' '
                                                           << c.mode.toStdString();
        s.Delete();
    }
}

TEST_F(ColorModes, FountainStopsPatternsAndOutlines) {
    draw::Shape f = rect(u"fountain"_s, 0, 0, 10, 10);
    draw::FountainFill fountain = f.Fill().ApplyFountainFill(rgb(255, 0, 0), rgb(0, 0, 255));
    // The added stop gives the fountain a colour between its ends, so the conversion must reach
    // the stop list and not only the start and end colours.
    fountain.Colors().Add(rgb(0, 255, 0), 50);
    f.Outline().SetWidth(0.5);
    // The outline gets its own RGB colour so the check below shows that outlines are converted
    // along with fills.
    f.Outline().Color().RGBAssign(1, 2, 3);
    ConvertShapeColorMode(f, u"CMYK"_s);
    const draw::FountainFill after = f.Fill().Fountain();
    EXPECT_TRUE(after.StartColor().IsCMYK());
    EXPECT_TRUE(after.Colors().Item(1).Color().IsCMYK());
    EXPECT_TRUE(after.EndColor().IsCMYK());
    // Type 2 after converting shows the stops were recoloured in place instead of the fill being
    // replaced by a uniform one; type 9 plays the same part for the pattern below.
    EXPECT_EQ(f.Fill().Type(), 2); // still a fountain
    EXPECT_TRUE(f.Outline().Color().IsCMYK());

    draw::Shape p = rect(u"pattern"_s, 20, 0, 30, 10);
    p.Fill().ApplyPatternFill(cmyk(0, 0, 0, 100), cmyk(0, 0, 0, 0));
    ConvertShapeColorMode(p, u"RGB"_s);
    EXPECT_TRUE(p.Fill().Pattern().FrontColor().IsRGB());
    EXPECT_TRUE(p.Fill().Pattern().BackColor().IsRGB());
    EXPECT_EQ(p.Fill().Type(), 9);
}

TEST_F(ColorModes, ATableWhoseFirstCellHasNoFill) {
    const draw::Shape table = layer.CreateCustomShape(u"Table"_s, 0, 40, 40, 0, 2, 2);
    const QList<draw::Cell> cells = table.Custom().Cells().items();
    ASSERT_EQ(cells.size(), 4);
    // Cell 0 is left without a fill; the conversion must pass over it and still reach cells 1 to
    // 3.
    for (int i = 1; i < 4; ++i)
        cells[i].Fill().ApplyUniformFill(rgb(200, 10, 10));
    ConvertShapeColorMode(table, u"CMYK"_s);
    EXPECT_EQ(cells[0].Fill().Type(), 0); // no fill, still none
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(cells[i].Fill().UniformColor().IsCMYK()) << i;
}

TEST_F(ColorModes, BitmapsByMode) {
    const struct {
        QImage::Format format;
        QString mode;
        int before, after;
    } cases[] = {
        {QImage::Format_Grayscale8, u"Gray"_s, 2, 2},
        {QImage::Format_RGB32, u"Gray"_s, 4, 2},
        {QImage::Format_RGB32, u"CMYK"_s, 4, 5},
        {QImage::Format_RGB32, u"RGB"_s, 4, 4},
    };
    for (const auto& c : cases) {
        const draw::Shape b = bitmap(u"b"_s, c.format);
        ASSERT_EQ(b.Bitmap().Mode(), c.before);
        // The id is read before converting, because a converted bitmap is a new shape and the old
        // handle is not used again.
        const qint32 id = b.StaticID();
        ConvertShapeColorMode(b, c.mode);
        // The page's only bitmap is found by query, since the previous case deleted its result.
        const draw::Shape now = doc.ActivePage().Shapes().FindShape({.Name = u""_s, .Query = u"@type='bitmap'"_s});
        ASSERT_FALSE(now.IsNull());
        EXPECT_EQ(now.Bitmap().Mode(), c.after) << c.mode.toStdString();
        // Converted bitmaps are new shapes; the others are the same shape.
        EXPECT_EQ(now.StaticID() == id, c.before == c.after) << c.mode.toStdString();
        // Deleting the result keeps the next case's query from finding two bitmaps.
        now.Delete();
    }
    // Paletted and 16-colour bitmaps are always converted.
    for (int mode : {1, 3}) {
        const draw::Shape b = bitmap(u"b"_s, QImage::Format_RGB32);
        // SetImage forces mode 1 or 3 on the same image, and the Gray conversion must still end at
        // mode 2.
        draw::Bitmap(b.node()).SetImage(b.Bitmap().Image(), mode);
        ConvertShapeColorMode(b, u"Gray"_s);
        const draw::Shape now = doc.ActivePage().Shapes().FindShape({.Query = u"@type='bitmap'"_s});
        EXPECT_EQ(now.Bitmap().Mode(), 2) << mode;
        now.Delete();
    }
}

TEST_F(ColorModes, PowerClipsAtEveryDepthButNotGroups) {
    const draw::Shape outer = filled(u"outer"_s, rgb(0, 0, 255));
    const draw::Shape inner = rect(u"inner"_s, 1, 1, 9, 9);
    inner.ApplyUniformFill(rgb(0, 255, 0));
    const draw::Shape deepest = rect(u"deepest"_s, 2, 2, 8, 8);
    deepest.ApplyUniformFill(rgb(255, 0, 0));
    // The deepest rectangle goes into inner before inner goes into outer, giving two levels of
    // PowerClip below the converted shape.
    deepest.AddToPowerClip(inner);
    inner.AddToPowerClip(outer);
    ConvertShapeColorMode(outer, u"CMYK"_s);
    EXPECT_TRUE(outer.Fill().UniformColor().IsCMYK());
    EXPECT_TRUE(inner.Fill().UniformColor().IsCMYK());
    EXPECT_TRUE(deepest.Fill().UniformColor().IsCMYK());
    // Converting enters PowerClip edit mode to reach the contents; no PowerClip may stay active
    // afterwards.
    EXPECT_TRUE(doc.ActivePowerClip().IsNull()); // edit mode left

    const draw::Shape member = filled(u"member"_s, rgb(9, 9, 9));
    // A group is not descended into: its member keeps its RGB fill.
    const draw::Shape group = draw::ShapeRange({member}).Group();
    ConvertShapeColorMode(group, u"CMYK"_s);
    EXPECT_TRUE(member.Fill().UniformColor().IsRGB());
}

TEST_F(ColorModes, PowerClipBitmapsNestedAndAbsent) {
    const draw::Shape outer = rect(u"outer"_s, 0, 0, 50, 50);
    const draw::Shape inner = rect(u"inner"_s, 5, 5, 45, 45);
    const draw::Shape b1 = bitmap(u"b1"_s, QImage::Format_RGB32);
    const draw::Shape b2 = bitmap(u"b2"_s, QImage::Format_RGB32);
    b2.AddToPowerClip(inner);
    inner.AddToPowerClip(outer);
    // Outer holds one bitmap directly and one inside inner, so both levels of nesting are checked.
    b1.AddToPowerClip(outer);
    ConvertPowerClipBitmaps(outer, 2, false, false, 72, 1, true, false, 95);
    // Collects the modes of the bitmaps (type 5) directly inside a container's PowerClip; a bitmap
    // in a nested PowerClip is seen only when its own container is asked.
    auto modesIn = [](const draw::Shape& container) {
        QList<int> modes;
        for (const draw::Shape& s : container.PowerClip().Shapes().All().items())
            if (s.Type() == 5)
                modes << s.Bitmap().Mode();
        return modes;
    };
    EXPECT_EQ(modesIn(outer), QList<int>{2});
    EXPECT_EQ(modesIn(inner), QList<int>{2});
    EXPECT_TRUE(doc.ActivePowerClip().IsNull());

    const draw::Shape plain = rect(u"plain"_s, 100, 0, 110, 10);
    // A shape with no PowerClip must leave the undo list exactly as it was, with not even an empty
    // step.
    const QStringList undo = doc.UndoList();
    ConvertPowerClipBitmaps(plain, 2, false, false, 72, 1, true, false, 95);
    EXPECT_EQ(doc.UndoList(), undo);
}

} // namespace
