// The query of the condition grid and the selection it makes, on the host: every
// template of every kind of sample run as the grid fills it, the named cases, the edge
// cases of building and searching, and the parameter rules of the condition cells.
#include "SelectSameFixture.h"

#include "automation/draw/Color.h"
#include "automation/draw/Effects.h"
#include "automation/draw/Fill.h"
#include "automation/draw/Outline.h"
#include "automation/draw/Page.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/Text.h"

#include <QImage>
#include <QSet>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;
using draw::Shape;

namespace {

draw::Color cmyk(int c, int m, int y, int k) {
    draw::Color colour;
    colour.CMYKAssign(c, m, y, k);
    return colour;
}

// Adds two helpers: one names shapes made by host constructors that take no name (ellipses, texts,
// polygons, bitmaps), and one makes filled rectangles.
class SelectQuery : public SelectSameFixture {
protected:
    // Takes the shape by value, names it and returns it, so a call can wrap a constructor in
    // place.
    Shape named(Shape s, const QString& name) {
        s.SetName(name);
        return s;
    }
    Shape filledRect(const QString& name, double left, double bottom, double right, double top,
                     const draw::Color& colour) {
        Shape s = rect(name, left, bottom, right, top);
        s.ApplyUniformFill(colour);
        return s;
    }
};

// Every choice of every row of every kind of sample, filled as the grid fills it: the
// host accepts the query, and the sample is found by the choices that describe it and
// not by those that exclude it.
TEST_F(SelectQuery, EveryTemplateRunsAndFindsItsSample) {
    QList<Shape> samples;
    // W has a fill, rounded corners and an outline behind the fill, so the fill, corner and
    // outline rows have values to match.
    Shape w = filledRect(u"W"_s, -3, 20, 47.5, 30, cmyk(0, 100, 100, 0));
    w.RectangleSetRadius(3);
    w.Outline().SetWidth(0.5);
    w.Outline().SetBehindFill(true);
    samples << w;
    Shape fountain = rect(u"F2"_s, 60, 0, 70, 10);
    fountain.Fill().ApplyFountainFill(cmyk(0, 100, 100, 0), cmyk(100, 0, 0, 0));
    samples << fountain;
    Shape pattern = rect(u"F9"_s, 80, 0, 90, 10);
    pattern.Fill().ApplyPatternFill(cmyk(0, 0, 0, 100), cmyk(0, 0, 0, 0));
    samples << pattern;
    // Four effects are made as the host makes them, one rectangle each, spaced 20 apart along x
    // and named E followed by the effect kind.
    const std::pair<int, int> effects[] = {{draw::EffectBlend, 0},
                                           {draw::EffectExtrude, 3},
                                           {draw::EffectContour, 2},
                                           {draw::EffectDropShadow, 1}};
    double x = 100;
    for (const auto& [kind, sub] : effects) {
        Shape s = rect(u"E"_s + QString::number(kind), x, 0, x + 10, 10);
        addEffect(s, kind, sub);
        samples << s;
        x += 20;
    }
    samples << named(layer.CreateEllipse(200, 10, 210, 0, 0, 90, false), u"arc"_s);
    // T1 is short. T2 is long enough that its 内容 value is cut short and ends with …, which the
    // loop expects not to find.
    samples << named(layer.CreateArtisticText(0, 50, u"short"_s, 0, 0, u"Arial"_s, 12), u"T1"_s);
    samples << named(layer.CreateArtisticText(0, 70, u"0123456789AB"_s, 0, 0, u"Noto Sans"_s, 14), u"T2"_s);
    samples << named(layer.CreateParagraphText(0, 100, 30, 90, u"1\r2\r3\r4"_s, 0, 0, u"Arial"_s, 24), u"P1"_s);
    samples << named(layer.CreatePolygon(220, 10, 230, 0, 6, 0), u"PG"_s);
    samples << named(layer.CreatePolygon(240, 10, 250, 0, 5, 1), u"ST"_s);
    Shape closed = rect(u"CC"_s, 260, 0, 270, 10);
    closed.ConvertToCurves();
    samples << closed;
    samples << line(u"L"_s, 280, 0, 290, 5);
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    samples << named(layer.CreateBitmap(image, 300, 10, 320, 0), u"BMP"_s);
    draw::ShapeRange members;
    members.Add(rect(u"ga"_s, 330, 0, 335, 5));
    members.Add(ellipse(u"gb"_s, 340, 0, 345, 5));
    samples << named(members.Group(), u"G"_s);

    // These choices leave the sample out by their meaning. Every other choice is expected to find
    // it, unless a rule in the loop overrides that.
    const QSet<QString> excluding = {u"不同"_s, u"<>"_s, u">"_s, u"<"_s, u"包含该色的渐变"_s};
    // On these rows choosing a condition leaves the parameter at ---, so the loop types one in; 名称
    // with 包含内容 is the exception, because it fills in the name itself.
    const QSet<QString> typed = {u"左X"_s, u"右X"_s, u"顶Y"_s, u"底Y"_s, u"名称"_s};
    int runs = 0;
    for (const Shape& sample : samples) {
        takeSample(sample);
        // The catalogue is read directly from the sample. Only rows with six tab-separated fields
        // carry conditions; information rows and the separator are skipped.
        const QList<CatalogueRow> rows = parseCatalogue(SelectSame::GetShpInfoList(sample));
        for (const CatalogueRow& row : rows) {
            if (row.size() != 6)
                continue;
            const QString label = row[0];
            const QString value = row[1];
            // Field 4 lists the choices, separated by '|'. The first, ---, means no condition and
            // is skipped.
            for (const QString& choice : row[4].split(u'|').mid(1)) {
                SCOPED_TRACE((nameOf(sample) + u" "_s + label + u" "_s + choice).toStdString());
                // Taking the sample again resets every row, so each run tests one condition alone.
                takeSample(sample); // every condition back to "---"
                ASSERT_TRUE(choose(label, choice));
                if (typed.contains(label) && choice != u"包含内容")
                    edit(label, SelectSame::ColParameter, choice == u"容差" ? u"1"_s : value);
                const QString q = query();
                // The query built for every template must be one the host takes without throwing.
                EXPECT_NO_THROW(doc.ActivePage().Shapes().FindShapes(QString(), 0, true, q)) << q.toStdString();
                // The expectation starts from the excluding set and is then overridden. 有 and 无
                // follow the sample's value, choices tied to 是 or 否 follow that value, and 内容
                // finds the sample only if its value was not cut short with ….
                bool expected = !excluding.contains(choice);
                if (choice == u"有" || choice == u"无")
                    expected = label == u"立体化类型" ? choice == u"有" : choice == value;
                else if (choice == u"随图缩放" || choice == u"后台填充" || choice == u"文本溢出" || choice == u"封闭曲线")
                    expected = value == u"是";
                else if (choice == u"轮廓恒宽" || choice == u"轮廓在前" || choice == u"非封闭曲线")
                    expected = value == u"否";
                else if (label == u"内容")
                    expected = !value.endsWith(u"…");
                // selectOnPage clears the selection first, so the search runs over the whole page.
                const QStringList found = selectOnPage();
                EXPECT_EQ(found.contains(nameOf(sample)), expected) << q.toStdString() << " found "
                                                                    << found.join(u","_s).toStdString();
                ++runs;
            }
        }
    }
    // More than 300 runs across all samples, so a catalogue that lost rows or choices fails here.
    EXPECT_GT(runs, 300);
}

TEST_F(SelectQuery, NamedCasesSelectWhatTheyName) {
    // Widths 48.5 to 52.5 lie within 2 of 50.5; 53 does not.
    Shape w50 = rect(u"w50.5"_s, 0, 0, 50.5, 10);
    rect(u"w48.5"_s, 0, 20, 48.5, 30);
    rect(u"w52.5"_s, 0, 40, 52.5, 50);
    rect(u"w53"_s, 0, 60, 53, 70);
    rect(u"w48"_s, 0, 80, 48, 90);
    takeSample(w50);
    ASSERT_TRUE(choose(u"宽"_s, u"容差"_s));
    edit(u"宽"_s, SelectSame::ColParameter, u"2"_s);
    // The width is written with three integer digits (050.5), and 容差 becomes a bound on the
    // absolute difference.
    EXPECT_EQ(query(), u"(@width.value-050.5).abs<=2"_s);
    // w48 and w53 lie 2.5 away and are left out.
    EXPECT_EQ(selectOnPage(), (QStringList{u"w48.5"_s, u"w50.5"_s, u"w52.5"_s}));
}

TEST_F(SelectQuery, NamesFontsSidesCurvesAndColourDistance) {
    Shape apple = rect(u"apple"_s, 0, 0, 1, 1);
    rect(u"pineapple"_s, 2, 0, 3, 1);
    rect(u"pear"_s, 4, 0, 5, 1);
    takeSample(apple);
    // 包含内容 fills the parameter with the sample's name, so pineapple, which contains apple, is
    // found and pear is not.
    ASSERT_TRUE(choose(u"名称"_s, u"包含内容"_s));
    EXPECT_EQ(cell(u"名称"_s, SelectSame::ColParameter), u"apple"_s);
    EXPECT_EQ(selectOnPage(), (QStringList{u"apple"_s, u"pineapple"_s}));

    Shape arial = named(layer.CreateArtisticText(0, 10, u"a"_s, 0, 0, u"Arial"_s, 12), u"arial"_s);
    named(layer.CreateArtisticText(0, 20, u"b"_s, 0, 0, u"Arial"_s, 12), u"arial2"_s);
    named(layer.CreateArtisticText(0, 30, u"c"_s, 0, 0, u"Noto Sans"_s, 12), u"noto"_s);
    takeSample(arial);
    // 不同 keeps the type condition and negates the font, so only the other artistic text is found
    // and the rectangles are not.
    ASSERT_TRUE(choose(u"字体"_s, u"不同"_s));
    EXPECT_EQ(query(), u"@type='text:artistic' and !@com.Text.story.font='Arial'"_s);
    EXPECT_EQ(selectOnPage(), QStringList{u"noto"_s});

    Shape six = named(layer.CreatePolygon(0, 50, 10, 40, 6, 0), u"six"_s);
    named(layer.CreatePolygon(20, 50, 30, 40, 6, 1), u"sixStar"_s);
    named(layer.CreatePolygon(40, 50, 50, 40, 5, 0), u"five"_s);
    takeSample(six);
    // 指定边数 writes the sample's side count, 6; the six-pointed star matches too, and the pentagon
    // does not.
    ASSERT_TRUE(choose(u"边数"_s, u"指定边数"_s));
    EXPECT_EQ(cell(u"边数"_s, SelectSame::ColParameter), u"6"_s);
    EXPECT_EQ(selectOnPage(), (QStringList{u"six"_s, u"sixStar"_s}));

    Shape closed = rect(u"closed"_s, 0, 60, 10, 70);
    closed.ConvertToCurves();
    line(u"open1"_s, 20, 60, 30, 70);
    line(u"open2"_s, 40, 60, 50, 70);
    takeSample(closed);
    ASSERT_TRUE(choose(u"封闭曲线"_s, u"非封闭曲线"_s));
    // The comparison is exact, so the two spaces the template puts before @com must stay as they
    // are.
    EXPECT_EQ(query(), u"@type='curve' and  @com.curve.Closed = false"_s);
    // The closed sample fails its own negated choice, so only the two lines are found.
    EXPECT_EQ(selectOnPage(), (QStringList{u"open1"_s, u"open2"_s}));
}

TEST_F(SelectQuery, ColourDistanceStartsAtTwentyAndTakesWholeNumbers) {
    Shape red = filledRect(u"red"_s, 0, 0, 10, 10, cmyk(0, 100, 100, 0));
    filledRect(u"near"_s, 20, 0, 30, 10, cmyk(0, 90, 100, 10));
    filledRect(u"far"_s, 40, 0, 50, 10, cmyk(0, 40, 100, 0));
    draw::Color rgb;
    // This red is set in RGB; the CMYK distance search leaves it out even at the larger distance.
    rgb.RGBAssign(255, 0, 0);
    filledRect(u"rgb"_s, 60, 0, 70, 10, rgb);
    takeSample(red);
    ASSERT_TRUE(choose(u"均匀填充色"_s, u"色差"_s));
    // Choosing 色差 writes 20 as the distance.
    EXPECT_EQ(cell(u"均匀填充色"_s, SelectSame::ColParameter), u"20"_s);
    EXPECT_EQ(selectOnPage(), (QStringList{u"near"_s, u"red"_s}));
    // The typed 7.5 loses its point and becomes 75; that larger distance then takes in far as
    // well.
    edit(u"均匀填充色"_s, SelectSame::ColParameter, u"7.5"_s);
    EXPECT_EQ(cell(u"均匀填充色"_s, SelectSame::ColParameter), u"75"_s);
    EXPECT_EQ(selectOnPage(), (QStringList{u"far"_s, u"near"_s, u"red"_s}));
}

TEST_F(SelectQuery, BuildingAndSearchingEdgeCases) {
    Shape sample = rect(u"sample"_s, 0, 0, 50.5, 10);
    // The largest radius the corners can take: 5 and 7.
    Shape round = rect(u"round"_s, 0, 20, 50.5, 34);
    named(layer.CreateEllipse(60, 10, 70, 0), u"ellipse"_s);
    Shape text = named(layer.CreateArtisticText(0, 50, u"0123456789AB"_s), u"text"_s);
    const QStringList everything = {u"ellipse"_s, u"round"_s, u"sample"_s, u"text"_s};

    struct Step {
        const char16_t* label;
        const char16_t* condition;
        const char16_t* parameter; // typed after choosing; nullptr: as the rules leave it
    };
    // Found nothing or refused: the sample, selected before, stays the selection (the
    // search then runs over it alone). Otherwise the search runs over the page.
    const struct Case {
        const char* what;
        Shape sample;
        // Each step chooses a condition and, if a parameter is given, types it. The cases show
        // that a typed .5 becomes 0.5 and a text beginning with a point gets a 0 in front.
        QList<Step> steps;
        QString query;
        bool keepsSelection;
        QStringList found; // the selection afterwards
    } cases[] = {
        {"no condition", sample, {}, u""_s, false, everything},
        {"宽 = with 角最大半径 > 5",
         sample,
         {{u"宽", u"=", nullptr}, {u"角最大半径", u">", u"5"}},
         u"@type='rectangle' and @width.value=050.5 and @com.Rectangle.MaxRadius>5"_s,
         false,
         {u"round"_s}},
        {"with CQL类型 相同 nothing goes in front",
         sample,
         {{u"CQL类型", u"相同", nullptr}, {u"宽", u"=", nullptr}, {u"角最大半径", u">", u"5"}},
         u"@type='rectangle' and @width.value=050.5 and @com.Rectangle.MaxRadius>5"_s,
         false,
         {u"round"_s}},
        {"CQL类型 不同 with a type row finds nothing",
         sample,
         {{u"CQL类型", u"不同", nullptr}, {u"角最大半径", u">", u"1"}},
         u"@type='rectangle' and @type<>'rectangle' and @com.Rectangle.MaxRadius>1"_s,
         true,
         {u"sample"_s}},
        {"a parameter .5", sample, {{u"角最大半径", u">", u".5"}},
         u"@type='rectangle' and @com.Rectangle.MaxRadius>0.5"_s, false, {u"round"_s, u"sample"_s}},
        {"内容 with … finds nothing", text, {{u"内容", u"包含内容", nullptr}},
         u"@type='text:artistic' and @com.Text.story.text.tostring.contains('0123456789…')"_s, true, {u"text"_s}},
        {"内容 edited", text, {{u"内容", u"包含内容", u"345"}},
         u"@type='text:artistic' and @com.Text.story.text.tostring.contains('345')"_s, false, {u"text"_s}},
        {"a text beginning with a point gets its 0", sample, {{u"名称", u"包含内容", u".abc"}},
         u"@com.name.tostring.contains('0.abc')"_s, true, {u"sample"_s}},
        {"左X = left at ---: the host refuses, the selection stays", sample, {{u"左X", u"=", nullptr}},
         u"@Left.value=---"_s, true, {u"sample"_s}},
        {"左X = typed, unfiltered", sample, {{u"左X", u"=", u"-0"}}, u"@Left.value=-0"_s, false,
         {u"round"_s, u"sample"_s, u"text"_s}},
    };
    // Each case takes its sample afresh, so conditions from the previous case do not carry over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        takeSample(c.sample);
        for (const Step& s : c.steps) {
            ASSERT_TRUE(choose(QString::fromUtf16(s.label), QString::fromUtf16(s.condition)));
            if (s.parameter)
                edit(QString::fromUtf16(s.label), SelectSame::ColParameter, QString::fromUtf16(s.parameter));
        }
        EXPECT_EQ(query(), c.query);
        // Cases expected to find something clear the selection, so the search runs over the page.
        // The other cases leave the sample selected, and it is expected to remain selected.
        if (!c.keepsSelection)
            doc.ClearSelection();
        form->CommandSel_Click();
        QStringList found = namesOf(doc.SelectionRange());
        found.sort();
        EXPECT_EQ(found, c.found);
        // The status label reports the size of the final selection, even when the search found
        // nothing and the sample stayed selected.
        EXPECT_EQ(form->LabelPro->text(), u"共选中"_s + QString::number(found.size()) + u"个对象！"_s);
    }
}

TEST_F(SelectQuery, GroupsAndTheirOutermostParents) {
    Shape a = rect(u"a"_s, 0, 0, 10, 10);
    Shape b = rect(u"b"_s, 20, 0, 30, 10);
    Shape loose = rect(u"loose"_s, 40, 0, 50, 10);
    named(layer.CreateEllipse(60, 10, 70, 0), u"e"_s);
    draw::ShapeRange inner;
    inner.Add(a);
    inner.Add(b);
    Shape innerGroup = named(inner.Group(), u"inner"_s);
    draw::ShapeRange outer;
    outer.Add(innerGroup);
    outer.Add(named(layer.CreateEllipse(80, 10, 90, 0), u"e2"_s));
    named(outer.Group(), u"outer"_s);

    takeSample(loose);
    ASSERT_TRUE(choose(u"CQL类型"_s, u"相同"_s));
    // With 检查群组 on, shapes inside groups are searched: a and b are rectangles like loose, while
    // the groups and ellipses are not.
    EXPECT_EQ(selectOnPage(), (QStringList{u"a"_s, u"b"_s, u"loose"_s}));
    // 选中父对象: the two members found give their outermost group once.
    form->CheckSelFather->setChecked(true);
    // Ticking the box does not change the current selection; it takes effect at the next select.
    EXPECT_EQ(namesOf(doc.SelectionRange()).size(), 3);
    doc.ClearSelection();
    form->CommandSel_Click();
    QStringList names;
    for (const Shape& s : doc.SelectionRange().items())
        names << s.Name();
    names.sort();
    // a and b share the outermost group outer, so it is listed once; loose has no parent and stays
    // itself.
    EXPECT_EQ(names, (QStringList{u"loose"_s, u"outer"_s}));
    EXPECT_EQ(form->LabelPro->text(), u"共选中2个对象！"_s);
    // Without 检查群组 the tick box is hidden and only top-level shapes are searched.
    form->CheckGroup[1]->click();
    EXPECT_TRUE(form->CheckSelFather->isHidden());
    EXPECT_EQ(selectOnPage(), QStringList{u"loose"_s});
}

TEST_F(SelectQuery, TypeRowsWithUnequalKeepOtherKindsOut) {
    // The largest radius their corners can take: 3, 5 and 2.
    Shape sample = rect(u"r6"_s, 0, 0, 10, 6);
    rect(u"r0"_s, 20, 0, 30, 10);
    rect(u"r2"_s, 40, 0, 50, 4);
    named(layer.CreateEllipse(60, 10, 70, 0), u"e"_s);
    named(layer.CreateArtisticText(0, 30, u"t"_s), u"t"_s);
    takeSample(sample);
    ASSERT_TRUE(choose(u"角最大半径"_s, u"<>"_s));
    EXPECT_EQ(cell(u"角最大半径"_s, SelectSame::ColParameter), u"3"_s);
    // <> keeps the type condition in front, so the ellipse and the text are not found, although
    // their radius is not 3 either.
    EXPECT_EQ(query(), u"@type='rectangle' and  @com.Rectangle.MaxRadius<>3"_s);
    EXPECT_EQ(selectOnPage(), (QStringList{u"r0"_s, u"r2"_s}));
    // The template alone would take every shape of another kind too.
    bool typeRows = false;
    // BuildSelectQuery gives the template part alone and sets typeRows. Run by itself, that part
    // takes every shape except the sample.
    const QString alone = form->BuildSelectQuery(typeRows);
    EXPECT_TRUE(typeRows);
    QStringList all = namesOf(doc.ActivePage().Shapes().FindShapes(QString(), 0, false, alone));
    all.sort();
    EXPECT_EQ(all, (QStringList{u"e"_s, u"r0"_s, u"r2"_s, u"t"_s}));
}

TEST_F(SelectQuery, QuotesInTypedAndReadTextsReachTheHostIntact) {
    Shape oneil = rect(u"O'Neil"_s, 0, 0, 10, 10);
    rect(u"O'Neill"_s, 20, 0, 30, 10);
    rect(u"Neil"_s, 40, 0, 50, 10);
    takeSample(oneil);
    ASSERT_TRUE(choose(u"名称"_s, u"="_s));
    edit(u"名称"_s, SelectSame::ColParameter, u"O'Neil"_s);
    // The single quote in the typed name is doubled inside the quoted literal.
    EXPECT_EQ(query(), u"@com.name=('O''Neil')"_s);
    EXPECT_EQ(selectOnPage(), QStringList{u"O'Neil"_s});
    takeSample(oneil);
    ASSERT_TRUE(choose(u"名称"_s, u"包含内容"_s));
    // A quote in a name read from the sample also reaches the host intact, so both names that
    // contain O'Neil are found.
    EXPECT_EQ(selectOnPage(), (QStringList{u"O'Neil"_s, u"O'Neill"_s}));

    Shape odd = named(layer.CreateArtisticText(0, 30, u"x"_s, 0, 0, u"O'Font"_s, 12), u"odd"_s);
    named(layer.CreateArtisticText(0, 50, u"y"_s, 0, 0, u"O'Font"_s, 12), u"odd2"_s);
    takeSample(odd);
    ASSERT_TRUE(choose(u"字体"_s, u"相同"_s));
    // The font name with a quote, read from the sample, matches both texts in that font.
    EXPECT_EQ(selectOnPage(), (QStringList{u"odd"_s, u"odd2"_s}));
}

TEST_F(SelectQuery, AConditionWithoutTemplateAddsNothing) {
    Shape sample = rect(u"s"_s, 0, 0, 10, 10);
    takeSample(sample);
    // A colour row whose colour model the colour queries do not serve.
    form->Grid1->AddItem(u"均匀填充色\tx\t包含该色的渐变\t---\t---|相同|包含该色的渐变|色差\t |@com.fill.type=1||"_s);
    ASSERT_TRUE(choose(u"宽"_s, u"="_s));
    // The query holds only the width, 10, written as 010 and with no type condition in front.
    EXPECT_EQ(query(), u"@width.value=010"_s);
}

TEST_F(SelectQuery, ASpotColouredSampleKeepsItsColour) {
    draw::Color pantone;
    // The spot colour is given in its string form.
    pantone.StringAssign(u"PANTONE,Spot 1,20,40,60,10,100"_s);
    Shape s = rect(u"p"_s, 0, 0, 10, 10);
    s.ApplyUniformFill(pantone);
    const QString before = s.Fill().UniformColor().ToString();
    takeSample(s);
    // Taking the sample leaves the fill with the colour type and the string form the spot colour
    // had before.
    EXPECT_EQ(s.Fill().UniformColor().Type(), 1);
    EXPECT_EQ(s.Fill().UniformColor().ToString(), before);
    EXPECT_TRUE(cell(u"均匀填充色"_s, SelectSame::ColTemplates).contains(u"'pantone'"_s));
}

// Condition x kind of label -> the parameter written when the condition is chosen and
// when the parameter is then edited.
TEST_F(SelectQuery, CellChangeRules) {
    // Left -3.5, width 50.5, an outline 0.35 wide and one blend effect, so the rows below have
    // values to write.
    Shape s = rect(u"n"_s, -3.5, 0, 47, 10);
    s.Outline().SetWidth(0.35);
    addEffect(s, draw::EffectBlend, 0);
    takeSample(s);
    const struct {
        const char16_t* label;
        const char16_t* condition;
        const char16_t* onChoose;
        const char16_t* typed;
        const char16_t* afterEdit;
    } cases[] = {
        {u"宽", u"=", u"050.5", u"-1.2.3x", u"1.23"},
        {u"宽", u"容差", u"050.5", u".5", u".5"},
        {u"轮廓宽度", u"<", u"0.35", u"", u"0"},
        {u"特效数量", u">=", u"1", u"2.5", u"25"},
        {u"角最大半径", u"<>", u"5", u"-7", u"7"},
        {u"左X", u"=", u"---", u"-3.5a", u"-3.5a"},
        {u"名称", u"=", u"---", u"x'y", u"x'y"},
        {u"名称", u"包含内容", u"n", u"abc", u"abc"},
        {u"CQL类型", u"相同", u"---", u"7", u"---"},
        {u"调和特效", u"无", u"---", u"7", u"---"},
        {u"随图缩放", u"轮廓恒宽", u"---", u"7", u"---"},
        {u"均匀填充色", u"色差", u"20", u"7.5", u"75"},
        {u"均匀填充色", u"包含该色的渐变", u"---", u"1", u"---"},
        {u"宽", u"---", u"---", u"9", u"---"},
    };
    // A uniform fill is added and the sample taken again, so the grid has a 均匀填充色 row with a CMYK
    // colour.
    s.ApplyUniformFill(cmyk(0, 0, 0, 10));
    takeSample(s);
    // The table shows the rules. Width and outline keep digits and one point ('-1.2.3x' gives
    // '1.23', '' gives '0'). The effect count and the colour distance drop the point ('2.5' gives
    // '25'), and the radius drops the sign. Position and name rows keep what was typed, and
    // choices that take no parameter stay at ---.
    for (const auto& c : cases) {
        const QString label = QString::fromUtf16(c.label);
        SCOPED_TRACE((label + u" "_s + QString::fromUtf16(c.condition)).toStdString());
        ASSERT_TRUE(choose(label, QString::fromUtf16(c.condition)));
        EXPECT_EQ(cell(label, SelectSame::ColParameter), QString::fromUtf16(c.onChoose));
        edit(label, SelectSame::ColParameter, QString::fromUtf16(c.typed));
        EXPECT_EQ(cell(label, SelectSame::ColParameter), QString::fromUtf16(c.afterEdit));
    }
    // Typing a condition into column 3 runs the same rules.
    edit(u"高"_s, SelectSame::ColCondition, u"<="_s);
    EXPECT_EQ(cell(u"高"_s, SelectSame::ColParameter), u"010"_s);
    // The header row and the value column do nothing.
    form->Grid1_CellChange(0, SelectSame::ColCondition);
    EXPECT_EQ(form->Grid1->CellText(0, SelectSame::ColParameter), u"参数"_s);
}

} // namespace
