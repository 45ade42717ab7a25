// SVG import geometry: path data, units and viewports, transforms, references.
#include "SvgImportSupport.h"

#include "automation/draw/formats/Export.h"

#include <QImage>

using namespace qv::draw;
using namespace qv::draw::test;

namespace {

// One table row for the path and shape cases: the text to import, the box it should fill, and how
// many subpaths the curve should have, which is 1 unless a row says otherwise.
struct PathCase {
    const char* d;
    // Read by boxIs against pageTop() as x, y, width, height with y running down the page: a
    // rectangle from (10,10) to (30,20) gives {10, 10, 20, 10}.
    Box box;
    int subPaths = 1;
};

class SvgGeometry : public SvgImportTest {};

} // namespace

TEST_F(SvgGeometry, PathDataCommandsAndNumberForms) {
    // In the number-form rows, "1.5.5" splits into 1.5 and .5, and 1e-999 underflows to 0. So
    // "M+.5+5.L+10.25E+0-1e-999L+.5 2.5e1" visits (0.5,5), (10.25,0) and (0.5,25), giving width
    // 9.75 and height 25. For the S row with no C before it, the first control point is the
    // current point, so y = 50 + 30(1-t)t², which peaks at t = 2/3 with 50 + 4.444.
    const PathCase cases[] = {
        {"M10 10 H30 V20 H10 Z", {10, 10, 20, 10}},
        {"m10 10 h20 v10 h-20 z", {10, 10, 20, 10}},
        {"M10 10 L20 10 30 20", {10, 10, 20, 10}}, // implicit line-tos after a point
        {"M10 10 20 10 30 20", {10, 10, 20, 10}},  // ... and after a move-to
        {"M1.5.5L10e0 1e1", {1.5, 0.5, 8.5, 9.5}},
        {"M+.5+5.L+10.25E+0-1e-999L+.5 2.5e1", {0.5, 0, 9.75, 25}}, // signs, bare dots, capital E, underflow
        {"M1.00000000000000000000000000000000000000000000000000000000000000001 1L11 11", {1, 1, 10, 10}},
        {"M0 50Q5 60 10 50T20 50", {0, 45, 20, 10}},            // T reflects Q's control point
        {"M0 50C0 60 10 60 10 50S20 40 20 50", {0, 42.5, 20, 15}}, // S reflects C's
        {"M0 50S10 60 10 50", {0, 50, 10, 4.444444}},            // S without a C before it
        {"M0 50A10 10 0 0 1 20 50", {0, 40, 20, 10}},            // half circle upwards
        {"M0 50a10 10 0 0 0 20 0", {0, 50, 20, 10}},             // the other sweep
        {"M0 50A1 1 0 0 1 20 50", {0, 40, 20, 10}},              // radii too small: grown
        {"M0 50A1e-300 1e-300 0 0 1 20 50", {0, 40, 20, 10}},    // ... even when their squares vanish
        {"M0 50A10 5 90 0 1 10 50", {0, 40, 10, 10}},            // rotated ellipse
        {"M50 40A10 10 0 1 1 40 50", {40, 40, 20, 20}},          // large arc: three quarters
        {"M0 60a10 10 0 0110 -10", {0, 50, 10, 10}},             // flags written together
        {"M0 50A0 10 0 0 1 20 60", {0, 50, 20, 10}},             // zero radius: a line
        {"M10 10 h10 v10 z l -5 0", {5, 10, 15, 10}, 2},         // after z: on from the start point
        {"M10 10 L20 20 L 30 x 40 40", {10, 10, 10, 10}},        // drawn up to the error
        {"M10 10 L20 20 M 50 50", {10, 10, 10, 10}},             // a lone move-to at the end is dropped
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.d);
        // Stroked and unfilled, so an open path still keeps its full extent.
        const ShapeRange r = importMm(QByteArray("<path fill='none' stroke='black' d='") + c.d + "'/>");
        ASSERT_EQ(r.Count(), 1);
        EXPECT_EQ(r.Item(1).Type(), 3);
        // The 0.01 tolerance covers the arc and curve extremes, which are computed rather than
        // given as exact points.
        EXPECT_TRUE(boxIs(r.Item(1), pageTop(), c.box, 0.01));
        EXPECT_EQ(r.Item(1).Curve().SubPathCount(), c.subPaths);
        // Removes the case's shape so the next case starts on an empty page.
        r.Item(1).Delete();
    }
}

// The disc has centre (50,50) and radius 40; the chord from x 10 to 90 closes it.
TEST_F(SvgGeometry, ArcsAreTrueCurvesWhenRendered) {
    // A half disc: with arcs as straight lines it would be a flat sliver.
    importMm("<path fill='#ff0000' d='M 10 50 A 40 40 0 0 1 90 50 Z'/>");
    StructExportOptions o;
    // At 254 dots per inch and 25.4 mm per inch, one pixel is 0.1 mm, so pixel (500,150) lies at
    // 50 mm, 15 mm.
    o.ResolutionX = o.ResolutionY = 254; // ten pixels a millimetre
    const QImage img = RenderExportImage(doc, RangeCurrentPage, o);
    // The off-arc probe at (15,15) mm lies about 49.5 mm from the centre, beyond the radius of 40,
    // yet within the chord's x range.
    const QColor bulge = img.pixelColor(500, 150), offArc = img.pixelColor(150, 150), below = img.pixelColor(500, 550);
    EXPECT_TRUE(bulge.red() > 230 && bulge.green() < 30) << "40 mm above the chord's middle, inside the arc";
    EXPECT_GT(offArc.green(), 230) << "outside the circle near the chord's end";
    EXPECT_GT(below.green(), 230) << "below the chord";
}

TEST_F(SvgGeometry, RealSizeFromUnitsViewBoxAndAspectRatio) {
    struct Case {
        const char* root;
        const char* body;
        Box box;
    };
    // With no viewBox, a user unit is a CSS pixel, 96 to the inch: 192 units come to 2 in, or 50.8
    // mm. In the 10 cm by 5 cm rows, the default xMidYMid meet scales the square viewBox to 50 mm
    // and centres it, hence x = 25; 'none' stretches it to 100 by 50. For r='50%', the normalised
    // diagonal of a 100 by 100 viewBox is sqrt((100²+100²)/2) = 100, so r is 50.
    const Case cases[] = {
        {"width='100mm' height='50mm' viewBox='0 0 200 100'", "<rect width='200' height='100'/>", {0, 0, 100, 50}},
        {"width='2in' height='1in'", "<rect width='192' height='96'/>", {0, 0, 50.8, 25.4}},
        {"width='72pt' height='72pt' viewBox='0 0 10 10'", "<rect width='10' height='10'/>", {0, 0, 25.4, 25.4}},
        {"width='6pc' height='6pc'", "<rect width='96' height='96'/>", {0, 0, 25.4, 25.4}},
        {"width='96' height='96px'", "<rect width='96' height='96'/>", {0, 0, 25.4, 25.4}},
        {"viewBox='0 0 96 48'", "<rect width='96' height='48'/>", {0, 0, 25.4, 12.7}},
        {"width='100%' height='100%' viewBox='0 0 96 96'", "<rect width='96' height='96'/>", {0, 0, 25.4, 25.4}},
        {"width='10cm' height='5cm' viewBox='0 0 100 100'", "<rect width='100' height='100'/>", {25, 0, 50, 50}},
        {"width='10cm' height='5cm' viewBox='0 0 100 100' preserveAspectRatio='xMinYMin meet'",
         "<rect width='100' height='100'/>",
         {0, 0, 50, 50}},
        {"width='10cm' height='5cm' viewBox='0 0 100 100' preserveAspectRatio='none'",
         "<rect width='100' height='100'/>",
         {0, 0, 100, 50}},
        {"width='100mm' height='100mm' viewBox='-50 -50 100 100'", "<rect x='-50' y='-50' width='10' height='10'/>",
         {0, 0, 10, 10}},
        {"width='100mm' height='100mm' viewBox='0 0 100 100'", "<rect x='10%' y='20%' width='50%' height='25%'/>",
         {10, 20, 50, 25}},
        {"width='100mm' height='100mm' viewBox='0 0 100 100'",
         "<circle cx='50' cy='50' r='50%'/>", // % of the normalised diagonal
         {0, 0, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        // These rows need their own root attributes, so they build the whole document and use
        // import rather than importMm.
        const ShapeRange r = import(QByteArray("<svg xmlns='http://www.w3.org/2000/svg' ") + c.root + ">" + c.body +
                                    "</svg>");
        ASSERT_EQ(r.Count(), 1);
        EXPECT_TRUE(boxIs(r.Item(1), pageTop(), c.box));
        r.Item(1).Delete();
    }
}

TEST_F(SvgGeometry, TransformsAndRoundedRectangles) {
    // rotate(90 5 5) maps (x,y) to (10-y, x), so the 10 by 20 rectangle spans x from -10 to 10
    // before the translate moves it to 10 to 30. skewX(45) adds y to x, which widens 10 to 20. In
    // the nested case, x = 1 is scaled to 2 and moved by 10, giving 12.
    const PathCase cases[] = {
        {"<rect width='10' height='10' transform='translate(20,30) scale(2)'/>", {20, 30, 20, 20}},
        {"<rect width='10' height='20' transform='translate(20 0) rotate(90 5 5)'/>", {10, 0, 20, 10}},
        {"<rect width='10' height='10' transform='matrix(1 0 0 1 5 5)'/>", {5, 5, 10, 10}},
        {"<rect width='10' height='10' transform='skewX(45)'/>", {0, 0, 20, 10}},
        {"<g transform='translate(10)'><g transform='scale(2)'><rect x='1' width='5' height='5'/></g></g>",
         {12, 0, 10, 10}},
        {"<rect x='10' y='10' width='20' height='10' rx='40'/>", {10, 10, 20, 10}}, // radii clamped to the sides
        {"<ellipse cx='50' cy='50' rx='20' ry='10'/>", {30, 40, 40, 20}},
        {"<line x1='10' y1='10' x2='30' y2='40' stroke='black'/>", {10, 10, 20, 30}},
        {"<polyline points='10,10 20,30 30 10 40' fill='none' stroke='black'/>", {10, 10, 20, 20}}, // odd count
    };
    for (const PathCase& c : cases) {
        // The d field holds a whole element here, not path data.
        SCOPED_TRACE(c.d);
        const ShapeRange r = importMm(c.d);
        ASSERT_EQ(r.Count(), 1);
        EXPECT_TRUE(boxIs(r.Item(1), pageTop(), c.box));
        r.Item(1).Delete();
    }
    // Shapes without extent draw nothing.
    EXPECT_THROW(importMm("<rect width='0' height='10'/><circle r='-1'/><path d=''/>"), HostError);
}

TEST_F(SvgGeometry, UseSymbolsAndNestedViewports) {
    // The cases end with three references that draw nothing: one naming itself, one inside the
    // group it names, and one naming no id.
    const ShapeRange r = importMm(R"(
      <defs>
        <rect id='sq' width='10' height='10'/>
        <symbol id='dot' viewBox='0 0 10 10'><circle cx='5' cy='5' r='5'/></symbol>
        <g id='pair'><rect width='2' height='2'/><rect x='4' width='2' height='2'/></g>
      </defs>
      <use href='#sq' x='20' y='30'/>
      <use xlink:href='#sq' x='50' transform='translate(0,5)'/>
      <use href='#dot' x='60' y='60' width='40' height='40'/>
      <use href='#pair' x='0' y='80'/>
      <svg x='10' y='60' width='20' height='20' viewBox='0 0 100 100'><rect width='100' height='100'/></svg>
      <use id='self' href='#self'/>
      <g id='loop'><rect width='1' height='1'/><use href='#loop'/></g>
      <use href='#missing'/>)");
    // Items come back in document order, which the checks below rely on.
    ASSERT_EQ(r.Count(), 6) << "two squares, the symbol, the pair, the nested drawing, the loop's own rectangle";
    EXPECT_TRUE(boxIs(r.Item(1), pageTop(), {20, 30, 10, 10}));
    // The use's x of 50 is applied and then the translate moves it down by 5.
    EXPECT_TRUE(boxIs(r.Item(2), pageTop(), {50, 5, 10, 10}));
    EXPECT_TRUE(boxIs(r.Item(3), pageTop(), {60, 60, 40, 40})) << "the symbol's viewBox fills the use's size";
    // The pair stays together as one shape holding both rectangles.
    EXPECT_EQ(r.Item(4).Type(), 7);
    EXPECT_EQ(r.Item(4).Shapes().Count(), 2);
    EXPECT_TRUE(boxIs(r.Item(4), pageTop(), {0, 80, 6, 2}));
    // Within the nested viewport, the 100 by 100 viewBox is scaled into 20 by 20 at (10,60).
    EXPECT_TRUE(boxIs(r.Item(5), pageTop(), {10, 60, 20, 20}));
    // Only the rectangle drawn directly inside the loop group comes through; the use that refers
    // back to its own group adds nothing.
    EXPECT_TRUE(boxIs(r.Item(6), pageTop(), {0, 0, 1, 1}));
}

TEST_F(SvgGeometry, EditorsPrivateDataAndSwitchesAreReadPast) {
    // An Illustrator-style file: entities in the DTD, private namespaces, a switch whose
    // first branch needs an extension.
    const ShapeRange r = import(R"(<?xml version="1.0"?>
<!DOCTYPE svg PUBLIC "-//W3C//DTD SVG 1.1//EN" "http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd" [
  <!ENTITY ns_ai "http://ns.adobe.com/AdobeIllustrator/10.0/">
]>
<svg xmlns="http://www.w3.org/2000/svg" xmlns:i="&ns_ai;" xmlns:x="urn:other" width="100mm" height="100mm" viewBox="0 0 100 100">
  <x:namedview><rect width="50" height="50"/></x:namedview>
  <switch>
    <foreignObject requiredExtensions="&ns_ai;" width="1" height="1"><i:pgfRef/></foreignObject>
    <g i:extraneous="self"><rect x="10" y="10" width="5" height="5"/></g>
  </switch>
  <metadata><rect width="90" height="90"/></metadata>
</svg>)");
    // Of the three rectangles written in the file, only the one in the switch's second branch is
    // drawn: the first branch requires an extension and is passed over, and the rectangles inside
    // the private namespace element and the metadata are read past.
    ASSERT_EQ(r.Count(), 1);
    EXPECT_TRUE(boxIs(r.Item(1), pageTop(), {10, 10, 5, 5}));
}
