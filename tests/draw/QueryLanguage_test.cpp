// The query language over one fixture page: every query form the system writes, with the
// shapes it must find; syntax and name errors with their positions; Evaluate's texts.
#include "DrawTestSupport.h"

#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/EffectGroups.h"

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::test {
namespace {

// Builds one page that holds a shape of nearly every kind, colour model, fill, outline, layer and
// effect the query cases ask about. kCases names these shapes and expects each one to be there.
// The shapes are created in a fixed order, and a base range lists them in that order, so every
// expected list is checked against that order.
class QueryFixture : public DrawTest {
protected:
    // SetUp must finish before any test reads page, small or idR1. All three are assigned at its
    // end, after every shape exists.
    void SetUp() override {
        DrawTest::SetUp();
        // R1 is 10 wide and 20 tall, so its area is 200. Among top-level shapes, only R1 passes
        // the "(@width.value * @height.value - 0200).abs<=0" case.
        Shape r1 = rect(u"R1"_s, 10, 10, 20, 30);
        // R1 is the one shape in small with no fill, so the "@fill.type = 'none'" case over Small
        // finds only R1.
        r1.ApplyNoFill();
        Shape r2 = rect(u"R2"_s, 30, 10, 40, 20);
        r2.ApplyUniformFill(app.CreateRGBColor(255, 0, 0));
        // R2 is the only locked shape, and the "@com.Locked" cases depend on that. Its pure red
        // RGB fill is what the zero-tolerance RGB case matches.
        r2.SetLocked(true);
        // The ellipse's box runs from 50 to 60 each way, so it contains the point (55, 55) that
        // the two box-edge cases ask for. Among top-level shapes, E1 is the only one that does.
        Shape e1 = layer.CreateEllipse(50, 60, 60, 50);
        e1.SetName(u"E1"_s);
        e1.ApplyUniformFill(app.CreateCMYKColor(0, 100, 100, 0));
        e1.Outline().Color().RGBAssign(0, 255, 0);
        // P1 is a six-sided polygon whose box spans 0 to 10. In the touching cases it is the only
        // shape strictly inside x between -10 and 10 and y between -5 and 5.
        Shape p1 = layer.CreatePolygon(0, 10, 10, 0, 6);
        p1.SetName(u"P1"_s);
        // The cases expect this CMY colour's type to read as 'unknown' by name and as 4 by number.
        Color cmy;
        cmy.CMYAssign(10, 20, 30);
        p1.ApplyUniformFill(cmy);
        Shape ps = layer.CreatePerfectShape(u"arrow"_s, 100, 5, 110, 0);
        ps.SetName(u"PS"_s);
        Color hls;
        // The HSL cases read this colour back as hue 120, lightness 50 and saturation 100. So the
        // second argument here is lightness and the third is saturation.
        hls.HLSAssign(120, 50, 100);
        ps.ApplyUniformFill(hls);
        // The triangle has three nodes and is closed. These give it the only match for
        // "@com.curve.Nodes.Count=3" and for closed=true among top-level shapes.
        Curve tri = doc.CreateCurve();
        SubPath sp = tri.CreateSubPath(200, 0);
        sp.AppendLineSegment(210, 0);
        sp.AppendLineSegment(205, 10);
        sp.SetClosed(true);
        Shape c1 = layer.CreateCurve(tri);
        c1.SetName(u"C1"_s);
        Color hsb;
        hsb.HSBAssign(200, 50, 80);
        c1.ApplyUniformFill(hsb);
        // C2 has zero height. It and the guideline are the two shapes the width-or-height-is-zero
        // cases expect.
        Shape c2 = layer.CreateLineSegment(0, 40, 10, 40);
        c2.SetName(u"C2"_s);
        // TA's font 黑体 and size 8 are what the story font and size cases match. The cases also
        // expect TA to be the only shape in small with no outline.
        Shape ta = layer.CreateArtisticText(0, 100, u"Hello"_s, 0, 134, u"黑体"_s, 8);
        ta.SetName(u"TA"_s);
        Shape tp = layer.CreateParagraphText(0, 200, 50, 150, u"Para"_s, 0, 134, u"宋体"_s, 10);
        tp.SetName(u"TP"_s);
        // The cases expect Fill.fountain.Colors.count to read 1 for F1. EvaluateTexts expects
        // foreach over the same colours to produce three texts: the two end colours and the one
        // added at 50.
        Shape f1 = rect(u"F1"_s, 300, 0, 310, 10);
        FountainFill ff = f1.Fill().ApplyFountainFill(app.CreateCMYKColor(0, 100, 100, 0), app.CreateCMYKColor(0, 0, 0, 0));
        ff.Colors().Add(app.CreateCMYKColor(100, 0, 0, 0), 50);
        // The pattern's front colour is blue RGB and its back colour is grey 128. The pattern
        // cases test each side through frontcolor and backcolor.
        Shape pt = rect(u"PT"_s, 320, 0, 330, 10);
        Color grey;
        grey.GrayAssign(128);
        pt.Fill().ApplyPatternFill(app.CreateRGBColor(0, 0, 255), grey);
        // The group G covers x 400–430 and y 400–410. A top-level search sees only G; a recursive
        // search also reaches GA and GB.
        Shape ga = rect(u"GA"_s, 400, 400, 410, 410), gb = rect(u"GB"_s, 420, 400, 430, 410);
        ShapeRange gr;
        gr.Add(ga);
        gr.Add(gb);
        Shape g = gr.Group();
        g.SetName(u"G"_s);
        // PC is the only shape with a PowerClip. The ellipse placed inside it is reached only
        // through that clip.
        Shape pc = rect(u"PC"_s, 500, 500, 600, 600);
        Shape pcc = layer.CreateEllipse(520, 580, 580, 520);
        pcc.SetName(u"PCc"_s);
        pcc.AddToPowerClip(pc);
        // The 2×2 table's cell text shapes are named cell followed by column and row. The
        // recursive text case finds them in the page's own order, not in the order this loop names
        // them.
        Shape tb = layer.CreateCustomShape(u"Table"_s, 700, 700, 720, 680, 2, 2);
        tb.SetName(u"TB"_s);
        for (int c = 1; c <= 2; ++c)
            for (int r = 1; r <= 2; ++r) tb.Custom().Cell(c, r).TextShape().SetName(u"cell%1%2"_s.arg(c).arg(r));
        // 100 pixels across a 10 mm box is 100 / 0.3937 in, which is 254 pixels per inch. This is
        // the ResolutionX the bitmap case expects.
        QImage img(100, 100, QImage::Format_RGB32);
        img.fill(Qt::white);
        Shape bm = layer.CreateBitmap(img, 800, 810, 810, 800);
        bm.SetName(u"BM"_s);
        // The cases expect dash style 1 to read as 'dot-dash'. The grey fill makes DD the one
        // uniform grayscale match at gray 128.
        Shape dd = rect(u"DD"_s, 850, 0, 860, 10);
        dd.Outline().SetDashStyle(1);
        dd.ApplyUniformFill(grey);
        // TOUCH's left edge lies on the line x = 10 of the touching region. The touching cases
        // expect it to be left out, because a shape on the border does not count.
        Shape touch = rect(u"TOUCH"_s, 10, 0, 20, 5);
        Color yiq;
        yiq.YIQAssign(100, 120, 130);
        touch.ApplyUniformFill(yiq);
        Shape lb = rect(u"LB"_s, 870, 0, 880, 10);
        Color lab;
        lab.LabAssign(50, -5, 20);
        // The Lab value is written back through setValue before it is applied. Both the exact Lab
        // case and the tolerance Lab case still expect 50, -5 and 20.
        lab.setValue(lab.value());
        lb.ApplyUniformFill(lab);
        // SYsrc is turned into a symbol instance named SY. SY is the only shape the
        // "@type='symbol'" case finds.
        Shape sysrc = rect(u"SYsrc"_s, 890, 0, 900, 10);
        ShapeRange syr;
        syr.Add(sysrc);
        Shape sy = syr.ConvertToSymbol(u"star"_s);
        sy.SetName(u"SY"_s);
        // A contour effect controlled by R2.
        {
            // This builds the contour through internal nodes inside a ChangeScope on the document
            // node. The part's rect starts at (29, 9) and is 12 across, so it reaches one unit
            // past R2's box of 30–40 by 10–20 on every side.
            internal::DocNode* d = doc.node().get();
            internal::ChangeScope scope(d, u"Contour"_s);
            auto part = internal::newShape(d, internal::TypeRectangle);
            part->d.name = u"CTpart"_s;
            part->d.rect = QRectF(29, 9, 12, 12);
            // makeEffectGroup gets R2's node as its first shape. This is why the effect cases find
            // R2 with an effect count above 0, while a recursive "@type='contour'" search finds
            // the group CT.
            auto grp = internal::makeEffectGroup(d, r2.node(), EffectContour, 1, {part});
            grp->d.name = u"CT"_s;
        }
        // The guideline through y = 50 is on a special master layer. It reads as zero height and
        // wider than 150, so it appears in the layer, size and guideline cases.
        Shape gl = layer.CreateGuideAngle(0, 50, 0);
        gl.SetName(u"GL"_s);
        // DK sits on the desktop layer with its left edge at -100. This is the left edge of the
        // whole page, which LargeRangesFindWhatAScanFinds checks.
        Shape dk = doc.ActivePage().DesktopLayer().CreateRectangle(-100, 10, -90, 0);
        dk.SetName(u"DK"_s);
        // HD is the only shape on a layer that is not visible. It also carries the only named
        // Pantone colour, whose CMYK channels the Pantone cases match.
        Layer hidden = doc.ActivePage().CreateLayer(u"Hidden"_s);
        hidden.SetVisible(false);
        Shape hd = hidden.CreateRectangle(900, 10, 910, 0);
        hd.SetName(u"HD"_s);
        Color pantone;
        ColorValue pv = ColorValue::cmyk(0, 93, 79, 0);
        pv.model = ColorPantone;
        pv.name = u"PANTONE 185 C"_s;
        pantone.setValue(pv);
        hd.ApplyUniformFill(pantone);
        // NP's layer is the one layer that is not printable, apart from the guideline's. Its fill
        // is the registration colour with all four channels at 100.
        Layer noPrint = doc.ActivePage().CreateLayer(u"NoPrint"_s);
        noPrint.SetPrintable(false);
        Shape np = noPrint.CreateRectangle(920, 10, 930, 0);
        np.SetName(u"NP"_s);
        Color reg;
        ColorValue rv = ColorValue::cmyk(100, 100, 100, 100);
        rv.model = ColorRegistration;
        reg.setValue(rv);
        np.ApplyUniformFill(reg);

        // small holds six shapes in this order: R1, R2, E1, F1, PT, TA. Every Small case's
        // expected list follows this order.
        page = doc.ActivePage();
        small = ShapeRange();
        for (const Shape& s : {r1, r2, e1, f1, pt, ta}) small.Add(s);
        // This keeps R1's static ID so the StaticId test can write it into query texts as a
        // number.
        idR1 = r1.StaticID();
    }

    Page page;
    ShapeRange small;
    qint32 idR1 = 0;
};

// Top searches only the page's top-level shapes. Rec searches recursively into groups, clips,
// tables and effects. Small searches only the fixed six-shape range.
enum Base { Top, Rec, Small };

struct Case {
    const char16_t* query;
    Base base;
    // The expected list is compared as a set. inOrder rearranges it into the base's order before
    // the check.
    QStringList expected; // as a set; the order must be the base's own order
};

// The base's shapes in its own order, recursive where asked.
ShapeRange baseRange(const Page& page, const ShapeRange& small, Base base) {
    // The Small range is returned as it is. The other two bases ask the page with no query, so the
    // order is the one a query search would keep.
    if (base == Small) return small;
    return page.Shapes().FindShapes({.Recursive = base == Rec});
}

// Keeps the names of all that appear in wanted, in all's order. A wanted name the base lacks is
// dropped silently, so the count check in the test is what catches it.
QStringList inOrder(const ShapeRange& all, const QStringList& wanted) {
    QStringList out;
    for (const QString& n : names(all))
        if (wanted.contains(n)) out << n;
    return out;
}

// Each case holds a query text, the base it runs on and the names it must find. Leading zeros,
// doubled minus signs and mixed case in names are used on purpose.
const Case kCases[] = {
    // Texts, PowerClips, symbols.
    {u"@type='text:artistic' or @type='text:paragraph'", Rec, {u"TA"_s, u"TP"_s, u"cell11"_s, u"cell21"_s, u"cell12"_s, u"cell22"_s}},
    {u"@Type='text:artistic' or @type='text:paragraph'", Top, {u"TA"_s, u"TP"_s}},
    {u"!@com.powerclip.IsNull", Top, {u"PC"_s}},
    {u"@type='symbol'", Rec, {u"SY"_s}},
    // Box edges with leading zeros and doubled minus signs.
    {u"(@left.value-030).abs<=0.01", Top, {u"R2"_s}},
    {u"(@left.value--0100).abs<=0.01", Top, {u"DK"_s}},
    {u"(@top.value-030).abs<=0.01", Top, {u"R1"_s}},
    {u"(@right.value-040).abs<=0.01", Top, {u"R2"_s}},
    {u"(@bottom.value-0400).abs<=0.01", Top, {u"G"_s}},
    {u"@top.value>=045 and @left.value<=012", Top, {u"GL"_s, u"TA"_s, u"TP"_s}},
    {u"@width.value * @height.value> 0150", Top, {u"R1"_s, u"TP"_s, u"G"_s, u"PC"_s, u"TB"_s}},
    {u"(@width.value * @height.value - 0200).abs<=0", Top, {u"R1"_s}},
    // Touching: a shape on the border does not count; "--" and "+" forms agree.
    {u"!(@bottom.value-05>=0 or @top.value+05<=0 or  @right.value+010<=0 or @left.value-010>=0)", Top, {u"P1"_s}},
    {u"!(@bottom.value-05>=0 or @top.value--05<=0 or  @right.value--010<=0 or @left.value-010>=0)", Top, {u"P1"_s}},
    {u"!(@bottom.value-05>=0 or @top.value- -05<=0 or  @right.value- -010<=0 or @left.value-010>=0)", Top, {u"P1"_s}},
    // Inside (borders included), by centre, containment.
    {u"@bottom.value-0400>=0 and  @top.value-0410<=0 and @right.value-0430<=0 and @left.value-0400>=0", Top, {u"G"_s}},
    {u"@bottom.value-0400>=0 and  @top.value-0410<=0 and @right.value-0430<=0 and @left.value-0400>=0", Rec, {u"G"_s, u"GA"_s, u"GB"_s}},
    {u"@centery.value-0395>=0 and  @centery.value-0415<=0 and @centerx.value-0435<=0 and @centerx.value-0395>=0", Top, {u"G"_s}},
    {u"@centerx.value- -0110>=0 and @centerx.value- -080<=0", Top, {u"DK"_s}},
    {u"@bottom.value-0510<=0 and  @top.value-0590>=0 and @right.value-0590>=0 and @left.value-0510<=0", Rec, {u"PC"_s}},
    // Layers, locks, sizes, guidelines.
    {u"@com.Layer.Master = true", Top, {u"GL"_s, u"DK"_s}},
    {u"@com.Layer.IsSpecialLayer = true or  @com.Layer.visible = False", Top, {u"GL"_s, u"DK"_s, u"HD"_s}},
    {u"@com.layer.IsSpecialLayer", Rec, {u"GL"_s, u"DK"_s}},
    {u"@com.Layer.Printable= false", Rec, {u"GL"_s, u"NP"_s}},
    {u"@com.Locked = true", Top, {u"R2"_s}},
    {u"@com.Locked = 1", Rec, {u"R2"_s}},
    {u"@width.value=0 or @height.value=0", Top, {u"GL"_s, u"C2"_s}},
    {u"@width={0 mm} or @height={0 mm}", Rec, {u"GL"_s, u"C2"_s}},
    {u"@height.value <= 01", Top, {u"GL"_s, u"C2"_s}},
    {u"@width.value> 0150 or @height.value> 0150", Rec, {u"GL"_s}},
    {u"@Type = 'guideline'", Top, {u"GL"_s}},
    // Colour queries, exact and with tolerance, every model.
    {u"@outline.color[.type ='rgb' and .rgb.r=0 and .rgb.g =255 and .rgb.b =0]", Top, {u"E1"_s}},
    {u"@outline.color[.type=5 and .rgbRed=0 and .rgbGreen =255 and .rgbBlue =0]", Top, {u"E1"_s}},
    {u"@fill.color[.type ='cmyk' and .cmyk.c=0 and .cmyk.m =100 and .cmyk.y =100 and .cmyk.k= 0]", Rec, {u"E1"_s}},
    {u"@fill.color[.type=2 and .cmykcyan=0 and .cmykmagenta =100 and .cmykyellow =100 and .cmykblack =0]", Top, {u"E1"_s}},
    {u"@Fill.fountain.Colors.filter($item[.type ='cmyk' and .cmyk.c=0 and .cmyk.m =100 and .cmyk.y =100 and .cmyk.k= 0]).count>0", Top, {u"F1"_s}},
    {u"@Fill.fountain.Colors.filter($item[.type ='cmyk' and .cmyk.c=100 and .cmyk.m =0 and .cmyk.y =0 and .cmyk.k= 0]).count>0", Top, {u"F1"_s}},
    {u"@Fill.fountain.Colors.filter($item.gray=128 and $item.type='grayscale').count>0", Top, {}},
    {u"@com.fill.pattern.frontcolor[.type ='rgb' and .rgb.r=0 and .rgb.g =0 and .rgb.b =255] or @com.fill.pattern.backcolor[.type ='rgb' and .rgb.r=0 and .rgb.g =0 and .rgb.b =255]", Top, {u"PT"_s}},
    {u"@com.fill.pattern.frontcolor[.type=9 and .gray=128]or @com.fill.pattern.backcolor[.type='grayscale' and .gray=128]", Top, {u"PT"_s}},
    {u"@fill.color[.type='grayscale' and .gray=128]", Top, {u"DD"_s}},
    {u"@fill.color[.type ='unknown' and .cmy.c=10 and .cmy.m =20 and .cmy.y =30]", Top, {u"P1"_s}},
    {u"@fill.color[.type=4 and .cmycyan=10 and .cmymagenta =20 and .cmyyellow =30]", Top, {u"P1"_s}},
    {u"@fill.color[.type ='hsl' and .hsl.h=120 and .hsl.s =100 and .hsl.l =50]", Top, {u"PS"_s}},
    {u"@fill.color[.type=7 and .HLSHue=120 and .HLSLightness =50 and .HLSSaturation =100]", Top, {u"PS"_s}},
    {u"@fill.color[.type ='hsb' and .hsb.h=200 and .hsb.s =50 and .hsb.b =80]", Top, {u"C1"_s}},
    {u"@fill.color[.type=6 and .HSBHue=200 and .HSBBrightness =80 and .HSBSaturation =50]", Top, {u"C1"_s}},
    {u"@fill.color[.type ='yiq255' and .yiq.y=100 and .yiq.i =120 and .yiq.q=130]", Top, {u"TOUCH"_s}},
    {u"@fill.color[.type=11 and .YIQLuminanceY=100 and .YIQChromaI =120 and .YIQChromaQ =130]", Top, {u"TOUCH"_s}},
    {u"@fill.color[.type ='lab' and .lab.l=50 and .lab.a =-5 and .lab.b =20]", Top, {u"LB"_s}},
    {u"@fill.color[.type=12 and .LabLuminance=50 and .LabComponentA =-5 and .LabComponentB =20]", Top, {u"LB"_s}},
    {u"@fill.color[.type ='lab' and (.lab.l-50).abs<= 1 and (.lab.a--5).abs<= 1 and (.lab.b-20 ).abs<= 1 ]", Top, {u"LB"_s}},
    {u"@fill.color[.type ='rgb' and (.rgb.r-255).abs<= 0 and (.rgb.g -0).abs<= 0 and (.rgb.b-0).abs<= 0 ]", Top, {u"R2"_s}},
    {u"@fill.color[.type ='pantone' and .cmyk.c=0 and .cmyk.m =93 and .cmyk.y =79 and .cmyk.k= 0]", Top, {u"HD"_s}},
    {u"@fill.color[.type=1 and .cmykcyan=0 and .cmykmagenta =93 and .cmykyellow =79 and .cmykblack =0]", Top, {u"HD"_s}},
    {u"@fill.color[.type ='registration' and .cmyk.c=100 and .cmyk.m =100 and .cmyk.y =100 and .cmyk.k= 100]", Top, {u"NP"_s}},
    // Fill and outline kinds.
    {u"@type='plugin:Table'", Top, {u"TB"_s}},
    {u"@type='plugin:table'", Rec, {u"TB"_s}},
    {u"@fill.type = 'none'", Small, {u"R1"_s}},
    {u"@outline.type='none'", Small, {u"TA"_s}},
    {u"@outline[.type = 'solid' or .type = 'dot-dash' or .type = 'enhanced']", Small, {u"R1"_s, u"R2"_s, u"E1"_s, u"F1"_s, u"PT"_s}},
    {u"@outline.type='dot-dash'", Top, {u"DD"_s}},
    {u"@Fill.Type='pattern'", Rec, {u"PT"_s}},
    {u"@fill.type='fountain'", Rec, {u"F1"_s}},
    {u"@fill.type='Fountain'", Rec, {u"F1"_s}},
    {u"@fill.type='uniform'", Small, {u"R2"_s, u"E1"_s, u"TA"_s}},
    {u"@com.fill.fountain.colors.count=1", Rec, {u"F1"_s}},
    {u"@com.canhavefill='true'", Small, {u"R1"_s, u"R2"_s, u"E1"_s, u"F1"_s, u"PT"_s, u"TA"_s}},
    {u"@com.Fill.Type=2 and  @com.Fill.Fountain.Type=1 and  @com.Fill.Fountain.angle<>45.", Rec, {u"F1"_s}},
    {u"@com.Fill.Type=2 and  @com.Fill.Fountain.Type<>2", Rec, {u"F1"_s}},
    {u"@left.value<=55 and @right.value>=55 and @top.value>=55 and @bottom.value<=55", Top, {u"E1"_s}},
    {u"@left.value<=5.5e1 and @right.value>=5.5E+1 and @top.value>=55 and @bottom.value<=55", Top, {u"E1"_s}},
    {u"@type='curve' or @type='rectangle' or @type='ellipse' or @type='polygon' or @type='perfectshape' or @type='connector'", Small, {u"R1"_s, u"R2"_s, u"E1"_s, u"F1"_s, u"PT"_s}},
    // The select-same catalogue.
    {u"@com.type=1", Small, {u"R1"_s, u"R2"_s, u"F1"_s, u"PT"_s}},
    {u"@com.type<>1", Small, {u"E1"_s, u"TA"_s}},
    {u"@type<>'rectangle'", Small, {u"E1"_s, u"TA"_s}},
    {u"'RECTANGLE'=@type", Small, {u"R1"_s, u"R2"_s, u"F1"_s, u"PT"_s}},
    {u"'f' < @type and @type < 'Text:b'", Small, {u"R1"_s, u"R2"_s, u"F1"_s, u"PT"_s, u"TA"_s}},
    {u"@com.effects.count>0", Top, {u"R2"_s}},
    {u"@com.Effects.Count > 0", Top, {u"R2"_s}},
    {u"!@com.Effects.ContourEffect.IsNull and @com.Effects.ContourEffect.contour.direction=1", Top, {u"R2"_s}},
    {u"@type='contour' or @type='extrude' or @type='Blend' or @type='dropshadow'", Rec, {u"CT"_s}},
    {u"@com.Effects.ExtrudeEffect.IsNull", Small, {u"R1"_s, u"R2"_s, u"E1"_s, u"F1"_s, u"PT"_s, u"TA"_s}},
    {u"!@com.Effects.BlendEffects.IsNull", Top, {}},
    {u"@outline.width.convert('mm').value>0.1", Small, {u"R1"_s, u"R2"_s, u"E1"_s, u"F1"_s, u"PT"_s}},
    {u"(@width.value-010).abs<=0.001", Small, {u"R1"_s, u"R2"_s, u"E1"_s, u"F1"_s, u"PT"_s}},
    {u"@com.name.tostring.contains('R')", Small, {u"R1"_s, u"R2"_s}},
    {u"@com.name.tostring.contains('r')", Small, {}},
    {u"@com.name=('E1')", Small, {u"E1"_s}},
    {u"@com.name='e1'", Small, {u"E1"_s}},
    {u"@com.Text.story.font='黑体'", Small, {u"TA"_s}},
    {u"!@com.Text.story.font='黑体'", Small, {u"R1"_s, u"R2"_s, u"E1"_s, u"F1"_s, u"PT"_s}},
    {u"@com.Text.story.text.tostring.contains('ell')", Top, {u"TA"_s}},
    {u"@com.Text.story.size=8", Top, {u"TA"_s}},
    {u"@com.Bitmap.Mode=4", Top, {u"BM"_s}},
    {u"@com.Bitmap.ResolutionX=254", Top, {u"BM"_s}},
    {u"@type='bitmap' and @com.bitmap.ExternallyLinked =false", Rec, {u"BM"_s}},
    {u"@type='bitmap' and @com.bitmap.ExternallyLinked =true", Rec, {}},
    {u"@com.Polygon.Sides=6", Top, {u"P1"_s}},
    {u"@com.Ellipse.Type = 0", Top, {u"E1"_s}},
    {u"@type='rectangle' and @com.Rectangle.MaxRadius<>5", Small, {}},
    {u"@type='rectangle' and @width.value=010 and @com.Rectangle.MaxRadius>4", Small, {u"R1"_s, u"R2"_s, u"F1"_s, u"PT"_s}},
    {u"@com.curve.Closed = true", Top, {u"C1"_s}},
    {u" @com.curve.Closed = false", Top, {u"C2"_s}},
    {u"@com.curve.Nodes.Count=3", Top, {u"C1"_s}},
    {u"@com.shapes.count=2", Top, {u"G"_s}},
    {u"@com.Text.Overflow = true", Top, {}},
    {u"@type='rectangle'or  @type='polygon' or @type='ellipse' or @type='Perfectshape' or (@type='curve' and @com.curve.closed =true)", Small, {u"R1"_s, u"R2"_s, u"E1"_s, u"F1"_s, u"PT"_s}},
    {u"!( @Type='curve' or @Type='rectangle' or @Type='ellipse' or @Type='polygon' or @type='Perfectshape')", Small, {u"TA"_s}},
    {u"@type='bitmap' or @type='group'", Top, {u"G"_s, u"BM"_s}},
    {u"not @com.powerclip = null", Rec, {u"PC"_s}},
    {u"@com.outline.width>00.2", Small, {}},
    {u"@com.outline.width<=0", Small, {u"TA"_s}},
    {u"@type='curve' and @com.curve.closed= true", Rec, {u"C1"_s}},
    {u"@type='curve' and @com.curve.closed= false", Top, {u"C2"_s}},
    // Tables and texts of subsystem 5.
    {u"(@type='text:artistic' or @type='text:paragraph') and (@com.ParentGroup = null or @com.ParentGroup.Type <> 21)", Rec, {u"TA"_s, u"TP"_s}},
    {u"@type='plugin:table' and (@com.ParentGroup = null or @com.ParentGroup.Type <> 21)", Rec, {u"TB"_s}},
    {u"(@type='text:artistic' or @type='text:paragraph') and  !@com.Text.Story.Text.Trim.empty", Rec, {u"TA"_s, u"TP"_s}},
    {u"@type='text:paragraph' and not(@com.Text.Story.Characters.Count=1 and @com.Text.Story= '')", Rec, {u"TP"_s}},
    {u"@com.type=6 and not(@com.Text.Story.Characters.Count=1 and @com.Text.Story= '')", Rec, {u"TA"_s, u"TP"_s}},
    {u"@type='ellipse'  or @type= 'perfectshape' or @type= 'rectangle' or @type= 'polygon'or (@type='curve' and @com.curve.closed= true)", Small, {u"R1"_s, u"R2"_s, u"E1"_s, u"F1"_s, u"PT"_s}},
    {u"@type='curve' or @type='text:artistic' or @type='text:paragraph'or @type='Rectangle' or @type='Ellipse'", Small, {u"R1"_s, u"R2"_s, u"E1"_s, u"F1"_s, u"PT"_s, u"TA"_s}},
    {u"", Small, {u"R1"_s, u"R2"_s, u"E1"_s, u"F1"_s, u"PT"_s, u"TA"_s}},
    {u"@type= 'text:paragraph'  or @type= 'text:artistic'  or @type= 'plugin:Table'   or @type= 'extrude'  or @type= 'ellipse'", Top, {u"E1"_s, u"TA"_s, u"TP"_s, u"TB"_s}},
};

// The test is run once for each index into kCases, so a failure names the case.
class QueryCases : public QueryFixture, public ::testing::WithParamInterface<int> {};

TEST_P(QueryCases, FindsExactlyTheExpectedShapesInRangeOrder) {
    const Case& c = kCases[GetParam()];
    const QString query = QString::fromUtf16(c.query);
    const ShapeRange base = baseRange(page, small, c.base);
    // Small cases search the range itself without recursion. Top and Rec search the page's shapes,
    // with recursion chosen by the base.
    const ShapeRange found = c.base == Small ? small.FindShapes({.Recursive = false, .Query = query})
                                             : page.Shapes().FindShapes({.Recursive = c.base == Rec, .Query = query});
    // This checks both the order and the set of names. Since names are unique in the fixture, a
    // missing or extra match changes the list.
    EXPECT_EQ(names(found), inOrder(base, c.expected)) << qPrintable(query);
    EXPECT_EQ(found.Count(), c.expected.size()) << qPrintable(query);
    // FindShape answers the first of them.
    const Shape first = c.base == Small ? small.FindShape({.Query = query})
                                        : page.Shapes().FindShape({.Recursive = c.base == Rec, .Query = query});
    // With no match, FindShape must give a null shape. Otherwise it must give the first shape that
    // FindShapes found (Shapes is indexed from 1).
    if (found.Count() == 0) EXPECT_TRUE(first.IsNull());
    else EXPECT_EQ(first, found.Shapes(1));
}

INSTANTIATE_TEST_SUITE_P(Inventory, QueryCases, ::testing::Range(0, int(std::size(kCases))));

// Large ranges answer box queries from a grid: every case must find what a plain scan of
// the same range finds, also after shapes left the range and after one moved.
TEST_F(QueryFixture, LargeRangesFindWhatAScanFinds) {
    // The page's top-level shapes plus 400 rectangles, each 0.5 wide, running from x 1000 to
    // 1399.5. This makes the range large enough to be answered from the grid.
    ShapeRange big = page.Shapes().All();
    for (int i = 0; i < 400; ++i) big.Add(layer.CreateRectangle(1000 + i, 2, 1000.5 + i, 1));
    // For each case, compares FindShapes with a plain scan that calls Matches on each shape in
    // range order, and compares FindShape with the scan's first shape.
    auto check = [&](const char* when) {
        for (const Case& c : kCases) {
            const Query q = Query::Compile(QString::fromUtf16(c.query));
            ShapeRange scanned;
            for (const Shape& s : big.items())
                if (q.Matches(s)) scanned.Add(s);
            const ShapeRange found = big.FindShapes({.Query = QString::fromUtf16(c.query)});
            EXPECT_EQ(found.items(), scanned.items()) << when << ": " << qPrintable(QString::fromUtf16(c.query));
            const Shape first = big.FindShape({.Query = QString::fromUtf16(c.query)});
            EXPECT_EQ(first, scanned.FirstShape()) << when;
        }
    };
    check("fresh");
    ShapeRange gone;
    gone.Add(page.Shapes().FindShape({.Name = u"R2"_s}));
    gone.Add(page.Shapes().FindShape({.Name = u"P1"_s}));
    // Removing R2 and P1 checks that shapes which left the range are no longer answered by the
    // grid.
    big.RemoveRange(gone);
    check("after RemoveRange");
    // E1's box moves from 50–60 to 0–10 each way. A box query answered from stale grid cells would
    // then disagree with the scan.
    page.Shapes().FindShape({.Name = u"E1"_s}).Move(-50, -50);
    check("after a move");
    // -100 is DK's left edge. Moving DK by -10 must take the range's left edge to -110 with no
    // further call on the range.
    EXPECT_DOUBLE_EQ(big.LeftX(), -100);
    page.Shapes().FindShape({.Name = u"DK"_s}).Move(-10, 0);
    EXPECT_DOUBLE_EQ(big.LeftX(), -110); // the joint box follows the geometry
}

// The static ID matches as a number and as quoted text. Negating the query over small leaves the
// other five shapes.
TEST_F(QueryFixture, StaticIdQueriesAndNumericTextComparison) {
    const QString id = QString::number(idR1);
    EXPECT_EQ(names(page.Shapes().FindShapes({.Recursive = true, .Query = u"@com.Staticid="_s + id})), QStringList{u"R1"_s});
    EXPECT_EQ(names(page.Shapes().FindShapes({.Query = u"@com.staticid ="_s + id})), QStringList{u"R1"_s});
    EXPECT_EQ(names(small.FindShapes({.Query = u"@com.staticid= '"_s + id + u"'"_s})), QStringList{u"R1"_s});
    EXPECT_EQ(small.FindShapes({.Query = u"not @com.staticid="_s + id}).Count(), 5);
}

TEST_F(QueryFixture, ParentGroupQueriesOnAGroupRange) {
    ShapeRange g = page.Shapes().FindShapes({.Name = u"G"_s});
    // The expected order of the inner shapes is GB before GA, the reverse of how they were added
    // to the group.
    EXPECT_EQ(names(g.FindShapes({.Recursive = true, .Query = u"!@com.ParentGroup = null"_s})), (QStringList{u"GB"_s, u"GA"_s}));
    EXPECT_EQ(names(g.FindShapes({.Recursive = true, .Query = u"@com.ParentGroup = null"_s})), QStringList{u"G"_s});
    EXPECT_EQ(names(g.FindShapes({.Recursive = true, .Query = u"not @com.ParentGroup = null"_s})), (QStringList{u"GB"_s, u"GA"_s}));
}

TEST_F(QueryFixture, DocumentUnitGovernsValue) {
    doc.SetUnit(UnitInch);
    // In inches, R1's width of 10 mm reads as 0.3937 and its height of 20 mm as about 0.787. The
    // other shapes in small are 10 tall, which reads as 0.3937, so only R1 passes the 0.7 limit.
    EXPECT_EQ(names(small.FindShapes({.Query = u"(@width.value-0.3937).abs<0.0001 and @height.value>0.7"_s})), QStringList{u"R1"_s});
    // A dimension literal carries its own unit.
    EXPECT_EQ(names(small.FindShapes({.Query = u"@width={1 cm} and @height={20 mm}"_s})), QStringList{u"R1"_s});
}

// position is the 0-based index into the query text where the error is reported. For example,
// "@type=" ends at 6 because the value after "=" is missing.
struct ErrorCase {
    const char16_t* query;
    int position;
};

// For a bad name the position points at the name, not at the start of the path. For example,
// "@com.Bogus" reports 5, which is where "Bogus" begins.
const ErrorCase kErrors[] = {
    {u"@type=", 6},
    {u"@bogus=1", 0},
    {u"@com.Bogus = 1", 5},
    {u"@type='abc", 6},
    {u"(@left.value", 12},
    {u"@type='x' and", 13},
    {u"@width = {5 parsec}", 9},
    {u"$item.gray=1", 0},
    {u"@left.value # 3", 12},
    {u"@fill.color.bogus", 12},
    {u"@com.name.contains()", 10},
    {u"@left.value 3", 12},
    {u"@com.Layer.Master = true)", 24},
    {u"@type='a' * 2", 10},
};

TEST_F(QueryFixture, ErrorsCarryThePosition) {
    for (const auto& e : kErrors) {
        const QString q = QString::fromUtf16(e.query);
        try {
            page.Shapes().FindShapes({.Query = q});
            ADD_FAILURE() << "no error for " << qPrintable(q);
        } catch (const HostError& err) {
            EXPECT_EQ(err.position(), e.position) << qPrintable(q) << " : " << err.what();
            EXPECT_TRUE(err.message().contains(QString::number(e.position))) << qPrintable(err.message());
        }
    }
}

TEST_F(QueryFixture, UnknownNamesFailEvenWithoutShapesToTest) {
    // The query is compiled even when the range is empty, so an unknown name still fails and is
    // not skipped for lack of shapes.
    ShapeRange empty;
    EXPECT_THROW(empty.FindShapes({.Query = u"@com.nosuchthing = 1"_s}), HostError);
}

TEST_F(QueryFixture, EvaluateTexts) {
    // A recursive search by name, so shapes inside groups or clips can also be fetched.
    auto shape = [&](const QString& name) { return page.Shapes().FindShape({.Name = name, .Recursive = true}); };
    const Shape e1 = shape(u"E1"_s), f1 = shape(u"F1"_s), pc = shape(u"PC"_s), r1 = shape(u"R1"_s);
    // The colour texts come from ColorToString, so the expected strings follow whatever format it
    // writes.
    const QString red = ColorToString(ColorValue::cmyk(0, 100, 100, 0));
    const QString green = ColorToString(ColorValue::rgb(0, 255, 0));
    EXPECT_EQ(e1.Evaluate(u"@type"_s), u"ellipse"_s);
    EXPECT_EQ(e1.Evaluate(u"@com.type"_s), u"2"_s);
    EXPECT_EQ(e1.Evaluate(u"@fill.type"_s), u"uniform"_s);
    EXPECT_EQ(e1.Evaluate(u"@outline.type"_s), u"solid"_s);
    EXPECT_EQ(e1.Evaluate(u"!@com.powerclip.IsNull"_s), u"false"_s);
    EXPECT_EQ(pc.Evaluate(u"!@com.powerclip.IsNull"_s), u"true"_s);
    EXPECT_EQ(e1.Evaluate(u"@fill.Color.tostring"_s), red);
    // E1's default outline width reads as 0.2 once converted to millimetres.
    EXPECT_EQ(e1.Evaluate(u"@outline.width.convert('mm').value"_s), u"0.2"_s);
    EXPECT_EQ(e1.Evaluate(u"@colors.count"_s), u"2"_s);
    // @colors lists the fill colour before the outline colour. Starting from '' and prefixing each
    // item with '|' gives "|red|green".
    EXPECT_EQ(e1.Evaluate(u"@colors.foreach('',$lasteval + '|' + $item.tostring)"_s), u"|"_s + red + u"|"_s + green);
    EXPECT_EQ(f1.Evaluate(u"@Fill.fountain.Colors.foreach('',$lasteval + '  ' + $item.tostring)"_s),
              u"  "_s + red + u"  "_s + ColorToString(ColorValue::cmyk(100, 0, 0, 0)) + u"  "_s +
                  ColorToString(ColorValue::cmyk(0, 0, 0, 0)));
    EXPECT_EQ(e1.Evaluate(u"@com.CanHaveFill"_s), u"true"_s);
    EXPECT_EQ(e1.Evaluate(u"@width.value"_s), u"10"_s);
    // A query that reaches null, here a bitmap property on a rectangle, evaluates to an empty
    // string.
    EXPECT_EQ(r1.Evaluate(u"@com.Bitmap.Mode"_s), QString()); // null reads as ""
    EXPECT_EQ(r1.Evaluate(u"@left.value / 4"_s), u"2.5"_s);
    // Small results are written in plain decimals: 0.00001 must not come back as 1e-05.
    EXPECT_EQ(r1.Evaluate(u"0.00001 + 0"_s), u"0.00001"_s); // never an exponent
    EXPECT_EQ(r1.Evaluate(u"@com.Transparency.type"_s), u"0"_s);
    // A doubled single quote inside a string literal stands for one quote.
    EXPECT_EQ(r1.Evaluate(u"'it''s'"_s), u"it's"_s);
}

// More colours than the texts remembered per thread, met in turn: each text finds its own
// shape, whatever the case of the text, and one channel off finds nothing.
TEST_F(QueryFixture, ColourTextsOfManyColours) {
    QList<Shape> made;
    QList<ColorValue> colours;
    for (int i = 0; i < 20; ++i) {
        // Even indices make RGB colours (i, 3i, 255-i) and odd indices make CMYK colours (i,
        // 100-i, 7, 0), so all 20 colours differ.
        const ColorValue c = i % 2 ? ColorValue::cmyk(i, 100 - i, 7, 0) : ColorValue::rgb(i, 3 * i, 255 - i);
        Shape s = layer.CreateRectangle(i * 3, 400, i * 3 + 2, 398);
        s.ApplyUniformFill(Color(c));
        made << s;
        colours << c;
    }
    const ShapeRange range(made);
    // Round 0 asks with the exact text and round 1 with the lower-case text. Each must still find
    // only its own shape.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 20; ++i) {
            const QString text = ColorToString(colours[i]);
            const QString asked = round ? text.toLower() : text;
            EXPECT_EQ(range.FindShapes({.Query = u"@fill.color = '"_s + asked + u"'"_s}).items(), QList<Shape>{made[i]})
                << qPrintable(asked);
            EXPECT_EQ(range.FindShapes({.Query = u"@fill.Color.tostring='"_s + asked + u"'"_s}).Count(), 1);
            // Raising the third channel by one must give a text that no shape matches.
            ColorValue off = colours[i];
            off.v[2] += 1;
            EXPECT_EQ(range.FindShapes({.Query = u"@fill.color = '"_s + ColorToString(off) + u"'"_s}).Count(), 0);
        }
}

} // namespace
} // namespace qv::draw::test
