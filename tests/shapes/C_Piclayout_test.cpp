// Photo sheets: the questions, the cells from the origin, frames with their pictures and
// one group per sheet to the right of the page.
#include "shapes/C_Piclayout.h"

#include "automation/draw/Page.h"
#include "automation/draw/PowerClip.h"
#include "automation/draw/Shapes.h"
#include "support/DrawDocumentFixture.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;
using draw::Shape;
using draw::ShapeRange;

namespace {

class PicLayout : public DrawDocumentFixture {
protected:
    Shape picture(double left, double bottom, double right, double top) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        return layer.CreateBitmap(image, left, top, right, bottom);
    }
};

TEST_F(PicLayout, EachPictureGoesIntoAFrameAndEachSheetIntoAGroup) {
    doc.ActivePage().SetSize(200, 100);
    rect(u"old"_s, 5, 5, 15, 15);
    const Shape wide = picture(0, 0, 40, 20), tall = picture(50, 0, 60, 30), third = picture(70, 0, 80, 10);
    for (const char* answer : {"2", "1", "4"})
        ui->answer(QString::fromLatin1(answer));
    LayoutPicturesOnSheets();
    ui->expectDrained();
    ASSERT_EQ(ui->calls.size(), 3u);
    EXPECT_EQ(ui->calls[0].text, u"X方向数量："_s);
    EXPECT_EQ(ui->calls[1].text, u"Y方向数量："_s);
    EXPECT_EQ(ui->calls[2].text, u"照片留白边(mm)"_s);

    const ShapeRange top = pageShapes();
    EXPECT_EQ(top.Count(), 2); // one group a sheet, the old rectangle gone
    const ShapeRange all = doc.ActivePage().Shapes().FindShapes(QString(), 0, true);
    EXPECT_TRUE(all.FindShape(u"old"_s).IsNull());
    for (const char16_t* name : {u"MOD-1-0-0", u"PIC-1-0-0", u"MOD-1-1-0", u"PIC-1-1-0", u"MOD-2-0-0", u"PIC-2-0-0"})
        EXPECT_FALSE(all.FindShape(QString::fromUtf16(name)).IsNull()) << QString::fromUtf16(name).toStdString();
    EXPECT_TRUE(all.FindShape(u"MOD-2-1-0"_s).IsNull());

    // Sheet 1 stands one and a half page widths from the origin, sheet 2 two and a half.
    const Shape mod = all.FindShape(u"MOD-1-0-0"_s), frame = all.FindShape(u"PIC-1-0-0"_s);
    EXPECT_NEAR(mod.ParentGroup().CenterX(), 300, 1e-9);
    EXPECT_NEAR(all.FindShape(u"MOD-2-0-0"_s).ParentGroup().CenterX(), 500, 1e-9);
    EXPECT_NEAR(mod.SizeWidth(), 100, 1e-9);
    EXPECT_NEAR(mod.BottomY(), 0, 1e-9);
    EXPECT_NEAR(frame.SizeWidth(), 96, 1e-9);
    EXPECT_NEAR(frame.CenterX(), mod.CenterX(), 1e-9);
    EXPECT_NEAR(mod.Outline().Width(), 0, 1e-9);

    // The pictures are taken front to back: the last one made fills the first cell, the
    // first one made opens sheet 2. A square cell is not wide: the wide picture turns,
    // the tall one stays; each fits the cell less the margin, centred in its frame.
    const struct {
        const char16_t* frame;
        Shape picture;
    } placed[] = {{u"PIC-1-0-0", third}, {u"PIC-1-1-0", tall}, {u"PIC-2-0-0", wide}};
    for (const auto& p : placed) {
        const Shape f = all.FindShape(QString::fromUtf16(p.frame));
        ASSERT_FALSE(f.PowerClip().IsNull());
        const ShapeRange inside = f.PowerClip().Shapes().All();
        ASSERT_EQ(inside.Count(), 1);
        EXPECT_TRUE(inside.FirstShape() == p.picture) << QString::fromUtf16(p.frame).toStdString();
        EXPECT_NEAR(p.picture.CenterX(), f.CenterX(), 1e-6);
        EXPECT_NEAR(p.picture.CenterY(), f.CenterY(), 1e-6);
    }
    EXPECT_NEAR(wide.SizeWidth(), 48, 1e-6);
    EXPECT_NEAR(wide.SizeHeight(), 96, 1e-6);
    EXPECT_NEAR(tall.SizeHeight(), 96, 1e-6);
    EXPECT_NEAR(third.SizeWidth(), 96, 1e-6);
}

TEST_F(PicLayout, ACancelledQuestionOrNoCellsChangesNothing) {
    const struct {
        QVariant x, y, margin;
    } cases[] = {
        {QVariant(), {}, {}},
        {u"3"_s, QVariant(), {}},
        {u"3"_s, u"3"_s, QVariant()},
        {u"0"_s, u"3"_s, u"0"_s},
        {u"3"_s, u""_s, u"0"_s},
        {u"2"_s, u"2"_s, u"500"_s},
    };
    for (const auto& c : cases) {
        ui->calls.clear();
        ui->answers.clear();
        rect(u"keep"_s, 5, 5, 15, 15);
        picture(20, 0, 30, 10);
        for (const QVariant& v : {c.x, c.y, c.margin})
            ui->answers.push_back(v);
        LayoutPicturesOnSheets();
        EXPECT_EQ(pageShapes().Count(), 2);
        EXPECT_FALSE(pageShapes().FindShape(u"keep"_s).IsNull());
        pageShapes().Delete();
    }
}

} // namespace
