// Action rows applied to one record's copy, over small host fixtures.
#include "TemplateFixture.h"

#include "automation/draw/Layer.h"
#include "automation/draw/Page.h"
#include "automation/draw/PowerClip.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/Text.h"
#include "automation/draw/render/ShapeRenderer.h"
#include "host/A_CheckAppRun.h"
#include "vardata/EasyCopyActions.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>

using namespace qv;
using namespace qv::test;
using namespace qv::vardata;

namespace {

class ActionFixture : public TemplateFixture {
protected:
    void SetUp() override {
        TemplateFixture::SetUp();
        doc.SetUnit(3);
        doc.SetReferencePoint(9);
        CDRActiveDoc = doc;
    }

    // Applies one action row (names, action text) for record 1 with column A = value.
    ActionOutcome apply(const QString& names, const QString& action, const QVariant& value = QVariant()) {
        return applyRows({{names, action}}, value);
    }
    ActionOutcome applyRows(const QList<QPair<QString, QString>>& rows, const QVariant& value = QVariant()) {
        columns[QStringLiteral("A")] = {value};
        ctx = std::make_unique<ActionContext>();
        ctx->Doc = doc;
        ctx->Columns = &columns;
        ctx->Rows = PrepareActionRows(rows, doc.ActivePage());
        ctx->Placements = &placements;
        return ApplyActionRows(*ctx, 1, copy);
    }
    draw::Shape textShape(const QString& name, const QString& story) {
        draw::Shape s = text(name, story, 0, 0);
        copy.Add(s);
        return s;
    }
    draw::Shape box(const QString& name, double l, double b, double r, double t) {
        draw::Shape s = rect(name, l, b, r, t);
        copy.Add(s);
        return s;
    }
    QString pngOf(int w, int h) {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::red);
        const QString path = pathOf(QStringLiteral("pic.png"));
        img.save(path);
        return path;
    }

    ColumnTable columns;
    QVector<CopyPlacement> placements;
    draw::ShapeRange copy;
    std::unique_ptr<ActionContext> ctx;
};

QByteArray ZbarOf(const draw::Shape& s) {
    const double quiet = 8, ppu = 8;
    const double left = s.LeftX() - quiet, top = s.TopY() + quiet;
    QImage img(int(std::ceil((s.SizeWidth() + 2 * quiet) * ppu)), int(std::ceil((s.SizeHeight() + 2 * quiet) * ppu)),
               QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    const draw::ShapeRenderer renderer(QTransform(ppu, 0, 0, -ppu, -left * ppu, top * ppu));
    renderer.paintShapes(p, draw::ShapeRange({s}), true);
    p.end();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("code.png"));
    img.save(file);
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), file});
    zbar.waitForFinished(60000);
    QByteArray out = zbar.readAllStandardOutput();
    if (out.endsWith('\n'))
        out.chop(1);
    return out;
}

} // namespace

TEST_F(ActionFixture, VariableTextReplacesThePlaceholderOrTheWholeStory) {
    struct Case {
        const char* what;
        QString story, action;
        QVariant value;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"placeholder", "Hello XXX!", "可变文本,XXX,A | 0,0,0", QStringLiteral("World"), "Hello World!"},
        {"case counts", "Hello xxx", "可变文本,XXX,A | 0,0,0", QStringLiteral("W"), "W"},
        {"no placeholder: whole story", "Hello", "可变文本,XXX,A | 0,0,0", QStringLiteral("New"), "New"},
        {"line feed: two paragraphs", "XXX", "可变文本,XXX,A | 0,0,0", QStringLiteral("a\nb"), "a\rb"},
        {"a number in its shortest form", "N=XXX", "可变文本,XXX,A | 0,0,0", 12.5, "N=12.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        copy = draw::ShapeRange();
        const draw::Shape t = textShape("T", c.story);
        EXPECT_EQ(apply("T", c.action, c.value), ActionOutcome::Done);
        EXPECT_EQ(t.Text().Story().Text(), c.expected);
        t.Delete();
    }
    copy = draw::ShapeRange();
    const draw::Shape two = textShape("T", "XXX");
    apply("T", "可变文本,XXX,A | 0,0,0", QStringLiteral("a\nb"));
    EXPECT_EQ(two.Text().Story().LinesCount(), 2);
}

TEST_F(ActionFixture, VariableTextLimitsShrinkOnly) {
    struct Case {
        const char* what;
        double w, h;
        QString limits;
        double ew, eh;
    };
    const std::vector<Case> cases = {
        {"width limit keeps proportions", 60, 10, "40,0,0", 40, 10.0 * 40 / 60},
        {"deform keeps the height", 60, 10, "40,0,1", 40, 10},
        {"narrower text unchanged", 30, 10, "40,0,0", 30, 10},
        {"height limit first", 60, 20, "0,10,0", 30, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        copy = draw::ShapeRange();
        const draw::Shape t = textShape("T", "XXX");
        apply("T", "可变文本,XXX,A | " + c.limits, QStringLiteral("XXX"));
        t.SetSize(c.w, c.h);
        apply("T", "可变文本,XXX,A | " + c.limits, QStringLiteral("XXX"));
        EXPECT_NEAR(t.SizeWidth(), c.ew, 1e-6);
        EXPECT_NEAR(t.SizeHeight(), c.eh, 1e-6);
        t.Delete();
    }
}

TEST_F(ActionFixture, PicturesFitInsideOrCoverInThePowerClip) {
    const QString png = pngOf(200, 100);
    struct Case {
        const char* fit;
        double w, h;
    };
    for (const Case& c : {Case{"内嵌", 50, 25}, Case{"外包", 100, 50}}) {
        SCOPED_TRACE(c.fit);
        copy = draw::ShapeRange();
        const draw::Shape frame = box("Frame", 0, 0, 50, 50);
        EXPECT_EQ(apply("Frame", QStringLiteral("可变位图,A,嵌入图,") + c.fit, png), ActionOutcome::Done);
        ASSERT_FALSE(frame.PowerClip().IsNull());
        const draw::Shapes inside = frame.PowerClip().Shapes();
        ASSERT_EQ(inside.Count(), 1);
        const draw::Shape pic = inside.Item(1);
        EXPECT_NEAR(pic.SizeWidth(), c.w, 1e-6);
        EXPECT_NEAR(pic.SizeHeight(), c.h, 1e-6);
        EXPECT_NEAR(pic.CenterX(), 25, 1e-6);
        EXPECT_NEAR(pic.CenterY(), 25, 1e-6);
        EXPECT_EQ(copy.Count(), 1);
        frame.Delete();
    }
    // A missing file, an empty cell: nothing happens and nothing is said.
    for (const QVariant& v : {QVariant(pathOf("none.png")), QVariant(QStringLiteral("  ")), QVariant()}) {
        copy = draw::ShapeRange();
        const draw::Shape frame = box("Frame", 0, 0, 50, 50);
        const int before = pageShapes().Count();
        EXPECT_EQ(apply("Frame", "可变位图,A,嵌入图,内嵌", v), ActionOutcome::Done);
        EXPECT_TRUE(frame.PowerClip().IsNull());
        EXPECT_EQ(pageShapes().Count(), before);
        frame.Delete();
    }
    EXPECT_TRUE(ui->messages().isEmpty());
}

TEST_F(ActionFixture, CodesTakeTheElementsPlaceAndName) {
    const draw::Shape placeholder = textShape("Code", "QR");
    placeholder.SetSize(30, 30);
    EXPECT_EQ(apply("Code", "二维码,A,,0,2,0,UTF-8", QStringLiteral("Quorvilla 42")), ActionOutcome::Done);
    EXPECT_FALSE(placeholder.IsAlive());
    const draw::Shape qr = copy.FindShape(QStringLiteral("Code"));
    ASSERT_FALSE(qr.IsNull());
    EXPECT_NE(qr.Type(), 6);
    EXPECT_NEAR(qr.SizeWidth(), 30, 1e-6);
    EXPECT_EQ(ZbarOf(qr), QByteArray("Quorvilla 42"));

    copy = draw::ShapeRange();
    const draw::Shape bar = textShape("Bar", "BAR");
    bar.SetSize(60, 20);
    EXPECT_EQ(apply("Bar", "条形码,A,Code128B,", QStringLiteral("ABC-123")), ActionOutcome::Done);
    const draw::Shape code = copy.FindShape(QStringLiteral("Bar"));
    ASSERT_FALSE(code.IsNull());
    EXPECT_FALSE(bar.IsAlive());
    EXPECT_EQ(ZbarOf(code), QByteArray("ABC-123"));

    // A text the code cannot hold draws nothing, and the record is remembered.
    copy = draw::ShapeRange();
    const draw::Shape odd = textShape("Odd", "C");
    EXPECT_EQ(apply("Odd", "条形码,A,Code128C,", QStringLiteral("123")), ActionOutcome::Done);
    EXPECT_TRUE(odd.IsAlive());
    EXPECT_EQ(ctx->CodeFailures, QList<int>({1}));
    // So does a Codabar text of its guard letters alone: no data is left to carry.
    EXPECT_EQ(apply("Odd", "条形码,A,Codabar,", QStringLiteral("AB")), ActionOutcome::Done);
    EXPECT_TRUE(odd.IsAlive());
    EXPECT_EQ(ctx->CodeFailures, QList<int>({1}));
    // An unknown type does nothing and is no failure.
    EXPECT_EQ(apply("Odd", "条形码,A,EAN13,", QStringLiteral("123")), ActionOutcome::Done);
    EXPECT_TRUE(ctx->CodeFailures.isEmpty());
}

TEST_F(ActionFixture, DocumentObjectsPickTheNthCandidateOfTheirOwnRow) {
    const draw::Shape c1 = rect("c1", 200, 0, 210, 10);
    const draw::Shape c2 = rect("c2", 220, 0, 240, 10); // 2:1
    const draw::Shape c3 = rect("c3", 250, 0, 260, 30);
    const QString ids = QString::number(c1.StaticID()) + "," + QString::number(c2.StaticID()) + "," +
                        QString::number(c3.StaticID());
    const draw::Shape e = box("Slot", 0, 0, 40, 40);
    // The first row's element is not in the copy: the second row still uses its own list.
    const draw::Shape other1 = rect("o1", 300, 0, 310, 10);
    const QString otherIds = QString::number(other1.StaticID());
    EXPECT_EQ(applyRows({{"Missing", "CDR对象,A, ," + otherIds}, {"Slot", "CDR对象,A, ," + ids}}, 2.0),
              ActionOutcome::Done);
    EXPECT_FALSE(e.IsAlive());
    const draw::Shape s = copy.FindShape(QStringLiteral("Slot"));
    ASSERT_FALSE(s.IsNull());
    EXPECT_NEAR(s.SizeWidth(), 80, 1e-6); // covers the 40 x 40 slot
    EXPECT_NEAR(s.SizeHeight(), 40, 1e-6);
    EXPECT_NEAR(s.CenterX(), 20, 1e-6);
    EXPECT_NEAR(s.CenterY(), 20, 1e-6);
    EXPECT_TRUE(c2.IsAlive());
    EXPECT_TRUE(s.PowerClip().IsNull());

    // A value that is no number, or beyond the list, does nothing.
    for (const QVariant& v : {QVariant(QStringLiteral("two")), QVariant(4.0)}) {
        copy = draw::ShapeRange();
        const draw::Shape slot = box("Slot2", 0, 0, 40, 40);
        EXPECT_EQ(apply("Slot2", "CDR对象,A, ," + ids, v), ActionOutcome::Done);
        EXPECT_TRUE(slot.IsAlive());
    }
}

TEST_F(ActionFixture, SizePositionAndAngle) {
    {
        SCOPED_TRACE("size mode 0 anchored top left");
        const draw::Shape r = box("R", 0, 0, 60, 20);
        apply("R", "改变尺寸,0,3,30,0,,9,,9,0.5");
        EXPECT_NEAR(r.SizeWidth(), 30, 1e-6);
        EXPECT_NEAR(r.SizeHeight(), 20, 1e-6);
        EXPECT_NEAR(r.LeftX(), 0, 1e-6);
        EXPECT_NEAR(r.TopY(), 20, 1e-6);
        r.Delete();
    }
    {
        SCOPED_TRACE("size mode 1 factors; a 0 keeps that side");
        copy = draw::ShapeRange();
        const draw::Shape r = box("R", 0, 0, 60, 20);
        apply("R", "改变尺寸,1,9,2,0,,9,,9,0.5");
        EXPECT_NEAR(r.SizeWidth(), 120, 1e-6);
        EXPECT_NEAR(r.SizeHeight(), 20, 1e-6);
        r.Delete();
    }
    {
        SCOPED_TRACE("size mode 3 between two shapes");
        copy = draw::ShapeRange();
        const draw::Shape r = box("R", 0, 50, 60, 70);
        box("A", 10, 0, 20, 10);
        box("B", 100, 0, 110, 10);
        apply("R", "改变尺寸,3,9,0,0,A,5,B,7,2");
        EXPECT_NEAR(r.SizeWidth(), 96, 1e-6);
        EXPECT_NEAR(r.LeftX(), 12, 1e-6);
    }
    {
        SCOPED_TRACE("size mode 2 from the placement");
        copy = draw::ShapeRange();
        const draw::Shape r = box("R", 0, 0, 60, 20);
        placements = {CopyPlacement{0, 0, 12, 8, 0}};
        apply("R", "改变尺寸,2,9,0,0,,9,,9,0.5");
        EXPECT_NEAR(r.SizeWidth(), 12, 1e-6);
        EXPECT_NEAR(r.SizeHeight(), 8, 1e-6);
        placements.clear();
    }
    {
        SCOPED_TRACE("position by proportion, y kept");
        copy = draw::ShapeRange();
        box("Ref", 0, 0, 100, 10);
        const draw::Shape r = box("R", 200, 30, 210, 40);
        apply("R", "改变位置,Ref,9,9,1,0.5,---");
        EXPECT_NEAR(r.CenterX(), 50, 1e-6);
        EXPECT_NEAR(r.CenterY(), 35, 1e-6);
    }
    {
        SCOPED_TRACE("position by value from a column, a text value leaves the axis");
        copy = draw::ShapeRange();
        box("Ref", 0, 0, 100, 10);
        const draw::Shape r = box("R", 200, 30, 210, 40);
        apply("R", "改变位置,Ref,3,3,0,A,A", 7.0);
        EXPECT_NEAR(r.LeftX(), 7, 1e-6);
        EXPECT_NEAR(r.TopY(), 17, 1e-6);
        apply("R", "改变位置,Ref,3,3,0,A,A", QStringLiteral("abc"));
        EXPECT_NEAR(r.LeftX(), 7, 1e-6);
    }
    {
        SCOPED_TRACE("angle from a column, and ---");
        copy = draw::ShapeRange();
        const draw::Shape r = box("R", 0, 0, 60, 20);
        apply("R", "改变角度,A", 15.0);
        EXPECT_NEAR(r.RotationAngle(), 15, 1e-6);
        apply("R", "改变角度,---", 15.0);
        EXPECT_NEAR(r.RotationAngle(), 15, 1e-6);
    }
    EXPECT_TRUE(ui->messages().isEmpty());
}

TEST_F(ActionFixture, MessagesThatEndTheRun) {
    struct Case {
        const char* what;
        QString names, action;
        QString message;
    };
    const std::vector<Case> cases = {
        {"text column", "T", "可变文本,XXX,Z | 0,0,0", "可变文本对应列数据: Z缺失，请补充!"},
        {"picture column", "T", "可变位图,Z,嵌入图,内嵌", "可变位图对应列数据: Z缺失，请补充!"},
        {"QR column", "T", "二维码,Z,,0,2,0,UTF-8", "二维码对应列数据: Z缺失，请补充!"},
        {"bar column", "T", "条形码,Z,Code128B,", "条形码对应列数据: Z缺失，请补充!"},
        {"object column", "T", "CDR对象,Z, ,1", "CDR对象对应的Excel列数据: Z缺失，请补充!"},
        {"position column", "T", "改变位置,R,9,9,0,---,Z", "改变位置对应的列数据: Z缺失，请补充!"},
        {"angle column", "T", "改变角度,Z", "改变角度列数据: Z缺失，请补充!"},
        {"text on a rectangle, line 2", "R", "改变角度,---\r\n可变文本,XXX,A | 0,0,0", "非文本对象不能进行文本替换，请检查动作：2"},
        {"two-shape size", "R", "改变尺寸,3,9,0,0,A,5,Nope,7,2", "改变尺寸对应的两个参考对象缺失，请检查文档!"},
        // A field of a megabyte is quoted by its first 50 characters.
        {"a huge angle field", "T", "改变角度," + QString(1 << 20, u'度'),
         "改变角度列数据: " + QString(50, u'度') + "……缺失，请补充!"},
        {"a field of 50", "T", "改变角度," + QString(50, u'度'), "改变角度列数据: " + QString(50, u'度') + "缺失，请补充!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        copy = draw::ShapeRange();
        const draw::Shape t = textShape("T", "XXX");
        const draw::Shape r = box("R", 0, 0, 10, 10);
        const draw::Shape a = box("A", 0, 0, 10, 10);
        ui->calls.clear();
        EXPECT_EQ(apply(c.names, c.action, QStringLiteral("v")), ActionOutcome::EndRun);
        EXPECT_EQ(ui->messages(), QStringList({c.message}));
        for (const draw::Shape& s : {t, r, a})
            if (s.IsAlive())
                s.Delete();
    }
    // The size action reads a missing column as no number: no message.
    copy = draw::ShapeRange();
    const draw::Shape r = box("R", 0, 0, 60, 20);
    ui->calls.clear();
    EXPECT_EQ(apply("R", "改变尺寸,0,9,Z,0,,9,,9,0.5"), ActionOutcome::Done);
    EXPECT_NEAR(r.SizeWidth(), 60, 1e-6);
    EXPECT_TRUE(ui->messages().isEmpty());
}
