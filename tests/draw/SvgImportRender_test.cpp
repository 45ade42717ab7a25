// SVG import as drawn: small drawings of one thing each, imported, rendered through the
// host at two pixels a user unit and checked at probe points; the host's own SVG writes
// what the import reads back (fill rule, dash patterns, fill and outline apart).
#include "SvgImportSupport.h"
#include "SvgRenderFixtures.h"

#include "automation/draw/HostError.h"
#include "automation/draw/NativeFile.h"
#include "automation/draw/Outline.h"
#include "automation/draw/formats/SvgExport.h"
#include "automation/draw/internal/Geometry.h"
#include "automation/draw/internal/Nodes.h"
#include "automation/draw/internal/TextLayout.h"
#include "automation/draw/render/ShapeRenderer.h"

#include <QLocale>
#include <QPainter>
#include <set>

using namespace qv::draw;
using namespace qv::draw::test;

namespace {

constexpr double kPixelsPerUnit = 2;

class SvgRender : public SvgImportTest {
protected:
    // The page's top left corner at the picture's; a user unit of a px drawing is
    // kPixelsPerUnit pixels. A drawing the import refuses leaves the picture white.
    QImage render(const QByteArray& svg) {
        for (const Shape& s : layer.Shapes().All().items()) s.Delete();
        try {
            ImportSvgData(layer, svg);
        } catch (const HostError&) {
        }
        return paintPage();
    }
    QImage paintPage() {
        QImage out(int(100 * kPixelsPerUnit), int(100 * kPixelsPerUnit), QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::white);
        QPainter p(&out);
        p.setRenderHint(QPainter::Antialiasing);
        const double s = kPixelsPerUnit * 96 / 25.4;
        RenderOptions o;
        o.paper = false;
        ShapeRenderer(QTransform(s, 0, 0, -s, 0, pageTop() * s)).paintPage(p, doc.ActivePage(), o);
        return out;
    }
};

::testing::AssertionResult near(const QImage& img, const Probe& pr, int tolerance = 40) {
    const QRgb got = img.pixel(int(pr.x * kPixelsPerUnit), int(pr.y * kPixelsPerUnit));
    const int dr = std::abs(qRed(got) - qRed(pr.colour)), dg = std::abs(qGreen(got) - qGreen(pr.colour)),
              db = std::abs(qBlue(got) - qBlue(pr.colour));
    if (dr <= tolerance && dg <= tolerance && db <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at " << pr.x << ", " << pr.y << ": " << qRed(got) << "," << qGreen(got)
                                         << "," << qBlue(got) << "; want " << qRed(pr.colour) << ","
                                         << qGreen(pr.colour) << "," << qBlue(pr.colour);
}

} // namespace

TEST_F(SvgRender, FixturesDrawAsSvgDoes) {
    doc.SetUnit(UnitMillimeter);
    for (const RenderFixture& f : renderFixtures()) {
        SCOPED_TRACE(f.name);
        const QImage img = render(fixtureSvg(f));
        for (const Probe& p : f.probes) EXPECT_TRUE(near(img, p));
    }
}

TEST_F(SvgRender, SystemLanguageMatchesTheUsersLanguageFamily) {
    using namespace Qt::StringLiterals;
    // "zh" in a drawing is meant for readers of "zh-CN" and "zh-TW" alike, and "zh-CN" for a
    // reader of "zh".
    QString lang = QLocale::system().uiLanguages().value(0).section(u'-', 0, 0).section(u'_', 0, 0);
    if (lang.isEmpty() || lang == u"C"_s) lang = u"en"_s;
    doc.SetUnit(UnitMillimeter);
    const QByteArray body = u"<switch><rect width='100' height='100' fill='green' systemLanguage='x-none, %1-ZZ'/>"
                            "<rect width='100' height='100' fill='red'/></switch>"
                            "<rect width='50' height='50' fill='red' systemLanguage='%1x'/>"_s.arg(lang).toUtf8();
    const QImage img = render("<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>" + body + "</svg>");
    EXPECT_TRUE(near(img, {75, 75, kGreen}));
    EXPECT_TRUE(near(img, {25, 25, kGreen}));
}

TEST_F(SvgRender, AnImportIsOneStepToUndoAndRedo) {
    // Redo brings every shape back as the import left it: fountains, clips, the fill and
    // outline pair of a half-transparent shape, a group's transparency.
    doc.SetUnit(UnitMillimeter);
    const QByteArray svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
        "<linearGradient id='g'><stop offset='0' stop-color='red'/><stop offset='1' stop-color='blue'/></linearGradient>"
        "<clipPath id='c'><circle cx='25' cy='25' r='20'/></clipPath>"
        "<rect width='50' height='50' fill='url(#g)' clip-path='url(#c)'/>"
        "<rect x='50' width='50' height='50' fill='green' fill-opacity='.5' stroke='black' stroke-width='4'/>"
        "<g opacity='.5'><rect y='50' width='50' height='50' fill='blue'/><circle cx='25' cy='75' r='10' fill='red'/></g>"
        "</svg>";
    const QImage before = render(svg);
    const int shapes = layer.Shapes().Count();
    ASSERT_GT(shapes, 0);
    doc.Undo();
    EXPECT_EQ(layer.Shapes().Count(), 0);
    QImage blank(before.size(), before.format());
    blank.fill(Qt::white);
    EXPECT_EQ(paintPage(), blank);
    doc.Redo();
    EXPECT_EQ(layer.Shapes().Count(), shapes);
    EXPECT_EQ(paintPage(), before);
}

TEST_F(SvgRender, TextInAClipPathCutsByItsGlyphs) {
    const QImage img = render("<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
                              "<clipPath id='t'><text x='0' y='90' font-size='120'>I</text></clipPath>"
                              "<rect width='100' height='100' fill='green' clip-path='url(#t)'/></svg>");
    int green = 0, beyond = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            const bool isGreen = qGreen(p) > 100 && qRed(p) < 60;
            green += isGreen;
            beyond += isGreen && x > 60 * kPixelsPerUnit; // past the glyph's advance
        }
    EXPECT_GT(green, 400); // the stem of the I
    EXPECT_EQ(beyond, 0);
}

TEST_F(SvgRender, DrawingsOfNoSizeOrNoStartDrawNothing) {
    const char* refused[] = {
        "<svg xmlns='http://www.w3.org/2000/svg' width='0' height='100'><rect width='10' height='10'/></svg>",
        "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='-5'><rect width='10' height='10'/></svg>",
        "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'><path d='L 10 10 20 20 z'/></svg>",
    };
    for (const char* svg : refused) EXPECT_THROW(ImportSvgData(layer, svg), HostError) << svg;
    EXPECT_EQ(layer.Shapes().Count(), 0);
}

TEST_F(SvgRender, FillAndOutlineOfDifferentOpacityAreTwoShapes) {
    doc.SetUnit(UnitMillimeter);
    const Shape g = single("<rect width='10' height='10' fill='red' fill-opacity='0.5' stroke='blue' stroke-opacity='0.8'/>");
    ASSERT_EQ(g.Type(), 7); // a group
    const Shapes parts = g.Shapes();
    ASSERT_EQ(parts.Count(), 2);
    // Back to front: the fill below, the outline above; each its own transparency.
    const Shape fill = parts.Item(2), outline = parts.Item(1);
    EXPECT_EQ(fill.Fill().Type(), 1);
    EXPECT_EQ(fill.Outline().Type(), 0);
    EXPECT_EQ(fill.TransparencyUniform(), 50);
    EXPECT_EQ(outline.Fill().Type(), 0);
    EXPECT_EQ(outline.TransparencyUniform(), 20);
    // One opacity for both keeps one shape.
    const Shape one = single("<rect width='10' height='10' fill='red' stroke='blue'/>");
    EXPECT_EQ(one.Type(), 3);
}

TEST_F(SvgRender, TextsOfFillAndOutlineOfDifferentOpacityAreTwoTexts) {
    // The fill at half strength below, the outline opaque in a copy of the text above.
    doc.SetUnit(UnitMillimeter);
    const Shape g = importMm("<text x='10' y='50' font-size='20' fill='blue' fill-opacity='.5' stroke='red' "
                             "stroke-width='1'>HI</text>")
                        .Item(1);
    ASSERT_EQ(g.Shapes().Count(), 2);
    const Shape top = g.Shapes().Item(1), bottom = g.Shapes().Item(2);
    ASSERT_EQ(top.Type(), 6);
    ASSERT_EQ(bottom.Type(), 6);
    EXPECT_EQ(top.Text().Story().Text(), bottom.Text().Story().Text());
    EXPECT_EQ(bottom.Text().Story().Outline().Type(), 0);
    EXPECT_TRUE(rgbIs(bottom.Text().Story().Fill().UniformColor(), 0, 0, 255));
    EXPECT_EQ(bottom.TransparencyUniform(), 50);
    EXPECT_EQ(top.Text().Story().Fill().Type(), 0);
    EXPECT_EQ(top.Text().Story().Outline().Type(), 1);
    EXPECT_EQ(top.TransparencyUniform(), 0);
    EXPECT_NEAR(top.LeftX(), bottom.LeftX(), 1e-9);
    // Both opaque: one text.
    EXPECT_EQ(importMm("<text x='10' y='80' font-size='20' fill='blue' stroke='red'>HI</text>").Item(1).Type(), 6);
}

TEST_F(SvgRender, TextPositionListsAndRotatePlaceEachCharacter) {
    doc.SetUnit(UnitMillimeter);
    const ShapeRange r = importMm("<text x='10 60' y='50' font-size='10'>AB</text>");
    ASSERT_EQ(r.Count(), 1);
    const Shape g = r.Item(1);
    ASSERT_EQ(g.Shapes().Count(), 2);
    std::vector<double> lefts;
    for (int i = 1; i <= 2; ++i) lefts.push_back(g.Shapes().Item(i).LeftX());
    std::sort(lefts.begin(), lefts.end());
    EXPECT_NEAR(lefts[0], 10, 1.5);
    EXPECT_NEAR(lefts[1], 60, 1.5);

    // dx moves a character on from where the one before it ends.
    const Shape moved = importMm("<text x='10' y='50' dx='0 30' font-size='10'>AB</text>").Item(1);
    ASSERT_EQ(moved.Shapes().Count(), 2);
    double right = 0;
    for (int i = 1; i <= 2; ++i) right = std::max(right, moved.Shapes().Item(i).LeftX());
    EXPECT_GT(right, 40);

    // rotate turns each glyph (clockwise on the drawing: the page's angle is negative).
    const Shape turned = importMm("<text x='10' y='50' rotate='90' font-size='10'>AB</text>").Item(1);
    ASSERT_EQ(turned.Shapes().Count(), 2);
    for (int i = 1; i <= 2; ++i) EXPECT_NEAR(std::fmod(turned.Shapes().Item(i).RotationAngle() + 360, 360), 270, 0.5);
}

// Characters placed one by one by dx or rotate keep the advances of the text laid out
// whole, kerning included; a rotate list that is not numbers turns nothing.
TEST_F(SvgRender, CharactersPlacedOneByOneKeepTheWholeTextsAdvances) {
    doc.SetUnit(UnitMillimeter);
    const auto extent = [](const Shape& s) { return std::pair(s.LeftX(), s.RightX()); };
    const Shape whole = importMm("<text x='10' y='50' font-size='20' font-family='Noto Sans'>AVAVTeTe</text>").Item(1);
    for (const char* list : {"rotate='0.001'", "dx='0 0 0 0 0 0 0 0'"}) {
        SCOPED_TRACE(list);
        const QByteArray svg = "<text x='10' y='50' font-size='20' font-family='Noto Sans' " + QByteArray(list) + ">AVAVTeTe</text>";
        const Shape apart = importMm(svg).Item(1);
        ASSERT_EQ(apart.Shapes().Count(), 8);
        const auto [left, right] = extent(whole);
        EXPECT_NEAR(apart.LeftX(), left, 0.2);
        EXPECT_NEAR(apart.RightX(), right, 0.2);
    }
    // A character with its mark, and one beyond the first plane, each turn whole; the
    // list's entries count code points.
    const Shape marks = importMm("<text x='10' y='50' font-size='20' rotate='30 0 0 60'>e\xcc\x81\xf0\x9f\x98\x80Z</text>").Item(1);
    ASSERT_EQ(marks.Shapes().Count(), 3);
    QStringList stories;
    std::vector<double> angles;
    for (int i = 1; i <= 3; ++i) {
        stories << marks.Shapes().Item(i).Text().Story().Text();
        angles.push_back(std::fmod(marks.Shapes().Item(i).RotationAngle() + 360, 360));
    }
    EXPECT_TRUE(stories.contains(QStringLiteral("e\u0301")));
    EXPECT_TRUE(stories.contains(QString::fromUcs4(U"\U0001F600")));
    EXPECT_EQ(std::count_if(angles.begin(), angles.end(), [](double a) { return std::abs(a - 300) < 0.5; }), 1);
    const ShapeRange unturned = importMm("<text x='10' y='50' font-size='20' rotate='5mm'>AB</text>");
    ASSERT_EQ(unturned.Count(), 1);
    EXPECT_EQ(unturned.Item(1).Type(), 6);
    EXPECT_NEAR(unturned.Item(1).RotationAngle(), 0, 1e-9);
}

TEST_F(SvgRender, BaselineShiftRaisesAndLowersItsCharactersOnly) {
    // Each shifted piece stands apart; the text after it goes on on the baseline. Nested
    // shifts add up.
    doc.SetUnit(UnitMillimeter);
    const Shape g = importMm("<text x='10' y='50' font-size='10'>x<tspan baseline-shift='5'>x</tspan>x"
                             "<tspan baseline-shift='sub'>x</tspan><tspan baseline-shift='-50%'>x"
                             "<tspan baseline-shift='super'>x</tspan></tspan>x</text>")
                        .Item(1);
    ASSERT_EQ(g.Shapes().Count(), 7);
    std::vector<std::pair<double, double>> placed; // left, bottom
    for (int i = 1; i <= 7; ++i) placed.emplace_back(g.Shapes().Item(i).LeftX(), g.Shapes().Item(i).BottomY());
    std::sort(placed.begin(), placed.end());
    const double base = placed[0].second;
    const double want[] = {0, 5, 0, -2, -5, -1, 0}; // the page's y runs up
    for (size_t i = 0; i < placed.size(); ++i) EXPECT_NEAR(placed[i].second - base, want[i], 0.05) << i;
    for (size_t i = 1; i < placed.size(); ++i) EXPECT_GT(placed[i].first, placed[i - 1].first + 3) << i;
}

TEST_F(SvgRender, GradientOutlinesOfTextsAreAreasOverTheText) {
    // The text keeps its fill and loses its outline; above it, the area of its glyphs'
    // outlines takes the gradient as a fountain running across the text.
    doc.SetUnit(UnitMillimeter);
    const Shape g = importMm("<linearGradient id='g'><stop offset='0' stop-color='red'/>"
                             "<stop offset='1' stop-color='blue'/></linearGradient>"
                             "<text x='10' y='50' font-size='20' fill='green' stroke='url(#g)' stroke-width='1'>HI</text>")
                        .Item(1);
    ASSERT_EQ(g.Shapes().Count(), 2);
    const Shape text = g.Shapes().Item(2), area = g.Shapes().Item(1); // the first item is the top one
    ASSERT_EQ(text.Type(), 6);
    EXPECT_EQ(text.Text().Story().Outline().Type(), 0);
    EXPECT_TRUE(rgbIs(text.Text().Story().Fill().UniformColor(), 0, 128, 0));
    ASSERT_EQ(area.Fill().Type(), 2);
    EXPECT_TRUE(rgbIs(area.Fill().Fountain().StartColor(), 255, 0, 0, 30));
    EXPECT_TRUE(rgbIs(area.Fill().Fountain().EndColor(), 0, 0, 255, 30));
    EXPECT_EQ(area.Outline().Type(), 0);
    // The area rings the glyphs: inside the text's box (its advance), grown by half the
    // stroke, and most of its width.
    EXPECT_GE(area.LeftX(), text.LeftX() - 0.6);
    EXPECT_LE(area.RightX(), text.RightX() + 0.6);
    EXPECT_GT(area.SizeWidth(), 0.7 * text.SizeWidth());

    // So under an uneven scale or a turn: the fountain spans the text as it stands.
    for (const char* t : {"scale(1 1.5)", "rotate(30 50 50)"}) {
        SCOPED_TRACE(t);
        const Shape turned = importMm(QByteArray("<linearGradient id='g'><stop offset='0' stop-color='red'/>"
                                                 "<stop offset='1' stop-color='blue'/></linearGradient><g transform='") +
                                      t + "'><text x='10' y='50' font-size='20' fill='url(#g)'>HI</text></g>")
                                 .Item(1);
        ASSERT_EQ(turned.Type(), 6);
        ASSERT_EQ(turned.Text().Story().Fill().Type(), 2);
        EXPECT_TRUE(rgbIs(turned.Text().Story().Fill().Fountain().StartColor(), 255, 0, 0, 60));
    }
}

TEST_F(SvgRender, PreservedSpacesAtAChunksEndCountForItsAnchor) {
    // A chunk ending in a preserved tspan keeps its trailing spaces when the next chunk
    // (placed by x and y, read without preserve) closes it: anchored at its end, the H
    // stands left of the anchor by the spaces' width.
    doc.SetUnit(UnitMillimeter);
    auto leftOfH = [&](const QByteArray& body) {
        const ShapeRange r = importMm(body);
        EXPECT_EQ(r.Count(), 1);
        const Shape made = r.Item(1);
        if (made.Type() != 7) return made.LeftX();
        double left = 1e9; // the H's text is the leftmost of the group
        for (int i = 1; i <= made.Shapes().Count(); ++i) left = std::min(left, made.Shapes().Item(i).LeftX());
        return left;
    };
    const double plain = leftOfH("<text x='90' y='30' font-size='20' text-anchor='end'>H</text>");
    const double alone =
        leftOfH("<text x='90' y='30' font-size='20' text-anchor='end'><tspan xml:space='preserve'>H    </tspan></text>");
    const double followed = leftOfH("<text x='90' y='30' font-size='20' text-anchor='end'>"
                                    "<tspan xml:space='preserve'>H    </tspan><tspan x='95' y='80'>I</tspan></text>");
    EXPECT_LT(alone, plain - 10); // four spaces of a 20-unit font
    EXPECT_NEAR(followed, alone, 0.05);
    // Spaces not preserved still go at the chunk's end.
    const double loose = leftOfH("<text x='90' y='30' font-size='20' text-anchor='end'>"
                                 "<tspan>H    </tspan><tspan x='95' y='80'>I</tspan></text>");
    EXPECT_NEAR(loose, plain, 0.05);
}

TEST_F(SvgRender, FontWeightsStepAsCssSays) {
    // Numbers, keywords and the steps of bolder and lighter from the parent's weight; the
    // host's texts show 600 and above as bold. A weight that is no weight is ignored.
    doc.SetUnit(UnitMillimeter);
    const struct {
        const char* outer;
        const char* own;
        bool bold;
    } rows[] = {
        {"normal", "100", false}, {"normal", "500", false}, {"normal", "600", true},  {"normal", "900", true},
        {"normal", "bold", true}, {"bold", "normal", false}, {"100", "bolder", false}, {"normal", "bolder", true},
        {"600", "bolder", true},  {"650", "lighter", false}, {"bold", "lighter", false}, {"800", "lighter", true},
        {"bold", "heavy", true},  {"normal", "1001", false}, {"bold", "inherit", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.outer) + " / " + row.own);
        const Shape t = single(QByteArray("<g font-weight='") + row.outer + "'><text x='10' y='50' font-weight='" +
                               row.own + "'>A</text></g>");
        ASSERT_EQ(t.Type(), 6);
        EXPECT_EQ(t.Text().Story().Bold(), row.bold);
    }
}

TEST_F(SvgRender, PatternsOnTextsFillTheGlyphsAndTheirOutlines) {
    // A pattern of green and orange rows filling a text, and one of maroon and blue
    // columns on another text's outline: the tiles show inside the glyphs (or along their
    // outlines) and nowhere else; the text's own black never shows.
    doc.SetUnit(UnitMillimeter);
    const QByteArray patterns = "<pattern id='rows' width='10' height='10' patternUnits='userSpaceOnUse'>"
                                "<rect width='10' height='5' fill='orange'/><rect y='5' width='10' height='5' "
                                "fill='green'/></pattern>"
                                "<pattern id='cols' width='10' height='10' patternUnits='userSpaceOnUse'>"
                                "<rect width='5' height='10' fill='maroon'/><rect x='5' width='5' height='10' "
                                "fill='blue'/></pattern>";
    struct Count {
        int near[4] = {0, 0, 0, 0}; // orange, green, maroon, blue
        int black = 0, outside = 0;
    };
    const QRgb colours[4] = {0xffa500, 0x008000, 0x800000, 0x0000ff};
    auto count = [&](const QImage& img, const QRect& box) {
        Count c;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb p = img.pixel(x, y);
                if (qRed(p) > 240 && qGreen(p) > 240 && qBlue(p) > 240) continue;
                if (!box.contains(x, y)) ++c.outside;
                if (qRed(p) < 30 && qGreen(p) < 30 && qBlue(p) < 30) ++c.black;
                for (int k = 0; k < 4; ++k)
                    if (std::abs(qRed(p) - qRed(colours[k])) < 12 && std::abs(qGreen(p) - qGreen(colours[k])) < 12 &&
                        std::abs(qBlue(p) - qBlue(colours[k])) < 12)
                        ++c.near[k];
            }
        return c;
    };
    // The text's box in pixels: where the same text in plain black paints.
    auto boxOf = [&](const QByteArray& text) {
        const QImage img = render(fixtureSvg({"", text.constData(), "", {}}));
        QRect box;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 240) box |= QRect(x, y, 1, 1);
        return box.adjusted(-3, -3, 3, 3);
    };

    const QRect fillBox = boxOf("<text x='5' y='60' font-size='40' font-weight='bold'>HH</text>");
    ASSERT_GT(fillBox.width(), 40);
    const Count filled = count(render(fixtureSvg({"", (patterns + "<text x='5' y='60' font-size='40' "
                                                               "font-weight='bold' fill='url(#rows)'>HH</text>")
                                                                  .constData(),
                                                  "", {}})),
                               fillBox);
    EXPECT_GT(filled.near[0], 200);
    EXPECT_GT(filled.near[1], 200);
    EXPECT_EQ(filled.near[2] + filled.near[3], 0);
    EXPECT_EQ(filled.black, 0);
    EXPECT_EQ(filled.outside, 0);

    const QRect strokeBox = boxOf("<text x='5' y='60' font-size='40' stroke='black' stroke-width='2'>HH</text>");
    const Count stroked =
        count(render(fixtureSvg({"", (patterns + "<text x='5' y='60' font-size='40' fill='none' stroke='url(#cols)' "
                                                 "stroke-width='2'>HH</text>")
                                         .constData(),
                                 "", {}})),
              strokeBox);
    EXPECT_GT(stroked.near[2], 50);
    EXPECT_GT(stroked.near[3], 50);
    EXPECT_EQ(stroked.near[0] + stroked.near[1], 0);
    EXPECT_EQ(stroked.black, 0);
    EXPECT_EQ(stroked.outside, 0);
}

TEST_F(SvgRender, AGradientOverATextOfSeveralRunsSpansTheWholeText) {
    // Each run takes the part of the gradient that lies over it: red to the middle in the
    // first run, the middle to blue in the second, meeting where the runs meet.
    doc.SetUnit(UnitMillimeter);
    const Shape t = single("<linearGradient id='g'><stop offset='0' stop-color='red'/>"
                           "<stop offset='1' stop-color='blue'/></linearGradient>"
                           "<text x='10' y='50' font-size='20' fill='url(#g)'>HH<tspan font-weight='bold'>HH</tspan></text>");
    ASSERT_EQ(t.Type(), 6);
    const TextRange first = t.Text().Story().Range(0, 2), second = t.Text().Story().Range(2, 4);
    ASSERT_EQ(first.Fill().Type(), 2);
    ASSERT_EQ(second.Fill().Type(), 2);
    const Color a = first.Fill().Fountain().StartColor(), b = first.Fill().Fountain().EndColor();
    const Color c = second.Fill().Fountain().StartColor(), d = second.Fill().Fountain().EndColor();
    EXPECT_TRUE(rgbIs(a, 255, 0, 0, 30));
    EXPECT_TRUE(rgbIs(d, 0, 0, 255, 30));
    for (const Color& middle : {b, c}) {
        EXPECT_GT(middle.RGBRed(), 60);
        EXPECT_LT(middle.RGBRed(), 200);
    }
    EXPECT_NEAR(b.RGBRed(), c.RGBRed(), 40);

    // A gradient outline over both runs: one area of the glyphs' stroked outlines over
    // the text, the fountain running across the whole text.
    const Shape g = single("<linearGradient id='g'><stop offset='0' stop-color='red'/>"
                           "<stop offset='1' stop-color='blue'/></linearGradient>"
                           "<text x='10' y='80' font-size='20' fill='green' stroke='url(#g)' stroke-width='1'>"
                           "HH<tspan font-weight='bold'>HH</tspan></text>");
    ASSERT_EQ(g.Shapes().Count(), 2);
    const Shape area = g.Shapes().Item(1), text = g.Shapes().Item(2);
    ASSERT_EQ(text.Type(), 6);
    EXPECT_EQ(text.Text().Story().Range(2, 4).Outline().Type(), 0);
    EXPECT_TRUE(rgbIs(text.Text().Story().Range(2, 4).Fill().UniformColor(), 0, 128, 0));
    ASSERT_EQ(area.Fill().Type(), 2);
    EXPECT_TRUE(rgbIs(area.Fill().Fountain().StartColor(), 255, 0, 0, 30));
    EXPECT_TRUE(rgbIs(area.Fill().Fountain().EndColor(), 0, 0, 255, 30));
    EXPECT_GT(area.SizeWidth(), 0.7 * text.SizeWidth());
}

TEST_F(SvgRender, TextUnderASkewIsSkewed) {
    doc.SetUnit(UnitMillimeter);
    const Shape plain = single("<text x='10' y='50' font-size='20'>H</text>");
    const Shape skewed = single("<text x='10' y='50' font-size='20' transform='skewX(-40)'>H</text>");
    // The glyph leans: its box grows by its height times the skew.
    EXPECT_GT(skewed.SizeWidth(), plain.SizeWidth() + 0.5 * plain.SizeHeight());
    EXPECT_NEAR(skewed.SizeHeight(), plain.SizeHeight(), 0.2);
}

TEST_F(SvgRender, DashArraysAreKeptAsGiven) {
    doc.SetUnit(UnitMillimeter);
    const Shape s = single("<path d='M 0 0 H 50' stroke='black' stroke-width='2' stroke-dasharray='7 3 1'/>");
    const QList<double> want{3.5, 1.5, 0.5, 3.5, 1.5, 0.5};
    const QList<double> got = s.Outline().DashPattern();
    ASSERT_EQ(got.size(), want.size());
    for (qsizetype i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9);
    EXPECT_NE(s.Outline().DashStyle(), 0); // queries still see a dashed outline
    s.Outline().SetDashStyle(2);
    EXPECT_TRUE(s.Outline().DashPattern().isEmpty());
}

TEST_F(SvgRender, TheHostsSvgWriterWritesWhatTheImportReadsBack) {
    doc.SetUnit(UnitMillimeter);
    importMm("<path d='M 50 5 L 79 95 L 2 40 L 98 40 L 21 95 Z' fill='green'/>"
             "<path d='M 0 0 H 50' stroke='black' stroke-width='2' stroke-dasharray='7 3'/>"
             "<rect width='10' height='10' fill='red' fill-opacity='0.5' stroke='blue'/>");
    const QByteArray svg = SvgOfRange(doc, RangeCurrentPage);
    EXPECT_TRUE(svg.contains("fill-rule=\"nonzero\"")) << svg.constData();
    EXPECT_TRUE(svg.contains("stroke-dasharray=\"7 3\"")) << svg.constData();

    const Document again = app.CreateDocument();
    again.SetUnit(UnitMillimeter);
    const ShapeRange back = ImportSvgData(again.ActiveLayer(), svg);
    ASSERT_EQ(back.Count(), 3);
    int nonZero = 0, dashed = 0, groups = 0;
    for (const Shape& s : again.ActiveLayer().Shapes().All().items()) {
        if (s.Type() == 3 && s.node()->d.curve && s.node()->d.curve->nonZero && s.Fill().Type() == 1) ++nonZero;
        if (s.Type() == 3 && s.Outline().DashPattern() == QList<double>{3.5, 1.5}) ++dashed;
        if (s.Type() == 7) ++groups;
    }
    EXPECT_GE(nonZero, 1);
    EXPECT_EQ(dashed, 1);
    EXPECT_EQ(groups, 1); // the half-transparent fill and its opaque outline, apart again
}

TEST_F(SvgRender, NativeFilesKeepTheFillRuleAndDashPatterns) {
    doc.SetUnit(UnitMillimeter);
    importMm("<path d='M 50 5 L 79 95 L 2 40 L 98 40 L 21 95 Z' fill='green'/>"
             "<path d='M 0 0 H 50' stroke='black' stroke-width='2' stroke-dasharray='7 3' stroke-dashoffset='4'/>");
    const QString path = dir.filePath(QStringLiteral("kept.qvd"));
    WriteNativeFile(doc, path);
    const Document again = ReadNativeFile(app, path);
    int nonZero = 0, dashed = 0;
    for (const Shape& s : again.ActivePage().ActiveLayer().Shapes().All().items()) {
        if (s.node()->d.curve && s.node()->d.curve->nonZero) ++nonZero;
        if (s.Outline().DashPattern() == QList<double>{3.5, 1.5}) {
            ++dashed;
            EXPECT_NEAR(s.Outline().DashOffset(), 2, 1e-9);
        }
    }
    EXPECT_EQ(nonZero, 2); // SVG's default rule on both
    EXPECT_EQ(dashed, 1);
}

TEST_F(SvgRender, FramedAndFadingGradientsComeBackFromNativeFilesAndTheHostsSvgWriter) {
    doc.SetUnit(UnitMillimeter);
    const std::set<std::string> framed = {"radial-ellipse-of-the-box", "radial-turned-and-squeezed", "radial-focal-point",
                                          "radial-spread", "linear-spread", "stop-opacity-along-the-ramp"};
    int seen = 0;
    for (const RenderFixture& f : renderFixtures()) {
        if (!framed.count(f.name)) continue;
        SCOPED_TRACE(f.name);
        ++seen;
        render(fixtureSvg(f));
        const QString path = dir.filePath(QStringLiteral("framed.qvd"));
        WriteNativeFile(doc, path);
        const Document kept = ReadNativeFile(app, path);
        const auto before = layer.Shapes().All().items();
        const auto after = kept.ActivePage().ActiveLayer().Shapes().All().items();
        ASSERT_EQ(before.size(), after.size());
        for (qsizetype i = 0; i < before.size(); ++i) EXPECT_TRUE(before[i].node()->d.fill == after[i].node()->d.fill);

        const QByteArray svg =
            SvgOfShapes(layer.Shapes().All(), QRectF(0, 0, doc.ActivePage().SizeWidth(), pageTop()));
        const QImage again = render(svg);
        for (const Probe& p : f.probes) EXPECT_TRUE(near(again, p)) << svg.constData();
    }
    EXPECT_EQ(seen, int(framed.size())); // every drawing named is still among the fixtures
}

TEST_F(SvgRender, AGradientOnATextLiesWhereTheRendererSpansIt) {
    // The renderer spans a run's fountain over its glyphs' outlines, so the import lays
    // the gradient out over that box too: a red-to-blue edge at x = 20 mm of a user-space
    // gradient falls at 20 mm on the page, not a side bearing off.
    doc.SetUnit(UnitMillimeter);
    const Shape t = single("<linearGradient id='g' gradientUnits='userSpaceOnUse' x2='100'>"
                           "<stop offset='.2' stop-color='red'/><stop offset='.2' stop-color='blue'/></linearGradient>"
                           "<text x='10' y='60' font-size='30' fill='url(#g)'>HHHH</text>");
    ASSERT_EQ(t.Type(), 6);
    QRectF ink;
    for (const internal::TextPiece& piece : internal::textPieces(t.node()->d.text.get()))
        ink = ink.united(t.node()->d.xf.map(piece.path).boundingRect());
    ASSERT_FALSE(ink.isEmpty());
    const QRectF laidOut = internal::shapeBox(*t.node());
    ASSERT_GT(std::abs(laidOut.left() - ink.left()) + std::abs(laidOut.right() - ink.right()), 1)
        << "the glyphs' box and the laid-out box differ enough to tell them apart";
    const internal::FountainData& f = t.node()->d.text->runs.front().format.fill.fountain.get();
    ASSERT_EQ(f.mids.size(), 2u);
    EXPECT_NEAR(ink.left() + f.mids[0].position / 100.0 * ink.width(), 20, 0.01 * ink.width() + 0.05);
}
