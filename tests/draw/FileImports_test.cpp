// Plotter files, Photoshop files and PDF pages brought into the host: exports read back,
// hand-written files, and damaged files refused.
#include "DrawTestSupport.h"

#include "automation/draw/HostError.h"
#include "automation/draw/formats/Export.h"
#include "automation/draw/formats/Readers.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace qv::draw;
using namespace qv::draw::test;

namespace {

class FileImports : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        // The rectangle spans 10 to 35.4 across and 10 to 30 up, so it is 25.4 by 20 mm. That is
        // one inch wide: a 300 dpi export gives 300 pixels across and 20 / 25.4 × 300 ≈ 236 rows.
        Shape r = rect(u"r"_qs, 10, 10, 35.4, 30);
        r.Fill().ApplyUniformFill(app.CreateRGBColor(255, 0, 0));
        r.Outline().SetWidth(0);
        // The exports below all use RangeSelection, so the rectangle has to be selected for it to
        // be written at all.
        r.CreateSelection();
    }
    // Every file a test writes or reads lives in the fixture's temporary directory, which
    // QTemporaryDir removes when the fixture is destroyed.
    QString path(const QString& name) const { return dir.filePath(name); }
    // Records a failure without stopping the test if the file cannot be opened. Returns the full
    // path, ready for ImportEx or OpenDocument.
    QString write(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path(name);
    }
    // Gives the whole file back, e.g. an exported Photoshop file to hand to ReadPsd or to patch
    // byte by byte.
    QByteArray read(const QString& name) const {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    // The page of a document painted at 10 pixels a millimetre.
    static QImage pageImage(const Document& d) {
        StructExportOptions o;
        // An inch is 25.4 mm, so 254 dpi is 10 pixels a millimetre: pixel (x, y) lies x/10 mm from
        // the page's left and y/10 mm below its top.
        o.ResolutionX = o.ResolutionY = 254;
        return RenderExportImage(d, RangeCurrentPage, o);
    }
    QTemporaryDir dir;
};

// A Photoshop file by hand: planes given raw, written raw or PackBits.
struct PsdRecipe {
    // The tests pair mode 1 with one grey plane, 3 with three RGB planes and 4 with four CMYK
    // planes.
    int mode = 3;
    int channels = 3;
    int width = 1, height = 1;
    // 0 writes the planes as they stand; 1 packs every row with packRow.
    int compression = 0;
    QByteArray planes; // channel after channel, row after row
    double dpi = 0;    // 0: no resolution resource
    // buildPsd writes this value as given; DamagedPsdIsRefused patches a built header to 16 by
    // hand instead.
    int depth = 8;
};

// Fills every field but depth, which stays 8.
PsdRecipe psdRecipe(int mode, int channels, int width, int height, int compression, const QByteArray& planes, double dpi = 0) {
    PsdRecipe s;
    s.mode = mode, s.channels = channels, s.width = width, s.height = height;
    s.compression = compression, s.planes = planes, s.dpi = dpi;
    return s;
}

// Packs a colour as 0xRRGGBB, so pure red compares equal to 0xFF0000 and black to 0.
int rgbOf(const Color& c) { return c.RGBRed() << 16 | c.RGBGreen() << 8 | c.RGBBlue(); }

// Writes numbers big-endian, as the Photoshop header stores them; be32 writes its high half first.
void be16(QByteArray& b, quint32 v) { b.append(char(v >> 8)).append(char(v)); }
void be32(QByteArray& b, quint32 v) { be16(b, v >> 16), be16(b, v & 0xFFFF); }

// Rows of one repeated byte become a repeat packet, others literal packets.
QByteArray packRow(const QByteArray& row) {
    QByteArray out;
    // A row of one byte repeated n ≤ 128 times becomes header 1 − n then that byte: three 0x80
    // bytes give header −2 and 0x80. Any other row is cut into literal packets of at most 128
    // bytes, each with header size − 1 before its bytes.
    if (row.count(row[0]) == row.size() && row.size() <= 128) return out.append(char(1 - row.size())).append(row[0]);
    for (qsizetype i = 0; i < row.size(); i += 128) {
        const QByteArray part = row.mid(i, 128);
        out.append(char(part.size() - 1)).append(part);
    }
    return out;
}

// Writes the header, empty colour mode data, the optional resolution resource and an empty layer
// section, then the compression code and the planes.
QByteArray buildPsd(const PsdRecipe& s) {
    // The signature, version 1 and six zero bytes fill the first 12 bytes. Channels then sit at
    // offset 12, height at 14, width at 18, depth at 22 and mode at 24; DamagedPsdIsRefused
    // patches these offsets.
    QByteArray b = "8BPS";
    be16(b, 1);
    b.append(6, '\0');
    be16(b, quint32(s.channels));
    be32(b, quint32(s.height));
    be32(b, quint32(s.width));
    be16(b, quint32(s.depth));
    be16(b, quint32(s.mode));
    // Colour mode data of length 0, which puts the image resources length at offset 30.
    be32(b, 0);
    if (s.dpi > 0) {
        // 28 bytes of resources: 4 for "8BIM", 2 for the id, 2 for an empty padded name, 4 for the
        // data length and 16 of data.
        be32(b, 28);
        b.append("8BIM");
        be16(b, 0x03ED);
        be16(b, 0);
        be32(b, 16);
        // For horizontal and then vertical: dpi as 16.16 fixed point (200 dpi is written as 200 ×
        // 65536), followed by two shorts of 1.
        for (int k = 0; k < 2; ++k) be32(b, quint32(s.dpi * 65536)), be16(b, 1), be16(b, 1);
    } else {
        be32(b, 0);
    }
    be32(b, 0); // no layers
    be16(b, quint32(s.compression));
    // Raw pictures follow the header directly, channel after channel.
    if (s.compression == 0) return b + s.planes;
    QByteArray counts, data;
    // Rows are cut every width bytes across all planes, so each row of each channel gets one
    // 16-bit count. All counts come before all packets, and planes.size() must be channels ×
    // height × width.
    for (qsizetype at = 0; at < s.planes.size(); at += s.width) {
        const QByteArray packed = packRow(s.planes.mid(at, s.width));
        be16(counts, quint32(packed.size()));
        data += packed;
    }
    return b + counts + data;
}

} // namespace

TEST_F(FileImports, PlotterExportComesBackAsTheOutline) {
    Export(doc, path(u"r.plt"_qs), FilterHPGL, RangeSelection);
    Document other = app.CreateDocument();
    const ShapeRange got = ImportEx(other.ActiveLayer(), path(u"r.plt"_qs)).Finish();
    ASSERT_EQ(got.Count(), 1);
    const Shape c = got.Item(1);
    // Type 3 is a curve, the same type ConvertToCurves gives in the handles tests.
    EXPECT_EQ(c.Type(), 3);
    EXPECT_NEAR(c.LeftX(), 10, 0.05);
    EXPECT_NEAR(c.BottomY(), 10, 0.05);
    EXPECT_NEAR(c.SizeWidth(), 25.4, 0.05);
    EXPECT_NEAR(c.SizeHeight(), 20, 0.05);
    // Only the outline's path comes back from the plotter file; the red fill does not.
    EXPECT_EQ(c.Fill().Type(), 0);
    EXPECT_EQ(rgbOf(c.Outline().Color()), 0) << "pen 1 draws black";
    // The imported shape becomes the selection of the document it was imported into.
    EXPECT_EQ(other.SelectionRange().Count(), 1);

    // Opening a plotter file gives a new document holding the drawing.
    const int documents = app.Documents().Count();
    const Document opened = app.OpenDocument(path(u"r.plt"_qs));
    EXPECT_EQ(app.Documents().Count(), documents + 1);
    ASSERT_EQ(opened.ActivePage().Shapes().Count(), 1);
    EXPECT_NEAR(opened.ActivePage().Shapes().Item(1).SizeWidth(), 25.4, 0.05);
    // One that holds no drawing fails and leaves no document behind.
    write(u"empty.plt"_qs, "IN;SP1;PU0,0;SP0;");
    // The pens are chosen and a move is made, but no pen ever goes down, so nothing is drawn.
    EXPECT_THROW(app.OpenDocument(path(u"empty.plt"_qs)), HostError);
    // Still one more than at the start: the failed open added no document.
    EXPECT_EQ(app.Documents().Count(), documents + 1);
}

// The expected numbers follow 40 plotter units a millimetre: 400 is 10 mm, 800 is 20 and 1200 is
// 30.
TEST_F(FileImports, HandWrittenPlotterFile) {
    // Device escapes first; a label whose text would read as moves; newlines as
    // terminators; relative moves; pen 2; a dashed line type; pen 0 draws nothing.
    write(u"hand.hpgl"_qs, "\x1b.(;\x1b.I81;;17:\x1b.N;19:IN;SC0,100,0,100;SP1;PU0,0;PD400,0,400,400;PU;"
                           "LBPD4000,4000\x03;SP2;PA800,800;PD;PR400,0,0,400;PU\n"
                           "SP1 PA PU 0,800\nPD 40 800\nLT2;PD80,800;PU;SP0;PD9000,9000;");
    const ShapeRange got = ImportEx(layer, path(u"hand.hpgl"_qs)).Finish();
    ASSERT_EQ(got.Count(), 3) << "pen 1 solid, pen 2, pen 1 dashed";
    const Shape pen1 = got.Item(1), pen2 = got.Item(2), dashed = got.Item(3);
    // Both solid pen-1 pieces end up in one shape. One is the path from 0,0 to 400,400; the other
    // is the segment at y 800 drawn after "PA PU 0,800".
    EXPECT_EQ(pen1.Curve().SubPathCount(), 2);
    EXPECT_NEAR(pen1.LeftX(), 0, 1e-9);
    EXPECT_NEAR(pen1.RightX(), 10, 1e-9);
    EXPECT_NEAR(pen1.TopY(), 20, 1e-9);
    // Pen 2 goes absolute to 800,800, then relative moves of 400 across and 400 up, giving a box
    // from 20 to 30 mm both ways.
    EXPECT_NEAR(pen2.LeftX(), 20, 1e-9);
    EXPECT_NEAR(pen2.BottomY(), 20, 1e-9);
    EXPECT_NEAR(pen2.RightX(), 30, 1e-9);
    EXPECT_NEAR(pen2.TopY(), 30, 1e-9);
    EXPECT_EQ(rgbOf(pen2.Outline().Color()), 0xFF0000) << "pen 2 red";
    EXPECT_EQ(pen1.Outline().DashStyle(), 0);
    EXPECT_NE(dashed.Outline().DashStyle(), 0);
    // The dashed stroke runs from 40,800 to 80,800 under LT2: 40 units, which is 1 mm.
    EXPECT_NEAR(dashed.SizeWidth(), 1, 1e-9);
    // Nothing drawn from the label's text or with pen 0.
    for (const Shape& s : got.items()) EXPECT_LT(s.RightX(), 100);

    // Content is enough without the extension; nothing drawn is an error.
    write(u"noext"_qs, "\x1b%-12345X@PJL ENTER LANGUAGE=HPGL2\r\n\x1b.(;\x1b.I81;;17:INSP1;PU0,0;PD40,40;");
    // A print-job header and device escapes come before the commands, and the file name has no
    // extension.
    EXPECT_EQ(ImportEx(layer, path(u"noext"_qs)).Finish().Count(), 1);
    // Only pen-up moves, so this import must fail.
    write(u"up.plt"_qs, "IN;SP1;PU100,100;PU200,200;");
    EXPECT_THROW(ImportEx(layer, path(u"up.plt"_qs)).Finish(), HostError);
}

TEST_F(FileImports, PlotterCoordinatesBeyondAnyPlotterAreRefused) {
    // 308 nines read as a number near the largest double; two relative moves of it run
    // past it to infinity, which no box, transform or picture can hold.
    const QByteArray huge(308, '9');
    // 308 nines is about 1e308; two such relative moves add up to about 2e308, beyond the largest
    // double.
    const struct {
        const char* what;
        QByteArray text;
    } cases[] = {
        {"absolute", "IN;SP1;PU0,0;PD" + huge + ",0;"},
        {"relative past infinity", "IN;SP1;PU0,0;PD;PR" + huge + ",0," + huge + ",0,1,1;"},
    };
    for (const auto& c : cases) {
        write(u"far.plt"_qs, c.text);
        EXPECT_THROW(ImportEx(layer, path(u"far.plt"_qs)).Finish(), HostError) << c.what;
    }
    // Only the rectangle from SetUp is left after both refusals.
    EXPECT_EQ(layer.Shapes().Count(), 1) << "nothing of them stays on the layer";
}

TEST(PlotterSniffing, KnowsPlotterTextFromOtherText) {
    const struct {
        const char* head;
        bool plotter;
    } cases[] = {{"IN;SP1;", true},          {"  in;sp1;pu0,0;", true},       {"INSP1;", true},
                 {"\x1b" "E\x1b%0BIN;", true}, {"PU 100 100;", true},         {"INTRODUCTION", false},
                 {"<svg/>", false},          {"8BPS", false},                {"", false}};
    // Lower case, leading spaces, commands with no separator and a leading device escape all pass.
    // "INTRODUCTION" opens like IN but fails, as do other formats' signatures and empty input.
    for (const auto& c : cases) EXPECT_EQ(LooksLikeHpgl(QByteArray(c.head)), c.plotter) << c.head;
}

TEST_F(FileImports, PsdExportComesBackWithSizeResolutionAndColour) {
    StructExportOptions o;
    o.ResolutionX = o.ResolutionY = 300;
    Export(doc, path(u"r.psd"_qs), FilterPSD, RangeSelection, o);
    Document other = app.CreateDocument();
    const ShapeRange got = ImportEx(other.ActiveLayer(), path(u"r.psd"_qs)).Finish();
    ASSERT_EQ(got.Count(), 1);
    const Shape b = got.Item(1);
    // Type 5 is a bitmap.
    ASSERT_EQ(b.Type(), 5);
    EXPECT_EQ(b.Bitmap().SizeWidth(), 300);
    EXPECT_EQ(b.Bitmap().ResolutionX(), 300);
    EXPECT_NEAR(b.SizeWidth(), 25.4, 0.01);
    // 20 mm at 300 dpi is 20 / 25.4 × 300 = 236.2, so 236 rows, about 19.98 mm tall.
    EXPECT_NEAR(b.SizeHeight(), 236 * 25.4 / 300, 0.01);
    const QImage page = pageImage(other);
    // At 10 pixels a millimetre this is 105 mm across and 148.5 mm down, half of a 210 × 297 mm
    // page.
    const QColor centre = page.pixelColor(1050, 1485); // the page's centre
    EXPECT_GT(centre.red(), 230);
    EXPECT_LT(centre.green(), 20);
}

TEST_F(FileImports, LayeredPsdComesBackAsAGroupOfLayers) {
    Layer second = doc.ActivePage().CreateLayer(u"second"_qs);
    // This blue rectangle spans 20 to 30 across and 15 to 25 up, over part of the red one.
    Shape s = second.CreateRectangle(20, 25, 30, 15);
    s.Fill().ApplyUniformFill(app.CreateRGBColor(0, 0, 255));
    ShapeRange(QList<Shape>{doc.ActivePage().Shapes().FindShape(u"r"_qs), s}).CreateSelection();
    StructExportOptions o;
    o.ResolutionX = o.ResolutionY = 254;
    // Writes one Photoshop layer for each host layer, not just the merged picture.
    o.MaintainLayers = true;
    Export(doc, path(u"l.psd"_qs), FilterPSD, RangeSelection, o);

    // ReadPsd parses the bytes directly, giving the layers bottom first and the merged picture.
    const PsdPicture read = ReadPsd(this->read(u"l.psd"_qs));
    ASSERT_EQ(read.layers.size(), 3);
    EXPECT_EQ(read.layers[0].name, u"Background"_qs) << "a white bottom layer under the host's layers";
    EXPECT_EQ(read.layers[0].image.pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(read.layers[2].name, u"second"_qs) << "the top layer comes last";
    EXPECT_EQ(read.layers[2].image.size(), read.merged.size());

    Document other = app.CreateDocument();
    const ShapeRange got = ImportEx(other.ActiveLayer(), path(u"l.psd"_qs)).Finish();
    ASSERT_EQ(got.Count(), 1);
    // Type 7 is a group, here with one bitmap per Photoshop layer.
    EXPECT_EQ(got.Item(1).Type(), 7);
    EXPECT_EQ(got.Item(1).Shapes().Count(), 3);
    // The blue square of the upper layer shows over the red one.
    const Shape group = got.Item(1);
    const QImage page = pageImage(other);
    const auto at = [&](double x, double y) {
        // The host's y grows upward and image rows grow downward, so 297 − TopY is the group's top
        // in mm below the page's top. With the group's box at left 10 and top 30, at(15, 10) lands
        // at 25 mm across and 20 mm up, inside the blue rectangle. at(2, 2) lands at 12 and 28, on
        // red alone.
        return page.pixelColor(int((group.LeftX() + x) * 10), int((297 - group.TopY() + y) * 10));
    };
    EXPECT_GT(at(15, 10).blue(), 230) << "blue square";
    EXPECT_GT(at(2, 2).red(), 230) << "red beside it";

    StructImportOptions flat;
    flat.MaintainLayers = false;
    // With MaintainLayers off, only the merged picture comes in, as a single bitmap.
    EXPECT_EQ(ImportEx(other.ActiveLayer(), path(u"l.psd"_qs), FilterAuto, flat).Finish().Item(1).Type(), 5);
    // A layer that needs Photoshop's blending: the merged picture stands for the file.
    QByteArray multiplied = this->read(u"l.psd"_qs);
    // The first layer record's blend key comes right after "8BIM". Overwriting those 4 bytes sets
    // that layer to "mul ".
    const qsizetype blend = multiplied.indexOf("8BIMnorm");
    ASSERT_GT(blend, 0);
    multiplied.replace(blend + 4, 4, "mul ");
    const PsdPicture merged = ReadPsd(multiplied);
    EXPECT_TRUE(merged.layers.isEmpty());
    EXPECT_EQ(merged.merged.size(), read.merged.size());
}

TEST_F(FileImports, HandMadePsdModesAndPacking) {
    // A 3 × 2 grey picture, packed, at 200 dpi. Row one (10 20 30) becomes a literal packet; row
    // two (three 0x80 bytes) becomes a repeat packet.
    const PsdRecipe grey = psdRecipe(1, 1, 3, 2, 1, QByteArray("\x10\x20\x30\x80\x80\x80", 6), 200);
    const PsdPicture g = ReadPsd(buildPsd(grey));
    ASSERT_EQ(g.merged.size(), QSize(3, 2));
    EXPECT_EQ(qGray(g.merged.pixel(1, 0)), 0x20);
    EXPECT_EQ(qGray(g.merged.pixel(2, 1)), 0x80) << "repeat packet";
    EXPECT_NEAR(g.merged.dotsPerMeterX() * 0.0254, 200, 0.5);

    // CMYK stores 255 for no ink: white, then full cyan.
    const PsdRecipe cmyk = psdRecipe(4, 4, 2, 1, 0, QByteArray("\xFF\x00" "\xFF\xFF" "\xFF\xFF" "\xFF\xFF", 8));
    const PsdPicture c = ReadPsd(buildPsd(cmyk));
    EXPECT_EQ(c.merged.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(c.merged.pixel(1, 0) & 0xFFFFFF, 0x00FFFFu);
    EXPECT_NEAR(c.merged.dotsPerMeterX() * 0.0254, 72, 0.5) << "the format's default";
    // The same packed: unpacked channel by channel into the picture.
    const PsdRecipe cmykPacked = psdRecipe(4, 4, 2, 1, 1, QByteArray("\xFF\x00" "\xFF\xFF" "\xFF\xFF" "\x80\xFF", 8));
    const PsdPicture cp = ReadPsd(buildPsd(cmykPacked));
    EXPECT_EQ(cp.merged.pixel(0, 0) & 0xFFFFFF, 0x808080u) << "half black";
    EXPECT_EQ(cp.merged.pixel(1, 0) & 0xFFFFFF, 0x00FFFFu);
    // The planes are R 10 20, G 30 40 and B 50 60, so pixel 0 takes the first byte of each
    // (0x103050) and pixel 1 the second (0x204060).
    const PsdRecipe rgbPacked = psdRecipe(3, 3, 2, 1, 1, QByteArray("\x10\x20" "\x30\x40" "\x50\x60", 6));
    const PsdPicture rp = ReadPsd(buildPsd(rgbPacked));
    EXPECT_EQ(rp.merged.pixel(0, 0) & 0xFFFFFF, 0x103050u);
    EXPECT_EQ(rp.merged.pixel(1, 0) & 0xFFFFFF, 0x204060u);

    // Through the import: one bitmap 3 pixels at 200 dpi wide.
    write(u"g.psd"_qs, buildPsd(grey));
    // FilterPDFImport is named, yet the content is read as a Photoshop file.
    const ShapeRange got = ImportEx(layer, path(u"g.psd"_qs), FilterPDFImport).Finish();
    ASSERT_EQ(got.Count(), 1);
    // 3 pixels at 200 dpi is 3/200 inch, 0.381 mm.
    EXPECT_NEAR(got.Item(1).SizeWidth(), 3 * 25.4 / 200, 1e-3);
}

TEST_F(FileImports, DamagedPsdIsRefused) {
    StructExportOptions o;
    o.ResolutionX = o.ResolutionY = 100;
    Export(doc, path(u"r.psd"_qs), FilterPSD, RangeSelection, o);
    const QByteArray good = read(u"r.psd"_qs);
    ASSERT_NO_THROW(ReadPsd(good));

    // Claims 30000 × 30000 pixels in three raw planes while holding only 100 bytes of data.
    const PsdRecipe hugeRaw = psdRecipe(3, 3, 30000, 30000, 0, QByteArray(100, '\0'));
    QByteArray hugePacked = buildPsd(psdRecipe(3, 3, 1, 1, 1, "abc"));
    // The same tiny file claiming 30000 × 30000 pixels of 2-byte rows.
    hugePacked.replace(14, 8, QByteArray("\0\0\x75\x30\0\0\x75\x30", 8));
    QByteArray resources = good;
    // Offset 30 is the image resources length, set here far beyond the file's size.
    resources.replace(30, 4, "\xFF\xFF\xFF\xF0");
    QByteArray sixteen = buildPsd(psdRecipe(3, 3, 1, 1, 0, "abc"));
    // Byte 23 is the low byte of the depth field at 22.
    sixteen[23] = 16;
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"truncated", good.left(good.size() * 6 / 10)},
        {"last byte missing", good.chopped(1)},
        {"header only", good.left(26)},
        {"raw picture larger than the file", buildPsd(hugeRaw)},
        {"packed rows larger than the file", hugePacked},
        {"resource section longer than the file", resources},
        {"16 bits", sixteen},
        {"not a Photoshop file", QByteArray("8BPX") + good.mid(4)},
        {"unknown version", QByteArray("8BPS\0\x07", 6) + good.mid(6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(ReadPsd(c.bytes), HostError);
    }
    // A valid packed grey file of 4.7 MB claiming 30000 × 10000 pixels: refused by its
    // decoded size before anything is allocated.
    QByteArray big = buildPsd(psdRecipe(1, 1, 1, 1, 1, "a"));
    // Drops the 1 × 1 picture's 2-byte row count and its 2-byte repeat packet, leaving the header
    // ending with the compression code.
    big.chop(2 + 2); // one row's count and its packet
    // Height 10000 and width 30000.
    big.replace(14, 8, QByteArray("\0\0\x27\x10\0\0\x75\x30", 8));
    QByteArray row;
    // Header 0x81 is 1 − 128, so each packet repeats a zero 128 times; 234 of them give 29952
    // bytes. 0xD1 is 1 − 48 and adds the last 48, making 30000 bytes from 470. Over 10000 rows
    // that is 4.7 MB of packets plus 20000 bytes of counts.
    for (int i = 0; i < 234; ++i) row.append("\x81\x00", 2);
    row.append("\xD1\x00", 2);
    for (int y = 0; y < 10000; ++y) be16(big, quint32(row.size()));
    for (int y = 0; y < 10000; ++y) big += row;
    // Only a HostError is caught, and its message must name the 1 GB limit.
    try {
        ReadPsd(big);
        ADD_FAILURE() << "read";
    } catch (const HostError& e) {
        EXPECT_TRUE(e.message().contains(u"1 GB"_qs)) << qPrintable(e.message());
    }
    // A file cut in half must also fail through ImportEx, not just through ReadPsd.
    write(u"cut.psd"_qs, good.left(good.size() / 2));
    EXPECT_THROW(ImportEx(layer, path(u"cut.psd"_qs)).Finish(), HostError);
}

TEST_F(FileImports, PdfPageComesInThroughTheSvgImport) {
    // pdftocairo is looked up on PATH.
    if (QStandardPaths::findExecutable(u"pdftocairo"_qs).isEmpty()) GTEST_SKIP() << "pdftocairo is not installed";
    {
        QPdfWriter pdf(path(u"r.pdf"_qs));
        pdf.setPageSize(QPageSize(QSizeF(100, 50), QPageSize::Millimeter));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setResolution(254); // 10 units a millimetre
        QPainter p(&pdf);
        p.fillRect(QRectF(100, 100, 300, 200), Qt::red); // 10 mm from the top left, 30 × 20 mm
    }
    Document other = app.CreateDocument();
    const ShapeRange got = ImportEx(other.ActiveLayer(), path(u"r.pdf"_qs)).Finish();
    ASSERT_GE(got.Count(), 1);
    double x, y, w, h;
    got.GetBoundingBox(x, y, w, h);
    // The drawing's top edge is the page's top edge (297 mm).
    EXPECT_NEAR(x, 10, 0.2);
    EXPECT_NEAR(y + h, 287, 0.2);
    EXPECT_NEAR(w, 30, 0.2);
    EXPECT_NEAR(h, 20, 0.2);
    // The probe falls inside the rectangle, which spans 10 to 40 mm across and 10 to 30 mm down.
    const QColor probe = pageImage(other).pixelColor(250, 200); // 25 mm in, 20 mm down
    EXPECT_GT(probe.red(), 230);
    EXPECT_LT(probe.green(), 30);

    // An Illustrator file that is a PDF inside comes in the same way.
    QFile::copy(path(u"r.pdf"_qs), path(u"r.ai"_qs));
    // The PDF is copied under an .ai name.
    EXPECT_GE(ImportEx(other.ActiveLayer(), path(u"r.ai"_qs)).Finish().Count(), 1);
    write(u"bad.pdf"_qs, "%PDF-1.4\nnothing else");
    // Only a header with no page, so pdftocairo yields no drawing.
    EXPECT_THROW(ImportEx(other.ActiveLayer(), path(u"bad.pdf"_qs)).Finish(), HostError);
}

TEST_F(FileImports, PdfWithoutPdftocairoSaysWhatIsMissing) {
    write(u"r.pdf"_qs, "%PDF-1.4\n");
    const QByteArray oldPath = qgetenv("PATH");
    QTemporaryDir empty;
    // PATH now points at an empty directory, so the import cannot find pdftocairo.
    qputenv("PATH", QFile::encodeName(empty.path()));
    QString message;
    try {
        ImportEx(layer, path(u"r.pdf"_qs)).Finish();
    } catch (const HostError& e) {
        message = e.message();
    }
    // Restores PATH before checking, so a failed check does not leave later tests without their
    // tools.
    qputenv("PATH", oldPath);
    // The message stays empty if the import did not throw, so this check also fails in that case.
    EXPECT_TRUE(message.contains(u"pdftocairo"_qs)) << message.toStdString();
}

TEST_F(FileImports, KindsNotReadAreRefusedPlainly) {
    // A 64-byte block with 1 in its first byte and the text " EMF" at offset 40.
    QByteArray emf(64, '\0');
    emf[0] = 1;
    emf.replace(40, 4, " EMF");
    const struct {
        const char* name;
        QByteArray bytes;
        // Text that the refusal's message must contain.
        const char* says;
    } cases[] = {
        {"old.ai", "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: Adobe Illustrator(TM) 8.0\n", "PostScript"},
        {"a.cmx", QByteArray("RIFF\x10\0\0\0CMX1", 12) + QByteArray(32, '\0'), "CMX"},
        {"a.emf", emf, "图元文件"},
        {"a.wmf", QByteArray("\xD7\xCD\xC6\x9A\0\0", 6) + QByteArray(32, '\0'), "图元文件"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(QString::fromLatin1(c.name), c.bytes);
        try {
            // Each kind must be refused by name, whatever filter is asked for.
            ImportEx(layer, path(QString::fromLatin1(c.name)), FilterPDFImport).Finish();
            ADD_FAILURE() << "imported";
        } catch (const HostError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.says))) << e.message().toStdString();
        }
    }
}
