// The native file keeps everything the model holds: save, open, compare; a range saves
// only its shapes; import gives new ids and selects what came in.
#include "DrawTestSupport.h"

#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/EffectGroups.h"
#include "automation/draw/internal/NativeCodec.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <bit>
#include <cmath>
#include <limits>
#include <functional>
#include <initializer_list>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::test {
namespace {

class NativeFile : public DrawTest {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name + QString::fromUtf16(NativeExtension)); }

    // Writes the file again with the ids of its first layer's shapes replaced, as if
    // another run had saved it.
    static void storeIds(const QString& file, std::initializer_list<qint32> ids) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QCborMap root = QCborValue::fromCbor(f.readAll()).toMap();
        f.close();
        QCborMap page = root[QLatin1String("pages")].toArray()[0].toMap();
        QCborArray layers = page[QLatin1String("layers")].toArray();
        QCborMap l0 = layers[0].toMap();
        QCborArray shapes = l0[QLatin1String("shapes")].toArray();
        qsizetype i = 0;
        for (qint32 id : ids) {
            QCborMap s = shapes[i].toMap();
            s[QLatin1String("id")] = id;
            shapes[i++] = s;
        }
        l0[QLatin1String("shapes")] = shapes;
        layers[0] = l0;
        page[QLatin1String("layers")] = layers;
        root[QLatin1String("pages")] = QCborArray{page};
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QCborValue(root).toCbor());
    }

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
            contour->d.extras.mut().effect.cornerType = 3;
            contour->d.extras.mut().effect.endCapType = 2;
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
    // Pretend the file came from another run: an id this run never gave out.
    ASSERT_NO_FATAL_FAILURE(storeIds(path(u"ids"_s), {1999999}));
    Document d = app.OpenDocument(path(u"ids"_s));
    EXPECT_EQ(d.Pages(1).Shapes().Item(1).StaticID(), 1999999);
    Document d2 = app.OpenDocument(path(u"ids"_s)); // now taken: a new one
    EXPECT_NE(d2.Pages(1).Shapes().Item(1).StaticID(), 1999999);
}

// A document closed gives its ids back to its file: opened again in the same run, every
// shape has the id it was saved with (ids stored inside the file still name them), as
// often as it is closed and opened; while the file's document is open, a second copy
// gets new ids, and shapes made meanwhile never get a released one.
TEST_F(NativeFile, ClosingADocumentLetsItsFileKeepItsIds) {
    Document d = app.CreateDocument();
    Layer l = d.ActiveLayer();
    auto idsOf = [](const Document& x) {
        QList<qint32> ids;
        for (const Shape& s : x.Pages(1).Shapes().FindShapes({.Recursive = true}).items()) ids << s.StaticID();
        return ids;
    };
    for (int i = 0; i < 3000; ++i) {
        const Shape s = l.CreateRectangle(i, 10, i + 1, 0);
        if (i % 100 == 0) ShapeRange({s, l.CreateEllipse(i, 20, i + 1, 10)}).Group(); // members too
    }
    const QList<qint32> saved = idsOf(d);
    ASSERT_EQ(saved.size(), 3060);
    d.SaveAs(path(u"closed"_s));
    d.Close();
    for (int round = 0; round < 2; ++round) {
        Document again = app.OpenDocument(path(u"closed"_s));
        EXPECT_EQ(idsOf(again), saved);
        Document copy = app.OpenDocument(path(u"closed"_s));
        EXPECT_NE(copy.Pages(1).Shapes().Item(1).StaticID(), saved.front());
        const qint32 fresh = layer.CreateRectangle(0, 1, 1, 0).StaticID();
        EXPECT_FALSE(saved.contains(fresh));
        copy.Close();
        again.Close();
    }
}

// An id kept from a file just ahead of the ids this run gives out is stepped over by
// the new shapes that follow; a kept id this run gave out already is not taken twice.
TEST_F(NativeFile, IdsKeptFromAFileAreNeverGivenOutAgain) {
    const qint32 next = layer.CreateRectangle(0, 10, 10, 0).StaticID() + 1;
    layer.CreateRectangle(20, 10, 30, 0);
    doc.SaveAs(path(u"ahead"_s));
    // ahead of the run; given out already
    ASSERT_NO_FATAL_FAILURE(storeIds(path(u"ahead"_s), {next + 3, next - 1}));
    Document d = app.OpenDocument(path(u"ahead"_s));
    QSet<qint32> ids;
    for (int i = 1; i <= d.Pages(1).Shapes().Count(); ++i) ids.insert(d.Pages(1).Shapes().Item(i).StaticID());
    for (int i = 1; i <= doc.Pages(1).Shapes().Count(); ++i) ids.insert(doc.Pages(1).Shapes().Item(i).StaticID());
    EXPECT_TRUE(ids.contains(next + 3));
    EXPECT_EQ(ids.size(), 4);
    for (int i = 0; i < 6; ++i) {
        const qint32 id = layer.CreateRectangle(0, 10, 10, 0).StaticID();
        EXPECT_FALSE(ids.contains(id)) << id;
        ids.insert(id);
    }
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

TEST_F(NativeFile, ABlendKeepsBothItsShapesOpenedAndImported) {
    const Shape start = rect(u"start"_s, 0, 0, 10, 10), end = rect(u"end"_s, 40, 0, 50, 10);
    {
        internal::DocNode* d = doc.node().get();
        internal::ChangeScope scope(d, u"Blend"_s);
        auto step = internal::newShape(d, internal::TypeRectangle);
        step->d.rect = QRectF(20, 0, 10, 10);
        internal::makeEffectGroup(d, start.node(), EffectBlend, 0, {step}, end.node())->d.name = u"blend"_s;
    }
    doc.SaveAs(path(u"blend"_s));
    const Document again = app.OpenDocument(path(u"blend"_s));
    const ShapeRange imported = ImportNativeFile(doc.ActiveLayer(), path(u"blend"_s));
    for (const ShapeRange& shapes : {again.Pages(1).Shapes().All(), imported}) {
        const Shape blend = shapes.FindShape({.Name = u"blend"_s});
        ASSERT_FALSE(blend.IsNull());
        const ShapeRange controls = blend.GetLinkedShapes(8);
        EXPECT_EQ(names(controls), (QStringList{u"start"_s, u"end"_s}));
        for (const Shape& c : controls.items()) EXPECT_TRUE(shapes.Contains(c)) << qPrintable(c.Name());
        EXPECT_EQ(names(controls.Shapes(2).GetLinkedShapes(8)), (QStringList{u"blend"_s, u"start"_s}));
    }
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

// A document saved before the file was written as a stream (the rich document above):
// it opens to the same content, and today's writer writes the same tree.
TEST_F(NativeFile, FilesOfTheEarlierWriterOpenUnchanged) {
    const QString fixture = QStringLiteral(QV_SOURCE_DIR_PATH "/tests/draw/data/rich-before-streaming.qvd");
    QFile f(fixture);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray old = f.readAll();
    buildRichDocument();
    Document opened = app.OpenDocument(fixture);
    EXPECT_EQ(snapshot(opened), snapshot(doc));

    doc.SaveAs(path(u"now"_s));
    QFile g(path(u"now"_s));
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    QCborMap a = QCborValue::fromCbor(old).toMap(), b = QCborValue::fromCbor(g.readAll()).toMap();
    a.remove(QLatin1String("name")), b.remove(QLatin1String("name"));
    EXPECT_EQ(maskIds(a).toCbor(), maskIds(b).toCbor());
}

// The reader checks and reads bytes itself: for every form it answers as QCborValue does
// for the same bytes (the kind, the number, the text), and refuses what QCborValue refuses.
TEST(NativeCborReader, ReadsAndRefusesWhatQCborValueDoes) {
    using internal::CborItem;
    const char* cases[] = {
        // well-formed
        "00", "17", "1818", "190100", "1b7fffffffffffffff", "1bffffffffffffffff", "20", "37",
        "3b7ffffffffffffffe", "3b7fffffffffffffff", "3b8000000000000000", "f93c00", "f97c00", "fa3fc00000",
        "fb7ff8000000000000", "fbc00c000000000000", "f4", "f5", "f6", "f7", "f0", "f820", "c101", "d82063616263",
        "6268e9", "62c3a9", "64f0908d88", "7f6161616262ff", "5f4178ff", "60", "40", "9f0102ff", "bf616101ff",
        "a1616101", "830102fb3ff8000000000000",
        // not
        "", "18", "1c", "1f", "3f", "6261", "62c328", "63eda080", "62c080", "64f4908080", "ff", "f810",
        "9f01", "bf6161ff", "7f4161ff", "7f7fffff", "81", "9bffffffffffffffff00", "c1", "dc00", "a1", "a16161",
        "fb000000",
    };
    for (const char* hex : cases) {
        const QByteArray bytes = QByteArray::fromHex(hex);
        const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
        QCborParserError qtError;
        const QCborValue qt = QCborValue::fromCbor(bytes, &qtError);
        bool refused = false;
        try {
            refused = internal::cborSkip(p, p + bytes.size()) != p + bytes.size();
        } catch (const internal::CborDamaged&) {
            refused = true;
        }
        ASSERT_EQ(refused, qtError.error != QCborError::NoError) << hex;
        if (refused) continue;
        const CborItem mine(p, p + bytes.size());
        EXPECT_EQ(mine.isInteger(), qt.isInteger()) << hex;
        EXPECT_EQ(mine.isDouble(), qt.isDouble()) << hex;
        if (qt.isInteger()) {
            EXPECT_EQ(mine.toInteger(), qt.toInteger()) << hex;
        }
        const double a = mine.toDouble(-7), b = qt.toDouble(-7);
        EXPECT_TRUE(a == b || (std::isnan(a) && std::isnan(b))) << hex << " " << a << " " << b;
        EXPECT_EQ(mine.toBool(true), qt.toBool(true)) << hex;
        EXPECT_EQ(mine.isUndefined(), qt.isUndefined()) << hex;
        EXPECT_EQ(mine.isNull(), qt.isNull()) << hex;
        EXPECT_EQ(mine.toString(), qt.toString()) << hex;
        EXPECT_EQ(mine.toByteArray(), qt.toByteArray()) << hex;
        EXPECT_EQ(mine.toArray().size(), qt.toArray().size()) << hex;
        EXPECT_EQ(mine.toMap()[QLatin1String("a")].toInteger(), qt[QLatin1String("a")].toInteger()) << hex;
    }
    // Nested deeper than any file of ours: refused before the reader's stack is at risk.
    QByteArray deep(100000, '\x81');
    deep.append('\0');
    const auto* p = reinterpret_cast<const uchar*>(deep.constData());
    EXPECT_THROW(internal::cborSkip(p, p + deep.size()), internal::CborDamaged);
}

// The writer puts bytes down itself: they are the very bytes QCborValue gives the same
// values, for every width of number and count, so that files stay what they were.
TEST(NativeCborWriter, WritesWhatQCborValueWrites) {
    using internal::CborWriter;
    const qint64 ints[] = {0, 23, 24, 255, 256, 65535, 65536, 0xffffffffll, 0x100000000ll,
                           std::numeric_limits<qint64>::max(), -1, -24, -25, -256, -257, -65537,
                           std::numeric_limits<qint64>::min()};
    const double reals[] = {0.0, -0.0, 1.5, 1.0, 1e300, 5e-324, qInf(), -qInf(), qQNaN(), -qQNaN(),
                            std::bit_cast<double>(0x7ff0000000000123ull)};
    const QString texts[] = {QString(), u"a"_s, u"混合 text"_s, QString::fromUtf16(u"\xd800x\xdc00"), QString(23, u'x'),
                             QString(24, u'y'), QString(300, u'z'), QString(70000, u'w'), u"é"_s};
    CborWriter w;
    QCborArray expected;
    const size_t at = w.open();
    quint64 count = 0;
    for (qint64 x : ints) w.integer(x), expected << x, ++count;
    for (double x : reals) w.real(x), expected << x, ++count;
    for (const QString& t : texts) w.text(t), expected << t, ++count;
    w.byteString(QByteArray()), expected << QByteArray(), ++count;
    w.byteString(QByteArray(300, 'b')), expected << QByteArray(300, 'b'), ++count;
    w.boolean(true), w.boolean(false), expected << true << false, count += 2;
    for (int n : {0, 23, 24, 300}) {
        // Containers closed after their items, of every head width.
        const size_t inner = w.open();
        QCborMap m;
        for (int i = 0; i < n; ++i) w.integer(i), w.ascii("k"), m.insert(qint64(i), u"k"_s);
        w.close(inner, CborWriter::Map, quint64(n));
        expected << m, ++count;
    }
    w.close(at, CborWriter::Array, count);
    EXPECT_EQ(w.view().toByteArray(), QCborValue(expected).toCbor());
}

// Today's writer writes the rich document in the one canonical form (what the file's
// values give back through QCborValue), and the earlier writer's file of the same document
// holds the same values: together, byte for byte the earlier format but for ids and name.
TEST_F(NativeFile, TheWriterKeepsTheCanonicalBytesOfTheEarlierFormat) {
    const QString fixture = QStringLiteral(QV_SOURCE_DIR_PATH "/tests/draw/data/rich-before-streaming.qvd");
    buildRichDocument();
    doc.SaveAs(path(u"now"_s));
    QFile g(path(u"now"_s));
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    const QByteArray now = g.readAll();
    EXPECT_EQ(QCborValue::fromCbor(now).toCbor(), now);
    QFile f(fixture);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray old = f.readAll();
    EXPECT_EQ(QCborValue::fromCbor(old).toCbor(), old);
    // Opened and saved again, the earlier file's content comes back in the same bytes but
    // for ids (new in this run) and the name.
    Document opened = app.OpenDocument(fixture);
    opened.SaveAs(path(u"again"_s));
    QFile h(path(u"again"_s));
    ASSERT_TRUE(h.open(QIODevice::ReadOnly));
    QCborMap a = QCborValue::fromCbor(old).toMap(), b = QCborValue::fromCbor(h.readAll()).toMap();
    a.remove(QLatin1String("name")), b.remove(QLatin1String("name"));
    EXPECT_EQ(maskIds(b).toCbor(), maskIds(a).toCbor());
}

// The reader looks fields up wherever they stand: shapes whose keys come in another order
// (as another writer may put them) open to the same document.
TEST_F(NativeFile, ShapesOpenWhateverTheOrderOfTheirKeys) {
    buildRichDocument();
    doc.SaveAs(path(u"rich"_s));
    QFile f(path(u"rich"_s));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QCborMap root = QCborValue::fromCbor(f.readAll()).toMap();
    f.close();
    // Every map below the pages, its keys reversed.
    std::function<QCborValue(const QCborValue&)> reversed = [&](const QCborValue& v) -> QCborValue {
        if (v.isArray()) {
            QCborArray a;
            for (const auto& x : v.toArray()) a.append(reversed(x));
            return a;
        }
        if (!v.isMap()) return v;
        const QCborMap m = v.toMap();
        QCborMap out;
        for (auto it = m.end(); it != m.begin();) {
            --it;
            out.insert(it.key(), reversed(it.value()));
        }
        return out;
    };
    QCborMap edited = root;
    edited[QLatin1String("pages")] = reversed(root[QLatin1String("pages")]);
    edited[QLatin1String("symbols")] = reversed(root[QLatin1String("symbols")]);
    QFile out(path(u"reversed"_s));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QCborValue(edited).toCbor());
    out.close();
    Document a = app.OpenDocument(path(u"rich"_s)), b = app.OpenDocument(path(u"reversed"_s));
    EXPECT_EQ(snapshot(b), snapshot(a));
}

// Cut anywhere, a file gives a clear error and no document.
TEST_F(NativeFile, ACutFileIsRefusedWhole) {
    buildRichDocument();
    doc.SaveAs(path(u"whole"_s));
    QFile f(path(u"whole"_s));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const int documents = app.Documents().Count();
    for (qsizetype cut = 97; cut < bytes.size(); cut += 97) {
        QFile part(path(u"cut"_s));
        ASSERT_TRUE(part.open(QIODevice::WriteOnly | QIODevice::Truncate));
        part.write(bytes.left(cut));
        part.close();
        try {
            app.OpenDocument(part.fileName());
            ADD_FAILURE() << "opened when cut at " << cut;
        } catch (const HostError& e) {
            EXPECT_TRUE(e.message().contains(part.fileName())) << qPrintable(e.message());
        }
        EXPECT_THROW(ImportNativeFile(layer, part.fileName()), HostError) << cut;
    }
    EXPECT_EQ(app.Documents().Count(), documents);
    QFile tail(path(u"tail"_s));
    ASSERT_TRUE(tail.open(QIODevice::WriteOnly));
    tail.write(bytes + QByteArray("\x01", 1)); // something after the document
    tail.close();
    EXPECT_THROW(app.OpenDocument(tail.fileName()), HostError);
}

// Fields the reader takes as whole numbers, units and reference points out of their range:
// a clear error naming the field, never a conversion out of range.
TEST_F(NativeFile, FieldsOutOfTheirRangeAreRefusedByName) {
    layer.CreateEllipse(0, 10, 10, 0);
    doc.SaveAs(path(u"base"_s));
    QFile f(path(u"base"_s));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QCborMap base = QCborValue::fromCbor(f.readAll()).toMap();
    using Edit = std::function<void(QCborMap&)>;
    const auto firstShape = [](QCborMap& root, const std::function<void(QCborMap&)>& edit) {
        QCborArray pages = root[QLatin1String("pages")].toArray();
        QCborMap page = pages[0].toMap();
        QCborArray layers = page[QLatin1String("layers")].toArray();
        for (qsizetype i = 0; i < layers.size(); ++i) {
            QCborMap l = layers[i].toMap();
            QCborArray shapes = l[QLatin1String("shapes")].toArray();
            if (shapes.isEmpty()) continue;
            QCborMap s = shapes[0].toMap();
            edit(s);
            shapes[0] = s;
            l[QLatin1String("shapes")] = shapes;
            layers[i] = l;
            break;
        }
        page[QLatin1String("layers")] = layers;
        pages[0] = page;
        root[QLatin1String("pages")] = pages;
    };
    const struct {
        const char* field;
        Edit edit;
    } cases[] = {
        {"version", [](QCborMap& r) { r[QLatin1String("version")] = 1e39; }},
        {"version", [](QCborMap& r) { r[QLatin1String("version")] = qQNaN(); }},
        {"unit", [](QCborMap& r) { r[QLatin1String("unit")] = 99; }},
        {"unit", [](QCborMap& r) { r[QLatin1String("unit")] = 3.5; }},
        {"referencePoint", [](QCborMap& r) { r[QLatin1String("referencePoint")] = 42; }},
        {"activePage", [](QCborMap& r) { r[QLatin1String("activePage")] = -1e300; }},
        {"id", [&](QCborMap& r) { firstShape(r, [](QCborMap& s) { s[QLatin1String("id")] = 1e39; }); }},
        {"id", [&](QCborMap& r) { firstShape(r, [](QCborMap& s) { s[QLatin1String("id")] = qint64(1) << 40; }); }},
        {"type", [&](QCborMap& r) { firstShape(r, [](QCborMap& s) { s[QLatin1String("type")] = u"two"_s; }); }},
        {"ellipse type",
         [&](QCborMap& r) {
             firstShape(r, [](QCborMap& s) { s[QLatin1String("ellipse")] = QCborArray{1e39, 0.0, 90.0}; });
         }},
        {"outline type",
         [&](QCborMap& r) {
             firstShape(r, [](QCborMap& s) {
                 s[QLatin1String("outline")] = QCborArray{1e20, 1.0, QCborArray{2, 0, 0, 0, 100}, 0, false, false, 0, 0};
             });
         }},
    };
    const int documents = app.Documents().Count();
    for (const auto& c : cases) {
        QCborMap root = base;
        c.edit(root);
        QFile out(path(u"edited"_s));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(QCborValue(root).toCbor());
        out.close();
        try {
            app.OpenDocument(out.fileName());
            ADD_FAILURE() << "opened with a bad " << c.field;
        } catch (const HostError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.field), Qt::CaseInsensitive)) << qPrintable(e.message());
        }
    }
    EXPECT_EQ(app.Documents().Count(), documents);
    // The smallest file that once reached the conversion.
    QFile tiny(path(u"tiny"_s));
    ASSERT_TRUE(tiny.open(QIODevice::WriteOnly));
    tiny.write(QCborValue(QCborMap{{QLatin1String("format"), QLatin1String("QuorvillaDrawing")},
                                   {QLatin1String("version"), 1e39}})
                   .toCbor());
    tiny.close();
    EXPECT_THROW(app.OpenDocument(tiny.fileName()), HostError);
}

// A symbol whose definition holds an instance of itself, directly or through another.
TEST_F(NativeFile, SymbolsContainingThemselvesAreRefused) {
    ShapeRange a, b;
    a.Add(layer.CreateRectangle(0, 10, 10, 0));
    a.ConvertToSymbol(u"a"_s);
    b.Add(layer.CreateRectangle(20, 10, 30, 0));
    b.ConvertToSymbol(u"b"_s);
    doc.SaveAs(path(u"symbols"_s));
    QFile f(path(u"symbols"_s));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QCborMap base = QCborValue::fromCbor(f.readAll()).toMap();
    const qint64 idA = base[QLatin1String("symbols")].toArray()[0].toMap()[QLatin1String("id")].toInteger();
    const qint64 idB = base[QLatin1String("symbols")].toArray()[1].toMap()[QLatin1String("id")].toInteger();
    // Definition i gets an instance of the symbol with the given id, inside a group.
    const auto withInstance = [&](QCborMap root, int i, qint64 id) {
        QCborArray symbols = root[QLatin1String("symbols")].toArray();
        QCborMap def = symbols[i].toMap();
        QCborArray shapes = def[QLatin1String("shapes")].toArray();
        const QCborMap instance{{QLatin1String("id"), 0}, {QLatin1String("type"), 23}, {QLatin1String("symbol"), id}};
        shapes.append(QCborMap{{QLatin1String("id"), 0}, {QLatin1String("type"), 7},
                               {QLatin1String("children"), QCborArray{instance}}});
        def[QLatin1String("shapes")] = shapes;
        symbols[i] = def;
        root[QLatin1String("symbols")] = symbols;
        return root;
    };
    const QCborMap direct = withInstance(base, 0, idA);
    const QCborMap throughOther = withInstance(withInstance(base, 0, idB), 1, idA);
    const QCborMap nested = withInstance(base, 0, idB); // a holds b: allowed
    for (const auto& [root, refused] : {std::pair{direct, true}, {throughOther, true}, {nested, false}}) {
        QFile out(path(u"edited"_s));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(QCborValue(root).toCbor());
        out.close();
        if (refused) {
            EXPECT_THROW(app.OpenDocument(out.fileName()), HostError);
            Document other = app.CreateDocument();
            EXPECT_THROW(ImportNativeFile(other.ActiveLayer(), out.fileName()), HostError);
            EXPECT_EQ(other.ActivePage().Shapes().Count(), 0);
        } else {
            // The instance of a now holds b's rectangle too (b's definition lies at 20..30).
            Document d = app.OpenDocument(out.fileName());
            const Shape first = d.Pages(1).Shapes().FindShape({.Query = u"@type='symbol' and @left.value < 5"_s});
            ASSERT_FALSE(first.IsNull());
            EXPECT_GT(first.SizeWidth(), 0);
        }
    }
}

} // namespace
} // namespace qv::draw::test
