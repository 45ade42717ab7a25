// GeneralQR drawn into the host and read back with zbar.
#include "CodeDecoding.h"
#include "automation/draw/DrawHost.h"
#include "automation/draw/internal/HeapRetention.h"
#include "codes/clsQRCode.h"
#include "common/Cp936.h"
#include "host/A_CheckAppRun.h"
#include "support/DrawDocumentFixture.h"

#include <QImage>

#include <malloc.h>
#include <vector>

using namespace qv;
using draw::Shape;

namespace {

class GeneralQRTest : public test::DrawDocumentFixture {
protected:
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        doc.SetUnit(draw::UnitMillimeter);
    }

    Shape draw(const QString& text, const QString& encoding, int version, int level, int mask, float white = 0,
               float dark = 100, const QString& colour = {}, double width = 0, double height = 0) {
        return qr.GeneralQR(text, encoding, white, dark, version, level, mask, colour, width, height);
    }

    // The bytes zbar reads from the drawn symbol (four modules of quiet zone, 4 px a module).
    QByteArray decode(const Shape& s) {
        draw::ShapeRange r;
        r.Add(s);
        return test::Zbar(test::RenderCode(r, 4 * s.SizeWidth() / qr.QRMatrixSize(), 4 * qr.QRMatrixSize() / s.SizeWidth()),
                          {QStringLiteral("-Sqrcode.binary")});
    }

    int shapeCount() const { return doc.ActivePage().Shapes().Count(); }

    clsQRCode qr;
};

TEST_F(GeneralQRTest, SymbolsDecodeToTheirBytes) {
    const QString chinese = QStringLiteral("二维码测试：中文内容，编号 No.8");
    const QString kanjiMix = QStringLiteral("ABC123丂唰咫4567890123 郫县");
    struct Case {
        QString text, encoding;
        int version, level, mask;
        int expectVersion; // 0: any
    } cases[] = {
        {QStringLiteral("Hello, Quorvilla 123"), QStringLiteral("UTF-8"), 0, 1, QRMaskAutomatic, 0},
        {chinese, QStringLiteral("UTF-8"), 0, 2, 3, 0},
        {chinese, QStringLiteral("ANSI"), 0, 3, QRMaskAutomatic, 0},
        {kanjiMix, QStringLiteral("ANSI"), 0, 4, 5, 0},
        {QStringLiteral("QV"), QStringLiteral("UTF-8"), 1, 4, 0, 1},
        {QStringLiteral("VERSION 7 HAS VERSION BLOCKS"), QStringLiteral("UTF-8"), 7, 1, 1, 7},
        {QStringLiteral("1234567890").repeated(20), QStringLiteral("UTF-8"), 10, 2, 2, 10},
        {QStringLiteral("Twenty-seven 二十七 ").repeated(30), QStringLiteral("UTF-8"), 27, 3, 6, 27},
        {QStringLiteral("Version 40, level L: every alignment pattern. ").repeated(62), QStringLiteral("ANSI"), 0, 1,
         QRMaskAutomatic, 40},
        {QStringLiteral("ABCDEFGHIJ0123456789").repeated(30), QStringLiteral("UTF-8"), 40, 4, 7, 40},
        {QString(), QStringLiteral("UTF-8"), 0, 2, 4, 1},
    };
    for (const Case& c : cases) {
        const Shape s = draw(c.text, c.encoding, c.version, c.level, c.mask);
        ASSERT_FALSE(s.IsNull());
        if (c.expectVersion) {
            EXPECT_EQ(qr.QRVersion(), c.expectVersion) << c.text.left(20).toStdString();
        }
        const QByteArray bytes = c.encoding == QStringLiteral("UTF-8") ? c.text.toUtf8() : ToCp936(c.text);
        EXPECT_EQ(decode(s), bytes) << c.text.left(20).toStdString() << " v" << qr.QRVersion();
        s.Delete();
    }
}

TEST_F(GeneralQRTest, EveryMaskAndLevelDecodes) {
    const QString text = QStringLiteral("https://example.com/order?id=2024-0001&q=二维码");
    for (int mask = -1; mask <= 8; ++mask)
        for (int level = 1; level <= 4; ++level) {
            const Shape s = draw(text, QStringLiteral("UTF-8"), 0, level, mask);
            EXPECT_EQ(qr.QRMask(), mask >= 0 && mask <= 7 ? mask : mask == QRMaskAutomatic ? qr.QRMask() : 0);
            EXPECT_EQ(decode(s), text.toUtf8()) << "mask " << mask << " level " << level;
            s.Delete();
        }
}

TEST_F(GeneralQRTest, OneBlackCurveOfFullModulesAtTheOrigin) {
    const Shape s = draw(QStringLiteral("QUORVILLA"), QStringLiteral("UTF-8"), 2, 2, 0);
    ASSERT_EQ(shapeCount(), 1);
    EXPECT_EQ(s.Type(), 3); // a curve
    int dark = 0;
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 25; ++c) dark += qr.QRModule(r, c);
    EXPECT_EQ(s.Curve().SubPathCount(), dark);
    EXPECT_EQ(s.Curve().NodeCount(), 4 * dark);
    EXPECT_TRUE(s.Curve().Closed());
    double x, y, w, h;
    s.GetBoundingBox(x, y, w, h);
    EXPECT_DOUBLE_EQ(x, 0);
    EXPECT_DOUBLE_EQ(y, -25);
    EXPECT_DOUBLE_EQ(w, 25);
    EXPECT_DOUBLE_EQ(h, 25);
    // The top-left module is dark (a finder): the square from (0, 0) to (1, −1).
    const draw::SubPath first = s.Curve().SubPaths().Item(1);
    const draw::Rect b = first.BoundingBox();
    EXPECT_DOUBLE_EQ(b.x(), 0);
    EXPECT_DOUBLE_EQ(b.y(), -1);
    EXPECT_DOUBLE_EQ(b.Width(), 1);
    EXPECT_DOUBLE_EQ(b.Height(), 1);
    EXPECT_EQ(s.Outline().Type(), 0);
    const draw::Color fill = s.Fill().UniformColor();
    EXPECT_TRUE(fill.IsCMYK());
    EXPECT_EQ(fill.CMYKBlack(), 100);
    EXPECT_EQ(fill.CMYKCyan() + fill.CMYKMagenta() + fill.CMYKYellow(), 0);
}

TEST_F(GeneralQRTest, WhiteSquaresOfHalfTheSideLieAbove) {
    const Shape s = draw(QStringLiteral("QUORVILLA"), QStringLiteral("UTF-8"), 2, 2, 0, 50, 100);
    ASSERT_EQ(shapeCount(), 2);
    const Shape front = doc.ActivePage().Shapes().Item(1);
    EXPECT_NE(front.StaticID(), s.StaticID());
    EXPECT_EQ(front.Curve().SubPathCount(), s.Curve().SubPathCount());
    const draw::Rect b = front.Curve().SubPaths().Item(1).BoundingBox();
    EXPECT_DOUBLE_EQ(b.x(), 0.25);
    EXPECT_DOUBLE_EQ(b.y(), -0.75);
    EXPECT_DOUBLE_EQ(b.Width(), 0.5);
    const draw::Color white = front.Fill().UniformColor();
    EXPECT_TRUE(white.IsCMYK());
    EXPECT_EQ(white.CMYKBlack() + white.CMYKCyan() + white.CMYKMagenta() + white.CMYKYellow(), 0);
    EXPECT_EQ(front.Outline().Type(), 0);

    // Dark squares of 80 %: inset by a tenth of a module.
    const Shape inset = draw(QStringLiteral("QUORVILLA"), QStringLiteral("UTF-8"), 2, 2, 0, 0, 80);
    EXPECT_DOUBLE_EQ(inset.Curve().SubPaths().Item(1).BoundingBox().x(), 0.1);

    // No dark curve asked for: nothing answered, the white one drawn all the same.
    const int before = shapeCount();
    EXPECT_TRUE(draw(QStringLiteral("QUORVILLA"), QStringLiteral("UTF-8"), 2, 2, 0, 50, 0).IsNull());
    EXPECT_EQ(shapeCount(), before + 1);
}

TEST_F(GeneralQRTest, SizeAndColour) {
    const Shape natural = draw(QStringLiteral("1"), QStringLiteral("UTF-8"), 3, 2, 0);
    EXPECT_DOUBLE_EQ(natural.SizeWidth(), 29);
    EXPECT_DOUBLE_EQ(natural.SizeHeight(), 29);
    const Shape halfZero = draw(QStringLiteral("1"), QStringLiteral("UTF-8"), 3, 2, 0, 0, 100, {}, 30, 0);
    EXPECT_DOUBLE_EQ(halfZero.SizeWidth(), 29);

    draw::Color red;
    red.RGBAssign(255, 0, 0);
    const Shape sized = draw(QStringLiteral("1"), QStringLiteral("UTF-8"), 3, 2, 0, 40, 100, red.ToString(), 30, 20);
    EXPECT_DOUBLE_EQ(sized.SizeWidth(), 30);
    EXPECT_DOUBLE_EQ(sized.SizeHeight(), 20);
    EXPECT_TRUE(sized.Fill().UniformColor().IsRGB());
    EXPECT_TRUE(sized.Fill().UniformColor().IsSame(red));
    // Every curve drawn takes the size asked for, the white one too.
    const Shape white = doc.ActivePage().Shapes().Item(1);
    EXPECT_NE(white.StaticID(), sized.StaticID());
    EXPECT_DOUBLE_EQ(white.SizeWidth(), 30);
    EXPECT_DOUBLE_EQ(white.SizeHeight(), 20);

    draw::Color spot;
    spot.CMYKAssign(10, 20, 30, 40);
    EXPECT_TRUE(draw(QStringLiteral("1"), QStringLiteral("UTF-8"), 3, 2, 0, 0, 100, spot.ToString())
                    .Fill()
                    .UniformColor()
                    .IsSame(spot));
    // A colour text the host cannot read draws black instead of losing the code.
    const draw::Color fallback =
        draw(QStringLiteral("1"), QStringLiteral("UTF-8"), 3, 2, 0, 0, 100, QStringLiteral("no colour")).Fill().UniformColor();
    EXPECT_TRUE(fallback.IsCMYK());
    EXPECT_EQ(fallback.CMYKBlack(), 100);
}

// The native file keeps a symbol's curves as they were drawn: every module's corners, the
// sizes and the colours, and the symbol read from the opened file decodes.
TEST_F(GeneralQRTest, SavedAndOpenedTheSymbolIsTheSame) {
    const QString text = QStringLiteral("QV-10000-79190000");
    const Shape dark = draw(text, QStringLiteral("UTF-8"), 0, 2, QRMaskAutomatic, 50, 100, {}, 12, 12);
    const Shape white = doc.ActivePage().Shapes().Item(1);
    ASSERT_NE(white.StaticID(), dark.StaticID());
    const QList<draw::CurveElement> darkInfo = dark.Curve().GetCurveInfo();
    const QList<draw::CurveElement> whiteInfo = white.Curve().GetCurveInfo();
    ASSERT_EQ(darkInfo.size(), 5 * dark.Curve().SubPathCount()); // a start, three lines and the closing one

    const QString file = pathOf(QStringLiteral("symbol.qvd"));
    doc.SaveAs(file);
    draw::Document again = app.OpenDocument(file);
    const draw::ShapeRange back = again.ActivePage().Shapes().All();
    ASSERT_EQ(back.Count(), 2);
    auto same = [](const QList<draw::CurveElement>& a, const QList<draw::CurveElement>& b) {
        if (a.size() != b.size()) return false;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (a[i].PositionX != b[i].PositionX || a[i].PositionY != b[i].PositionY ||
                a[i].ElementType != b[i].ElementType || a[i].NodeType != b[i].NodeType ||
                a[i].Flags != b[i].Flags)
                return false;
        return true;
    };
    const Shape darkBack = back.Item(2), whiteBack = back.Item(1);
    EXPECT_TRUE(same(darkBack.Curve().GetCurveInfo(), darkInfo));
    EXPECT_TRUE(same(whiteBack.Curve().GetCurveInfo(), whiteInfo));
    EXPECT_DOUBLE_EQ(darkBack.SizeWidth(), 12);
    EXPECT_DOUBLE_EQ(whiteBack.SizeHeight(), 12);
    EXPECT_TRUE(darkBack.Fill().UniformColor().IsSame(dark.Fill().UniformColor()));
    EXPECT_EQ(darkBack.Outline().Type(), 0);
    whiteBack.Delete();
    EXPECT_EQ(decode(darkBack), text.toUtf8());
}

// A batch keeps a symbol a record: the modules of a symbol's curve cost their corners,
// not a list of their own each (which took some 270 bytes a module).
TEST_F(GeneralQRTest, AModuleCostsItsCorners) {
    if (!draw::internal::KeepFreedHeapMemory()) GTEST_SKIP() << "the allocator is not the C library's here";
    const QString text = QStringLiteral("1234567890").repeated(20);
    std::vector<Shape> kept;
    const size_t before = mallinfo2().uordblks;
    int modules = 0;
    for (int i = 0; i < 20; ++i) {
        kept.push_back(draw(text + QString::number(i), QStringLiteral("UTF-8"), 10, 2, 0));
        modules += kept.back().Curve().SubPathCount();
    }
    const double perModule = double(mallinfo2().uordblks - before) / modules;
    EXPECT_GT(modules, 20 * 1000);
    // Two corners of two coordinates each, and where they lie in the curve.
    EXPECT_LT(perModule, 64) << "bytes a module";
}

TEST_F(GeneralQRTest, DataThatDoesNotFitFailsBeforeDrawing) {
    const int before = shapeCount();
    struct Case {
        QString text;
        int version, level;
    } cases[] = {
        {QString(2954, QLatin1Char('a')), 0, 1},
        {QString(2954, QLatin1Char('a')), 40, 1},
        {QString(30, QLatin1Char('a')), 1, 1},
        {QStringLiteral("x"), -1, 2},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(draw(c.text, QStringLiteral("UTF-8"), c.version, c.level, 0, 50, 100), draw::HostError);
        EXPECT_EQ(shapeCount(), before);
    }
    EXPECT_FALSE(draw(QString(2953, QLatin1Char('a')), QStringLiteral("UTF-8"), 0, 1, 0).IsNull());
    EXPECT_EQ(qr.QRVersion(), 40);
}

TEST_F(GeneralQRTest, NoDocumentIsAHostError) {
    CDRActiveDoc = {};
    EXPECT_THROW(draw(QStringLiteral("x"), QStringLiteral("UTF-8"), 0, 2, 0), draw::HostError);
    EXPECT_EQ(shapeCount(), 0);
}

} // namespace
