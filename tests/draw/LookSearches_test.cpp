// Searches by kind and colour read each shape's look from rows kept beside the shapes and
// work a query's answer out once per colour: after every kind of change (fills and
// outlines by each way there is to change them, undo and redo, a change of type,
// grouping, PowerClips, deletion, texts) they must answer exactly what the query answers
// on each shape, in the same order, for a range (top level and recursive), a page and a
// layer.
#include "DrawTestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::test {
namespace {

const ColorValue kRed = ColorValue::cmyk(0, 100, 100, 0);

ColorValue spot() {
    ColorValue c = ColorValue::cmyk(0, 100, 100, 0);
    c.model = ColorPantone;
    c.name = u"PANTONE 185 C"_s;
    return c;
}

// The colour tool's texts and other forms: kinds, one colour in each place, "and", "or"
// and "not" across kinds and colours, and one that reads something else.
const char16_t* const kQueries[] = {
    u"@type='curve' or @type='rectangle' or @type='ellipse' or @type='polygon' or @type='perfectshape'",
    u"@type='text:artistic' or @type='text:paragraph'",
    u"@type='plugin:Table'",
    u"@type='group'",
    u"@fill.color[.type ='cmyk' and .cmyk.c=0 and .cmyk.m =100 and .cmyk.y =100 and .cmyk.k= 0]",
    u"@outline.color[.type ='cmyk' and .cmyk.c=0 and .cmyk.m =100 and .cmyk.y =100 and .cmyk.k= 0]",
    u"@fill.color[.type ='rgb' and .rgb.r=255 and .rgb.g =0 and .rgb.b =0]",
    u"@Fill.fountain.Colors.filter($item[.type ='cmyk' and .cmyk.c=0 and .cmyk.m =100 and .cmyk.y =100 and "
    u".cmyk.k= 0]).count>0",
    u"@Fill.Type='pattern'",
    u"@fill.type = 'none'",
    u"!@com.powerclip.IsNull",
    u"(@type='rectangle' or @type='ellipse') and !@fill.color[.type='cmyk' and .cmyk.m=100]",
    u"@fill.color.cmyk.m > 50 or @outline.color[.type='cmyk' and .cmyk.m=100] or @type='plugin:Table'",
    u"@outline.type='none' or @fill.color.cmyk.c = 7",
    // Boxes first, then the look parts the box values leave open.
    u"@bottom.value-010>=0 and @top.value-0100<=0 and @fill.color[.type ='cmyk' and .cmyk.m =100]",
    u"@left.value <= 100 and !@fill.color[.cmyk.m = 100] and @type='rectangle'",
};

class LookSearch : public DrawTest {
public:
    using DrawTest::doc;
    using DrawTest::layer;

    void SetUp() override {
        DrawTest::SetUp();
        doc.BeginCommandGroup(u"page"_s);
        // Enough shapes of few colours that each colour is met many times.
        for (int i = 0; i < 300; ++i) {
            const double x = (i % 20) * 10, y = (i / 20) * 10;
            Shape s = i % 7 == 3 ? layer.CreateEllipse(x, y + 8, x + 8, y) : rect(u"s%1"_s.arg(i), x, y, x + 8, y + 8);
            s.SetName(u"s%1"_s.arg(i));
            if (i % 5 == 0) s.ApplyUniformFill(Color(kRed));
            else if (i % 5 == 1) s.ApplyUniformFill(Color(ColorValue::cmyk(i % 3 * 7, 20, 30, 0)));
            else if (i % 5 == 2) s.ApplyNoFill();
            else s.ApplyUniformFill(Color(ColorValue::rgb(255, 0, i % 2)));
            if (i % 4 == 0) s.Outline().Color().CopyAssign(Color(kRed));
        }
        layer.CreateArtisticText(0, 200, u"abc"_s).Text().Story().Range(0, 1).Fill().ApplyUniformFill(Color(kRed));
        layer.CreateParagraphText(0, 260, 50, 210, u"para"_s);
        Shape table = layer.CreateCustomShape(u"Table"_s, 100, 260, 160, 210, 2, 2);
        table.Custom().Cell(1, 1).TextShape().Text().Story().SetText(u"x"_s);
        ShapeRange(QList<Shape>{named(1), named(2), named(5)}).Group();
        Shape clip = layer.CreateRectangle(200, 260, 260, 210);
        clip.SetName(u"clip"_s);
        layer.CreateRectangle(210, 250, 220, 220).AddToPowerClip(clip);
        doc.EndCommandGroup();
        range = doc.ActivePage().Shapes().All();
        check("fresh");
    }

    Shape named(int i) { return named(u"s%1"_s.arg(i)); }
    Shape named(const QString& name) {
        return doc.ActivePage().Shapes().FindShape({.Name = name, .Recursive = true});
    }

    void check(const char* when) {
        QStringList queries;
        for (const char16_t* text : kQueries) queries << QString::fromUtf16(text);
        queries << u"@right.value-0150<=0 and @fill.color = '"_s + Color(kRed).ToString() + u"'"_s;
        for (const QString& query : queries) {
            const Query q = Query::Compile(query);
            auto scan = [&](const ShapeRange& all) {
                QList<Shape> out;
                for (const Shape& s : all.items())
                    if (q.Matches(s)) out << s;
                return ids(out);
            };
            EXPECT_EQ(ids(range.FindShapes({.Query = query})), scan(range)) << when << ": " << qPrintable(query);
            EXPECT_EQ(ids(range.FindShapes({.Recursive = true, .Query = query})),
                      scan(range.FindShapes({.Recursive = true})))
                << when << " (recursive): " << qPrintable(query);
            const Shapes page = doc.ActivePage().Shapes();
            EXPECT_EQ(ids(page.FindShapes({.Recursive = true, .Query = query})),
                      scan(page.FindShapes({.Recursive = true})))
                << when << " (page): " << qPrintable(query);
            EXPECT_EQ(ids(layer.Shapes().FindShapes({.Query = query})), scan(layer.Shapes().All()))
                << when << " (layer): " << qPrintable(query);
        }
    }

    ShapeRange range;
};

struct Change {
    const char* name;
    void (*apply)(LookSearch& f, int round); // round 0, then 1 after the searches ran
};

const Change kChanges[] = {
    {"uniform fill of one shape", [](LookSearch& f, int k) { f.named(10 + k).ApplyUniformFill(Color(kRed)); }},
    {"live fill colour", [](LookSearch& f, int k) { f.named(11 + k).Fill().UniformColor().CMYKAssign(0, 100, 100, 0); }},
    {"live outline colour", [](LookSearch& f, int k) { f.named(13 + k).Outline().Color().CopyAssign(Color(kRed)); }},
    {"outline removed", [](LookSearch& f, int k) { f.named(8 + 4 * k).Outline().SetNoOutline(); }},
    {"fills of a range", [](LookSearch& f, int k) {
         f.range.FindShapes({.Query = u"@fill.type='none'"_s}).ApplyUniformFill(Color(ColorValue::cmyk(7, 100, 0, 0)));
         f.range.FindShapes({.Query = u"@fill.color.cmyk.c = 14"_s}).ApplyNoFill();
     }},
    {"outlines of a range", [](LookSearch& f, int k) {
         Color blue(ColorValue::cmyk(100, 100, 0, 0));
         f.range.FindShapes({.Query = u"@outline.color.cmyk.m = 100"_s}).SetOutlineProperties(-1, &blue);
     }},
    {"undo and redo of fills", [](LookSearch& f, int k) {
         f.range.FindShapes({.Query = u"@fill.color.cmyk.m = 100"_s}).ApplyNoFill();
         f.check("filled");
         f.doc.Undo();
         f.check("undone");
         f.doc.Redo();
         f.check("redone");
         f.doc.Undo();
     }},
    {"undo of one shape's fill", [](LookSearch& f, int k) {
         f.named(20 + k).Fill().ApplyPatternFill(Color(kRed), Color(ColorValue::cmyk(0, 0, 0, 0)));
         f.check("pattern");
         f.doc.Undo();
     }},
    {"changes inside a command group", [](LookSearch& f, int k) {
         f.doc.BeginCommandGroup(u"several"_s);
         f.named(30 + k).ApplyUniformFill(Color(kRed));
         f.check("first");
         f.named(30 + k).ApplyNoFill();
         f.named(31 + k).Fill().UniformColor().CopyAssign(Color(ColorValue::rgb(255, 0, 0)));
         f.doc.EndCommandGroup();
     }},
    {"fountain", [](LookSearch& f, int k) {
         f.named(40 + k).Fill().ApplyFountainFill(Color(kRed), Color(ColorValue::cmyk(0, 0, 0, 0)));
     }},
    {"spot colour", [](LookSearch& f, int k) {
         f.named(41 + k).ApplyUniformFill(Color(spot()));
         f.named(42 + k).Outline().Color().CopyAssign(Color(spot()));
     }},
    {"converted to curves", [](LookSearch& f, int k) { f.named(3 + 7 * k).ConvertToCurves(); }},
    {"group and ungroup", [](LookSearch& f, int k) {
         Shape g = ShapeRange(QList<Shape>{f.named(50 + k * 2), f.named(51 + k * 2)}).Group();
         f.range.Add(g);
         f.check("grouped");
         f.named(50 + k * 2).ApplyUniformFill(Color(kRed));
         f.check("member filled");
         g.Ungroup();
     }},
    {"into and out of a PowerClip", [](LookSearch& f, int k) {
         Shape container = f.named(60 + 2 * k);
         f.named(61 + 2 * k).AddToPowerClip(container);
         f.check("clipped");
         f.doc.Undo();
         f.check("undone");
         f.doc.Redo();
     }},
    {"delete and undo", [](LookSearch& f, int k) {
         f.named(70 + k).Delete();
         f.check("deleted");
         f.doc.Undo();
         f.named(70 + k).ApplyUniformFill(Color(kRed));
     }},
    {"text runs", [](LookSearch& f, int k) {
         Shape t = f.range.FindShape({.Query = u"@type='text:artistic'"_s});
         t.Text().Story().Fill().ApplyUniformFill(Color(ColorValue::cmyk(k * 7, 100, 100, 0)));
     }},
    {"shapes added and duplicated", [](LookSearch& f, int k) {
         Shape s = f.layer.CreateRectangle(0, 300, 5, 295);
         s.ApplyUniformFill(Color(kRed));
         f.range.Add(s);
         f.range.Add(f.named(80 + k).Duplicate(1, 1));
     }},
};

class LookSearchUnderChange : public LookSearch, public ::testing::WithParamInterface<int> {};

TEST_P(LookSearchUnderChange, AnswersAsTheQueryOnEachShape) {
    const Change& c = kChanges[GetParam()];
    c.apply(*this, 0);
    check(c.name);
    c.apply(*this, 1);
    check(c.name);
}

INSTANTIATE_TEST_SUITE_P(Changes, LookSearchUnderChange, ::testing::Range(0, int(std::size(kChanges))));

// A change in one document is none of another's business, and a shape's look read in one
// document stays right when another document changes the same way.
TEST_F(LookSearch, TwoDocumentsChangeApart) {
    Document other = app.CreateDocument();
    Shape there = other.ActiveLayer().CreateRectangle(0, 10, 10, 0);
    there.ApplyUniformFill(Color(kRed));
    const QString red = QString::fromUtf16(kQueries[4]);
    EXPECT_EQ(other.ActivePage().Shapes().FindShapes({.Query = red}).Count(), 1);
    doc.Activate();
    const int here = range.FindShapes({.Query = red}).Count();
    there.ApplyNoFill();
    EXPECT_EQ(range.FindShapes({.Query = red}).Count(), here);
    EXPECT_EQ(other.ActivePage().Shapes().FindShapes({.Query = red}).Count(), 0);
    other.Undo();
    EXPECT_EQ(other.ActivePage().Shapes().FindShapes({.Query = red}).Count(), 1);
    check("other document");
}

// A query whose parts read the kind of fill and something else is answered part by part,
// never as a whole once per kind of fill.
TEST_F(LookSearch, TheKindOfFillBesideOtherLooks) {
    for (const QString& query :
         {u"!@com.powerclip.IsNull or @fill.type = 'noXne'"_s, u"!@com.powerclip.IsNull or @fill.type = 'none'"_s,
          u"@type = 'ellipse' and @fill.type = 'uniform'"_s, u"@fill.type = 'none' or @type = 'group'"_s,
          u"@outline.color.cmyk.m = 100 and @fill.type = 'none'"_s,
          u"@fill.type = 'none' or @fill.color.cmyk.m = 100"_s}) {
        const Query q = Query::Compile(query);
        QList<Shape> out;
        for (const Shape& s : range.items())
            if (q.Matches(s)) out << s;
        EXPECT_EQ(ids(range.FindShapes({.Query = query})), ids(out)) << qPrintable(query);
    }
}

// Searches over a few shapes at a time (a group's members), one query after another and
// the same query again after another: each answers its own query, whatever the searches
// before it worked out for the same kinds and colours.
TEST_F(LookSearch, SmallSearchesOneAfterAnotherAnswerEachItsOwnQuery) {
    const QStringList queries = {
        QString::fromUtf16(kQueries[0]), u"!(@type='rectangle' or @type='ellipse')"_s,
        QString::fromUtf16(kQueries[4]), u"@type='rectangle' and !@fill.color[.type ='cmyk' and .cmyk.m =100]"_s,
        QString::fromUtf16(kQueries[9]), QString::fromUtf16(kQueries[0]),
    };
    const QList<Shape> all = range.FindShapes({.Recursive = true}).items();
    for (qsizetype from = 0; from + 3 <= all.size(); from += 3) {
        const ShapeRange few(all.mid(from, 3));
        for (const QString& query : queries) {
            const Query q = Query::Compile(query);
            QList<Shape> out;
            for (const Shape& s : few.FindShapes({.Recursive = true}).items())
                if (q.Matches(s)) out << s;
            ASSERT_EQ(ids(few.FindShapes({.Recursive = true, .Query = query})), ids(out))
                << "from " << from << ": " << qPrintable(query);
        }
    }
}

// A query that fails on a shape fails through the rows too, at the same shape.
TEST_F(LookSearch, ErrorsStayAsTheQueryGivesThem) {
    const QString bad = u"@fill.color.filter($item.type = 'cmyk').count > 0"_s;
    const Query q = Query::Compile(bad);
    std::string scanned, searched;
    for (const Shape& s : range.items()) {
        try {
            q.Matches(s);
        } catch (const HostError& e) {
            scanned = e.what();
            break;
        }
    }
    try {
        range.FindShapes({.Query = bad});
    } catch (const HostError& e) {
        searched = e.what();
    }
    EXPECT_FALSE(scanned.empty());
    EXPECT_EQ(searched, scanned);
}

} // namespace
} // namespace qv::draw::test
