// The native file keeps everything the model holds: save, open, compare; a range saves
// only its shapes; import gives new ids and selects what came in.
#include "DrawTestSupport.h"

#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/EffectGroups.h"
#include "automation/draw/internal/NativeCodec.h"

#include <QCborValue>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::test {
namespace {

class NativeFile : public DrawTest {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name + QString::fromUtf16(NativeExtension)); }

    // Static ids differ between a document and its reopened copy (ids are never reused in
    // a run); everything else must not.
    static QCborValue maskIds(const QCborValue& v) {
        if (v.isMap()) {
            QCborMap m = v.toMap();
            for (auto it = m.begin(); it != m.end(); ++it) {
                const QString k = it.key().toString();
                if (k == u"id"_s || k == u"container"_s || k == u"symbol"_s) it.value() = 0;
                else if (k == u"effect"_s) {
                    QCborArray a = it.value().toArray();
                    a[4] = 0;
                    it.value() = a;
                } else it.value() = maskIds(it.value());
            }
            return m;
        }
        if (v.isArray()) {
            QCborArray a = v.toArray();
            for (auto it = a.begin(); it != a.end(); ++it) *it = maskIds(*it);
            return a;
        }
        return v;
    }

    // Every shape of every page and the master page, encoded, in order.
    static QByteArray snapshot(const Document& d) {
        QCborArray all;
        auto pages = d.Pages().items();
        pages.prepend(d.MasterPage());
        for (const Page& p : pages) {
            all << p.SizeWidth() << p.SizeHeight();
            for (const Layer& l : p.Layers()) {
                all << l.Name() << l.Printable() << l.Visible() << l.IsSpecialLayer();
                for (const Shape& s : l.Shapes().All().items()) all << internal::encodeShape(*s.node());
            }
        }
        for (int i = 1; i <= d.Properties().Count(); ++i) {
            const DocumentProperty p = d.Properties().Item(i);
            all << p.Name << p.ID << p.Value;
        }
        return maskIds(all).toCbor();
    }

    void buildRichDocument() {
        doc.SetReferencePoint(3);
        Shape r = layer.CreateRectangle(0, 10, 20, 0, 2, 2, 2, 2);
        r.SetName(u"rect"_s);
        r.Fill().ApplyFountainFill(app.CreateCMYKColor(1, 2, 3, 4), app.CreateRGBColor(5, 6, 7), 2, 33)
            .Colors()
            .Add(app.CreateHSBColor(100, 50, 50), 40);
        r.Outline().SetWidth(1.5);
        r.Outline().SetDashStyle(2);
        r.Rotate(30);
        r.SetLocked(true);
        r.Properties().SetItem(u"Quorvilla-PieChartStr"_s, 1, u"a\u0000b\u0000\u0000c"_s);
        Shape e = layer.CreateEllipse2(50, 50, 10, 5, 30, 120, true);
        e.Fill().ApplyPatternFill(app.CreateRGBColor(0, 0, 255), app.CreateCMYKColor(0, 0, 0, 20));
        Shape t = layer.CreateArtisticText(0, 100, u"混合 text"_s, 2052, 134, u"黑体"_s, 12, 1, 0, 1, 3);
        t.Text().Story().Range(0, 2).SetSize(20);
        t.Text().Story().Range(3, 5).Fill().ApplyUniformFill(app.CreateRGBColor(255, 0, 0));
        Shape p = layer.CreateParagraphText(0, 200, 50, 150, u"para\rgraph"_s, 0, 0, u"宋体"_s, 10);
        p.Text().Frame().SetVerticalAlignment(1);
        Shape tb = layer.CreateCustomShape(u"Table"_s, 100, 100, 140, 80, 4, 2);
        Table table = tb.Custom();
        table.CellRange(1, 1, 2, 2).Merge();
        table.Cell(3, 1).TextShape().Text().Story().SetText(u"cell"_s);
        table.Cell(4, 2).Fill().ApplyUniformFill(app.CreateCMYKColor(0, 0, 0, 10));
        table.SetSeparatedBorders(true);
        table.SetCellSpacingX(0.5);
        QImage img(4, 3, QImage::Format_ARGB32);
        img.fill(QColor(10, 20, 30, 128));
        Shape bm = layer.CreateBitmap(img, 200, 30, 240, 0);
        bm.Bitmap().SetLink(u"/tmp/pic.png"_s);
        Curve c = doc.CreateCurve();
        SubPath sp = c.CreateSubPath(0, 0);
        sp.AppendCurveSegment(10, 0, 3, 5, 7, 5);
        sp.AppendLineSegment(10, 10);
        sp.SetClosed(true);
        c.CreateSubPath(20, 20).AppendLineSegment(30, 30);
        Shape cs = layer.CreateCurve(c);
        ShapeRange gr;
        gr.Add(cs);
        gr.Add(layer.CreatePolygon(0, 10, 10, 0, 7, 1));
        gr.Group().SetName(u"group"_s);
        Shape clip = layer.CreateRectangle(300, 100, 400, 0);
        layer.CreateEllipse(310, 90, 390, 10).AddToPowerClip(clip);
        ShapeRange sym;
        sym.Add(layer.CreateRectangle(500, 10, 510, 0));
        sym.ConvertToSymbol(u"box"_s).Move(5, 5);
        {
            internal::DocNode* d = doc.node().get();
            internal::ChangeScope scope(d, u"Contour"_s);
            auto part = internal::newShape(d, internal::TypeRectangle);
            part->d.rect = QRectF(1, 1, 2, 2);
            auto contour = internal::makeEffectGroup(d, e.node(), EffectContour, 2, {part});
            contour->d.effect.cornerType = 3;
            contour->d.effect.endCapType = 2;
            // A lens and a distortion, carried by the shape itself.
            internal::addOwnEffect(d, bm.node().get(), internal::EffectData{EffectLens, 4});
            internal::addOwnEffect(d, bm.node().get(), internal::EffectData{EffectDistortion, 1});
        }
        layer.CreateGuideAngle(0, 50, 90);
        doc.ActivePage().DesktopLayer().CreateRectangle(-20, 10, -10, 0);
        doc.ActivePage().CreateLayer(u"Stamp1"_s).SetPrintable(false);
        Page p2 = doc.AddPages(1);
        p2.SetSize(100, 50);
        p2.Layers().First().CreateRectangle(1, 2, 3, 1);
        doc.Properties().SetItem(u"QuorvillaModlInfo"_s, 1, u"x\u0000y"_s);
        doc.Properties().SetItem(u"QuorvillaModlInfo"_s, 2, QString(20000, u'z'));
        doc.CreateFill(u"CellFill"_s).UniformColor().CMYKAssign(0, 0, 0, 5);
    }
};

TEST_F(NativeFile, EverythingTheModelHoldsRoundTrips) {
    buildRichDocument();
    const QByteArray before = snapshot(doc);
    doc.SaveAs(path(u"rich"_s));
    EXPECT_FALSE(doc.Dirty());
    EXPECT_EQ(doc.FullFileName(), QFileInfo(path(u"rich"_s)).absoluteFilePath());

    // Opened in the same run the ids are taken: every one is new, the content equal.
    Document again = app.OpenDocument(path(u"rich"_s));
    EXPECT_EQ(again.PageCount(), 2);
    EXPECT_EQ(again.ReferencePoint(), 3);
    EXPECT_EQ(again.Pages(2).SizeWidth(), 100);
    Shape r = again.Pages(1).Shapes().FindShape({.Name = u"rect"_s});
    ASSERT_FALSE(r.IsNull());
    EXPECT_EQ(r.Properties().Item(u"Quorvilla-PieChartStr"_s, 1).toString(), u"a\u0000b\u0000\u0000c"_s);
    EXPECT_EQ(again.Properties().Item(2).Value.size(), 20000);
    EXPECT_EQ(again.CreateFill(u"CellFill"_s).UniformColor().CMYKBlack(), 5);
    EXPECT_EQ(r.Fill().Fountain().Colors().Item(1).Position(), 40);
    EXPECT_EQ(again.Pages(1).Shapes().FindShapes({.Query = u"@com.effects.count=1"_s}).Count(), 1);
    EXPECT_EQ(again.Pages(1).Shapes().FindShapes({.Query = u"@com.effects.contoureffect.contour.cornertype=3 and "
                                                           u"@com.effects.contoureffect.contour.endcaptype=2"_s})
                  .Count(),
              1);
    EXPECT_EQ(again.Pages(1).Shapes().FindShapes({.Query = u"@com.effects.lenseffect.lens.type=4"_s}).Count(), 1);
    Shape sym = again.Pages(1).Shapes().FindShape({.Query = u"@type='symbol'"_s});
    EXPECT_EQ(sym.Symbol().RevertToShapes().Count(), 1);

    EXPECT_NE(r.StaticID(), doc.Pages(1).Shapes().FindShape({.Name = u"rect"_s}).StaticID());
}

TEST_F(NativeFile, ReopenedDocumentEqualsTheSavedOneButForIds) {
    buildRichDocument();
    const QByteArray before = snapshot(doc);
    doc.SaveAs(path(u"rich"_s));
    Document again = app.OpenDocument(path(u"rich"_s));
    EXPECT_EQ(snapshot(again), before);
}

TEST_F(NativeFile, StoredIdsAreKeptWhenFreeInTheRun) {
    layer.CreateRectangle(0, 10, 10, 0);
    doc.SaveAs(path(u"ids"_s));
    QFile f(path(u"ids"_s));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QCborMap root = QCborValue::fromCbor(f.readAll()).toMap();
    f.close();
    // Pretend the file came from another run: an id this run never gave out.
    QCborMap page = root[QLatin1String("pages")].toArray()[0].toMap();
    QCborArray layers = page[QLatin1String("layers")].toArray();
    QCborMap l0 = layers[0].toMap();
    QCborArray shapes = l0[QLatin1String("shapes")].toArray();
    QCborMap s0 = shapes[0].toMap();
    s0[QLatin1String("id")] = 1999999;
    shapes[0] = s0;
    l0[QLatin1String("shapes")] = shapes;
    layers[0] = l0;
    page[QLatin1String("layers")] = layers;
    root[QLatin1String("pages")] = QCborArray{page};
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QCborValue(root).toCbor());
    f.close();
    Document d = app.OpenDocument(path(u"ids"_s));
    EXPECT_EQ(d.Pages(1).Shapes().Item(1).StaticID(), 1999999);
    Document d2 = app.OpenDocument(path(u"ids"_s)); // now taken: a new one
    EXPECT_NE(d2.Pages(1).Shapes().Item(1).StaticID(), 1999999);
}

TEST_F(NativeFile, SavingTheSelectionWritesOnlyItsShapes) {
    Shape a = layer.CreateRectangle(0, 10, 10, 0);
    layer.CreateRectangle(20, 10, 30, 0);
    a.CreateSelection();
    StructSaveAsOptions o = app.CreateStructSaveAsOptions();
    o.Range = RangeSelection;
    o.Version = 14;
    doc.SaveAs(path(u"sel"_s), o);
    EXPECT_TRUE(doc.FullFileName().isEmpty()); // the document itself stays unsaved
    Document d = app.OpenDocument(path(u"sel"_s));
    EXPECT_EQ(d.Pages(1).Shapes().Count(), 1);
}

TEST_F(NativeFile, ImportGivesNewIdsAndSelectsTheShapes) {
    Shape a = layer.CreateRectangle(0, 10, 10, 0);
    a.SetName(u"lib"_s);
    doc.SaveAs(path(u"lib"_s));
    const ShapeRange in = ImportNativeFile(layer, path(u"lib"_s));
    ASSERT_EQ(in.Count(), 1);
    EXPECT_NE(in.Shapes(1).StaticID(), a.StaticID());
    EXPECT_EQ(in.Shapes(1).Name(), u"lib"_s);
    EXPECT_EQ(doc.SelectionRange().Count(), 1);
    EXPECT_EQ(app.ActiveShape(), in.Shapes(1));
}

TEST_F(NativeFile, FailuresAreHostErrors) {
    EXPECT_THROW(app.OpenDocument(dir.filePath(u"missing.qvd"_s)), HostError);
    QFile junk(dir.filePath(u"junk.qvd"_s));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a drawing");
    junk.close();
    EXPECT_THROW(app.OpenDocument(junk.fileName()), HostError);
    EXPECT_THROW(doc.SaveAs(dir.filePath(u"no/such/folder/x.qvd"_s)), HostError);
    EXPECT_THROW(doc.Save(), HostError); // never saved
}

} // namespace
} // namespace qv::draw::test
