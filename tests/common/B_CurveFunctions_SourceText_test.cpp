// Curve source text: node text of a curve, its 200-character source lines, and the
// operation that normalises the selected curve first.
#include "common/B_CurveFunctions.h"

#include "host/A_CheckAppRun.h"
#include "support/DrawDocumentFixture.h"

#include <stdexcept>

using namespace qv;
using namespace qv::draw;

namespace {

class CurveSourceText : public test::DrawDocumentFixture {
protected:
    // An open sub-path of `lines` zero-length lines at the origin: its text is
    // "<lines>:0,0,8" followed by `lines` times "|0,0,108".
    Shape pointCurve(int lines) {
        Curve c = doc.CreateCurve();
        SubPath sp = c.CreateSubPath(0, 0);
        for (int i = 0; i < lines; ++i) sp.AppendLineSegment(0, 0);
        return layer.CreateCurve(c);
    }
    static void select(const Shape& s) { ShapeRange(QList<Shape>{s}).CreateSelection(); }
};

TEST_F(CurveSourceText, NodeTextOfLinesBeziersAndAClosedSubPath) {
    Curve c = doc.CreateCurve();
    // Open: halves of the internal unit round to even, negatives wrap to 32 bits.
    SubPath a = c.CreateSubPath(1, -0.00025);         // 10000, -2.5 → -2
    a.AppendLineSegment(0.00035, 2);                   // 3.5 → 4, 20000
    a.AppendCurveSegment(3, 2, 1, 3, 2, 3);
    // Closed: the line into a handle along it makes a smooth node.
    SubPath b = c.CreateSubPath(5, 0);
    b.AppendLineSegment(6, 0);
    b.AppendCurveSegment(6, 1, 7, 0, 6, 0.5);
    b.SetClosed(true);
    const Shape shape = layer.CreateCurve(c);
    // Codes: Flags (valid 8, closed 4) + 1024 × node kind + 256 × element kind.
    const QString expected = u"10:"_qs
                             u"2710,FFFFFFFE,8|"  // start: 8
                             u"4,4E20,108|"       // line: 256 + 8
                             u"2710,7530,308|"    // control: 768 + 8
                             u"4E20,7530,308|"
                             u"7530,4E20,208|"    // curve end: 512 + 8
                             u"C350,0,C|"         // closed start: 12
                             u"EA60,0,50C|"       // smooth line end: 1024 + 256 + 12
                             u"11170,0,30C|"      // control: 768 + 12
                             u"EA60,1388,30C|"
                             u"EA60,2710,20C|"    // curve end: 512 + 12
                             u"C350,0,10C"_qs;    // closing line: 256 + 12
    EXPECT_EQ(GetCurveNodeText(shape.Curve()), expected);
    // Internal units whatever the document's unit: one inch is 254000 (3E030).
    doc.SetUnit(UnitInch);
    Curve inch = doc.CreateCurve();
    inch.CreateSubPath(1, 0.5);
    EXPECT_EQ(GetCurveNodeText(inch), u"0:3E030,1F018,8"_qs);
    // Beyond 32 bits (about 214 m) there is no such number, as with the old runtime's Hex.
    Curve far = doc.CreateCurve();
    far.CreateSubPath(10000, 0);
    EXPECT_THROW(GetCurveNodeText(far), std::out_of_range);
}

TEST_F(CurveSourceText, OneLineUpTo200CharactersThenPiecesOf200) {
    // 24 lines: 2 + 1 + 5 + 24 × 8 = 200 characters, still one line.
    const Shape fits = pointCurve(24);
    select(fits);
    const QString t200 = GetCurveNodeText(fits.Curve());
    ASSERT_EQ(t200.size(), 200);
    EXPECT_EQ(CurveToSourceText(u"C"_qs), u"C=\""_qs + t200 + u"\""_qs);

    // 60 lines: 488 characters in pieces of 200, 200 and 88.
    const Shape longer = pointCurve(60);
    select(longer);
    const QString t = GetCurveNodeText(longer.Curve());
    ASSERT_EQ(t.size(), 488);
    EXPECT_EQ(CurveToSourceText(u"Path"_qs), u"Path=\""_qs + t.left(200) + u"\"\r\n"_qs + //
                                                 u"Path=Path & \""_qs + t.mid(200, 200) + u"\"\r\n"_qs + //
                                                 u"Path=Path & \""_qs + t.mid(400) + u"\"\r\n"_qs);
}

TEST_F(CurveSourceText, NothingWithoutANameOrACurve) {
    const Shape curve = pointCurve(1);
    select(curve);
    EXPECT_EQ(CurveToSourceText(QString()), QString());
    select(rect(u"r"_qs, 0, 0, 10, 10));
    EXPECT_EQ(CurveToSourceText(u"C"_qs), QString()) << "not a curve";
    doc.ClearSelection();
    EXPECT_EQ(CurveToSourceText(u"C"_qs), QString()) << "nothing selected";
}

TEST_F(CurveSourceText, MakeSizesAndPlacesTheCurveInOneUndoStep) {
    Curve c = doc.CreateCurve();
    SubPath sp = c.CreateSubPath(50, 60);
    sp.AppendLineSegment(90, 60);
    sp.AppendCurveSegment(90, 80, 95, 65, 95, 75);
    sp.SetClosed(true);
    const Shape shape = layer.CreateCurve(c);
    shape.Outline().SetWidth(0.5);
    select(shape);
    double w0 = 0, h0 = 0;
    shape.GetSize(w0, h0);
    const int undoBefore = doc.UndoList().size();

    MakeCurveSourceText();

    double w = 0, h = 0;
    shape.GetSize(w, h);
    EXPECT_DOUBLE_EQ(w, 10);
    EXPECT_NEAR(h, 10 * h0 / w0, 1e-9) << "proportions kept";
    EXPECT_NEAR(shape.LeftX(), 10, 1e-9);
    EXPECT_NEAR(shape.BottomY(), 10, 1e-9);
    EXPECT_EQ(shape.Outline().Type(), 0);
    EXPECT_EQ(doc.CommandGroupDepth(), 0);
    ASSERT_EQ(doc.UndoList().size(), undoBefore + 1);
    EXPECT_EQ(doc.UndoList().last(), u"GetCurStr"_qs);
    doc.Undo();
    shape.GetSize(w, h);
    EXPECT_DOUBLE_EQ(w, w0);
    EXPECT_NEAR(shape.LeftX(), 50, 1e-9);
    EXPECT_GT(shape.Outline().Width(), 0);
}

TEST_F(CurveSourceText, MakeLeavesAShapeThatIsNotACurve) {
    const Shape r = rect(u"r"_qs, 30, 30, 70, 50);
    r.Outline().SetWidth(0.5);
    select(r);
    MakeCurveSourceText();
    EXPECT_DOUBLE_EQ(r.SizeWidth(), 40);
    EXPECT_DOUBLE_EQ(r.LeftX(), 30);
    EXPECT_GT(r.Outline().Width(), 0);
    EXPECT_EQ(doc.CommandGroupDepth(), 0);
}

} // namespace
