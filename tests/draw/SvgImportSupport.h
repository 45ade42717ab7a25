#pragma once
// SVG import tests: fixtures written into a temporary folder and imported onto the
// active layer; boxes read back in millimetres from the page's top edge, as SVG has them.
#include "DrawTestSupport.h"

#include "automation/draw/formats/SvgImport.h"

#include <QFile>
#include <QTemporaryDir>

namespace qv::draw::test {

class SvgImportTest : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        doc.SetUnit(3);
        ASSERT_TRUE(dir.isValid());
    }

    QString write(const QByteArray& svg, const QString& name = QStringLiteral("a.svg")) {
        const QString path = dir.filePath(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(svg);
        return path;
    }
    ShapeRange import(const QByteArray& svg) { return ImportSvgFile(layer, write(svg)); }
    // One user unit a millimetre over a 100 × 100 mm drawing.
    ShapeRange importMm(const QByteArray& body) {
        return import("<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                      "width='100mm' height='100mm' viewBox='0 0 100 100'>" +
                      body + "</svg>");
    }
    Shape single(const QByteArray& body) {
        const ShapeRange r = importMm(body);
        EXPECT_EQ(r.Count(), 1);
        return r.Count() > 0 ? r.Item(1) : Shape();
    }
    double pageTop() const { return doc.ActivePage().SizeHeight(); }
    // Distance of a y from the page's top edge (SVG's y in a millimetre drawing).
    double fromTop(double y) const { return pageTop() - y; }

    QTemporaryDir dir;
};

struct Box {
    double left, top, width, height; // mm, top measured down from the page's top edge
};

inline ::testing::AssertionResult boxIs(const Shape& s, double top, const Box& want, double tol = 0.02) {
    const double gotTop = top - s.TopY();
    if (std::abs(s.LeftX() - want.left) > tol || std::abs(gotTop - want.top) > tol ||
        std::abs(s.SizeWidth() - want.width) > tol || std::abs(s.SizeHeight() - want.height) > tol)
        return ::testing::AssertionFailure() << "box " << s.LeftX() << ", " << gotTop << " " << s.SizeWidth()
                                             << " x " << s.SizeHeight() << "; want " << want.left << ", "
                                             << want.top << " " << want.width << " x " << want.height;
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult rgbIs(const Color& c, int r, int g, int b, int tol = 1) {
    const int cr = c.RGBRed(), cg = c.RGBGreen(), cb = c.RGBBlue();
    if (std::abs(cr - r) <= tol && std::abs(cg - g) <= tol && std::abs(cb - b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colour " << cr << "," << cg << "," << cb << "; want " << r << "," << g
                                         << "," << b;
}

} // namespace qv::draw::test
