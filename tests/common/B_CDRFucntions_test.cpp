// Previews, bitmap exports, imports and saves of the selection; the font of the first
// selected text; tiles.
#include "common/B_CDRFucntions.h"

#include "automation/draw/HostError.h"
#include "automation/draw/NativeFile.h"
#include "automation/draw/formats/Export.h"
#include "common/B_StrFunctions.h"
#include "host/A_CheckAppRun.h"
#include "support/DrawDocumentFixture.h"
#include "support/ScriptedUi.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace qv;
using namespace qv::draw;

namespace {

// Each test gets its own temporary output folder.
class CdrFiles : public test::DrawDocumentFixture {
protected:
    QString folder() const { return dir.path(); }
    QTemporaryDir dir;
};

} // namespace

// The longer side takes the requested size and the other side is scaled to match, but never below
// 5. For 10x1 at 40, the short side would be 4 and is raised to 5. A zero outline keeps the stroke
// out of the bounds. Each shape is deleted so the next case selects only its own shape.
TEST_F(CdrFiles, ThumbnailLongerSideTakesTheSizeEachSideAtLeastFive) {
    struct Case {
        double w, h;
        float size;
        QSize expected;
    } cases[] = {{100, 50, 200, {200, 100}}, {10, 1, 40, {40, 5}}, {50, 100, 200, {100, 200}}};
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(i);
        Shape s = rect(u"r"_qs, 0, 0, c.w, c.h);
        s.Outline().SetWidth(0);
        s.CreateSelection();
        QString name = u"thumb%1"_qs.arg(i++);
        const QString path = ExportSelectionThumbnail(folder() + u"/"_qs, name, c.size);
        EXPECT_EQ(path, folder() + u"/"_qs + name + u".jpg"_qs);
        EXPECT_EQ(QImage(path).size(), c.expected);
        EXPECT_EQ(doc.Selection().Count, 0) << "the selection is cleared";
        s.Delete();
    }
}

// The clock is fixed so an empty name comes back as the clock's year through second written as
// digits. It is reset afterwards so later tests use the real clock. With nothing selected, or with
// a name that climbs out of the folder, the result is empty.
TEST_F(CdrFiles, ThumbnailNamesAndEmptySelection) {
    SetClock([] { return QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)); });
    rect(u"r"_qs, 0, 0, 10, 10).CreateSelection();
    QString name;
    const QString path = ExportSelectionThumbnail(folder(), name, 50);
    SetClock(nullptr);
    EXPECT_EQ(name, u"20240506070809"_qs);
    EXPECT_TRUE(QFile::exists(path));
    QString none = u"x"_qs;
    EXPECT_EQ(ExportSelectionThumbnail(folder(), none, 50), QString()) << "nothing selected";
    rect(u"r2"_qs, 0, 0, 10, 10).CreateSelection();
    QString bad = u"../escape"_qs;
    EXPECT_EQ(ExportSelectionThumbnail(folder(), bad, 50), QString());
}

// Each export clears the selection, so select() rebuilds it before each call. The selection is
// 60x20 wide, so at 65 the picture is 65 by 20*65/60 = 21.7, rounded to 22. Red fills the left two
// thirds, about 43 pixels, so x=15 is red and x=58 is blue.
TEST_F(CdrFiles, ThumbnailPictureIsTheThumbnailFileKeptInMemory) {
    Shape red = rect(u"red"_qs, 0, 0, 40, 20);
    red.Fill().ApplyUniformFill(app.CreateRGBColor(255, 0, 0));
    Shape blue = rect(u"blue"_qs, 40, 0, 60, 20);
    blue.Fill().ApplyUniformFill(app.CreateRGBColor(0, 0, 255));
    const auto select = [&] {
        doc.ClearSelection();
        red.AddToSelection();
        blue.AddToSelection();
    };
    select();
    QString plainName = u"plain"_qs;
    const QString plain = ExportSelectionThumbnail(folder(), plainName, 65);
    ASSERT_FALSE(plain.isEmpty());
    select();
    QString name;
    const SelectionThumbnail kept = ExportSelectionThumbnailPicture(folder() + u"/"_qs, name, 65);
    EXPECT_FALSE(name.isEmpty()) << "an empty name is made and handed back";
    EXPECT_EQ(kept.Path, folder() + u"/"_qs + name + u".jpg"_qs);
    EXPECT_EQ(doc.Selection().Count, 0) << "the selection is cleared";
    QFile a(plain), b(kept.Path);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    const QByteArray written = b.readAll();
    EXPECT_EQ(written, a.readAll()) << "the same file as the plain thumbnail";
    EXPECT_EQ(kept.Bytes, written);
    // The picture is what was encoded: the file's size, red left and blue right.
    EXPECT_EQ(kept.Picture.size(), QImage(kept.Path).size());
    EXPECT_EQ(kept.Picture.size(), QSize(65, 22));
    EXPECT_EQ(kept.Picture.pixelColor(15, 11), QColor(255, 0, 0));
    EXPECT_EQ(kept.Picture.pixelColor(58, 11), QColor(0, 0, 255));

    QString none = u"none"_qs;
    const SelectionThumbnail empty = ExportSelectionThumbnailPicture(folder(), none, 65);
    EXPECT_TRUE(empty.Path.isEmpty() && empty.Picture.isNull() && empty.Bytes.isEmpty()) << "nothing selected";
    select();
    QString bad = u"../escape"_qs;
    const SelectionThumbnail refused = ExportSelectionThumbnailPicture(folder(), bad, 65);
    EXPECT_TRUE(refused.Path.isEmpty() && refused.Picture.isNull() && refused.Bytes.isEmpty());
}

// The rectangle sits on a layer marked non-printable. After the export, that layer must be
// printable.
TEST_F(CdrFiles, ThumbnailMakesTheSelectionsLayersPrintable) {
    Layer l = doc.ActivePage().CreateLayer(u"hidden"_qs);
    Shape s = l.CreateRectangle(0, 10, 10, 0);
    l.SetPrintable(false);
    s.CreateSelection();
    QString name = u"p"_qs;
    EXPECT_FALSE(ExportSelectionThumbnail(folder(), name, 30).isEmpty());
    EXPECT_TRUE(l.Printable());
}

// 25.4 by 12.7 mm at 300 dpi and scale 1 gives 300x150 pixels. At 100 dpi and scale 2 it gives
// 200x100, and scale 0 at 200 dpi gives the same size. A lowercase extension works with or without
// its dot, but ".PNG", an empty folder and a name with a slash are refused.
TEST_F(CdrFiles, BitmapExtensionsAndSizes) {
    Shape s = rect(u"r"_qs, 0, 0, 25.4, 12.7);
    s.Outline().SetWidth(0);
    s.CreateSelection();
    const QString png = ExportSelectionBitmap(folder(), u"a"_qs, u"png"_qs, 300, 300, 4, false, true, 1);
    EXPECT_EQ(png, folder() + u"/a.png"_qs);
    const QImage img(png);
    EXPECT_EQ(img.size(), QSize(300, 150));
    EXPECT_TRUE(img.hasAlphaChannel()) << "PNG on a clear ground";
    EXPECT_EQ(doc.Selection().Count, 1) << "the selection stays";
    EXPECT_EQ(ExportSelectionBitmap(folder(), u"b"_qs, u".PNG"_qs, 300, 300, 4, false, true, 1), QString());
    EXPECT_FALSE(QFile::exists(folder() + u"/b.PNG"_qs));
    EXPECT_EQ(ExportSelectionBitmap(QString(), u"c"_qs, u".png"_qs, 300, 300, 4, false, true, 1), QString())
        << "an empty folder is not the root";
    EXPECT_EQ(ExportSelectionBitmap(folder(), u"a/b"_qs, u".png"_qs, 300, 300, 4, false, true, 1), QString());
    const QString jpg = ExportSelectionBitmap(folder() + u"/"_qs, u"d"_qs, u".jpg"_qs, 100, 100, 4, false, true, 2);
    EXPECT_EQ(QImage(jpg).size(), QSize(200, 100));
    EXPECT_FALSE(QImage(jpg).hasAlphaChannel());
    // Scale 0: the natural size at the resolution.
    const QString bmp = ExportSelectionBitmap(folder(), u"e"_qs, u".bmp"_qs, 200, 200, 4, false, true, 0);
    EXPECT_EQ(QImage(bmp).size(), QSize(200, 100));
    const QString tif = ExportSelectionBitmap(folder(), u"f"_qs, u".tif"_qs, 100, 100, 4, false, true, 1);
    EXPECT_EQ(QImage(tif).size(), QSize(100, 50));
}

// A folder that does not exist and an empty selection both give an empty path.
TEST_F(CdrFiles, BitmapExportThatFailsAnswersEmpty) {
    rect(u"r"_qs, 0, 0, 10, 10).CreateSelection();
    EXPECT_EQ(ExportSelectionBitmap(folder() + u"/missing/deeper"_qs, u"a"_qs, u".png"_qs, 72, 72, 4, false, true, 1),
              QString());
    doc.ClearSelection();
    EXPECT_EQ(ExportSelectionBitmap(folder(), u"a"_qs, u".png"_qs, 72, 72, 4, false, true, 1), QString());
}

// Only the given range is saved, and the missing lib/cards folders are created. The native
// extension is added unless it is already there, in any case. A null range, an empty folder or a
// name that climbs out of the folder are refused. Importing into a null document gives nothing,
// and a missing file also shows one message.
TEST_F(CdrFiles, SaveShapesAsDrawingFileAndImportItBack) {
    Shape a = rect(u"a"_qs, 0, 0, 10, 10);
    rect(u"b"_qs, 20, 0, 30, 10);
    ShapeRange range(QList<Shape>{a});
    const QString ext = QString::fromUtf16(NativeExtension);
    const QString sub = folder() + u"/lib/cards"_qs;
    const QString path = SaveShapesAsCDRFile(doc, sub, u"card"_qs, &range);
    EXPECT_EQ(path, sub + u"/card"_qs + ext);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(doc.SelectionRange().Count(), 1);
    const QString upper = SaveShapesAsCDRFile(doc, sub, u"card2"_qs + ext.toUpper(), &range);
    EXPECT_EQ(upper, sub + u"/card2"_qs + ext.toUpper());
    EXPECT_EQ(SaveShapesAsCDRFile(doc, sub, u"x"_qs, nullptr), QString());
    EXPECT_EQ(SaveShapesAsCDRFile(doc, QString(), u"x"_qs, &range), QString());
    EXPECT_EQ(SaveShapesAsCDRFile(doc, sub, u"../x"_qs, &range), QString());

    Document other = app.CreateDocument();
    const auto imported = ImportCDRFileToLayer(other, path);
    ASSERT_TRUE(imported.has_value());
    ASSERT_EQ(imported->Count(), 1) << "only the saved range";
    EXPECT_EQ(imported->Item(1).Name(), u"a"_qs);
    EXPECT_FALSE(ImportCDRFileToLayer(Document(), path).has_value());
    const int before = ui->messages().size();
    EXPECT_FALSE(ImportCDRFileToLayer(other, folder() + u"/none"_qs + ext).has_value());
    EXPECT_EQ(ui->messages().size(), before + 1) << "the failure is shown";
}

// 3937 dots per metre is about 100 dpi, so 200x100 pixels is about 50.8x25.4 mm. With the flag
// off, the width is set to 40 and the height follows the aspect ratio to 20. With it on, the
// picture keeps its own size. A missing file gives a null shape.
TEST_F(CdrFiles, PictureImportIsNamedAndSized) {
    QImage pic(200, 100, QImage::Format_RGB32);
    pic.fill(Qt::red);
    pic.setDotsPerMeterX(3937); // 100 dpi: 50.8 × 25.4 mm
    pic.setDotsPerMeterY(3937);
    const QString file = folder() + u"/p.png"_qs;
    ASSERT_TRUE(pic.save(file));
    Shape s = ImportPictureToDocument(doc, file, u"pic"_qs, false, 40, false);
    ASSERT_FALSE(s.IsNull());
    EXPECT_EQ(s.Name(), u"pic"_qs);
    EXPECT_NEAR(s.SizeWidth(), 40, 1e-6);
    EXPECT_NEAR(s.SizeHeight(), 20, 1e-6);
    Shape own = ImportPictureToDocument(doc, file, QString(), true, 40, false);
    EXPECT_NEAR(own.SizeWidth(), 50.8, 0.05);
    EXPECT_NEAR(own.SizeHeight(), 25.4, 0.05);
    EXPECT_TRUE(ImportPictureToDocument(doc, folder() + u"/none.png"_qs, QString(), false, 40, false).IsNull());
}

// The text is found inside a group. The result is the font name, the size and three codes, joined
// by NUL characters. A selection with no text, or no selection at all, gives an empty string.
TEST_F(CdrFiles, FontOfTheFirstSelectedText) {
    Shape t = layer.CreateArtisticText(10, 10, u"字"_qs, 0, 0, u"SimSun"_qs, 10.5, 1, 0, 1);
    Shape g = ShapeRange(QList<Shape>{t, rect(u"r"_qs, 0, 0, 5, 5)}).Group();
    g.CreateSelection();
    const QChar nul(0);
    EXPECT_EQ(GetSelectedTextFont(), u"SimSun"_qs + nul + u"10.5"_qs + nul + u"BY"_qs + nul + u"IN"_qs + nul + u"UY"_qs);
    rect(u"only"_qs, 0, 0, 5, 5).CreateSelection();
    EXPECT_EQ(GetSelectedTextFont(), QString());
    doc.ClearSelection();
    EXPECT_EQ(GetSelectedTextFont(), QString());
}

TEST_F(CdrFiles, OpenDocumentsByPath) {
    const QString file = folder() + u"/d"_qs + QString::fromUtf16(NativeExtension);
    doc.SaveAs(file);
    // The folder and the name are joined as given, so a folder without its separator and a name
    // without its extension find nothing. Closing also clears CDRActiveDoc.
    EXPECT_EQ(FindOpenDocument(folder() + u"/"_qs, u"d"_qs + QString::fromUtf16(NativeExtension)), doc);
    EXPECT_TRUE(FindOpenDocument(folder(), u"d"_qs).IsNull());
    CloseOpenDocument(folder() + u"/"_qs, u"d"_qs + QString::fromUtf16(NativeExtension));
    EXPECT_FALSE(doc.IsAlive());
    EXPECT_TRUE(CDRActiveDoc.IsNull());
}

// The four cases fit 1 + ceil((length - 40) / 30): 70 needs 2, 71 needs 3, and 30 fits in one
// tile.
TEST(GetTileCount, LeastTilesThatCoverTheLength) {
    EXPECT_EQ(GetTileCount(100, 40, 10), 3);
    EXPECT_EQ(GetTileCount(30, 40, 10), 1);
    EXPECT_EQ(GetTileCount(70, 40, 10), 2);
    EXPECT_EQ(GetTileCount(71, 40, 10), 3);
}

// The 100-long shape gives the same 3 tiles as GetTileCount(100, 40, 10). The ids come back as
// text, and each one must find a shape named with the source's id.
TEST_F(CdrFiles, MosaicTilesCoverTheShape) {
    Shape s = rect(u"big"_qs, 0, 0, 100, 30);
    const qint32 id = s.StaticID();
    QStringList ids;
    MakeMosaicTiles(QString::number(id), 40, 40, 10, ids);
    ASSERT_EQ(ids.size(), 3) << ids.join(u',').toStdString();
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(ids[j].toStdString());
        const Shape t = doc.ActivePage().Shapes().All().FindShape({.StaticID = ids[j].toInt(), .Recursive = true});
        ASSERT_FALSE(t.IsNull());
        EXPECT_TRUE(t.Name().startsWith(u"Quorvilla_%1_Mosaic"_qs.arg(id)));
    }
}

// A file that is already open returns its document. Pictures and SVG open as new documents holding
// one shape. An empty path gives a null document, and an old version asked to open .ai shows
// exactly one message and returns null.
TEST_F(CdrFiles, OpenFileByItsExtension) {
    const QString native = folder() + u"/n"_qs + QString::fromUtf16(NativeExtension);
    rect(u"r"_qs, 0, 0, 10, 10);
    doc.SaveAs(native);
    EXPECT_EQ(OpenFileInCorelDRAW(app, native), doc) << "already open";
    EXPECT_TRUE(OpenFileInCorelDRAW(app, QString()).IsNull());
    QImage pic(20, 10, QImage::Format_RGB32);
    pic.fill(Qt::blue);
    ASSERT_TRUE(pic.save(folder() + u"/p.png"_qs));
    const Document picDoc = OpenFileInCorelDRAW(app, folder() + u"/p.png"_qs);
    ASSERT_FALSE(picDoc.IsNull());
    EXPECT_NE(picDoc, doc);
    EXPECT_EQ(picDoc.ActivePage().Shapes().Count(), 1);
    QFile svg(folder() + u"/s.svg"_qs);
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write("<svg xmlns='http://www.w3.org/2000/svg' width='10mm' height='10mm' viewBox='0 0 10 10'>"
              "<rect width='5' height='5'/></svg>");
    svg.close();
    EXPECT_EQ(OpenFileInCorelDRAW(app, folder() + u"/s.svg"_qs).ActivePage().Shapes().Count(), 1);
    Application old = Application::Start(u"CorelDRAW X6"_qs);
    const int before = ui->messages().size();
    EXPECT_TRUE(OpenFileInCorelDRAW(old, folder() + u"/x.ai"_qs).IsNull());
    ASSERT_EQ(ui->messages().size(), before + 1);
    EXPECT_EQ(ui->messages().last(), u"当前cdr版本无法导入AI文件"_qs);
}

// The exported plotter file opens with its 40-wide shape. The Photoshop file opens as one shape of
// type 5, and a truncated CMX throws HostError. The PDF round trip runs only when pdftocairo is
// installed.
TEST_F(CdrFiles, OpenPlotterPhotoshopAndPdfFiles) {
    Shape r = rect(u"r"_qs, 10, 10, 50, 30);
    r.Fill().ApplyUniformFill(app.CreateRGBColor(255, 0, 0));
    r.CreateSelection();
    Export(doc, folder() + u"/r.plt"_qs, FilterHPGL, RangeSelection);
    Export(doc, folder() + u"/r.psd"_qs, FilterPSD, RangeSelection);
    const Document plt = OpenFileInCorelDRAW(app, folder() + u"/r.plt"_qs);
    ASSERT_FALSE(plt.IsNull());
    EXPECT_NE(plt, doc);
    ASSERT_EQ(plt.ActivePage().Shapes().Count(), 1);
    EXPECT_NEAR(plt.ActivePage().Shapes().Item(1).SizeWidth(), 40, 0.05);
    const Document psd = OpenFileInCorelDRAW(app, folder() + u"/r.psd"_qs);
    ASSERT_EQ(psd.ActivePage().Shapes().Count(), 1);
    EXPECT_EQ(psd.ActivePage().Shapes().Item(1).Type(), 5);
    QFile cmx(folder() + u"/x.cmx"_qs);
    ASSERT_TRUE(cmx.open(QIODevice::WriteOnly));
    cmx.write(QByteArray("RIFF\x10\0\0\0CMX1", 12) + QByteArray(32, '\0'));
    cmx.close();
    EXPECT_THROW(OpenFileInCorelDRAW(app, folder() + u"/x.cmx"_qs), HostError);
    if (QStandardPaths::findExecutable(u"pdftocairo"_qs).isEmpty()) GTEST_SKIP() << "pdftocairo is not installed";
    PublishToPDF(doc, folder() + u"/r.pdf"_qs);
    const Document pdf = OpenFileInCorelDRAW(app, folder() + u"/r.pdf"_qs);
    double x, y, w, h;
    pdf.ActivePage().Shapes().All().GetBoundingBox(x, y, w, h);
    EXPECT_NEAR(w, 40, 0.3);
    EXPECT_NEAR(h, 20, 0.3);
}

// The 200x100 picture is fitted to width 60, which gives 60x30. It is expected at centre (105,
// 148.5), with a 60x30 preview written beside it and the selection left empty.
TEST_F(CdrFiles, ImportCenterThumbnailCentresSizesAndWritesThePreview) {
    QImage pic(200, 100, QImage::Format_RGB32);
    pic.fill(Qt::red);
    ASSERT_TRUE(pic.save(folder() + u"/p.png"_qs));
    ImportCenterThumbnail(folder() + u"/p.png"_qs, u"centred"_qs, folder(), 60);
    const Shape s = doc.ActivePage().Shapes().FindShape(u"centred"_qs);
    ASSERT_FALSE(s.IsNull());
    EXPECT_NEAR(s.SizeWidth(), 60, 1e-6);
    EXPECT_NEAR(s.SizeHeight(), 30, 1e-6);
    EXPECT_NEAR(s.CenterX(), 105, 1e-6);
    EXPECT_NEAR(s.CenterY(), 148.5, 1e-6);
    EXPECT_EQ(QImage(folder() + u"/centred.jpg"_qs).size(), QSize(60, 30));
    EXPECT_EQ(doc.Selection().Count, 0);
}
