// Texts of a published PDF: words that poppler reads back, fonts embedded, and pages that
// look as the host draws them; glyph outlines only when curves are asked for.
#include "DrawTestSupport.h"

#include "automation/draw/Page.h"
#include "automation/draw/Text.h"
#include "automation/draw/formats/Export.h"
#include "automation/draw/formats/PdfToUnicode.h"
#include "automation/draw/render/ShapeRenderer.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

using namespace qv::draw;
using namespace qv::draw::test;

namespace {

// 200 mm at 300 dpi is 2362 pixels across; both pictures use the same page size and resolution, so
// their pixel grids line up.
constexpr double PageW = 200, PageH = 160; // mm
constexpr double Dpi = 300;

QString runTool(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    // The wait is checked with EXPECT, so a tool that times out still lets the test go on, with
    // whatever output it produced.
    EXPECT_TRUE(p.waitForFinished(60000)) << tool.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The words are what pdftotext must give back for the shape, and the name labels failure messages.
struct Sample {
    QString name;
    Shape shape;
    QStringList words;
};

class PdfTextTest : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        for (const char* tool : {"pdftotext", "pdffonts", "pdftocairo"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " not installed (poppler-utils)";
        // The page is sized before any sample is placed, so the sample positions in millimetres
        // fall inside it; y grows upward, and samples near 145 sit near the top.
        doc.ActivePage().SetSize(PageW, PageH);
    }

    Shape artistic(double x, double y, const QString& text, const QString& font, double size) {
        return layer.CreateArtisticText(x, y, text, 0, 0, font, size);
    }

    // One of each kind of text the renderer draws differently, Latin and Chinese words.
    std::vector<Sample> samples() {
        std::vector<Sample> out;
        const QString latin = QStringLiteral("DejaVu Sans"), cjk = QStringLiteral("Noto Sans CJK SC");
        out.push_back({QStringLiteral("plain"), artistic(10, 145, QStringLiteral("Quorvilla publishes"), latin, 20),
                       {QStringLiteral("Quorvilla"), QStringLiteral("publishes")}});
        out.push_back({QStringLiteral("chinese"), artistic(120, 145, QStringLiteral("可搜索的文字"), cjk, 20),
                       {QStringLiteral("可搜索的文字")}});
        Shape mixed = artistic(10, 125, QStringLiteral("Mixed 混合 runs"), latin, 18);
        // The CJK font is set on part of a Latin story, so one text holds runs in two fonts.
        mixed.Text().Story().Range(6, 8).SetFont(cjk);
        out.push_back({QStringLiteral("mixed runs"), mixed, {QStringLiteral("Mixed"), QStringLiteral("混合")}});

        Shape turned = artistic(120, 110, QStringLiteral("Turned 旋转"), latin, 18);
        // The 30° turn puts the glyphs on a slanted baseline that the PDF text matrix has to
        // carry.
        turned.Rotate(30);
        out.push_back({QStringLiteral("rotated"), turned, {QStringLiteral("Turned"), QStringLiteral("旋转")}});
        Shape stretched = artistic(30, 100, QStringLiteral("Stretched 拉伸"), latin, 16);
        // The uneven stretch, 1.8 across and 0.7 down, gives glyphs that are no longer scaled the
        // same in both directions.
        stretched.Stretch(1.8, 0.7);
        out.push_back({QStringLiteral("scaled"), stretched, {QStringLiteral("Stretched"), QStringLiteral("拉伸")}});

        Shape red = artistic(10, 80, QStringLiteral("Crimson 红色"), cjk, 20);
        red.Fill().ApplyUniformFill(app.CreateRGBColor(200, 20, 30));
        out.push_back({QStringLiteral("coloured fill"), red, {QStringLiteral("Crimson"), QStringLiteral("红色")}});
        Shape outlined = artistic(110, 75, QStringLiteral("Hollow 轮廓"), latin, 28);
        outlined.Fill().ApplyNoFill();
        outlined.Outline().SetWidth(0.4);
        outlined.Outline().Color().CopyAssign(app.CreateRGBColor(0, 0, 200));
        out.push_back({QStringLiteral("outlined"), outlined, {QStringLiteral("Hollow"), QStringLiteral("轮廓")}});
        Shape both = artistic(10, 60, QStringLiteral("Edged 描边"), latin, 24);
        both.Fill().ApplyUniformFill(app.CreateRGBColor(250, 200, 0));
        both.Outline().SetWidth(0.3);
        out.push_back({QStringLiteral("filled and outlined"), both, {QStringLiteral("Edged"), QStringLiteral("描边")}});
        Shape fountain = artistic(110, 50, QStringLiteral("Fountain 渐变"), latin, 24);
        fountain.Fill().ApplyFountainFill(app.CreateRGBColor(255, 0, 0), app.CreateRGBColor(0, 0, 255), 1, 0);
        out.push_back({QStringLiteral("fountain fill"), fountain, {QStringLiteral("Fountain"), QStringLiteral("渐变")}});
        Shape spaced = artistic(10, 40, QStringLiteral("Spaced 间距"), latin, 16);
        spaced.Text().Story().SetCharSpacing(40);
        // Only the CJK word is expected from this sample; the widely spaced Latin word is not
        // checked.
        out.push_back({QStringLiteral("letter spacing"), spaced, {QStringLiteral("间距")}});

        // The frame runs from x 10 to x 100, so the sentence has to wrap over several lines; the
        // expected words come from both the start and the end of the text.
        Shape para = layer.CreateParagraphText(10, 30, 100, 5,
                                               QStringLiteral("段落文字 wraps inside its frame of ninety millimetres"),
                                               0, 0, cjk, 12);
        out.push_back({QStringLiteral("paragraph"), para,
                       {QStringLiteral("段落文字"), QStringLiteral("wraps"), QStringLiteral("ninety")}});
        Shape right = layer.CreateParagraphText(110, 30, 190, 5, QStringLiteral("Right aligned 右对齐的段落"), 0,
                                                0, latin, 14, -2, -2, 0, 2);
        out.push_back({QStringLiteral("aligned paragraph"), right,
                       {QStringLiteral("aligned"), QStringLiteral("右对齐的段落")}});
        return out;
    }

    QString publish(const QString& name, bool curves) {
        PDFSettings s;
        // The same samples give a PDF with real text and fonts, or one with glyph outlines only.
        s.TextAsCurves = curves;
        const QString pdf = dir.filePath(name);
        PublishToPDF(doc, pdf, s);
        return pdf;
    }

    QImage pdfPage(const QString& pdf) {
        const QString base = dir.filePath(QStringLiteral("page"));
        // Every call writes the same "page.png", one over the other. The picture is converted to
        // RGB32 so that its pixels compare with the host picture.
        runTool(QStringLiteral("pdftocairo"),
                {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(Dpi), QStringLiteral("-singlefile"), pdf, base});
        return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
    }

    QImage hostPage() {
        // s is pixels per millimetre, about 11.81, so the page becomes 2362 × 1890 pixels,
        // matching pdftocairo at 300 dpi.
        const double s = Dpi / 25.4;
        QImage img(int(std::lround(PageW * s)), int(std::lround(PageH * s)), QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        RenderOptions o;
        o.paper = false;
        // The transform scales millimetres to pixels and flips y, so page height 160 mm lands on
        // row 0. Without paper, only the shapes are painted over the white fill, as the PDF
        // renders them on white.
        ShapeRenderer(QTransform(s, 0, 0, -s, 0, PageH * s)).paintPage(p, doc.ActivePage(), o);
        return img;
    }

    // Of the pixels inside the shape's box that either picture inks, the share where the two
    // pictures, each averaged over 3 × 3 pixels, differ by more than a third of the range in
    // some channel. Renderers of PDF place glyphs on the pixel grid their own way (a baseline
    // moves by up to half a pixel) and antialias them their own way; a missing or moved
    // glyph, another font or another colour differs over much of the text.
    static double mismatch(const QImage& a, const QImage& b, const Shape& s) {
        const double k = Dpi / 25.4;
        const int w = std::min(a.width(), b.width()), h = std::min(a.height(), b.height());
        // The shape's box is widened by 2 pixels on each side and clamped to [1, size − 1], so the
        // 3 × 3 mean never reads outside either picture.
        const int x0 = std::max(1, int(std::floor(s.LeftX() * k)) - 2);
        const int x1 = std::min(w - 1, int(std::ceil(s.RightX() * k)) + 2);
        // Rows count down from the top, so the top edge is PageH − TopY: a top at 150 mm gives 10
        // × 11.81 = 118.1, floored to 118, minus 2 = 116.
        const int y0 = std::max(1, int(std::floor((PageH - s.TopY()) * k)) - 2);
        const int y1 = std::min(h - 1, int(std::ceil((PageH - s.BottomY()) * k)) + 2);
        using Channel = int (*)(QRgb);
        auto mean = [](const QImage& img, int x, int y, Channel channel) {
            int sum = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) sum += channel(img.pixel(x + dx, y + dy));
            return sum / 9;
        };
        int inked = 0, apart = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // Pixels that are white in both pictures are skipped, so the share is taken over
                // ink and not over the empty background.
                if (a.pixel(x, y) == qRgb(255, 255, 255) && b.pixel(x, y) == qRgb(255, 255, 255)) continue;
                ++inked;
                int d = 0;
                for (Channel channel : {Channel(qRed), Channel(qGreen), Channel(qBlue)})
                    d = std::max(d, std::abs(mean(a, x, y, channel) - mean(b, x, y, channel)));
                // 85 is a third of 255. Because the means are compared, a glyph edge shifted by
                // half a pixel stays under it.
                apart += d > 85;
            }
        // A box with no ink at all counts as a match, which also avoids a division by zero.
        return inked ? double(apart) / inked : 0;
    }

    QTemporaryDir dir;
};

TEST_F(PdfTextTest, WordsAndFontsAreKeptAndPagesLookAsDrawn) {
    const std::vector<Sample> texts = samples();
    const QString pdf = publish(QStringLiteral("text.pdf"), false);

    // In the order they were drawn; wide letter spacing reads as spaces between letters.
    const QString words = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")})
                              .remove(QRegularExpression(QStringLiteral("\\s")));
    for (const Sample& t : texts)
        for (const QString& w : t.words)
            EXPECT_TRUE(words.contains(w)) << t.name.toStdString() << ": " << w.toStdString() << " in "
                                           << words.toStdString();

    // name, type, encoding, emb, sub, uni, object ID: every font embedded, with a map to Unicode.
    const QStringList fonts = runTool(QStringLiteral("pdffonts"), {pdf}).split(u'\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(fonts.isEmpty());
    bool latin = false, cjk = false;
    for (const QString& line : fonts) {
        // Font names and types can contain spaces, so the columns are counted from the end. The
        // object ID takes the last two fields, with uni, sub and emb before it, which is why at
        // least seven fields are needed.
        const QStringList cols = line.simplified().split(u' ');
        ASSERT_GE(cols.size(), 7) << line.toStdString();
        EXPECT_EQ(cols[cols.size() - 5], QStringLiteral("yes")) << "embedded: " << line.toStdString();
        EXPECT_EQ(cols[cols.size() - 4], QStringLiteral("yes")) << "subset: " << line.toStdString();
        EXPECT_EQ(cols[cols.size() - 3], QStringLiteral("yes")) << "to Unicode: " << line.toStdString();
        // Subset fonts carry a tag before the name, so a substring match is used.
        latin |= line.contains(QStringLiteral("DejaVuSans"));
        cjk |= line.contains(QStringLiteral("NotoSansCJK"));
    }
    EXPECT_TRUE(latin);
    EXPECT_TRUE(cjk);

    const QImage printed = pdfPage(pdf), drawn = hostPage();
    ASSERT_FALSE(printed.isNull());
    for (const Sample& t : texts)
        EXPECT_LT(mismatch(printed, drawn, t.shape), 0.02) << t.name.toStdString();
}

TEST_F(PdfTextTest, CurvesWhenAskedCarryNoFontAndNoWords) {
    const std::vector<Sample> texts = samples();
    const QString pdf = publish(QStringLiteral("curves.pdf"), true);
    // Two lines are pdffonts' own header, so the file has no font at all.
    EXPECT_EQ(runTool(QStringLiteral("pdffonts"), {pdf}).split(u'\n', Qt::SkipEmptyParts).size(), 2)
        << "only the header";
    // Without fonts there is nothing for pdftotext to read, so the output is only whitespace.
    EXPECT_TRUE(runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).trimmed().isEmpty());
    const QImage printed = pdfPage(pdf), drawn = hostPage();
    for (const Sample& t : texts)
        EXPECT_LT(mismatch(printed, drawn, t.shape), 0.02) << t.name.toStdString();
}

QByteArray cmapWith(const QByteArray& blocks) {
    // Input and expected output share the same CMap header and footer, so they differ only in the
    // mapping blocks.
    return "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n1 begincodespacerange\n<0000> "
           "<FFFF>\nendcodespacerange\n" +
           blocks + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

TEST(PdfToUnicode, RadicalsBecomeTheirIdeographsAndControlsSpaces) {
    const struct {
        const char* name;
        QByteArray in, out;
    } cases[] = {
        {"array range", "2 beginbfrange\n<0000> <0000> <0000>\n<0001> <0004> [<0051> <2F42> <0009> <5B57>]\nendbfrange\n",
         "5 beginbfchar\n<0000> <0000>\n<0001> <0051>\n<0002> <6587>\n<0003> <0020>\n<0004> <5B57>\nendbfchar\n"},
        {"counting range", "1 beginbfrange\n<0010> <0012> <2F8A>\nendbfrange\n",
         "3 beginbfchar\n<0010> <8272>\n<0011> <8278>\n<0012> <864D>\nendbfchar\n"},
        {"characters", "2 beginbfchar\n<01> <2E9F>\n<02> <D840DC00>\nendbfchar\n",
         "2 beginbfchar\n<01> <6BCD>\n<02> <D840DC00>\nendbfchar\n"},
    };
    // Each range, whether given as an array or as a counting start value, is expected to come out
    // as one bfchar entry per code, with the mended values in place; the surrogate pair in the
    // third case passes through unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(RepairedToUnicode(cmapWith(c.in)).toStdString(), cmapWith(c.out).toStdString()) << c.name;

    // Nothing to mend, or not a map of this form: the bytes as they were.
    for (const QByteArray& same :
         {cmapWith("1 beginbfchar\n<0001> <0041>\nendbfchar\n"), cmapWith("1 beginbfchar\n<0001> <2F42\nendbfchar\n"),
          cmapWith("1 beginbfrange\n<0005> <0001> <2F42>\nendbfrange\n"), QByteArray("not a map <2F42>")})
        EXPECT_EQ(RepairedToUnicode(same).toStdString(), same.toStdString());
}

} // namespace
