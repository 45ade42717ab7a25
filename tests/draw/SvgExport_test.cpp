// SVG out: what the writer makes reads back through the host's own SVG import with the
// same boxes, fills and texts, and Qt's SVG renderer draws it as the host's renderer does.
#include "DrawTestSupport.h"

#include "automation/draw/formats/Export.h"
#include "automation/draw/formats/SvgExport.h"
#include "automation/draw/formats/SvgImport.h"
#include "automation/draw/window/SampleDocument.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::test {
namespace {

// Gives the uniform fill's colour. It gives an invalid QColor when the shape has no fill or a fill
// of another type (Type() != 1), so two such shapes compare equal here.
QColor fillColour(const Shape& s) {
    const Fill f = s.Fill();
    if (f.IsNull() || f.Type() != 1) return {};
    return ToQColor(f.UniformColor().value());
}

// Type 6 is a text: it gives its story with whitespace collapsed and spaces dropped, so spacing
// and line breaks that an export changes do not count. Other shapes give the sorted, joined texts
// of their members, or an empty string when they have none.
QString textOf(const Shape& s) {
    if (s.Type() == 6) return s.Text().Story().Text().simplified().remove(u' ');
    // Members in any order: a table lists its cells, the SVG its elements.
    QStringList all;
    const Shapes members = s.Shapes();
    for (int i = members.Count(); i >= 1; --i) all << textOf(members.Item(i));
    all.sort();
    return all.join(QString());
}

// Compares an original shape a with what came back as b. It checks the box within 0.01 and the
// texts, then by type the text colour and size, the fill, or each group member in turn, all under
// the trace label where.
void expectSameShape(const Shape& a, const Shape& b, const QString& where) {
    SCOPED_TRACE(where.toStdString());
    const bool paragraph = a.Type() == 6 && !a.Text().IsArtistic();
    if (!paragraph) {
        // A paragraph text's box is its frame; what comes back is the lines it shows.
        EXPECT_NEAR(a.LeftX(), b.LeftX(), 0.01);
        EXPECT_NEAR(a.RightX(), b.RightX(), 0.01);
        EXPECT_NEAR(a.TopY(), b.TopY(), 0.01);
        EXPECT_NEAR(a.BottomY(), b.BottomY(), 0.01);
    }
    EXPECT_EQ(textOf(a), textOf(b));
    if (a.Type() == 6) {
        // An imported text can come back as a group of line shapes; in that case its first member
        // carries the colour and size.
        const Shape first = b.Type() == 6 ? b : b.Shapes().Item(1);
        EXPECT_EQ(ToQColor(a.Text().Story().Fill().UniformColor().value()),
                  ToQColor(first.Text().Story().Fill().UniformColor().value()));
        EXPECT_NEAR(a.Text().Story().Size(), first.Text().Story().Size(), 0.01);
    } else if (a.Type() != 5 && a.Type() != 7 && a.Type() != 21) {
        EXPECT_EQ(a.Fill().Type(), b.Fill().Type());
        EXPECT_EQ(fillColour(a), fillColour(b));
        if (a.Fill().Type() == 2) {
            EXPECT_EQ(ToQColor(a.Fill().Fountain().StartColor().value()),
                      ToQColor(b.Fill().Fountain().StartColor().value()));
            EXPECT_EQ(ToQColor(a.Fill().Fountain().EndColor().value()),
                      ToQColor(b.Fill().Fountain().EndColor().value()));
        }
    }
    if (a.Type() == 7) {
        // A failed ASSERT here only leaves this call, and the caller goes on with the next shape.
        ASSERT_EQ(b.Type(), 7);
        ASSERT_EQ(a.Shapes().Count(), b.Shapes().Count());
        for (int i = 1; i <= a.Shapes().Count(); ++i)
            expectSameShape(a.Shapes().Item(i), b.Shapes().Item(i), where + u" member "_s + QString::number(i));
    }
}

class SvgExport : public DrawTest {};

TEST_F(SvgExport, TheSampleDocumentComesBackThroughTheSvgImport) {
    Document sample = MakeSampleDocument(app);
    sample.SetUnit(3);
    const QByteArray svg = SvgOfRange(sample, RangeCurrentPage);
    ASSERT_TRUE(svg.startsWith("<?xml"));

    Document back = app.CreateDocument();
    back.SetUnit(3);
    // The import places shapes relative to this page, so its size decides where the boxes land.
    back.ActivePage().SetSize(210, 297);
    const ShapeRange imported = ImportSvgData(back.ActiveLayer(), svg);
    const Shapes original = sample.ActivePage().Shapes();
    // Equal counts and the index-by-index loop below need the import to keep the shapes in the
    // page's order.
    ASSERT_EQ(imported.Count(), original.Count());
    const Shapes came = back.ActivePage().Shapes();
    for (int i = 1; i <= original.Count(); ++i)
        expectSameShape(original.Item(i), came.Item(i), original.Item(i).Name() + u" #"_s + QString::number(i));
}

TEST_F(SvgExport, KindsOfShapesAsTable) {
    doc.SetUnit(3);
    // Each case makes one shape; the page and the selection are exported and read back.
    auto red = app.CreateRGBColor(220, 30, 30);
    auto blue = app.CreateRGBColor(20, 60, 200);
    std::vector<std::pair<const char*, std::function<Shape()>>> cases = {
        {"rectangle with outline",
         [&] {
             Shape s = layer.CreateRectangle(10, 50, 60, 20);
             s.ApplyUniformFill(red);
             s.Outline().SetWidth(1);
             return s;
         }},
        {"rounded rectangle", [&] { return layer.CreateRectangle2(10, 10, 40, 20, 4, 4, 4, 4); }},
        {"rotated rectangle",
         [&] {
             Shape s = layer.CreateRectangle(10, 50, 60, 20);
             s.ApplyUniformFill(blue);
             s.Rotate(30);
             return s;
         }},
        {"ellipse", [&] { return layer.CreateEllipse2(50, 50, 20, 10); }},
        {"star", [&] { return layer.CreatePolygon(10, 60, 50, 20, 5, 1); }},
        {"line", [&] { return layer.CreateLineSegment(5, 5, 80, 40); }},
        {"fountain",
         [&] {
             Shape s = layer.CreateRectangle(10, 50, 60, 20);
             s.Fill().ApplyFountainFill(red, blue, 1, 45);
             return s;
         }},
        {"artistic text", [&] { return layer.CreateArtisticText(20, 30, u"Hello 你好"_s, 0, 0, u"DejaVu Sans"_s, 24); }},
        {"centred text",
         [&] { return layer.CreateArtisticText(80, 30, u"居中"_s, 0, 0, u"DejaVu Sans"_s, 18, 0, 0, 0, 3); }},
        {"bitmap",
         [&] {
             QImage img(20, 10, QImage::Format_RGB32);
             img.fill(QColor(10, 200, 30));
             return layer.CreateBitmap(img, 10, 60, 50, 40);
         }},
        {"group",
         [&] {
             Shape a = layer.CreateRectangle(10, 50, 30, 20);
             Shape b = layer.CreateEllipse2(60, 60, 10);
             a.ApplyUniformFill(red);
             return ShapeRange(QList<Shape>{a, b}).Group();
         }},
    };
    for (auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        // The page is cleared so each export holds only this case's one shape.
        for (const Shape& s : doc.ActivePage().Shapes().All().items()) s.Delete();
        Shape made = make();
        // Selecting the shape gives the RangeSelection export something to write.
        made.CreateSelection();
        for (int range : {int(RangeCurrentPage), int(RangeSelection)}) {
            Document back = app.CreateDocument();
            back.SetUnit(3);
            // The read-back page takes the source page's size, since imported positions are
            // measured from its top.
            back.ActivePage().SetSize(doc.ActivePage().SizeWidth(), doc.ActivePage().SizeHeight());
            const ShapeRange imported = ImportSvgData(back.ActiveLayer(), SvgOfRange(doc, range));
            ASSERT_EQ(imported.Count(), 1);
            Shape got = imported.Item(1);
            if (range == RangeSelection) {
                // The sheet is the selection's box, outlines included, at the page's top left.
                const QRectF area = ExportAreaMm(doc, RangeSelection);
                // The selection's SVG sheet is its export area, placed at the page's top left.
                // Moving by the area's left, and by its upper edge minus the page height, puts it
                // back: an area from x 10 and y 20 to 50 on a 297-high page moves by (10, 50 - 297
                // = -247).
                got.Move(area.left(), area.top() + area.height() - back.ActivePage().SizeHeight());
            }
            expectSameShape(made, got, QString::fromLatin1(what) + (range == RangeSelection ? u" (selection)"_s : u""_s));
            // Each pass opens a new document; closing it keeps them from piling up across the
            // cases.
            back.Close();
        }
    }
}

TEST_F(SvgExport, QtsRendererDrawsWhatTheHostDraws) {
    doc.SetUnit(3);
    doc.ActivePage().SetSize(100, 80);
    Shape r = layer.CreateRectangle(10, 70, 50, 40);
    r.ApplyUniformFill(app.CreateRGBColor(220, 30, 30));
    Shape e = layer.CreateEllipse2(75, 25, 15);
    e.ApplyUniformFill(app.CreateRGBColor(20, 60, 200));
    Shape f = layer.CreateRectangle(10, 30, 50, 10);
    f.Fill().ApplyFountainFill(app.CreateRGBColor(0, 0, 0), app.CreateRGBColor(255, 255, 255), 1, 0);
    Shape t = layer.CreateRectangle(60, 75, 95, 55);
    t.ApplyUniformFill(app.CreateRGBColor(0, 150, 0));
    // Half-transparent green over white checks that both renderers mix it the same way.
    t.ApplyUniformTransparency(50);

    StructExportOptions o;
    o.ResolutionX = o.ResolutionY = 254; // 10 pixels a millimetre
    const QImage host = RenderExportImage(doc, RangeCurrentPage, o);
    QSvgRenderer svg(SvgOfRange(doc, RangeCurrentPage));
    ASSERT_TRUE(svg.isValid());
    // The image has the same size as the host's, so one probe maps to the same pixel in both.
    QImage qt(host.size(), QImage::Format_ARGB32_Premultiplied);
    qt.fill(Qt::white);
    QPainter p(&qt);
    svg.render(&p);
    p.end();
    // Page millimetres (y up) → pixels.
    auto at = [&](double x, double y) { return QPoint(int(x * 10), int((80 - y) * 10)); };
    // Each channel at each probe may differ by up to 8 between the host's image and Qt's.
    const QList<QPointF> probes = {{30, 55}, {75, 25}, {12, 20}, {30, 20}, {48, 20}, {77, 65}, {90, 5}, {62, 45}};
    for (const QPointF& mm : probes) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(mm.x()).arg(mm.y()).toStdString());
        const QColor a = host.pixelColor(at(mm.x(), mm.y())), b = qt.pixelColor(at(mm.x(), mm.y()));
        EXPECT_NEAR(a.red(), b.red(), 8);
        EXPECT_NEAR(a.green(), b.green(), 8);
        EXPECT_NEAR(a.blue(), b.blue(), 8);
    }
}

TEST_F(SvgExport, TheExportFilterWritesTheFileAndNothingSelectedIsRefused) {
    QTemporaryDir dir;
    layer.CreateRectangle(10, 50, 60, 20);
    // A name with non-ASCII characters checks that the path reaches the file system intact.
    const QString path = dir.filePath(u"页.svg"_s);
    Export(doc, path, FilterSVG, RangeCurrentPage);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QSvgRenderer(f.readAll()).isValid());
    doc.ClearSelection();
    // With nothing selected, a selection export throws HostError and leaves no file behind.
    EXPECT_THROW(Export(doc, dir.filePath(u"sel.svg"_s), FilterSVG, RangeSelection), HostError);
    EXPECT_FALSE(QFile::exists(dir.filePath(u"sel.svg"_s)));
}

} // namespace
} // namespace qv::draw::test
