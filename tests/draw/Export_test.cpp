// Exported files read back: sizes, resolution, alpha, PDF pages, plotter moves, PSD
// layers; imports of pictures and native files.
#include "DrawTestSupport.h"

#include "automation/draw/HostError.h"
#include "automation/draw/NativeFile.h"
#include "automation/draw/formats/Export.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace qv::draw;
using namespace qv::draw::test;

namespace {

// One red rectangle of 25.4 × 20 mm spans (10, 10) to (35.4, 30). It has no outline and is left
// selected, so RangeSelection exports exactly it. The files go to a temporary directory that is
// removed along with the fixture.
class Exports : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        Shape r = rect(u"r"_qs, 10, 10, 35.4, 30); // 25.4 mm wide: 300 pixels at 300 dpi
        r.Fill().ApplyUniformFill(app.CreateRGBColor(255, 0, 0));
        // With no outline nothing is drawn past the rectangle's edges, so the pixel sizes below
        // come out exact.
        r.Outline().SetWidth(0);
        r.CreateSelection();
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

// The filter to export with, the file name, the format name QImageReader should detect, and
// whether transparency is asked for and expected.
struct BitmapCase {
    int filter;
    const char* name;
    const char* format;
    bool transparent;
};

} // namespace

TEST_F(Exports, BitmapsReadBackWithSizeResolutionAndAlpha) {
    const BitmapCase cases[] = {{FilterPNG, "a.png", "png", true},
                                {FilterJPEG, "a.jpg", "jpeg", false},
                                {FilterTIFF, "a.tif", "tiff", false},
                                {FilterBMP, "a.bmp", "bmp", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StructExportOptions o;
        o.ResolutionX = o.ResolutionY = 300;
        o.Transparent = c.transparent;
        Export(doc, path(QString::fromLatin1(c.name)), c.filter, RangeSelection, o);
        QImageReader reader(path(QString::fromLatin1(c.name)));
        // The reader detects the format, so a file written in the wrong format under the right
        // suffix fails here.
        EXPECT_EQ(reader.format(), QByteArray(c.format));
        const QImage img = reader.read();
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.width(), 300);
        // 20 / 25.4 × 300 = 236.2, which gives 236 rows.
        EXPECT_EQ(img.height(), 236); // 20 mm
        // A BMP may store no resolution at all. Multiplying dots per metre by 0.0254 gives dots
        // per inch, for example 11811 × 0.0254 ≈ 300.
        if (c.filter != FilterBMP || img.dotsPerMeterX() != 0) {
            EXPECT_NEAR(img.dotsPerMeterX() * 0.0254, 300, 1);
        }
        EXPECT_EQ(img.hasAlphaChannel(), c.transparent);
        // Pixel (150, 118) is the middle of the 300 × 236 picture, inside the red fill.
        EXPECT_GT(img.pixelColor(150, 118).red(), 230);
    }
}

TEST_F(Exports, TransparentPngIsClearOutsideTheShapes) {
    Shape e = layer.CreateEllipse(50, 30, 70, 10);
    e.Fill().ApplyUniformFill(app.CreateRGBColor(0, 0, 255));
    e.Outline().SetWidth(0);
    // Replaces the fixture's selection, so only the ellipse is exported.
    ShapeRange(QList<Shape>{e}).CreateSelection();
    StructExportOptions o;
    o.Transparent = true;
    // The ellipse is 20 mm wide, so 200 pixels. Its bounding box corner (2, 2) lies outside the
    // curve and must be fully clear, while the centre (100, 100) is opaque.
    o.ResolutionX = o.ResolutionY = 254; // 10 pixels a millimetre
    Export(doc, path(u"e.png"_qs), FilterPNG, RangeSelection, o);
    const QImage img(path(u"e.png"_qs));
    ASSERT_EQ(img.width(), 200);
    EXPECT_EQ(qAlpha(img.pixel(2, 2)), 0) << "corner outside the ellipse";
    EXPECT_EQ(qAlpha(img.pixel(100, 100)), 255);
}

TEST_F(Exports, ExplicitSizeAndFilterOptionsAtFinish) {
    ExportFilter f = ExportBitmap(doc, path(u"t.jpg"_qs), FilterJPEG, RangeSelection, 4, 40, 5, 25, 25);
    EXPECT_FALSE(QFile::exists(path(u"t.jpg"_qs))) << "written at Finish";
    f.Compression = 20;
    f.Finish();
    const QImage img(path(u"t.jpg"_qs));
    EXPECT_EQ(img.size(), QSize(40, 5));
    // A filter that has finished cannot finish again.
    EXPECT_THROW(f.Finish(), HostError);
}

TEST_F(Exports, GreyAndCmykImageTypes) {
    StructExportOptions o;
    o.ResolutionX = o.ResolutionY = 100;
    // ImageType 2 reads back as greyscale. Type 5 must still read back red in both JPEG and TIFF.
    o.ImageType = 2;
    Export(doc, path(u"g.png"_qs), FilterPNG, RangeSelection, o);
    EXPECT_TRUE(QImage(path(u"g.png"_qs)).isGrayscale());
    o.ImageType = 5;
    Export(doc, path(u"c.jpg"_qs), FilterJPEG, RangeSelection, o);
    Export(doc, path(u"c.tif"_qs), FilterTIFF, RangeSelection, o);
    for (const QString& name : {u"c.jpg"_qs, u"c.tif"_qs}) {
        SCOPED_TRACE(name.toStdString());
        const QImage img(path(name));
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.width(), 100);
        // At 100 dpi the picture is 100 × 79 pixels, and (50, 39) is its centre.
        const QColor c = img.pixelColor(50, 39);
        EXPECT_GT(c.red(), 200);
        EXPECT_LT(c.green(), 50);
    }
}

// A write that fails half-way (here: a file size limit, as a full disk) leaves the user's
// old file as it was; a file that happens to bear a temporary-looking name is never touched.
TEST_F(Exports, AFailedWriteKeepsTheOldFile) {
    auto put = [this](const QString& name, const QByteArray& bytes) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    auto content = [this](const QString& name) {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
    };
    put(u"c.tif"_qs, "old tiff");
    // The .part files belong to the user and only look temporary. Neither export may overwrite or
    // remove them.
    put(u"c.tif.part"_qs, "mine");
    put(u"d.pdf"_qs, "old pdf");
    put(u"d.pdf.part"_qs, "mine too");
    StructExportOptions o;
    o.ResolutionX = o.ResolutionY = 300;
    o.ImageType = 5;
    {
        // The limit holds only inside this block, so the exports after it run without it.
        qv::test::FileSizeLimit limit(100);
        EXPECT_THROW(Export(doc, path(u"c.tif"_qs), FilterTIFF, RangeSelection, o), HostError);
        EXPECT_THROW(PublishToPDF(doc, path(u"d.pdf"_qs)), HostError);
    }
    EXPECT_EQ(content(u"c.tif"_qs), QByteArray("old tiff"));
    EXPECT_EQ(content(u"d.pdf"_qs), QByteArray("old pdf"));
    // Only the two originals and the two .part files remain.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 4) << "no temporary file left";

    // Without the limit, the same calls replace the old contents and still leave the .part files
    // as they were.
    Export(doc, path(u"c.tif"_qs), FilterTIFF, RangeSelection, o);
    PublishToPDF(doc, path(u"d.pdf"_qs));
    EXPECT_EQ(QImage(path(u"c.tif"_qs)).width(), 300);
    EXPECT_TRUE(content(u"d.pdf"_qs).startsWith("%PDF"));
    EXPECT_EQ(content(u"c.tif.part"_qs), QByteArray("mine"));
    EXPECT_EQ(content(u"d.pdf.part"_qs), QByteArray("mine too"));
}

TEST_F(Exports, NothingSelectedOrUnknownFilterFails) {
    doc.ClearSelection();
    EXPECT_THROW(Export(doc, path(u"n.png"_qs), FilterPNG, RangeSelection), HostError);
    EXPECT_FALSE(QFile::exists(path(u"n.png"_qs)));
    // 9999 names no filter.
    EXPECT_THROW(Export(doc, path(u"n.xyz"_qs), 9999, RangeCurrentPage), HostError);
}

TEST_F(Exports, PageRangeLeavesNonPrintableLayersOut) {
    Layer hidden = doc.ActivePage().CreateLayer(u"np"_qs);
    // The blue rectangle spans x 100..150 and y 150..200 mm on a layer of its own.
    Shape s = hidden.CreateRectangle(100, 200, 150, 150);
    s.Fill().ApplyUniformFill(app.CreateRGBColor(0, 0, 255));
    hidden.SetPrintable(false);
    StructExportOptions o;
    o.ResolutionX = o.ResolutionY = 254;
    const QImage img = RenderExportImage(doc, RangeCurrentPage, o);
    // At 10 pixels a millimetre the whole 210 × 297 mm page gives 2100 × 2970 pixels.
    EXPECT_EQ(img.size(), QSize(2100, 2970));
    // Image rows run down from the page top, so page point (20, 20) mm is pixel (200, 2970 − 200),
    // which lies inside the red rectangle.
    EXPECT_GT(img.pixelColor(200, 2970 - 200).red(), 230) << "the red rectangle";
    // Page point (125, 175) mm lies inside the blue rectangle. Blank paper also reads red above
    // 230, so a high red value there shows that no blue was drawn.
    EXPECT_GT(img.pixelColor(1250, 2970 - 1750).red(), 230) << "the non-printable blue one is left out";
}

TEST_F(Exports, PdfHasOnePagePerPageWithItsSize) {
    // Adds a second page, which the comment below gives as 100 × 50 mm.
    doc.InsertPagesEx(1, false, 1, 100, 50);
    PublishToPDF(doc, path(u"d.pdf"_qs));
    QFile f(path(u"d.pdf"_qs));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
    const QString pdfinfo = QStandardPaths::findExecutable(u"pdfinfo"_qs);
    // The header check above has already run when the test skips here.
    if (pdfinfo.isEmpty()) GTEST_SKIP() << "pdfinfo not installed";
    QProcess p;
    // -f 1 -l 2 makes pdfinfo print a size line for each of the two pages.
    p.start(pdfinfo, {u"-f"_qs, u"1"_qs, u"-l"_qs, u"2"_qs, path(u"d.pdf"_qs)});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QRegularExpression(u"Pages:\\s+2"_qs))) << out.toStdString();
    // 210 × 297 mm = 595.28 × 841.89 pt; 100 × 50 mm = 283.46 × 141.73 pt (within a point).
    const double expected[2][2] = {{595.28, 841.89}, {283.46, 141.73}};
    for (int page = 1; page <= 2; ++page) {
        const auto m = QRegularExpression(u"Page\\s+%1 size:\\s+([\\d.]+) x ([\\d.]+)"_qs.arg(page)).match(out);
        ASSERT_TRUE(m.hasMatch()) << out.toStdString();
        EXPECT_NEAR(m.captured(1).toDouble(), expected[page - 1][0], 1);
        EXPECT_NEAR(m.captured(2).toDouble(), expected[page - 1][1], 1);
    }
}

TEST_F(Exports, HpglIsPenMovesInPlotterUnits) {
    Export(doc, path(u"p.plt"_qs), FilterHPGL, RangeSelection);
    QFile f(path(u"p.plt"_qs));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(f.readAll()).trimmed();
    EXPECT_TRUE(text.startsWith(u"IN;SP1;"_qs));
    QList<QPoint> points;
    // Only pen-up and pen-down commands carry coordinates, and they come as x,y pairs.
    for (const QString& cmd : text.split(u';', Qt::SkipEmptyParts)) {
        if (!cmd.startsWith(u"PU"_qs) && !cmd.startsWith(u"PD"_qs)) continue;
        const QStringList nums = cmd.mid(2).split(u',', Qt::SkipEmptyParts);
        ASSERT_EQ(nums.size() % 2, 0) << cmd.toStdString();
        for (int i = 0; i < nums.size(); i += 2) points << QPoint(nums[i].toInt(), nums[i + 1].toInt());
    }
    ASSERT_GE(points.size(), 4);
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
    for (QPoint p : points)
        minX = std::min(minX, p.x()), maxX = std::max(maxX, p.x()), minY = std::min(minY, p.y()),
        maxY = std::max(maxY, p.y());
    // At 40 plotter units a millimetre, the rectangle's 10..35.4 mm in x gives 400..1416, and its
    // 10..30 mm in y gives 400..1200.
    EXPECT_EQ(minX, 400); // 10 mm × 40
    EXPECT_EQ(maxX, 1416);
    EXPECT_EQ(minY, 400);
    EXPECT_EQ(maxY, 1200);
}

TEST_F(Exports, PsdIsLayeredRgbWithTheSizeAndResolution) {
    Layer second = doc.ActivePage().CreateLayer(u"second"_qs);
    // This shape goes on a second host layer, and both shapes are selected for export.
    Shape s = second.CreateRectangle(20, 25, 30, 15);
    ShapeRange(QList<Shape>{doc.ActivePage().Shapes().FindShape(u"r"_qs), s}).CreateSelection();
    StructExportOptions o;
    o.ResolutionX = o.ResolutionY = 300;
    o.MaintainLayers = true;
    Export(doc, path(u"l.psd"_qs), FilterPSD, RangeSelection, o);
    QFile f(path(u"l.psd"_qs));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QDataStream in(&f);
    in.setByteOrder(QDataStream::BigEndian);
    char sig[4];
    in.readRawData(sig, 4);
    EXPECT_EQ(QByteArray(sig, 4), "8BPS");
    quint16 version, channels, depth, mode;
    quint32 h, w, colorLen, resLen;
    in >> version;
    in.skipRawData(6);
    in >> channels >> h >> w >> depth >> mode >> colorLen >> resLen;
    EXPECT_EQ(version, 1);
    EXPECT_EQ(channels, 3);
    EXPECT_EQ(w, 300u);
    EXPECT_EQ(h, 236u);
    EXPECT_EQ(depth, 8);
    EXPECT_EQ(mode, 3);
    // Skips the image resources to reach the layer-and-mask section.
    in.skipRawData(int(resLen));
    quint32 layerAndMask, layerInfo;
    qint16 count;
    in >> layerAndMask >> layerInfo >> count;
    EXPECT_EQ(count, 3) << "one Photoshop layer per host layer, over the background";
    // 34 bytes of header and length fields, the resources, the layer-and-mask section with its
    // length field, 2 bytes of compression, and then 300 × 236 bytes for each of the three
    // channels. The file holds nothing else.
    EXPECT_EQ(qint64(f.size()), 4 + 2 + 6 + 2 + 8 + 4 + 4 + 4 + qint64(resLen) + 4 + layerAndMask + 2 + 3 * 300 * 236);
    // Qt's own PSD reader takes the merged picture.
    const QImage merged(path(u"l.psd"_qs));
    // Checked only when Qt reads the PSD at all.
    if (!merged.isNull()) {
        EXPECT_GT(merged.pixelColor(150, 118).red(), 230);
    }
}

TEST_F(Exports, NativeSaveOpenAndImportRoundTrip) {
    const QString file = path(u"doc"_qs) + QString::fromUtf16(NativeExtension);
    StructSaveAsOptions o;
    o.Version = 9;
    doc.SaveAs(file, o);
    Document other = app.CreateDocument();
    // Finish returns the imported shapes, and they also become the other document's selection.
    const ShapeRange got = ImportEx(other.ActiveLayer(), file, FilterNative).Finish();
    ASSERT_EQ(got.Count(), 1);
    EXPECT_EQ(got.Item(1).Name(), u"r"_qs);
    EXPECT_NEAR(got.Item(1).SizeWidth(), 25.4, 1e-6);
    EXPECT_EQ(other.SelectionRange().Count(), 1);
    // Filter 0 knows the file by its contents too.
    EXPECT_EQ(ImportEx(other.ActiveLayer(), file).Finish().Count(), 1);
}

TEST_F(Exports, PictureImportTakesTheFileResolution) {
    QImage pic(300, 150, QImage::Format_RGB32);
    pic.fill(Qt::green);
    // 11811 dots a metre is 300 dpi, so 300 × 150 pixels come in as 25.4 × 12.7 mm.
    pic.setDotsPerMeterX(11811); // 300 dpi
    pic.setDotsPerMeterY(11811);
    ASSERT_TRUE(pic.save(path(u"pic.png"_qs)));
    const ShapeRange got = ImportEx(layer, path(u"pic.png"_qs)).Finish();
    ASSERT_EQ(got.Count(), 1);
    EXPECT_EQ(got.Item(1).Type(), 5);
    EXPECT_NEAR(got.Item(1).SizeWidth(), 25.4, 0.01);
    EXPECT_NEAR(got.Item(1).SizeHeight(), 12.7, 0.01);
    EXPECT_EQ(app.ActiveShape(), got.Item(1));
    // A missing file and a file that is no picture both throw at Finish.
    EXPECT_THROW(ImportEx(layer, path(u"missing.png"_qs)).Finish(), HostError);
    QFile bad(path(u"bad.png"_qs));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    EXPECT_THROW(ImportEx(layer, path(u"bad.png"_qs)).Finish(), HostError);
}

TEST_F(Exports, SvgDrawingsComeInAsShapes) {
    QFile f(path(u"a.svg"_qs));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"SVG(<?xml version="1.0"?>
<svg xmlns="http://www.w3.org/2000/svg" width="100mm" height="100mm" viewBox="0 0 100 100">
  <rect x="10" y="10" width="20" height="10" fill="#ff0000" stroke="#0000ff" stroke-width="2"/>
  <g transform="translate(50,50)" style="fill:#00ff00">
    <circle cx="0" cy="0" r="5"/>
    <path d="M 0 10 l 10 0 l 0 10 z"/>
  </g>
  <polygon points="60,10 70,10 65,20" fill="none" stroke="black"/>
  <text x="10" y="90" font-size="10">Hi</text>
</svg>)SVG");
    f.close();
    const ShapeRange got = ImportEx(layer, path(u"a.svg"_qs)).Finish();
    // Only top-level elements count. The two shapes inside the g element come in as one group.
    ASSERT_EQ(got.Count(), 4) << "rectangle, group, polygon, text";
    // The rectangle: 20 × 10 mm, its top 10 mm below the page's top edge (297 mm).
    Shape r;
    for (const Shape& s : got.items())
        if (s.Type() == 3 && std::abs(s.SizeWidth() - 20) < 0.01) r = s;
    ASSERT_FALSE(r.IsNull());
    EXPECT_NEAR(r.LeftX(), 10, 1e-6);
    // SVG y 10 is 297 − 10 = 287 mm up from the bottom of the page.
    EXPECT_NEAR(r.TopY(), 287, 1e-6);
    EXPECT_NEAR(r.SizeHeight(), 10, 1e-6);
    EXPECT_NEAR(r.Outline().Width(), 2, 1e-6);
    EXPECT_EQ(got.FindShapes({.Type = 7}).Count(), 1);
    EXPECT_EQ(got.FindShapes({.Type = 6}).Count(), 1);
    // The group of type 7 holds the circle and the path.
    EXPECT_EQ(got.FindShapes({.Type = 7}).Item(1).Shapes().Count(), 2);
    // Rendered: red inside the rectangle, green inside the circle.
    StructExportOptions o;
    o.ResolutionX = o.ResolutionY = 254;
    const QImage img = RenderExportImage(doc, RangeCurrentPage, o);
    // Pixel (200, 150) is 20 mm in and 15 mm down, inside the rectangle's y 10..20. Pixel (500,
    // 500) is the circle's centre at (50, 50).
    EXPECT_GT(img.pixelColor(200, 150).red(), 230);
    EXPECT_GT(img.pixelColor(500, 500).green(), 230);
    QFile bad(path(u"b.svg"_qs));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("<svg><rect");
    bad.close();
    // A truncated SVG throws rather than importing part of the drawing.
    EXPECT_THROW(ImportEx(layer, path(u"b.svg"_qs)).Finish(), HostError);
}

// What reaches the user inside a Chinese notice is Chinese too.
TEST_F(Exports, AFileThatIsNoDrawingIsToldInChinese) {
    QFile f(path(u"bad.qvd"_qs));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a drawing at all");
    f.close();
    try {
        // The file carries the native extension but not the native contents, so reading must throw
        // a HostError with the message the user sees.
        ReadNativeFile(app, path(u"bad.qvd"_qs));
        FAIL() << "a damaged file was read";
    } catch (const HostError& e) {
        EXPECT_TRUE(e.message().contains(u"不是本程序的图形文件"_qs)) << e.message().toStdString();
    }
}
