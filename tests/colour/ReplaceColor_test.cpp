// ReplaceColor as one table of cases over small pages: each row builds its shapes, runs
// one replacement of CMYK red by CMYK blue (no colour given as CMYK 0,0,0,0, as the
// windows give it) and names the shapes whose look changes; every other shape it built
// must look as before.
#include "colour/C_ColorReplacer.h"

#include "automation/draw/internal/Slots.h"
#include "host/A_CheckAppRun.h"
#include "FixtureColours.h"
#include "support/DrawDocumentFixture.h"

#include <map>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;
using draw::Color;
using draw::ColorValue;
using draw::Shape;
using draw::ShapeRange;

namespace {

// Compares whole colour values, so kRgbRed and kRed get separate names even though both are red.
// Any unlisted colour falls back to the host's string, which keeps surprises readable in failures.
QString colourName(const ColorValue& v) {
    const std::pair<const char*, ColorValue> names[] = {{"red", kRed},       {"blue", kBlue},   {"yellow", kYellow},
                                                        {"white", kWhite},   {"black", kBlack}, {"rgbRed", kRgbRed}};
    for (const auto& [name, c] : names)
        if (v == c) return QString::fromLatin1(name);
    return draw::ColorToString(v);
}

// "none", a colour, "fountain(start>middle...>end)" or "pattern(front,back)".
QString fillLook(const draw::Fill& f) {
    // Only host fill types 0, 1, 2 and 9 are decoded; any other type prints its number so an
    // unexpected fill still shows up in a failure.
    switch (f.Type()) {
    case 0: return u"none"_s;
    case 1: return colourName(f.UniformColor().value());
    case 2: {
        const draw::FountainFill ff = f.Fountain();
        QStringList stops{colourName(ff.StartColor().value())};
        // Intermediate stops are 1-based and run up to Count inclusive; the start and end colours
        // are read separately around them.
        for (int i = 1; i <= ff.Colors().Count(); ++i) stops << colourName(ff.Colors().Item(i).Color().value());
        stops << colourName(ff.EndColor().value());
        return u"fountain(%1)"_s.arg(stops.join(u'>'));
    }
    case 9: {
        const draw::PatternFill p = f.Pattern();
        return u"pattern(%1,%2)"_s.arg(colourName(p.FrontColor().value()), colourName(p.BackColor().value()));
    }
    default: return u"fill type %1"_s.arg(f.Type());
    }
}

QString outlineLook(const draw::Outline& o) {
    // An outline of type 0 or with a non-positive width reads "none" whatever its colour;
    // otherwise it reads as "colour/width", as in "black/0.2" for the host default outline.
    if (o.Type() == 0 || o.Width() <= 0) return u"none"_s;
    return u"%1/%2"_s.arg(colourName(o.Color().value())).arg(o.Width());
}

// A simple shape: "fill outline"; a text: "characters:fill outline" per run, "|" between;
// a table: "cell fill[cell text]" per cell, ";" between.
QString look(const Shape& s) {
    // Type 6 is read as text, with one entry per run from EnumRanges, so adjacent characters that
    // look the same merge into one run.
    if (s.Type() == 6) {
        QStringList runs;
        for (const draw::TextRange& r : s.Text().Story().EnumRanges())
            runs << r.Text() + u':' + fillLook(r.Fill()) + u' ' + outlineLook(r.Outline());
        return runs.join(u'|');
    }
    if (s.Type() == 21) {
        QStringList cells;
        // Each cell recurses through look on its text shape; a cell without text gives an empty
        // run list, hence "yellow[]".
        for (const draw::Cell& c : s.Custom().Cells()) cells << fillLook(c.Fill()) + u'[' + look(c.TextShape()) + u']';
        return cells.join(u';');
    }
    return fillLook(s.Fill()) + u' ' + outlineLook(s.Outline());
}

// Declared ahead because ReplaceCase's build function pointer takes this fixture by reference
// before the class is defined.
class ReplaceColorPage;

struct Flags {
    // Defaults: find and replace are real colours, recursion is on, and all three targets are on.
    // Rows override single fields with designated initialisers, and the field order must stay as
    // declared for those to compile.
    bool findNone = false, replaceNone = false, recursive = true, fill = true, outline = true, text = true;
};

struct ReplaceCase {
    const char* name;
    // Builds the page (keeping every shape whose look is checked); answers the range.
    ShapeRange (*build)(ReplaceColorPage&);
    Flags flags;
    // Only the shapes listed here may change; every other kept shape must look the same
    // afterwards.
    std::map<QString, QString> changes; // shape name → its look afterwards
};

// The fixture is parameterised by one table row. The using-declarations make the base's protected
// layer and pageShapes public, so the non-member build lambdas in kCases can reach them.
class ReplaceColorPage : public test::DrawDocumentFixture, public ::testing::WithParamInterface<ReplaceCase> {
public:
    using test::DrawDocumentFixture::layer;
    using test::DrawDocumentFixture::pageShapes;

    Color colour(const ColorValue& v) const { return Color(v); }

    // A rectangle with a uniform fill (or none) and the host's default outline.
    Shape box(const QString& name, const ColorValue* fill) {
        // Every box sits on the same 10 by 10 square, which is harmless because looks are compared
        // per shape, not by position. A null fill means no fill, and the shape keeps the host
        // default outline.
        Shape s = rect(name, 0, 0, 10, 10);
        if (fill) s.ApplyUniformFill(colour(*fill));
        else s.ApplyNoFill();
        return keep(s);
    }
    Shape box(const QString& name, const ColorValue& fill) { return box(name, &fill); }
    // Sets the width before the colour, over the default black outline of the box.
    Shape outlined(const QString& name, const ColorValue& fill, const ColorValue& line, double width) {
        Shape s = box(name, fill);
        s.Outline().SetWidth(width);
        s.Outline().Color().CopyAssign(colour(line));
        return s;
    }
    // Starts from an unfilled box so that the fountain is the only fill; the optional middle stop
    // sits at position 50.
    Shape fountain(const QString& name, const ColorValue& start, const ColorValue& end, const ColorValue* middle = nullptr) {
        Shape s = box(name, nullptr);
        draw::FountainFill f = s.Fill().ApplyFountainFill(colour(start), colour(end));
        if (middle) f.Colors().Add(colour(*middle), 50);
        return s;
    }
    Shape pattern(const QString& name, const ColorValue& front, const ColorValue& back) {
        Shape s = box(name, nullptr);
        s.Fill().ApplyPatternFill(colour(front), colour(back));
        return s;
    }
    Shape artistic(const QString& name, const QString& text) {
        // The artistic text is renamed after creation so that kept and changes can refer to it.
        return keep(layer.CreateArtisticText(0, 0, text), name);
    }
    // Two cells side by side: the first filled red with the text "a" in red, the second
    // filled yellow (or as given).
    Shape table(const QString& name, const ColorValue* first = &kRed, const ColorValue* second = &kYellow) {
        // Two cells, addressed (1,1) and (2,1); a null colour pointer leaves that cell unfilled.
        // Only the first cell gets text, which is what the "[a:…]" versus "[]" parts of the table
        // looks reflect.
        Shape t = keep(layer.CreateCustomShape(u"Table"_s, 0, 10, 20, 0, 2, 1), name);
        const draw::Table custom = t.Custom();
        if (first) custom.Cell(1, 1).Fill().ApplyUniformFill(colour(*first));
        if (second) custom.Cell(2, 1).Fill().ApplyUniformFill(colour(*second));
        draw::TextRange story = custom.Cell(1, 1).TextShape().Text().Story();
        story.SetText(u"a"_s);
        story.Fill().ApplyUniformFill(colour(kRed));
        return t;
    }
    // Keyed by the shape's current name, so a later shape with the same name replaces the earlier
    // entry.
    Shape keep(const Shape& s) {
        kept[s.Name()] = s;
        return s;
    }
    Shape keep(const Shape& s, const QString& name) {
        s.SetName(name);
        return keep(s);
    }

    // Every shape whose look is compared; a shape created without keep is never checked.
    std::map<QString, Shape> kept;
};

using Looks = std::map<QString, QString>;

// Lets the test framework print a row by its name instead of dumping its bytes.
void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

// Each row holds a name, a builder, flags and expected changes. Default looks: a box outline is
// "black/0.2", and artistic text has a black fill and no outline.
const ReplaceCase kCases[] = {
    {"UniformFillsOfSimpleShapes",
     [](ReplaceColorPage& p) {
         p.box(u"rect"_s, kRed);
         p.keep(p.layer.CreateEllipse(20, 10, 30, 0), u"ellipse"_s).ApplyUniformFill(p.colour(kRed));
         p.keep(p.layer.CreatePolygon(0, 10, 10, 0, 5), u"polygon"_s).ApplyUniformFill(p.colour(kRed));
         // Its red outline stays because the outline flag is off in this row.
         p.outlined(u"yellowWithRedOutline"_s, kYellow, kRed, 0.5);
         return p.pageShapes();
     },
     {.outline = false, .text = false},
     {{u"rect"_s, u"blue black/0.2"_s}, {u"ellipse"_s, u"blue black/0.2"_s}, {u"polygon"_s, u"blue black/0.2"_s}}},
    {"OutlinesOnly",
     [](ReplaceColorPage& p) {
         p.outlined(u"redOutline"_s, kYellow, kRed, 0.5);
         // Keeps its red fill because the fill flag is off in this row.
         p.box(u"redFillBlackOutline"_s, kRed);
         return p.pageShapes();
     },
     {.fill = false},
     {{u"redOutline"_s, u"yellow blue/0.5"_s}}},
    {"FountainStopAtStartMiddleAndEnd",
     [](ReplaceColorPage& p) {
         p.fountain(u"start"_s, kRed, kYellow);
         p.fountain(u"middle"_s, kYellow, kYellow, &kRed);
         p.fountain(u"end"_s, kYellow, kRed);
         // Has no red stop anywhere, so it stays as built.
         p.fountain(u"none"_s, kYellow, kWhite);
         return p.pageShapes();
     },
     {},
     {{u"start"_s, u"fountain(blue>yellow) black/0.2"_s},
      {u"middle"_s, u"fountain(yellow>blue>yellow) black/0.2"_s},
      {u"end"_s, u"fountain(yellow>blue) black/0.2"_s}}},
    {"PatternFrontAndBack",
     [](ReplaceColorPage& p) {
         p.pattern(u"front"_s, kRed, kYellow);
         p.pattern(u"back"_s, kYellow, kRed);
         return p.pageShapes();
     },
     {},
     {{u"front"_s, u"pattern(blue,yellow) black/0.2"_s}, {u"back"_s, u"pattern(yellow,blue) black/0.2"_s}}},
    {"ArtisticTextWhoseLastCharacterAloneIsRed",
     [](ReplaceColorPage& p) {
         // Range takes a 0-based start and an exclusive end, so (2,3) is only "c", and "ab" stays
         // one black run.
         p.artistic(u"t"_s, u"abc"_s).Text().Story().Range(2, 3).Fill().ApplyUniformFill(p.colour(kRed));
         return p.pageShapes();
     },
     {},
     {{u"t"_s, u"ab:black none|c:blue none"_s}}},
    {"ParagraphText",
     [](ReplaceColorPage& p) {
         p.keep(p.layer.CreateParagraphText(0, 50, 50, 0, u"xyz"_s), u"para"_s).Text().Story().Fill().ApplyUniformFill(p.colour(kRed));
         return p.pageShapes();
     },
     {},
     {{u"para"_s, u"xyz:blue none"_s}}},
    {"TableCellFillsWithoutCellTexts",
     [](ReplaceColorPage& p) {
         p.table(u"table"_s);
         return p.pageShapes();
     },
     {.text = false},
     {{u"table"_s, u"blue[a:red none];yellow[]"_s}}},
    {"TableCellFillsAndCellTexts",
     [](ReplaceColorPage& p) {
         // The same table as the row before: with text on, the cell's text turns blue as well; in
         // the next row, with fill off, even the cell text stays red.
         p.table(u"table"_s);
         return p.pageShapes();
     },
     {},
     {{u"table"_s, u"blue[a:blue none];yellow[]"_s}}},
    {"TableWithTheFillFlagOff",
     [](ReplaceColorPage& p) {
         p.table(u"table"_s);
         return p.pageShapes();
     },
     {.fill = false},
     {}},
    {"PowerClipInsideAPowerClip",
     [](ReplaceColorPage& p) {
         Shape outer = p.box(u"outer"_s, kYellow), middle = p.box(u"middle"_s, kYellow);
         // Inner sits in middle, which itself sits in outer's PowerClip, so the replacement must
         // reach two levels down.
         p.box(u"inner"_s, kRed).AddToPowerClip(middle);
         p.box(u"inOuter"_s, kRed).AddToPowerClip(outer);
         middle.AddToPowerClip(outer);
         return p.pageShapes();
     },
     {},
     {{u"inner"_s, u"blue black/0.2"_s}, {u"inOuter"_s, u"blue black/0.2"_s}}},
    {"PowerClipInsideAGroupWithRecursiveOn",
     [](ReplaceColorPage& p) {
         Shape container = p.box(u"container"_s, kYellow);
         p.box(u"clipped"_s, kRed).AddToPowerClip(container);
         // With recursion on, both the group member and the shape in the grouped container's
         // PowerClip change.
         ShapeRange{{container, p.box(u"member"_s, kRed)}}.Group();
         return p.pageShapes();
     },
     {},
     {{u"clipped"_s, u"blue black/0.2"_s}, {u"member"_s, u"blue black/0.2"_s}}},
    {"PowerClipInsideAGroupWithRecursiveOff",
     [](ReplaceColorPage& p) {
         Shape container = p.box(u"container"_s, kYellow);
         p.box(u"clipped"_s, kRed).AddToPowerClip(container);
         // With recursion off, neither the group member nor the PowerClip content inside the group
         // is reached.
         ShapeRange{{container, p.box(u"member"_s, kRed)}}.Group();
         return p.pageShapes();
     },
     {.recursive = false},
     {}},
    {"RgbRedIsNotCmykRed",
     [](ReplaceColorPage& p) {
         // RGB red sits in every place a colour can occur, and none of them match CMYK red; only
         // the CMYK-filled box changes.
         p.box(u"rgbFill"_s, kRgbRed);
         p.outlined(u"rgbOutline"_s, kYellow, kRgbRed, 0.5);
         p.fountain(u"rgbStop"_s, kRgbRed, kYellow);
         p.pattern(u"rgbPattern"_s, kRgbRed, kYellow);
         p.table(u"rgbTable"_s, &kRgbRed);
         p.box(u"cmykFill"_s, kRed);
         return p.pageShapes();
     },
     {.text = false},
     {{u"cmykFill"_s, u"blue black/0.2"_s}}},
    {"EmptyRange",
     [](ReplaceColorPage& p) {
         p.box(u"red"_s, kRed);
         // The red box is on the page but not in the returned range, so it must stay, and the call
         // still answers true.
         return ShapeRange();
     },
     {},
     {}},
    {"FindNoneReplaceNoneChangesNothing",
     [](ReplaceColorPage& p) {
         p.box(u"bare"_s, nullptr).Outline().SetNoOutline();
         p.box(u"red"_s, kRed);
         p.table(u"table"_s, nullptr, nullptr);
         p.artistic(u"t"_s, u"ab"_s).Text().Story().Fill().ApplyNoFill();
         return p.pageShapes();
     },
     {.findNone = true, .replaceNone = true},
     {}},
    {"FindNoneGivesFillsToWhatHasNone",
     [](ReplaceColorPage& p) {
         // With findNone, whatever has no fill gains the replacement: the bare box, the unfilled
         // second cell and the unfilled character "b". Existing fills stay.
         p.box(u"bare"_s, nullptr);
         p.box(u"yellow"_s, kYellow);
         p.table(u"table"_s, &kYellow, nullptr);
         p.artistic(u"t"_s, u"ab"_s).Text().Story().Range(1, 2).Fill().ApplyNoFill();
         return p.pageShapes();
     },
     {.findNone = true, .outline = false},
     {{u"bare"_s, u"blue black/0.2"_s}, {u"table"_s, u"yellow[a:red none];blue[]"_s}, {u"t"_s, u"a:black none|b:blue none"_s}}},
    {"FindNoneWithOutlinesOutlinesTopLevelShapesWithoutOne",
     [](ReplaceColorPage& p) {
         // The bare box and the whole text shape gain a 0.2 blue outline; "lined" keeps its
         // default one.
         p.box(u"bare"_s, kYellow).Outline().SetNoOutline();
         p.box(u"lined"_s, kYellow);
         p.artistic(u"t"_s, u"ab"_s);
         return p.pageShapes();
     },
     {.findNone = true, .fill = false, .text = false},
     {{u"bare"_s, u"yellow blue/0.2"_s}, {u"t"_s, u"ab:black blue/0.2"_s}}},
    {"FindNoneOutlinesTextsAloneOnlyThroughTheTextStep",
     [](ReplaceColorPage& p) {
         // Here the same text, alone in the range with the text step off, keeps having no outline,
         // unlike the previous row where it sat beside boxes.
         p.artistic(u"t"_s, u"ab"_s);
         return p.pageShapes();
     },
     {.findNone = true, .fill = false, .text = false},
     {}},
    {"FindNoneOutlinesTextRunsWithoutOne",
     [](ReplaceColorPage& p) {
         // Only "a" already has an outline, which stays; "b" gets the replacement at 0.2.
         Shape t = p.artistic(u"t"_s, u"ab"_s);
         draw::Outline o = t.Text().Story().Range(0, 1).Outline();
         o.SetWidth(0.5);
         o.Color().CopyAssign(p.colour(kYellow));
         return p.pageShapes();
     },
     {.findNone = true, .fill = false},
     {{u"t"_s, u"a:black yellow/0.5|b:black blue/0.2"_s}}},
    {"ReplaceByNoneRemovesMatchingFillsAndCells",
     [](ReplaceColorPage& p) {
         // The shape's fountain stop stays red, while the text's fountain stop turns white, and
         // the uniform matches in the box, the cell and "b" lose their fill.
         p.box(u"red"_s, kRed);
         p.fountain(u"shapeStop"_s, kRed, kYellow);
         p.table(u"table"_s);
         Shape t = p.artistic(u"t"_s, u"abc"_s);
         t.Text().Story().Range(1, 2).Fill().ApplyUniformFill(p.colour(kRed));
         t.Text().Story().Range(2, 3).Fill().ApplyFountainFill(p.colour(kRed), p.colour(kYellow));
         return p.pageShapes();
     },
     {.replaceNone = true, .outline = false, .text = true},
     // In texts the fountain stop takes the replacement colour object (CMYK 0,0,0,0).
     {{u"red"_s, u"none black/0.2"_s},
      {u"table"_s, u"none[a:none none];yellow[]"_s},
      {u"t"_s, u"a:black none|b:none none|c:fountain(white>yellow) none"_s}}},
    {"ReplaceByNoneWithOutlinesRemovesOnlyOutlinesOfTheFindColour",
     [](ReplaceColorPage& p) {
         // Only red outlines go: the black default, the RGB red outline and character "a"'s black
         // outline stay, while "c"'s red outline is removed.
         p.outlined(u"redOutline"_s, kYellow, kRed, 0.5);
         p.box(u"blackOutline"_s, kYellow);
         p.outlined(u"rgbOutline"_s, kYellow, kRgbRed, 0.5);
         Shape t = p.artistic(u"t"_s, u"abc"_s);
         for (int i : {0, 2}) {
             draw::Outline o = t.Text().Story().Range(i, i + 1).Outline();
             o.SetWidth(0.5);
             o.Color().CopyAssign(p.colour(i == 0 ? kBlack : kRed));
         }
         return p.pageShapes();
     },
     {.replaceNone = true, .fill = false},
     {{u"redOutline"_s, u"yellow none"_s}, {u"t"_s, u"a:black black/0.5|b:black none|c:black none"_s}}},
    {"TextFlagOffLeavesTexts",
     [](ReplaceColorPage& p) {
         p.artistic(u"t"_s, u"ab"_s).Text().Story().Fill().ApplyUniformFill(p.colour(kRed));
         p.box(u"red"_s, kRed);
         return p.pageShapes();
     },
     {.text = false},
     {{u"red"_s, u"blue black/0.2"_s}}},
    {"RecursiveReachesGroupMembers",
     [](ReplaceColorPage& p) {
         ShapeRange{{p.box(u"a"_s, kRed), p.box(u"b"_s, kYellow)}}.Group();
         return p.pageShapes();
     },
     {},
     {{u"a"_s, u"blue black/0.2"_s}}},
    {"NotRecursiveStaysOnTop",
     [](ReplaceColorPage& p) {
         ShapeRange{{p.box(u"a"_s, kRed), p.box(u"b"_s, kYellow)}}.Group();
         return p.pageShapes();
     },
     {.recursive = false},
     {}},
};

TEST_P(ReplaceColorPage, ChangesExactlyWhatTheRowSays) {
    const ReplaceCase& c = GetParam();
    // The builder runs first so that kept is filled before the snapshot; the assertion below
    // catches a changes key that names no kept shape.
    const ShapeRange range = c.build(*this);
    Looks before;
    for (const auto& [name, s] : kept) before[name] = look(s);
    for (const auto& [name, after] : c.changes) ASSERT_TRUE(kept.count(name)) << qPrintable(name);

    // kWhite is what gets passed as find or replacement when the matching none flag is set.
    const Color find(c.flags.findNone ? kWhite : kRed), replacement(c.flags.replaceNone ? kWhite : kBlue);
    EXPECT_TRUE(ReplaceColor(range, find, replacement, c.flags.findNone, c.flags.replaceNone, c.flags.recursive,
                             c.flags.fill, c.flags.outline, c.flags.text));

    // Expected starts as the snapshot with the row's changes laid over it, so every unlisted kept
    // shape must compare equal to its own earlier look.
    Looks expected = before, actual;
    for (const auto& [name, after] : c.changes) expected[name] = after;
    for (const auto& [name, s] : kept) actual[name] = look(s);
    for (const auto& [name, want] : expected)
        EXPECT_EQ(actual[name], want) << qPrintable(name) << " was " << qPrintable(before[name]);
    // The find colour object must still hold its value, so the call did not write into it.
    EXPECT_TRUE(find.value() == (c.flags.findNone ? kWhite : kRed));
}

// Tests are named after the row, as in
// Rows/ReplaceColorPage.ChangesExactlyWhatTheRowSays/OutlinesOnly; row names therefore need to be
// valid test-name characters.
INSTANTIATE_TEST_SUITE_P(Rows, ReplaceColorPage, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A replacement colour whose host slot fails from the given read on, as a host refusing a
// call part-way through a range does.
struct FailingColorSlot : draw::internal::ColorSlot {
    // Written by set; from the failAt-th read on, get returns nothing and throws.
    ColorValue value;
    int reads = 0, failAt = 0;
    ColorValue get() const override {
        // get is const but must count, hence the cast. With failAt 5, reads 1 to 4 return the
        // value and read 5 and every later one throw HostError.
        if (++const_cast<FailingColorSlot*>(this)->reads >= failAt) throw draw::HostError(u"refused"_s);
        return value;
    }
    void set(const ColorValue& v) override { value = v; }
};

class ReplaceColorFailures : public test::DrawDocumentFixture {};

// As the expectations show, each text consumes one read, so texts 0 to 3 turn blue, the fifth read
// throws, the call answers false, and texts 4 to 9 stay red.
TEST_F(ReplaceColorFailures, AFailureOnTheFifthOfTenShapesKeepsTheFirstFourAndSaysItStopped) {
    QList<Shape> texts;
    for (int i = 0; i < 10; ++i) {
        Shape t = layer.CreateArtisticText(0, i * 10, u"x"_s);
        t.Text().Story().Fill().ApplyUniformFill(Color(kRed));
        texts << t; // the range's order is the order of the work
    }
    Shape later = rect(u"simple"_s, 0, 0, 10, 10);
    later.ApplyUniformFill(Color(kRed));
    auto slot = std::make_shared<FailingColorSlot>();
    slot->value = kBlue;
    slot->failAt = 5;

    EXPECT_FALSE(ReplaceColor(ShapeRange(texts), Color(kRed), Color(slot), false, false, true, true, true, true));
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(texts[i].Text().Story().Fill().UniformColor().value() == (i < 4 ? kBlue : kRed)) << i;

    // The steps after the failure are skipped; a PowerClip's stopped run stops the caller's
    // answer too.
    slot->reads = 0;
    Shape container = rect(u"container"_s, 0, 0, 50, 50);
    for (const Shape& t : texts) t.AddToPowerClip(container);
    EXPECT_FALSE(ReplaceColor(ShapeRange({container, later}), Color(kRed), Color(slot), false, false, true, true,
                              true, true));
    EXPECT_TRUE(later.Fill().UniformColor().value() == kBlue);
}

TEST_F(ReplaceColorFailures, WithoutADocumentTheCallerHearsOfItAndNothingChanges) {
    Shape s = rect(u"red"_s, 0, 0, 10, 10);
    s.ApplyUniformFill(Color(kRed));
    // Clearing the active document makes the call throw HostError instead of answering false, and
    // the shape's fill is left red.
    CDRActiveDoc = {};
    EXPECT_THROW(ReplaceColor(ShapeRange({s}), Color(kRed), Color(kBlue), false, false, true, true, true, true),
                 draw::HostError);
    EXPECT_TRUE(s.Fill().UniformColor().value() == kRed);
}

class TableCellHelpers : public test::DrawDocumentFixture {};

TEST_F(TableCellHelpers, CellTextsInCellOrderAndNothingForOtherShapes) {
    // Three by two gives 6 cells; merging (1,1) with (2,1) leaves 5, and the text shapes must
    // follow the order Cells() lists them in.
    Shape t = layer.CreateCustomShape(u"Table"_s, 0, 20, 30, 0, 3, 2);
    t.Custom().CellRange(1, 1, 2, 1).Merge();
    const std::optional<ShapeRange> texts = GetTableCellTextShapes(t);
    ASSERT_TRUE(texts.has_value());
    const QList<draw::Cell> cells = t.Custom().Cells().items();
    ASSERT_EQ(texts->Count(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(texts->Item(i + 1), cells[i].TextShape());
    // GetTableCellShapes returns the same items as the text-shape helper; a non-table shape or a
    // default-constructed Shape gives no value at all.
    EXPECT_EQ(GetTableCellShapes(t)->items(), texts->items());

    const Shape r = rect(u"r"_s, 0, 0, 1, 1);
    EXPECT_FALSE(GetTableCellTextShapes(r).has_value());
    EXPECT_FALSE(GetTableCellShapes(Shape()).has_value());
}

TEST_F(TableCellHelpers, ColourListText) {
    Shape s = rect(u"r"_s, 0, 0, 10, 10);
    s.ApplyUniformFill(Color(kRed));
    // The list starts with "|", then the fill colour, then "|" and the outline colour, which is
    // the default black here.
    EXPECT_EQ(GetColorListText(s), u"|"_s + draw::ColorToString(kRed) + u'|' + draw::ColorToString(kBlack));
}

} // namespace
