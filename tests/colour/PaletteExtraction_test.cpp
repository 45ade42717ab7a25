// Palette extraction: the 24-bit BMP reader on files the tests write byte by byte, the
// k-means palette, the mosaic and the render of host shapes.
#include "colour/B_BMP.h"
#include "colour/C_ArtWork.h"

#include "automation/draw/DrawHost.h"
#include "FixtureColours.h"
#include "platform/core/ProgramFolder.h"
#include "support/DrawDocumentFixture.h"

#include <QFile>
#include <QtEndian>

#include <numeric>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;
using draw::Color;
using draw::ColorValue;
using draw::Shape;
using draw::ShapeRange;

namespace {

using Pixel = std::array<quint8, 3>; // blue, green, red as stored

// Header values that bmpBytes writes; the default offset of 54 puts the pixel data right after the
// 14-byte file header and the 40-byte info header.
struct BmpLayout {
    int width = 1, height = 1;
    int bitCount = 24;
    bool topDown = false;
    quint32 dataOffset = 54;
    quint32 compression = 0;
};

// A BMP whose pixel (c, r) (r counted in stored order) is pixel(c, r); rows padded to 4
// bytes; `cut` bytes left off the end.
QByteArray bmpBytes(const BmpLayout& s, const std::function<Pixel(int, int)>& pixel, int cut = 0) {
    const int bytesPerPixel = s.bitCount / 8;
    // Rows are padded to a multiple of 4 bytes; for example, width 50 at 3 bytes a pixel gives 150
    // bytes, stored as 152.
    const int row = (s.width * bytesPerPixel + 3) / 4 * 4;
    QByteArray out(int(s.dataOffset) + row * s.height, '\0');
    char* p = out.data();
    // Only the signature, file size, data offset, info size 40, width, height, one plane, bit
    // count and compression are written; every other header byte stays zero.
    p[0] = 'B', p[1] = 'M';
    qToLittleEndian<quint32>(quint32(out.size()), p + 2);
    qToLittleEndian<quint32>(s.dataOffset, p + 10);
    qToLittleEndian<quint32>(40, p + 14);
    qToLittleEndian<qint32>(s.width, p + 18);
    // A negative height marks rows stored top down.
    qToLittleEndian<qint32>(s.topDown ? -s.height : s.height, p + 22);
    qToLittleEndian<quint16>(1, p + 26);
    qToLittleEndian<quint16>(quint16(s.bitCount), p + 28);
    qToLittleEndian<quint32>(s.compression, p + 30);
    for (int r = 0; r < s.height; ++r)
        for (int c = 0; c < s.width; ++c) {
            const Pixel px = pixel(c, r);
            char* at = p + s.dataOffset + r * row + c * bytesPerPixel;
            // At most three bytes are written per pixel, so a 32-bit pixel keeps its fourth byte
            // zero and an 8-bit pixel gets only the blue value.
            for (int i = 0; i < std::min(bytesPerPixel, 3); ++i) at[i] = char(px[size_t(i)]);
        }
    // Dropping bytes from the end makes the file shorter than its header claims.
    out.chop(cut);
    return out;
}

// Blue is the column, green the row, and red a mix that wraps at 256, so no two rows hold the same
// pixels.
Pixel patterned(int c, int r) { return {quint8(c), quint8(r), quint8(c * 7 + r * 3)}; }

class PaletteExtraction : public DrawDocumentFixture {
protected:
    // Writes the bytes under the fixture's path for the given name and returns that path; each
    // case reuses one name, so each write replaces the last file.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = pathOf(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QString flatFile(const QString& name, int w, int h, const std::function<Pixel(int, int)>& pixel) {
        return write(name, bmpBytes(BmpLayout{.width = w, .height = h}, pixel));
    }
};

TEST_F(PaletteExtraction, RowsAreReadPastTheirPaddingBottomFirst) {
    const struct {
        BmpLayout layout;
        const char* what;
    } cases[] = {
        {{.width = 49, .height = 3}, "padding 3"},   {{.width = 50, .height = 3}, "padding 2"},
        {{.width = 51, .height = 3}, "padding 1"},   {{.width = 52, .height = 3}, "no padding"},
        {{.width = 1, .height = 5}, "one column"},   {{.width = 7, .height = 4, .topDown = true}, "top down"},
        {{.width = 6, .height = 2, .dataOffset = 70}, "data further on"},
    };
    for (const auto& c : cases) {
        const QString path = write(u"t.bmp"_s, bmpBytes(c.layout, patterned));
        PixelPlane B, G, R;
        BmpHeaderInfo h;
        // ReadBmp24 returns one plane per channel, each holding width × height values.
        ASSERT_TRUE(ReadBmp24(path, B, G, R, h)) << c.what;
        EXPECT_EQ(h.Width, c.layout.width) << c.what;
        EXPECT_EQ(h.BitCount, 24);
        ASSERT_EQ(B.size(), size_t(c.layout.width * c.layout.height));
        bool same = true;
        for (int stored = 0; stored < c.layout.height; ++stored) {
            // The planes hold the bottom row first. A bottom-up file keeps its stored order, while
            // a top-down file's stored row s lands at height − 1 − s.
            const int row = c.layout.topDown ? c.layout.height - 1 - stored : stored;
            for (int col = 0; col < c.layout.width; ++col) {
                const Pixel px = patterned(col, stored);
                const size_t at = size_t(row * c.layout.width + col);
                same = same && B[at] == px[0] && G[at] == px[1] && R[at] == px[2];
            }
        }
        EXPECT_TRUE(same) << c.what;
    }
}

TEST_F(PaletteExtraction, FilesThatAreNot24BitOrShortAreRefusedWithoutAllocating) {
    ui->autoOk = true;
    QByteArray huge = bmpBytes(BmpLayout{.width = 4, .height = 4}, patterned);
    // Width and height are overwritten to claim 100,000 × 100,000 pixels, about 30 GB of pixel
    // data, while the file is cut to 1 KB.
    qToLittleEndian<qint32>(100000, huge.data() + 18);
    qToLittleEndian<qint32>(100000, huge.data() + 22);
    huge.resize(1024);
    const struct {
        QByteArray bytes;
        const char* what;
    } cases[] = {
        {bmpBytes(BmpLayout{.width = 4, .height = 4, .bitCount = 32}, patterned), "32 bits"},
        {bmpBytes(BmpLayout{.width = 4, .height = 4, .bitCount = 8}, patterned), "8 bits"},
        {bmpBytes(BmpLayout{.width = 10, .height = 10}, patterned, 40), "cut short"},
        {huge, "100,000 × 100,000 claimed in 1 KB"},
        {bmpBytes(BmpLayout{.width = 4, .height = 4, .compression = 1}, patterned), "compressed"},
        {QByteArray("BM"), "no header"},
    };
    for (const auto& c : cases) {
        const QString path = write(u"bad.bmp"_s, c.bytes);
        PixelPlane B, G, R;
        BmpHeaderInfo h;
        EXPECT_FALSE(ReadBmp24(path, B, G, R, h)) << c.what;
        // A refused file leaves the planes empty.
        EXPECT_TRUE(R.empty()) << c.what;
        // Cleared in each case so that ui->messages() holds only that case's messages.
        ui->calls.clear();
        QList<PaletteColour> colours{{1, 2, 3}};
        QList<double> shares{0.5};
        // ExtractPalette shows one message for a file it cannot read and does not touch the lists
        // passed in.
        ExtractPalette(path, 3, false, colours, shares);
        EXPECT_EQ(ui->messages(), QStringList{u"仅支持24位位图!"_s}) << c.what;
        EXPECT_EQ(colours.size(), 1) << "outputs untouched: " << c.what;
        EXPECT_EQ(shares, QList<double>{0.5});
    }
}

TEST_F(PaletteExtraction, ClustersComeLargestFirstAndEqualOnesInSeedOrder) {
    // Pixels are given as blue, green, red, and PaletteColour as red, green, blue, so Pixel{30,
    // 20, 200} comes back as {200, 20, 30}.
    const QString flat = flatFile(u"flat.bmp"_s, 10, 10, [](int, int) { return Pixel{30, 20, 200}; });
    QList<PaletteColour> colours;
    QList<double> shares;
    ExtractPalette(flat, 5, false, colours, shares);
    // Empty clusters are dropped, so K = 5 on one colour gives a single entry with share 1.
    ASSERT_EQ(colours.size(), 1) << "one colour, the other clusters empty";
    EXPECT_EQ(colours[0], (PaletteColour{200, 20, 30}));
    EXPECT_EQ(shares, QList<double>{1.0});

    // Three colours, K = 6: at most three; a quarter blue, a quarter green, half red.
    const QString three = flatFile(u"three.bmp"_s, 8, 4, [](int c, int r) {
        if (c < 4) return Pixel{0, 0, 250};
        return r < 2 ? Pixel{250, 0, 0} : Pixel{0, 250, 0};
    });
    // 8 × 4 = 32 pixels: 16 red in the left half, then 8 blue and 8 green on the right.
    ExtractPalette(three, 6, false, colours, shares);
    ASSERT_EQ(colours.size(), 3);
    EXPECT_EQ(colours[0], (PaletteColour{250, 0, 0}));
    EXPECT_EQ(shares[0], 0.5);
    // Equal halves keep hue order: green (seed hue 120) before blue (240).
    EXPECT_EQ(colours[1], (PaletteColour{0, 250, 0}));
    EXPECT_EQ(colours[2], (PaletteColour{0, 0, 250}));
    EXPECT_DOUBLE_EQ(std::accumulate(shares.begin(), shares.end(), 0.0), 1.0);

    // Grey seeds run dark to light: equal halves keep that order.
    const QString greys = flatFile(u"greys.bmp"_s, 4, 2, [](int c, int) {
        return c < 2 ? Pixel{220, 220, 220} : Pixel{20, 20, 20};
    });
    // The third argument set to true seeds grey levels instead of hues.
    ExtractPalette(greys, 2, true, colours, shares);
    ASSERT_EQ(colours.size(), 2);
    EXPECT_EQ(colours[0], (PaletteColour{20, 20, 20}));
    EXPECT_EQ(colours[1], (PaletteColour{220, 220, 220}));

    QList<PaletteColour> untouched{{9, 9, 9}};
    // With K = 0 the output lists are left as they were.
    ExtractPalette(three, 0, false, untouched, shares);
    EXPECT_EQ(untouched.size(), 1) << "K = 0 leaves the outputs";
}

TEST_F(PaletteExtraction, HueSeedsAreWholeDegrees) {
    // Five pixels, each exactly a seed of K = 5 (hues 0, 72, 144, 215, 287): each its own
    // cluster, in seed order (equal counts).
    QList<Pixel> seeds;
    // Each pixel is one seed colour built through HSB and stored as blue, green, red, the way the
    // BMP holds it.
    for (int hue : {0, 72, 144, 215, 287}) {
        Color c;
        c.HSBAssign(hue, 100, 100);
        c.ConvertToRGB();
        seeds << Pixel{quint8(c.RGBBlue()), quint8(c.RGBGreen()), quint8(c.RGBRed())};
    }
    const QString path = flatFile(u"seeds.bmp"_s, 5, 1, [&](int c, int) { return seeds[c]; });
    QList<PaletteColour> colours;
    QList<double> shares;
    ExtractPalette(path, 5, false, colours, shares);
    ASSERT_EQ(colours.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(colours[i], (PaletteColour{double(seeds[i][2]), double(seeds[i][1]), double(seeds[i][0])})) << i;
}

TEST_F(PaletteExtraction, TheMosaicCutsTopThenLeft) {
    // A single colour fills the whole 40 × 40 square.
    const QImage one = DrawPaletteBars(40, {{255, 0, 0}}, {1.0});
    EXPECT_EQ(one.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(one.pixelColor(39, 39), QColor(255, 0, 0));

    // Share 0.25 of a 40 × 40 square is a full-width strip 10 high across the top; the rest goes
    // to the second colour.
    const QImage two = DrawPaletteBars(40, {{255, 0, 0}, {0, 0, 255}}, {0.25, 0.75});
    EXPECT_EQ(two.pixelColor(20, 5), QColor(255, 0, 0)) << "a strip across the top, 10 high";
    EXPECT_EQ(two.pixelColor(20, 15), QColor(0, 0, 255));
    EXPECT_EQ(two.pixelColor(0, 39), QColor(0, 0, 255));

    // The first colour's half takes the top 20 rows. The second colour's 0.25 is half of the 40 ×
    // 20 left, cut from the left as 20 columns, and the third gets the rest.
    const QImage three = DrawPaletteBars(40, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, {0.5, 0.25, 0.25});
    EXPECT_EQ(three.pixelColor(20, 10), QColor(255, 0, 0));
    EXPECT_EQ(three.pixelColor(5, 30), QColor(0, 255, 0)) << "the second cuts from the left, half the width";
    EXPECT_EQ(three.pixelColor(35, 30), QColor(0, 0, 255));
}

TEST_F(PaletteExtraction, TheRenderIsA24BitPictureFiftyPixelsWide) {
    const Shape a = rect(u"a"_s, 0, 0, 40, 20);
    a.Fill().ApplyUniformFill(Color(ColorValue::rgb(200, 30, 30)));
    a.Outline().SetNoOutline();
    const int shapesBefore = pageShapes().Count();
    // Renders a copy of the shape into a BMP under the work folder's ArtWork; the checks below
    // show the copy is removed and the shape's fill is unchanged.
    const QString path = RenderShapeToBmp(a, false);
    EXPECT_TRUE(path.startsWith(platform::WorkFolderPath(u"ArtWork"_s) + u'/'));
    EXPECT_TRUE(path.endsWith(u".bmp"_s));
    PixelPlane B, G, R;
    BmpHeaderInfo h;
    ASSERT_TRUE(ReadBmp24(path, B, G, R, h));
    EXPECT_EQ(h.BitCount, 24);
    // The picture is 50 pixels wide and keeps the 40 × 20 shape's 2:1 ratio, so it is 25 high.
    EXPECT_EQ(h.Width, 50);
    EXPECT_EQ(h.Height, 25);
    // Row 12, column 25 is the centre pixel, at index 12 × 50 + 25 = 625, inside the red fill.
    EXPECT_EQ(R[size_t(12 * 50 + 25)], 200);
    EXPECT_EQ(pageShapes().Count(), shapesBefore) << "the duplicate is gone";
    EXPECT_EQ(a.Fill().UniformColor().ToString(), Color(ColorValue::rgb(200, 30, 30)).ToString());

    // The grey render writes a new file whose pixels have equal channels but are still stored as
    // 24-bit.
    const QString grey = RenderShapeToBmp(a, true);
    ASSERT_TRUE(ReadBmp24(grey, B, G, R, h));
    EXPECT_EQ(h.BitCount, 24) << "grey pixels stored as RGB";
    EXPECT_EQ(R[size_t(12 * 50 + 25)], G[size_t(12 * 50 + 25)]);
    EXPECT_NE(grey, path);
}

} // namespace
