// Query texts that differ only in their numbers share one compiled program; box queries
// are decided from box values without running the tree, and must decide exactly as the
// tree does; nesting has a limit; the compile cache serves two threads.
#include "DrawTestSupport.h"

#include "automation/draw/internal/QueryNodes.h"

#include <map>
#include <random>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::test {
namespace {

class QueryForms : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        rect(u"A"_s, 0, 0, 10, 10);
        rect(u"B"_s, 100, 0, 110, 10);
        rect(u"C"_s, -100, -100, -90, -90);
        rect(u"D"_s, 10, 20, 12.5, 30);
    }
    QStringList find(const QString& query) { return names(doc.ActivePage().Shapes().FindShapes({.Query = query})); }
};

TEST_F(QueryForms, TextsOfOneFormShareAProgramAndKeepTheirOwnNumbers) {
    struct Case {
        const char16_t* query;
        int form; // texts of one form share a program
        QStringList expected; // front to back
    };
    const Case cases[] = {
        {u"(@left.value-0100).abs<=0.01", 1, {u"B"_s}},
        {u"(@left.value-0.).abs<=0.01", 1, {u"A"_s}},
        {u"(@left.value-1e1).abs<=0.01", 1, {u"D"_s}},
        {u"(@left.value-010.).abs<=5.e-1", 1, {u"D"_s}},
        {u"(@left.value-0.5).abs<=1E2", 1, {u"D"_s, u"B"_s, u"A"_s}},
        {u"(@left.value-0009.99999999999).abs<=0", 1, {u"D"_s}},
        // A doubled minus is two tokens: another form, with or without the blank.
        {u"(@left.value--0100).abs<=0.01", 2, {u"C"_s}},
        {u"(@left.value- -0100).abs<=0.01", 2, {u"C"_s}},
        {u"(@left.value--1E-300).abs<=.5", 2, {u"A"_s}},
    };
    std::map<int, std::shared_ptr<const internal::QueryProgram>> programs;
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.query);
        EXPECT_EQ(find(text), c.expected) << qPrintable(text);
        const Query q = Query::Compile(text);
        EXPECT_EQ(q.text(), text);
        auto& program = programs[c.form];
        if (program) {
            EXPECT_EQ(q.compiled()->program, program) << qPrintable(text);
        }
        program = q.compiled()->program;
    }
    EXPECT_NE(programs[1], programs[2]);
    const auto program = programs[1];
    // Case of names does not make another form; another name does.
    EXPECT_EQ(Query::Compile(u"(@LEFT.Value-07).ABS<=1"_s).compiled()->program, program);
    EXPECT_NE(Query::Compile(u"(@right.value-07).abs<=1"_s).compiled()->program, program);
    // Strings are part of the form: the same shape of text with another string answers for it.
    EXPECT_EQ(find(u"@name='A' and @left.value<5"_s), QStringList{u"A"_s});
    EXPECT_EQ(find(u"@name='B' and @left.value<500"_s), QStringList{u"B"_s});
}

TEST_F(QueryForms, RunTimeErrorsNameThePositionInTheirOwnText) {
    // Both run into a member that the value of foreach does not have, at "bogus".
    for (const QString& text : {u"@left.value>=-05 and @colors.foreach(0,$lasteval).bogus"_s,
                               u"@left.value>=-0500.125 and @colors.foreach(0,$lasteval).bogus"_s,
                               u"(@left.value>=-0.5e3).filter(1)"_s}) {
        try {
            find(text);
            ADD_FAILURE() << "no error for " << qPrintable(text);
        } catch (const HostError& e) {
            const int at = text.contains(u"bogus"_s) ? int(text.indexOf(u"bogus"_s)) : int(text.indexOf(u"filter"_s));
            EXPECT_EQ(e.position(), at) << qPrintable(text) << ": " << e.what();
            EXPECT_TRUE(e.message().contains(QString::number(at))) << qPrintable(e.message());
        }
    }
}

TEST_F(QueryForms, DeepNestingIsRefusedWithThePosition) {
    const QString parens = QString(10000, u'(') + u"1"_s + QString(10000, u')');
    const QString bangs = QString(100000, u'!') + u"true"_s;
    const QString minus = QString(100000, u'-') + u"1 = 1"_s;
    for (const QString& text : {parens, bangs, minus}) {
        try {
            find(text);
            ADD_FAILURE() << "no error";
        } catch (const HostError& e) {
            EXPECT_GE(e.position(), 990);
            EXPECT_LE(e.position(), 1001);
            EXPECT_TRUE(e.message().contains(u"1000"_s)) << qPrintable(e.message());
        }
    }
    // Deep but within the limit: compiles and answers.
    EXPECT_EQ(find(QString(400, u'(') + u"@left.value>=100"_s + QString(400, u')')), QStringList{u"B"_s});
}

TEST_F(QueryForms, AConvertedDimensionReadsInItsOwnUnit) {
    doc.SetUnit(UnitInch);
    // 10 mm is 0.39 in: in millimetres it is above 5, whatever the document's unit.
    EXPECT_EQ(find(u"@width.convert('mm').value > 5 and @width.convert('mm').value < 11"_s),
              (QStringList{u"C"_s, u"B"_s, u"A"_s}));
    const Shape a = doc.ActivePage().Shapes().FindShape({.Name = u"A"_s});
    EXPECT_EQ(a.Evaluate(u"@width.convert('mm').value > 5"_s), u"true"_s);
}

TEST_F(QueryForms, TwoThreadsCompileTogether) {
    const auto work = [](int seed, bool* ok) {
        for (int i = 0; i < 3000; ++i) {
            const QString text = (i % 2 ? u"@left.value>=0%1"_s : u"(@top.value-0%1).abs<=0.5"_s).arg(seed * 100000 + i % 700);
            const Query q = Query::Compile(text);
            if (q.text() != text || q.compiled()->params.size() != 2 - size_t(i % 2)) *ok = false;
        }
    };
    bool ok1 = true, ok2 = true;
    std::thread t1(work, 1, &ok1), t2(work, 2, &ok2);
    t1.join();
    t2.join();
    EXPECT_TRUE(ok1);
    EXPECT_TRUE(ok2);
}

// Random box queries over random boxes, with numbers on and beside the boxes' own values
// (where the fuzzy comparison decides): the search, which decides from box values, must
// find what running each query's tree on each shape finds.
class BoxDecisions : public DrawTest, public ::testing::WithParamInterface<int> {};

QString numberText(double x) { return QString::number(x, 'g', 17); }

QString randomAtom(std::mt19937& rng, const std::vector<double>& values) {
    static const char16_t* const vars[] = {u"left", u"right", u"top", u"bottom", u"centerx", u"centery", u"width", u"height"};
    static const char16_t* const cmps[] = {u"=", u"<>", u"<", u">", u"<=", u">="};
    const auto pick = [&](size_t n) { return size_t(std::uniform_int_distribution<size_t>(0, n - 1)(rng)); };
    const QString v = QString::fromUtf16(vars[pick(8)]);
    const QString op = QString::fromUtf16(cmps[pick(6)]);
    double base = values[pick(values.size())];
    static const double nudges[] = {0, 0, 1e-10, -1e-10, 1e-9, -1e-9, 2e-9, -2e-9, 1e-6, 0.5};
    const double n = base + nudges[pick(std::size(nudges))] * std::max(1.0, std::abs(base));
    const QString num = numberText(n);
    switch (pick(9)) {
    case 0: return u"@%1.value %2 %3"_s.arg(v, op, num);
    case 1: return u"%3 %2 @%1.value"_s.arg(v, op, num);
    case 2: return u"(@%1.value - %3).abs %2 %4"_s.arg(v, op, numberText(values[pick(values.size())]), numberText(std::abs(n) / 10));
    case 3: return u"@%1.value * 3 %2 %3"_s.arg(v, op, numberText(3 * n));
    case 4: return u"@%1.value / -4 %2 %3"_s.arg(v, op, numberText(-n / 4));
    case 5: return u"-@%1.value %2 %3"_s.arg(v, op, numberText(-n));
    case 6: return u"@%1 %2 {%3 mm}"_s.arg(v, op, num);
    case 7: return u"@%1.value - %3 %2 0"_s.arg(v, op, num);
    default: return u"@%1.convert('cm').value %2 %3"_s.arg(v, op, numberText(n / 10));
    }
}

QString randomQuery(std::mt19937& rng, const std::vector<double>& values, int depth) {
    const int kind = std::uniform_int_distribution<int>(0, depth > 0 ? 5 : 0)(rng);
    switch (kind) {
    case 0:
    case 1: return randomAtom(rng, values);
    case 2: return u"!("_s + randomQuery(rng, values, depth - 1) + u")"_s;
    case 3: return u"("_s + randomQuery(rng, values, depth - 1) + u" and "_s + randomQuery(rng, values, depth - 1) + u")"_s;
    case 4: return u"("_s + randomQuery(rng, values, depth - 1) + u" or "_s + randomQuery(rng, values, depth - 1) + u")"_s;
    default: return randomQuery(rng, values, depth - 1) + u" and @name <> 'nobody'"_s;
    }
}

TEST_P(BoxDecisions, SearchesDecideAsTheTreeDoes) {
    doc.SetUnit(GetParam());
    std::mt19937 rng(20240611u + unsigned(GetParam()));
    const double coords[] = {-10, -1, 0, 1e-9, 0.1, 1, 5, 10, 12.5, 100, 1000 / 3.0};
    std::vector<double> values(std::begin(coords), std::end(coords));
    const auto pick = [&]() { return coords[std::uniform_int_distribution<size_t>(0, std::size(coords) - 1)(rng)]; };
    doc.BeginCommandGroup(u"shapes"_s);
    for (int i = 0; i < 300; ++i) {
        double l = pick(), r = pick(), b = pick(), t = pick();
        if (l > r) std::swap(l, r);
        if (b > t) std::swap(b, t);
        layer.CreateRectangle(l, t, r, b);
    }
    doc.EndCommandGroup();
    // Box values as the document reads them, so that numbers fall on them exactly.
    for (const Shape& s : doc.ActivePage().Shapes().All().items())
        for (double x : {s.LeftX(), s.RightX(), s.TopY(), s.BottomY(), s.CenterX(), s.CenterY(), s.SizeWidth()})
            values.push_back(x);
    const ShapeRange all = doc.ActivePage().Shapes().All();
    for (int i = 0; i < 400; ++i) {
        const QString text = randomQuery(rng, values, 3);
        const Query q = Query::Compile(text);
        QList<qint32> expected;
        for (const Shape& s : all.items())
            if (q.Matches(s)) expected << s.StaticID();
        EXPECT_EQ(ids(doc.ActivePage().Shapes().FindShapes({.Query = text})), expected) << qPrintable(text);
        EXPECT_EQ(ids(all.FindShapes({.Query = text})), expected) << qPrintable(text);
    }
}

INSTANTIATE_TEST_SUITE_P(Units, BoxDecisions, ::testing::Values(int(UnitMillimeter), int(UnitInch)));

} // namespace
} // namespace qv::draw::test
