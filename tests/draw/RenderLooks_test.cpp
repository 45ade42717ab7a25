// Fountain forms and settings, dash styles, pattern backs and shape transparency, checked
// at probe pixels of renders (raster and, through pdftoppm, PDF) and through the model.
#include "DrawTestSupport.h"

#include "automation/draw/HostError.h"
#include "automation/draw/NativeFile.h"
#include "automation/draw/internal/Nodes.h"
#include "automation/draw/formats/Export.h"
#include "automation/draw/render/ShapeRenderer.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <set>

using namespace qv::draw;
using namespace qv::draw::test;

namespace {

class Looks : public DrawTest {
protected:
    // The page's bottom-left 100 × 100 mm at `scale` pixels a millimetre.
    QImage renderPage(int scale = 1) {
        QImage img(100 * scale, 100 * scale, QImage::Format_ARGB32);
        img.fill(Qt::gray);
        QPainter p(&img);
        ShapeRenderer(QTransform(scale, 0, 0, -scale, 0, 100.0 * scale)).paintPage(p, doc.ActivePage());
        return img;
    }
    // The pixel under a page point (mm) of a picture of the page's bottom-left 100 mm.
    static QColor at(const QImage& img, double xMm, double yMm) {
        const double s = img.width() / 100.0;
        return img.pixelColor(int(xMm * s), int((100 - yMm) * s - 0.5));
    }
    Color rgb(int r, int g, int b) { return app.CreateRGBColor(r, g, b); }

    QTemporaryDir dir;
};

bool near(const QColor& c, int r, int g, int b, int tol = 12) {
    return std::abs(c.red() - r) <= tol && std::abs(c.green() - g) <= tol && std::abs(c.blue() - b) <= tol;
}

testing::AssertionResult same(const QColor& a, const QColor& b, int tol = 10) {
    if (near(a, b.red(), b.green(), b.blue(), tol)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << a.name().toStdString() << " vs " << b.name().toStdString();
}

// The on/off runs of opaque dark pixels along a row, from the first dark pixel on.
std::vector<int> runs(const QImage& img, int row, int from, int to) {
    std::vector<int> out;
    bool on = false;
    for (int x = from; x < to; ++x) {
        const bool dark = img.pixelColor(x, row).red() < 128;
        if (out.empty() && !dark) continue;
        if (out.empty() || dark != on) out.push_back(0), on = dark;
        ++out.back();
    }
    if (!out.empty() && !on) out.pop_back(); // the trailing gap runs to the end
    return out;
}

QCborValue withoutKey(const QCborValue& v, const QString& key) {
    if (v.isMap()) {
        QCborMap m = v.toMap();
        m.remove(key);
        for (auto it = m.begin(); it != m.end(); ++it) it.value() = withoutKey(it.value(), key);
        return m;
    }
    if (v.isArray()) {
        QCborArray a = v.toArray();
        for (qsizetype i = 0; i < a.size(); ++i) a[i] = withoutKey(a.at(i), key);
        return a;
    }
    return v;
}

} // namespace

TEST_F(Looks, SquareFountainColourFollowsTheDistanceAlongTheTurnedSquare) {
    // White outside, black at the centre (30, 30); equal colour where the larger of the
    // two distances along the square's axes is equal. A radial fountain would make the
    // diagonal probe (28 mm from the centre) lighter than the axis probe (20 mm).
    Shape sq = rect(u"sq"_qs, 0, 0, 60, 60);
    sq.Fill().ApplyFountainFill(rgb(255, 255, 255), rgb(0, 0, 0), 4, 0);
    QImage img = renderPage(2);
    EXPECT_TRUE(same(at(img, 50, 30), at(img, 50, 50))) << "axis and diagonal at the same square distance";
    EXPECT_TRUE(same(at(img, 30, 10), at(img, 10, 48)));
    EXPECT_LT(at(img, 30.5, 30.5).red(), 20) << "end colour in the centre";
    EXPECT_GT(at(img, 0.5, 30).red(), 235) << "start colour at the edge";
    EXPECT_LT(at(img, 45, 30).red(), at(img, 55, 30).red());

    // Turned by 45°: the square's axes are the box's diagonals.
    sq.Fill().Fountain().SetAngle(45);
    img = renderPage(2);
    EXPECT_TRUE(same(at(img, 50, 30), at(img, 40, 40))) << "both 14 mm along a turned axis";
    EXPECT_GT(at(img, 50, 50).red(), at(img, 50, 30).red() + 30) << "the diagonal is now an axis: farther";

    // A mid stop at 50 sits half way from the outside in.
    sq.Fill().Fountain().SetAngle(0);
    sq.Fill().Fountain().Colors().Add(rgb(255, 0, 0), 50);
    img = renderPage(2);
    EXPECT_TRUE(near(at(img, 45, 30), 255, 0, 0, 20)) << "15 mm in from the 30 mm edge";
    EXPECT_TRUE(near(at(img, 45, 45), 255, 0, 0, 20));
}

TEST_F(Looks, FountainSettingsShapeTheRamp) {
    // Linear, left to right over 100 mm, black to white.
    Shape r = rect(u"r"_qs, 0, 0, 100, 40);
    FountainFill f = r.Fill().ApplyFountainFill(rgb(0, 0, 0), rgb(255, 255, 255), 1, 0);
    const double x[] = {5, 20, 35, 50, 65, 80, 95};
    auto greys = [&] {
        const QImage img = renderPage();
        std::vector<int> out;
        for (double xi : x) out.push_back(at(img, xi, 20).red());
        return out;
    };
    std::vector<int> g = greys();
    EXPECT_NEAR(g[3], 128, 12) << "plain ramp: half way in the middle";

    f.SetEdgePad(25); // solid ends over the outer quarters
    g = greys();
    EXPECT_LT(g[1], 8);
    EXPECT_GT(g[5], 247);
    EXPECT_NEAR(g[3], 128, 12);
    f.SetEdgePad(0);

    f.SetMidPoint(20); // half way reached at a fifth
    g = greys();
    EXPECT_NEAR(g[1], 128, 16);
    EXPECT_GT(g[3], 170);
    f.SetMidPoint(50);

    f.SetSteps(4); // four bands of one colour each
    const QImage img = renderPage();
    std::set<int> seen;
    for (int px = 1; px < 99; ++px) seen.insert(at(img, px + 0.5, 20).red() / 4);
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_LT(at(img, 10, 20).red(), 8);
    EXPECT_GT(at(img, 90, 20).red(), 247);
}

TEST_F(Looks, DashStylesEachHaveTheirOwnPattern) {
    // A 90 mm horizontal line, 1 mm wide, at 8 px a mm: runs measured along its middle.
    Shape line = layer.CreateLineSegment(5, 50, 95, 50);
    line.Outline().SetWidth(1);
    auto runsOf = [&](int style, int caps) {
        line.Outline().SetDashStyle(style);
        line.Outline().SetLineCaps(caps);
        const QImage img = renderPage(8);
        return runs(img, 50 * 8, 6 * 8, 94 * 8);
    };
    EXPECT_EQ(runsOf(0, 0).size(), 1u) << "solid";
    std::set<std::vector<int>> patterns;
    for (int style = 1; style <= 10; ++style) {
        const std::vector<int> r = runsOf(style, 0);
        ASSERT_GE(r.size(), 6u) << "style " << style;
        // One period of the pattern, from the second dash on (the first may be cut).
        patterns.insert(std::vector<int>(r.begin() + 2, r.begin() + 6));
    }
    EXPECT_EQ(patterns.size(), 10u) << "every style its own dashes";

    const std::vector<int> dotted = runsOf(1, 0);
    EXPECT_NEAR(dotted[2], 8, 2) << "a dot is a width long";
    EXPECT_NEAR(dotted[3], 16, 2) << "two widths apart";
    const std::vector<int> round = runsOf(1, 1);
    EXPECT_NEAR(round[2], 8, 2) << "round caps: still one width, not one and a half";
    EXPECT_NEAR(round[3], 16, 2);
    EXPECT_EQ(runsOf(99, 0), runsOf(3, 0)) << "past the table: the plain dash";
}

TEST_F(Looks, PatternFillsShowTheirBackColour) {
    Shape r = rect(u"p"_qs, 10, 10, 60, 60);
    r.Fill().ApplyPatternFill(rgb(255, 0, 0), rgb(0, 0, 255));
    const QImage img = renderPage(4);
    int red = 0, blue = 0, other = 0;
    for (int y = 200; y < 320; ++y) // 20..50 mm
        for (int x = 80; x < 200; ++x) {
            const QColor c = img.pixelColor(x, y);
            near(c, 255, 0, 0) ? ++red : near(c, 0, 0, 255) ? ++blue : ++other;
        }
    EXPECT_GT(red, 100);
    EXPECT_GT(blue, 100);
    EXPECT_EQ(other, 0) << "no paper between the pattern's dots";
}

TEST_F(Looks, TransparentShapesPaintAsOneLayer) {
    // Half transparent red over white; its black outline over the fill is black at half,
    // with no red showing through.
    Shape r = rect(u"r"_qs, 10, 10, 40, 40);
    r.Fill().ApplyUniformFill(rgb(255, 0, 0));
    r.Outline().SetWidth(4);
    r.ApplyUniformTransparency(50);
    // Two overlapping members of a half transparent group: the overlap no darker.
    Shape a = rect(u"a"_qs, 50, 10, 80, 40), b = rect(u"b"_qs, 65, 10, 95, 40);
    for (Shape s : {a, b}) {
        s.Fill().ApplyUniformFill(rgb(0, 0, 255));
        s.Outline().SetWidth(0);
    }
    Shape g = ShapeRange(QList<Shape>{a, b}).Group();
    g.ApplyUniformTransparency(50);
    Shape gone = rect(u"gone"_qs, 10, 60, 40, 90);
    gone.Fill().ApplyUniformFill(rgb(0, 0, 0));
    gone.ApplyUniformTransparency(100);

    QImage img = renderPage(2);
    EXPECT_TRUE(near(at(img, 25, 25), 255, 128, 128, 4));
    EXPECT_TRUE(near(at(img, 10.5, 25), 128, 128, 128, 6)) << "outline's inner half, over the fill";
    EXPECT_TRUE(near(at(img, 55, 25), 128, 128, 255, 4));
    EXPECT_TRUE(same(at(img, 72, 25), at(img, 55, 25), 4)) << "the overlap does not double up";
    EXPECT_TRUE(near(at(img, 25, 75), 255, 255, 255, 2)) << "100 is invisible";

    r.ApplyNoTransparency();
    img = renderPage(2);
    EXPECT_TRUE(near(at(img, 25, 25), 255, 0, 0, 2));
}

TEST_F(Looks, TransparentShapesKeepTheirMiterTips) {
    // Wedges with a thick mitred outline, just blunt enough not to be bevelled, reach past
    // their tip by almost two outline widths: every pixel a wedge paints opaque, it paints
    // transparent too (its layer is not cut short), long or short.
    const QImage blank = renderPage(4);
    for (const double length : {60.0, 6.0}) {
        Curve c = doc.CreateCurve();
        SubPath sp = c.CreateSubPath(30, 50);
        sp.AppendLineSegment(30 + length, 50 + length * 0.27);
        sp.AppendLineSegment(30 + length, 50 - length * 0.27);
        sp.SetClosed(true);
        Shape wedge = layer.CreateCurve(c);
        wedge.Fill().ApplyUniformFill(rgb(0, 0, 255));
        wedge.Outline().SetWidth(4);
        const QImage opaque = renderPage(4);
        wedge.ApplyUniformTransparency(1);
        const QImage faint = renderPage(4);
        int left = opaque.width(), lost = 0;
        for (int y = 0; y < opaque.height(); ++y)
            for (int x = 0; x < opaque.width(); ++x)
                if (opaque.pixel(x, y) != blank.pixel(x, y)) {
                    left = std::min(left, x);
                    lost += faint.pixel(x, y) == blank.pixel(x, y);
                }
        EXPECT_LT(left, 4 * (30 - 4)) << length << " mm: the tip reaches more than a width past the corner";
        EXPECT_EQ(lost, 0) << length << " mm";
        wedge.Delete();
    }
}

TEST_F(Looks, PdfPagesKeepSquareFountainsAndTransparency) {
    const QString pdftoppm = QStandardPaths::findExecutable(u"pdftoppm"_qs);
    if (pdftoppm.isEmpty()) GTEST_SKIP() << "pdftoppm not installed";
    doc.ActivePage().SetSize(100, 100);
    Shape sq = rect(u"sq"_qs, 0, 0, 60, 60);
    sq.Fill().ApplyFountainFill(rgb(255, 255, 255), rgb(0, 0, 0), 4, 0);
    sq.Outline().SetWidth(0);
    Shape t = rect(u"t"_qs, 70, 70, 95, 95);
    t.Fill().ApplyUniformFill(rgb(255, 0, 0));
    t.Outline().SetWidth(0);
    t.ApplyUniformTransparency(50);
    const QString pdf = dir.filePath(u"looks.pdf"_qs);
    PublishToPDF(doc, pdf);
    QProcess p;
    // 2 px a millimetre = 50.8 dpi.
    p.start(pdftoppm, {u"-png"_qs, u"-r"_qs, u"50.8"_qs, u"-singlefile"_qs, pdf, dir.filePath(u"looks"_qs)});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QImage img(dir.filePath(u"looks.png"_qs));
    ASSERT_FALSE(img.isNull()) << p.readAllStandardError().toStdString();
    ASSERT_EQ(img.width(), 200);
    EXPECT_TRUE(same(at(img, 50, 30), at(img, 50, 50)));
    EXPECT_LT(at(img, 30.5, 30.5).red(), 30);
    EXPECT_GT(at(img, 1, 30).red(), 225);
    EXPECT_TRUE(near(at(img, 82, 82), 255, 128, 128, 6));
}

TEST_F(Looks, TransparencyIsKeptInFilesAndUndone) {
    Shape r = rect(u"r"_qs, 10, 10, 40, 40);
    EXPECT_EQ(r.TransparencyType(), 0);
    EXPECT_EQ(r.TransparencyUniform(), 0);
    r.ApplyUniformTransparency(30);
    r.ApplyUniformTransparency(70);
    EXPECT_EQ(r.TransparencyType(), 1);
    EXPECT_EQ(r.TransparencyUniform(), 70);
    doc.Undo();
    EXPECT_EQ(r.TransparencyUniform(), 30) << "one undo step per change";
    doc.Undo();
    EXPECT_EQ(r.TransparencyType(), 0);

    r.ApplyUniformTransparency(130);
    EXPECT_EQ(r.TransparencyUniform(), 100) << "clamped";
    r.ApplyUniformTransparency(35);
    const QString file = dir.filePath(u"t"_qs + QString::fromUtf16(NativeExtension));
    doc.SaveAs(file);
    Document again = app.OpenDocument(file);
    Shape back = again.ActiveLayer().Shapes().FindShape(u"r"_qs);
    ASSERT_FALSE(back.IsNull());
    EXPECT_EQ(back.TransparencyType(), 1);
    EXPECT_EQ(back.TransparencyUniform(), 35);

    r.ApplyNoTransparency();
    EXPECT_EQ(r.TransparencyUniform(), 0);
    doc.Undo();
    EXPECT_EQ(r.TransparencyUniform(), 35);

    // A file with a transparency but no amount (written before amounts were kept).
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QCborValue stripped = withoutKey(QCborValue::fromCbor(f.readAll()), u"transparencyAmount"_qs);
    f.close();
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(stripped.toCbor());
    f.close();
    Document old = app.OpenDocument(file);
    Shape oldShape = old.ActiveLayer().Shapes().FindShape(u"r"_qs);
    ASSERT_FALSE(oldShape.IsNull());
    EXPECT_EQ(oldShape.TransparencyType(), 1);
    EXPECT_EQ(oldShape.TransparencyUniform(), 50);
}

namespace {

// Every map under a "fountain" key of a native file, changed by `edit`.
QCborValue withFountains(const QCborValue& v, const std::function<void(QCborMap&)>& edit) {
    if (v.isMap()) {
        QCborMap m = v.toMap();
        for (auto it = m.begin(); it != m.end(); ++it) {
            if (it.key().toString() == u"fountain"_qs && it.value().isMap()) {
                QCborMap f = it.value().toMap();
                edit(f);
                it.value() = f;
            } else {
                it.value() = withFountains(it.value(), edit);
            }
        }
        return m;
    }
    if (v.isArray()) {
        QCborArray a = v.toArray();
        for (qsizetype i = 0; i < a.size(); ++i) a[i] = withFountains(a.at(i), edit);
        return a;
    }
    return v;
}

} // namespace

// A framed radial fountain from blue on the rim to red at the focus, changing at half
// way; its frame maps the unit circle to the box's unit square.
class FramedLooks : public Looks {
protected:
    Shape hardEdged(const QString& name, double left, double bottom, double right, double top) {
        Shape s = rect(name, left, bottom, right, top);
        s.Outline().SetWidth(0);
        FountainFill f = s.Fill().ApplyFountainFill(rgb(0, 0, 255), rgb(255, 0, 0), 2, 0);
        f.Colors().Add(rgb(0, 0, 255), 50);
        f.Colors().Add(rgb(255, 0, 0), 50);
        return s;
    }
    static bool red(const QColor& c) { return near(c, 255, 0, 0, 40); }
    static bool blue(const QColor& c) { return near(c, 0, 0, 255, 40); }
    static bool white(const QColor& c) { return near(c, 255, 255, 255, 30); } // the page under the shapes
};

TEST_F(FramedLooks, TheFrameShapesEllipsesFociAndSpreads) {
    // 100 × 50 mm; the ellipse about the centre (50, 25) reaches 25 mm across and 10 mm up,
    // so the colours change 12.5 mm across and 5 mm up from the centre.
    Shape e = hardEdged(u"e"_qs, 0, 0, 100, 50);
    FountainFill f = e.Fill().Fountain();
    f.SetFrame(QTransform(0.25, 0, 0, 0.2, 0.5, 0.5), {0, 0}, 0, 0);
    QImage img = renderPage(2);
    EXPECT_TRUE(red(at(img, 60, 25)));
    EXPECT_TRUE(blue(at(img, 65, 25)));
    EXPECT_TRUE(red(at(img, 50, 29)));
    EXPECT_TRUE(blue(at(img, 50, 31)));
    EXPECT_TRUE(blue(at(img, 3, 3))) << "the rim's colour beyond it";

    // The focus 15 mm left of the centre: half way is a circle of 12.5 mm about 42.5 mm.
    f.SetFrame(QTransform(0.25, 0, 0, 0.2, 0.5, 0.5), {-0.6, 0}, 0, 0);
    img = renderPage(2);
    EXPECT_TRUE(blue(at(img, 57, 25)));
    EXPECT_TRUE(red(at(img, 32, 25)));

    // Moving the shape carries the fountain.
    e.Move(0, 40);
    img = renderPage(2);
    EXPECT_TRUE(red(at(img, 32, 65)));
    EXPECT_TRUE(blue(at(img, 57, 65)));
    e.Move(0, -40);

    // A circle of 10 mm, repeated and reflected beyond it.
    const struct {
        int spread;
        bool redAt12, redAt17;
    } spreads[] = {{0, false, false}, {1, false, true}, {2, true, false}};
    for (const auto& s : spreads) {
        SCOPED_TRACE(s.spread);
        f.SetFrame(QTransform(0.1, 0, 0, 0.2, 0.5, 0.5), {0, 0}, 0, s.spread);
        img = renderPage(2);
        EXPECT_EQ(red(at(img, 62, 25)), s.redAt12);
        EXPECT_EQ(red(at(img, 50, 8)), s.redAt17);
        EXPECT_TRUE(red(at(img, 50, 22)));
    }

    // Changing the angle goes back to the box rules: a circle about the box's centre out
    // to its corners (56 mm), half way at 28 mm.
    f.SetAngle(0);
    img = renderPage(2);
    EXPECT_TRUE(red(at(img, 75, 25)));
}

TEST_F(FramedLooks, StopsFadeAlongTheRamp) {
    // The rim's half clear over the page, the focus's half opaque.
    Shape e = hardEdged(u"e"_qs, 0, 0, 100, 50);
    FountainFill f = e.Fill().Fountain();
    f.SetFrame(QTransform(0.1, 0, 0, 0.2, 0.5, 0.5), {0, 0}, 0, 0);
    f.SetOpacities(0, 1, {0, 1});
    const QImage img = renderPage(2);
    EXPECT_TRUE(white(at(img, 65, 25)));
    EXPECT_TRUE(white(at(img, 95, 45)));
    EXPECT_TRUE(red(at(img, 53, 25)));
    // A linear fade without a frame: opaque blue on the left to nothing on the right.
    Shape l = rect(u"l"_qs, 0, 60, 100, 100);
    l.Outline().SetWidth(0);
    l.Fill().ApplyFountainFill(rgb(0, 0, 255), rgb(0, 0, 255), 1, 0).SetOpacities(1, 0, {});
    const QImage two = renderPage(2);
    EXPECT_TRUE(blue(at(two, 3, 80)));
    EXPECT_TRUE(white(at(two, 97, 80)));
    EXPECT_TRUE(near(at(two, 50, 80), 128, 128, 255, 20)) << "half the blue over the page";
}

TEST_F(FramedLooks, PdfPagesDrawFramedAndFadingFountains) {
    const QString pdftoppm = QStandardPaths::findExecutable(u"pdftoppm"_qs);
    if (pdftoppm.isEmpty()) GTEST_SKIP() << "pdftoppm not installed";
    doc.ActivePage().SetSize(100, 100);
    Shape e = hardEdged(u"e"_qs, 0, 0, 100, 50);
    e.Fill().Fountain().SetFrame(QTransform(0.25, 0, 0, 0.2, 0.5, 0.5), {-0.6, 0}, 0, 0);
    Shape r = hardEdged(u"r"_qs, 0, 50, 50, 100);
    r.Fill().Fountain().SetFrame(QTransform(0.2, 0, 0, 0.2, 0.5, 0.5), {0, 0}, 0, 1);
    Shape t = hardEdged(u"t"_qs, 50, 50, 100, 100);
    t.Fill().Fountain().SetFrame(QTransform(0.2, 0, 0, 0.2, 0.5, 0.5), {0, 0}, 0, 0);
    t.Fill().Fountain().SetOpacities(0, 1, {0, 1});
    const QString pdf = dir.filePath(u"framed.pdf"_qs);
    PublishToPDF(doc, pdf);
    QProcess p;
    p.start(pdftoppm, {u"-png"_qs, u"-r"_qs, u"50.8"_qs, u"-singlefile"_qs, pdf, dir.filePath(u"framed"_qs)});
    ASSERT_TRUE(p.waitForFinished(20000));
    QImage printed(dir.filePath(u"framed.png"_qs));
    ASSERT_FALSE(printed.isNull()) << p.readAllStandardError().toStdString();
    // The PDF's page is white where the screen's picture is grey.
    QImage screen(200, 200, QImage::Format_ARGB32);
    screen.fill(Qt::white);
    {
        QPainter painter(&screen);
        ShapeRenderer(QTransform(2, 0, 0, -2, 0, 200)).paintPage(painter, doc.ActivePage());
    }
    const struct {
        double x, y;
        QColor want;
    } probes[] = {
        {57, 25, Qt::blue}, {32, 25, Qt::red},                      // focus apart
        {25, 75 + 12, Qt::blue}, {25, 75 + 17 - 0.5, Qt::red},      // reflected past 10 mm
        {75, 75, Qt::red}, {75 + 15, 75, Qt::white}, {97, 97, Qt::white}, // the rim clear
    };
    for (const auto& pr : probes) {
        SCOPED_TRACE(testing::Message() << pr.x << ", " << pr.y);
        EXPECT_TRUE(near(at(screen, pr.x, pr.y), pr.want.red(), pr.want.green(), pr.want.blue(), 40));
        EXPECT_TRUE(near(at(printed, pr.x, pr.y), pr.want.red(), pr.want.green(), pr.want.blue(), 40))
            << at(printed, pr.x, pr.y).name().toStdString();
    }
}

TEST_F(FramedLooks, NativeFilesKeepFramesAndOpacitiesAndRefuseDamagedOnes) {
    Shape e = hardEdged(u"e"_qs, 0, 0, 100, 50);
    e.Fill().Fountain().SetFrame(QTransform(0.25, 0.1, -0.05, 0.2, 0.5, 0.4), {-0.3, 0.2}, 0.1, 2);
    e.Fill().Fountain().SetOpacities(0.25, 1, {0.5, 0.75});
    Shape plain = rect(u"p"_qs, 0, 60, 40, 90);
    plain.Fill().ApplyFountainFill(rgb(0, 0, 0), rgb(255, 255, 255), 2, 0);
    const QString file = dir.filePath(u"framed"_qs + QString::fromUtf16(NativeExtension));
    doc.SaveAs(file);
    Document again = app.OpenDocument(file);
    const Shape back = again.ActiveLayer().Shapes().FindShape(u"e"_qs);
    ASSERT_FALSE(back.IsNull());
    const internal::FountainData& got = back.node()->d.fill.fountain.get();
    EXPECT_TRUE(got.framed);
    EXPECT_EQ(got.frame, QTransform(0.25, 0.1, -0.05, 0.2, 0.5, 0.4));
    EXPECT_DOUBLE_EQ(got.focalX, -0.3);
    EXPECT_DOUBLE_EQ(got.focalRadius, 0.1);
    EXPECT_EQ(got.spread, 2);
    EXPECT_DOUBLE_EQ(got.startOpacity, 0.25);
    ASSERT_EQ(got.mids.size(), 2u);
    EXPECT_DOUBLE_EQ(got.mids[1].opacity, 0.75);
    EXPECT_TRUE(back.node()->d.fill == e.node()->d.fill);
    const Shape plainBack = again.ActiveLayer().Shapes().FindShape(u"p"_qs);
    EXPECT_FALSE(plainBack.node()->d.fill.fountain->framed);

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QCborValue whole = QCborValue::fromCbor(f.readAll());
    f.close();
    // A fountain of the box rules writes neither key: files stay as they were.
    int bare = 0;
    withFountains(whole, [&](QCborMap& m) { bare += !m.contains(u"frame"_qs) && !m.contains(u"opacity"_qs); });
    EXPECT_EQ(bare, 1);

    const std::function<void(QCborMap&)> damages[] = {
        [](QCborMap& m) { if (m.contains(u"opacity"_qs)) m[u"opacity"_qs] = QCborArray{0.5, 1, 2, 1}; },
        [](QCborMap& m) { if (m.contains(u"opacity"_qs)) m[u"opacity"_qs] = QCborArray{0.5, 1}; },
        [](QCborMap& m) { if (m.contains(u"frame"_qs)) m[u"frame"_qs] = QCborArray{0, 0, 0, 0, 0.5, 0.5, 0, 0, 0, 0}; },
        [](QCborMap& m) { if (m.contains(u"frame"_qs)) m[u"frame"_qs] = QCborArray{1, 0, 0, 1, 0, 0, 1.5, 0, 0, 0}; },
        [](QCborMap& m) { if (m.contains(u"frame"_qs)) m[u"frame"_qs] = QCborArray{1, 0, 0, 1, 0, 0, 0, 0, 0, 3}; },
        [](QCborMap& m) { if (m.contains(u"frame"_qs)) m[u"frame"_qs] = QCborArray{1, 0, 0, 1, 0, 0}; },
        [](QCborMap& m) { if (m.contains(u"frame"_qs)) m[u"frame"_qs] = QCborArray{1, 0, 0, 1, 0, 0, u"x"_qs, 0, 0, 0}; },
    };
    for (size_t i = 0; i < std::size(damages); ++i) {
        SCOPED_TRACE(i);
        const QString bad = dir.filePath(u"bad%1"_qs.arg(i) + QString::fromUtf16(NativeExtension));
        QFile out(bad);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(withFountains(whole, damages[i]).toCbor());
        out.close();
        EXPECT_THROW(app.OpenDocument(bad), HostError);
    }
}
